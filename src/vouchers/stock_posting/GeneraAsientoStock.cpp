/*
 * Builds the accounting entry, as MV_ASIENTOS statements, that goes with a stock posting. Asiento
 * runs a fixed pipeline: choose the side and amount column; find the counterpart account of the
 * motive; check the voucher and read its register type; take the entry number; then sum the grid
 * rows per inventory account into balanced lines. SinAsiento ends it with nothing to post, and
 * FalloAsiento ends it with an error. MemoriaAsiento caches settings, signs, counterpart accounts,
 * register types, article accounts and costs, and lines already written, for as long as the caller
 * keeps it. SentenciasAsientoStock wraps the pipeline in error reporting and returns no statements
 * at all if anything failed.
 */
#include "vouchers/stock_posting/GeneraAsientoStock.h"

#include "vouchers/stock_posting/LecturaArticulos.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/LecturaPosteo.h"
#include "vouchers/stock_posting/LiteralesStock.h"
#include "vouchers/stock_posting/PosteoStock.h"
#include "vouchers/stock_posting/SignoComprobante.h"

#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"
#include "numbering/ast.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace vouchers {

using numbering::TipoEnLista;

namespace {

using namespace stock;

const QString kAvisoOperador = QStringLiteral("Aviso al Operador");
// TipoMov value treated as cost of sales: the counterpart comes from sales motive inputs, and the
// voucher type is rewritten to CMV.
constexpr long kTipoCostoVenta = 99;

// Nothing to post: the reason, if any, was shown.
struct SinAsiento {};
// The entry cannot be made (no entry number): the reason was shown.
struct FalloAsiento {};

void informa(const QString& mensaje)
{
    ui::prompter().MsgBox(mensaje, ui::style::vbInformation, kAvisoOperador);
}

// Case-folded, trimmed key, so cached codes match regardless of case and surrounding blanks.
QString clave(const QString& codigo)
{
    return vb::CaseKey(vb::Trim(codigo));
}

QString clave4(const QString& codigo)
{
    return clave(Codigo4(codigo));
}

struct Linea {
    QString cuenta;
    double importe = 0;
    QString lado;
};

// Keeps references to the caller's variables; the motive, TC, Suc, Nro, letra and EsDebito can all
// be rewritten and are seen by the caller afterwards.
class Asiento {
public:
    Asiento(ClsCmnCptes& cmn, controls::FlexGrid& grid, QString& eMotivoStock, QString& TC, QString& Suc,
            QString& Nro, QString& letra, const QString& fecha, bool& EsDebito, short TipoMov, long SoloRegistro,
            MemoriaAsiento& memoria, bool preparada)
        : cmn(cmn), grid(grid), motivo(eMotivoStock), TC(TC), Suc(Suc), Nro(Nro), letra(letra), fecha(fecha),
          EsDebito(EsDebito), TipoMov(TipoMov), SoloRegistro(SoloRegistro), memoria(memoria), preparada(preparada)
    {
    }

    // The order matters: eligeMovimiento may switch TC to CMV with a new number before the
    // counterpart, the voucher check and the numbering read them.
    std::vector<SentenciaStock> genera(short& Secuencia, bool& HayError)
    {
        if (!TieneAsiento(cmn, TC, TipoMov))
            return {};
        // Quotes are stripped first, because the motive becomes part of a cache key and of SQL
        // text.
        motivo = SinComillas(motivo);
        try {
            eligeMovimiento();
            cuentaDeContrapartida();
            verificaComprobante();
            numeroDeAsiento();
            return lineas(Secuencia);
        } catch (const SinAsiento&) {
            return {};
        } catch (const FalloAsiento&) {
            HayError = true;
            return {};
        }
    }

private:
    void eligeMovimiento()
    {
        // On the grid named MSFlexGridDif the side is reversed and the caller's motive is kept.
        const bool dif = vb::SameText(grid.objectName(), QStringLiteral("MSFlexGridDif"));
        struct Caso {
            int columna;
            const char* ajuste;
            bool debito;
        };
        // Types 3 and 4 share one motive setting and differ only in side.
        static const std::map<short, Caso> casos = {
            {1, {ColCosto, "MotivoStockRemito", true}},
            {2, {ColCosto, "MotivoStockComodato", true}},
            {3, {ColCosto, "MotivoStockTransferencias", true}},
            {4, {ColCosto, "MotivoStockTransferencias", false}},
            {5, {ColPrecioSinIVA, "MotivoStockRecepcionOC", false}},
        };
        if (const auto caso = casos.find(TipoMov); caso != casos.end()) {
            elige(caso->second.columna, caso->second.ajuste, caso->second.debito, dif);
        } else if (TipoMov == kTipoCostoVenta) {
            costoDeVenta();
        } else if (vb::SameText(TC, QStringLiteral("RMC"))) {
            elige(ColPrecioSinIVA, "MotivoStockRecepcionOC", false, dif);
        } else {
            columna = ColCosto;
            // For other types the amount column is the cost. IR, AJP and SI credit the
            // counterpart, VS and AJN debit it, and every other type is debited only when the
            // voucher's sign is negative.
            if (TipoEnLista(TC, {u"IR", u"AJP", u"SI"}))
                EsDebito = false;
            else if (TipoEnLista(TC, {u"VS", u"AJN"}))
                EsDebito = true;
            else
                EsDebito = signo() < 0;
        }
    }

    void elige(int col, const char* ajuste, bool debito, bool dif)
    {
        columna = col;
        if (dif) {
            EsDebito = !debito;
            return;
        }
        EsDebito = debito;
        const QString clave = QString::fromLatin1(ajuste);
        // Each motive setting is read once per memory and then reused.
        if (!memoria.ajuste.contains(clave))
            memoria.ajuste.insert(clave, Ajuste(clave));
        motivo = memoria.ajuste.value(clave);
    }

    short signo()
    {
        const QString clave = clave4(TC);
        if (const auto conocido = memoria.signo.constFind(clave); conocido != memoria.signo.cend())
            return *conocido;
        const short leido = ObtieneSignoComprobante(cmn, TC, false);
        // Without its sign the entry would take the wrong side; the reason was shown.
        if (leido == 0)
            throw FalloAsiento{};
        memoria.signo.insert(clave, leido);
        return leido;
    }

    void costoDeVenta()
    {
        columna = ColCosto;
        // Only sales vouchers and credit notes get a cost-of-sales entry; other types post
        // nothing.
        if (TipoEnLista(TC, {u"FC", u"TK", u"TKFC", u"FP", u"ND"}))
            EsDebito = true;
        else if (TipoEnLista(TC, {u"NC", u"NCFP"}))
            EsDebito = false;
        else
            throw SinAsiento{};
        // The original voucher is saved as the origin before TC is replaced by CMV and a CMV
        // number is asked for with Suc, Nro and letra.
        tcOrigen = Codigo4(TC);
        cpteOrigen = Suc + Nro + letra;
        TC = QStringLiteral("CMV");
        short modifica = 0;
        if (numbering::Obtener_Nro_Comprobante(TC, Suc, Nro, letra, modifica, true, QString(), QString())
            == numbering::ResultadoPropuesta::NoObtenido)
            throw FalloAsiento{};
    }

    void cuentaDeContrapartida()
    {
        // Only successful reads reach the cache, because leeContrapartida throws before the insert
        // when it finds nothing.
        const std::pair<short, QString> clave{TipoMov, clave4(motivo)};
        if (const auto conocida = memoria.contrapartida.find(clave); conocida != memoria.contrapartida.end()) {
            contrapartida = conocida->second.first;
            detalle = conocida->second.second;
            return;
        }
        leeContrapartida();
        memoria.contrapartida.insert_or_assign(clave, std::pair{contrapartida, detalle});
    }

    void leeContrapartida()
    {
        ado::Recordset rs;
        QString sql;
        // For cost of sales the motive is a sales motive, and its merchandise cost account is
        // aliased to CUENTACONTABLE so that one field read serves both queries.
        if (TipoMov == kTipoCostoVenta)
            sql = QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                                 "V_TA_Input_Ventas.COSTO_MERCADERIA AS CUENTACONTABLE FROM V_TA_Input_Ventas "
                                 "INNER JOIN V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = "
                                 "V_TA_MotivoVta.IdMotivoVta WHERE V_TA_MotivoVta.IdMotivoVta = ");
        else
            sql = QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = ");
        AbreLecturaPosteo(sql + Texto(Codigo4(motivo)), rs);
        const bool hay = !numbering::SinFilas(rs);
        if (hay) {
            contrapartida = vb::Trim(Campo(rs, "CUENTACONTABLE"));
            detalle = Campo(rs, "Descripcion");
        }
        // The recordset is closed before any throw.
        startup::gDB().CierraRecordset(rs);
        if (!hay)
            throw SinAsiento{};
        // Only the cost-of-sales case warns about a missing account; both cases then post nothing.
        if (contrapartida.isEmpty() && TipoMov == kTipoCostoVenta)
            informa(QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta"));
        if (contrapartida.isEmpty())
            throw SinAsiento{};
    }

    void verificaComprobante()
    {
        periodo = QString::number(startup::gPeriodo);
        // The already-loaded check applies only to whole-voucher entries; AsientoYaCargado has
        // shown the entry number.
        if (SoloRegistro == 0 && AsientoYaCargado(TC, Suc, Nro, letra))
            throw SinAsiento{};
        const QString claveTC = clave4(TC);
        if (const auto leido = memoria.tipoReg.constFind(claveTC); leido != memoria.tipoReg.cend()) {
            tipoReg = *leido;
            return;
        }
        const std::optional<QString> leido = numbering::ObtieneTipoRegCont(TC);
        // A read that failed has had its box.
        if (!leido)
            throw FalloAsiento{};
        tipoReg = *leido;
        // An empty register type is not cached, so the next call reads it, and warns, again.
        if (!tipoReg.isEmpty())
            memoria.tipoReg.insert(claveTC, tipoReg);
        if (tipoReg.isEmpty()) {
            informa(QStringLiteral("No se ha informado El Tipo de Registro que generará el Asiento, corrija esto "
                                   "desde configuración y vuelva a intentarlo"));
            throw SinAsiento{};
        }
    }

    // A posting's first entry takes a fresh number; the later rows of one
    // voucher join it. A whole-voucher entry whose held predecessor is of the
    // same month, type and period, maybe not committed yet, follows it.
    void numeroDeAsiento()
    {
        // The date is parsed once per distinct fecha string.
        if (memoria.fechaTexto.isEmpty() || memoria.fecha != fecha) {
            memoria.dia = LeeFecha(fecha);
            memoria.fecha = fecha;
            memoria.fechaTexto = memoria.dia ? FechaTexto(*memoria.dia) : QString();
        }
        const std::optional<QDate> dia = memoria.dia;
        // An unparseable date raises a VB type mismatch, which the caller's step runner reports.
        if (!dia)
            throw vb::VbError(vb::errnum::TypeMismatch);
        fechaTexto = memoria.fechaTexto;
        mes = dia->month();
        ClsCmnCptes::AsientoStock& retenido = cmn.AsientoRetenido;
        // Per-row calls reuse the held entry number unless a new one was asked for, or row 1
        // starts while nothing is posting.
        const bool abreFila = retenido.PideNuevo || (SoloRegistro == 1 && !retenido.Posteando);
        if (SoloRegistro != 0 && !abreFila)
            return;
        double numero = numbering::ValidaTCRegistraciones(mes, startup::gPeriodo, tipoReg);
        // The operator left the numbering: lines under entry 0 would belong
        // to no entry.
        if (numero == 0)
            throw FalloAsiento{};
        if (SoloRegistro == 0 && retenido.Numero != 0 && retenido.Mes == mes && retenido.TipoReg == tipoReg
            && retenido.Periodo == startup::gPeriodo)
            numero = std::max(numero, retenido.Numero + 1);
        // The new number is held with PideNuevo cleared and the posting flag kept.
        retenido = ClsCmnCptes::AsientoStock{numero, mes, tipoReg, startup::gPeriodo, false, retenido.Posteando};
    }

    // Articles with their amounts, and each article's inventory account.
    std::vector<SentenciaStock> lineas(short& Secuencia)
    {
        const std::vector<int> filas = filasDelAsiento();
        if (filas.empty())
            return {};
        std::vector<QString> codigos;
        for (int fila : filas)
            codigos.push_back(Codigo25(grid.TextMatrix(fila, ColArticulo)));
        // Articles are marked as read only when the whole grid was read; otherwise each call reads
        // its own rows again.
        if (!memoria.articulosLeidos) {
            leeArticulos(memoria.todaLaGrilla ? codigosDeLaGrilla() : codigos);
            memoria.articulosLeidos = memoria.todaLaGrilla;
        }
        // Totals are kept per account in key order. Rows whose article has no inventory account
        // add nothing, to either the lines or the total.
        std::map<QString, std::pair<QString, vb::Currency>> cuentas;
        for (size_t i = 0; i < filas.size(); ++i) {
            const auto cuenta = memoria.cuentaDe.constFind(clave(codigos[i]));
            if (cuenta == memoria.cuentaDe.cend())
                continue;
            auto& total = cuentas[clave(*cuenta)];
            total.first = *cuenta;
            total.second += importeDeFila(filas[i], codigos[i]);
        }
        // For example, with A = 100, B = -30 and a debit: the counterpart gets D 70, A gets H 100
        // and B gets D 30. Both sides come to 100.
        double totalAsiento = 0;
        for (const auto& [k, cuenta] : cuentas)
            totalAsiento += cuenta.second.toDouble();
        const QString ladoContrapartida = EsDebito ? QStringLiteral("D") : QStringLiteral("H");
        const QString ladoCuentas = EsDebito ? QStringLiteral("H") : QStringLiteral("D");
        std::vector<Linea> lineas;
        // Whatever the signs, every entry balances: a negative amount moves
        // to the other side.
        lineas.push_back({contrapartida, std::abs(totalAsiento), totalAsiento < 0 ? ladoCuentas : ladoContrapartida});
        for (const auto& [k, cuenta] : cuentas) {
            const double importe = cuenta.second.toDouble();
            lineas.push_back({cuenta.first, std::abs(importe), importe < 0 ? ladoContrapartida : ladoCuentas});
        }
        std::vector<SentenciaStock> sentencias;
        short secuencia = Secuencia;
        // Zero-amount lines write nothing but still use up a sequence number, so each line keeps
        // its place; the next free number goes back to the caller.
        for (const Linea& linea : lineas) {
            if (linea.importe > 0)
                sentencias.push_back(sentencia(linea, secuencia, totalAsiento));
            ++secuencia;
        }
        Secuencia = secuencia;
        return sentencias;
    }

    std::vector<QString> codigosDeLaGrilla() const
    {
        std::vector<QString> codigos;
        for (int fila = 1; fila < grid.Rows(); ++fila)
            codigos.push_back(Codigo25(grid.TextMatrix(fila, ColArticulo)));
        return codigos;
    }

    std::vector<int> filasDelAsiento() const
    {
        // A nonzero SoloRegistro is the single grid row to post; otherwise every row after the
        // header row 0 is posted.
        if (SoloRegistro != 0)
            return {static_cast<int>(SoloRegistro)};
        std::vector<int> filas;
        for (int fila = 1; fila < grid.Rows(); ++fila)
            filas.push_back(fila);
        return filas;
    }

    // One read per few hundred articles, instead of one per article and account.
    void leeArticulos(const std::vector<QString>& codigos)
    {
        LeeArticulos(codigos, QStringLiteral("IDARTICULO, CUENTACONTABLEC, COSTO"),
                     [&](const ado::Recordset& rs) { AnotaArticulo(memoria, rs); });
    }

    // The row's amount; a row without a cost is valued at the article's
    // cost, as its stock row is.
    vb::Currency importeDeFila(int fila, const QString& codigo) const
    {
        // The amount is the unit value times the quantity. Only the cost column falls back to the
        // cached article cost; a zero price stays zero.
        vb::Currency unitario = Moneda(grid.TextMatrix(fila, columna));
        if (columna == ColCosto && unitario == vb::Currency())
            unitario = memoria.costoDe.value(clave(codigo));
        return unitario * Moneda(grid.TextMatrix(fila, ColCantidad));
    }

    // A row's line the voucher wrote already takes the row's amount; any
    // other line is inserted.
    SentenciaStock sentencia(const Linea& linea, short secuencia, double totalAsiento)
    {
        // Only per-row calls look for an existing line; when one is found, the line's amount is
        // added to it.
        if (const SentenciaStock* donde = SoloRegistro != 0 ? lineaEscrita(linea) : nullptr) {
            SentenciaStock update(preparada);
            update.sql(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ")).numero(vb::Currency::fromDouble(linea.importe));
            update.agrega(*donde);
            return update;
        }
        QStringList columnas;
        using Valor = SentenciaStock::Valor;
        std::vector<Valor> valores;
        auto agrega = [&](const char* columna, const Valor& valor) {
            columnas << QLatin1String(columna);
            valores.push_back(valor);
        };
        const auto texto = [](const QString& t) { return Valor::texto(t); };
        const QString unegocio = vb::Trim(startup::gUNegocio);
        // All spaces are removed from the cash box before it is tested and formatted.
        const QString caja = QString(startup::gCaja).remove(QLatin1Char(' '));
        agrega("Cuenta", texto(linea.cuenta));
        agrega("Secuencia", texto(QString::number(secuencia)));
        agrega("Mes_Operativo", texto(QString::number(mes)));
        // The number is the one numeroDeAsiento left in the held entry.
        agrega("[Numero Asiento]", texto(vb::plainDecimal(cmn.AsientoRetenido.Numero)));
        agrega("Fecha", texto(fechaTexto));
        agrega("FechaSubDiario", texto(fechaTexto));
        agrega("Detalle", texto(detalle));
        agrega("TC", texto(TC));
        agrega("SUCURSAL", texto(Suc));
        agrega("NUMERO", texto(Nro));
        agrega("LETRA", texto(letra));
        agrega("PERIODO", texto(periodo));
        agrega("Tipo_Reg", texto(tipoReg));
        agrega("[DEBE-HABER]", texto(linea.lado));
        agrega("FechaHora_Grabacion", texto(win::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
        agrega("USUARIO_LOGEADO", texto(startup::gUsuarioLogeado));
        agrega("Importe", Valor::numero(vb::Currency::fromDouble(linea.importe)));
        agrega("Moneda", texto(QStringLiteral("   1")));
        agrega("Cotizacion", Valor::numero(vb::Currency::fromScaled(vb::Currency::Scale)));
        // The header amount is the signed total, while each line carries its absolute value.
        agrega("CABImporte", Valor::numero(vb::Currency::fromDouble(totalAsiento)));
        agrega("CABCuenta", texto(contrapartida));
        agrega("CABNombre", texto(motivo));
        agrega("Unegocio", vb::SameText(unegocio, QStringLiteral("Null")) ? Valor::nulo() : texto(startup::gUNegocio));
        agrega("IdCajas", caja.isEmpty() ? Valor::nulo() : texto(Codigo4(caja)));
        // Origin columns are written only for cost-of-sales entries, whose origin
        // numberDeAsiento's predecessor costoDeVenta saved.
        if (TipoMov == kTipoCostoVenta) {
            agrega("TC_ORIGEN", texto(tcOrigen));
            agrega("CPTE_ORIGEN", texto(cpteOrigen));
        }
        return SentenciaStock::insert(preparada, QStringLiteral("MV_ASIENTOS "), columnas, valores);
    }

    // The voucher's line of the account on the line's side.
    void condicion(SentenciaStock& sentencia, const Linea& linea) const
    {
        sentencia.sql(QStringLiteral(" WHERE TC = ")).texto(Codigo4(TC));
        sentencia.sql(QStringLiteral(" AND SUCURSAL = ")).texto(Suc);
        sentencia.sql(QStringLiteral(" AND NUMERO = ")).texto(Nro);
        sentencia.sql(QStringLiteral(" AND LETRA = ")).texto(letra);
        sentencia.sql(QStringLiteral(" AND CUENTA = ")).texto(linea.cuenta);
        sentencia.sql(QStringLiteral(" AND [DEBE-HABER] = ")).texto(linea.lado);
    }

    // The condition of a line the voucher has, null for one to insert. A line
    // this call wrote before is there: no need to look.
    const SentenciaStock* lineaEscrita(const Linea& linea)
    {
        // The condition is cached before the database is asked. So a line missing on the first
        // call gets an INSERT, and every later call for the same voucher, account and side gets an
        // UPDATE.
        const LineaAsiento clave{TC, Suc, Nro, letra, linea.cuenta, linea.lado};
        if (const auto escrita = memoria.lineas.constFind(clave); escrita != memoria.lineas.cend())
            return &*escrita;
        SentenciaStock donde(preparada);
        condicion(donde, linea);
        const auto escrita = memoria.lineas.insert(clave, donde);
        return existeLinea(linea) ? &*escrita : nullptr;
    }

    bool existeLinea(const Linea& linea) const
    {
        // A plain statement is built only to render the condition as text for the lookup query.
        SentenciaStock donde;
        condicion(donde, linea);
        ado::Recordset rs;
        AbreLecturaPosteo(QStringLiteral("SELECT TOP 1 ID FROM MV_ASIENTOS  with(nolock) ") + donde.texto(), rs);
        const bool existe = !numbering::SinFilas(rs);
        startup::gDB().CierraRecordset(rs);
        return existe;
    }

    ClsCmnCptes& cmn;
    controls::FlexGrid& grid;
    QString& motivo;
    QString& TC;
    QString& Suc;
    QString& Nro;
    QString& letra;
    const QString& fecha;
    bool& EsDebito;
    short TipoMov;
    long SoloRegistro;
    MemoriaAsiento& memoria;
    bool preparada;

    int columna = ColCosto;
    QString contrapartida;
    QString detalle;
    QString periodo;
    QString tipoReg;
    QString fechaTexto;
    int mes = 0;
    QString tcOrigen;
    QString cpteOrigen;
};

} // namespace

// A fresh memory each call means nothing is cached between calls. The statements are built
// unprepared and each is preceded by CRLF; HayError is optional.
QString GeneraAsientoStock(ClsCmnCptes& cmn, controls::FlexGrid& grid, QString& eMotivoStock, QString& TC,
                           QString& Suc, QString& Nro, QString& letra, const QString& fecha, bool& EsDebito,
                           short TipoMov, long SoloRegistro, short& Secuencia, bool* HayError)
{
    stock::MemoriaAsiento memoria;
    bool fallo = false;
    QString texto;
    for (const stock::SentenciaStock& sentencia :
         stock::SentenciasAsientoStock(cmn, grid, eMotivoStock, TC, Suc, Nro, letra, fecha, EsDebito, TipoMov,
                                       SoloRegistro, Secuencia, memoria, false, fallo))
        texto += QStringLiteral("\r\n") + sentencia.texto();
    if (HayError)
        *HayError = fallo;
    return texto;
}

namespace stock {

bool TieneAsiento(const ClsCmnCptes& cmn, const QString& TC, short TipoMov)
{
    // Entries require stock entries to be enabled. Sales types are left to the cost-of-sales call,
    // and the listed purchase types never get one.
    if (!cmn.asientosXStock())
        return false;
    if (TipoMov != kTipoCostoVenta && TipoEnLista(TC, {u"FC", u"TK", u"FKFC", u"TKFC", u"FP", u"NC", u"NCP", u"ND"}))
        return false;
    return !TipoEnLista(TC, {u"FCC", u"FPC", u"NCC", u"LNCC", u"NCCP", u"NDC", u"LNDC"});
}

bool AsientoYaCargado(const QString& TC, const QString& Suc, const QString& Nro, const QString& letra)
{
    QString asiento;
    const std::optional<bool> existe = numbering::ExisteAsientoComprobante(TC, Suc, Nro, letra, asiento, QString(), true);
    // Entries that could not be read are never taken for none.
    if (!existe)
        throw SalidaPosteo{};
    if (!*existe)
        return false;
    informa(QStringLiteral("El comprobante ya ha Sido Cargado. Asiento ") + asiento);
    return true;
}

void AnotaArticulo(MemoriaAsiento& memoria, const ado::Recordset& rs)
{
    const QString articulo = clave(Campo(rs, "IDARTICULO"));
    // The cost is recorded for every article; the account only when it is not null.
    memoria.costoDe.insert(articulo, MonedaDeBase(rs.value(QStringLiteral("COSTO"))));
    if (!rs.value(QStringLiteral("CUENTACONTABLEC")).isNull())
        memoria.cuentaDe.insert(articulo, Campo(rs, "CUENTACONTABLEC"));
}

size_t qHash(const LineaAsiento& linea, size_t seed) noexcept
{
    // Only the account and the side feed the hash.
    return qHashMulti(seed, linea.cuenta, linea.lado);
}

std::vector<SentenciaStock> SentenciasAsientoStock(ClsCmnCptes& cmn, controls::FlexGrid& grid, QString& eMotivoStock,
                                                   QString& TC, QString& Suc, QString& Nro, QString& letra,
                                                   const QString& fecha, bool& EsDebito, short TipoMov,
                                                   long SoloRegistro, short& Secuencia, MemoriaAsiento& memoria,
                                                   bool preparada, bool& HayError)
{
    std::vector<SentenciaStock> sentencias;
    // HayError is reset on entry, so it reflects this call only.
    HayError = false;
    Asiento asiento(cmn, grid, eMotivoStock, TC, Suc, Nro, letra, fecha, EsDebito, TipoMov, SoloRegistro, memoria,
                    preparada);
    try {
        const bool completo = vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) {
                                  return static_cast<int>(startup::gDB().TratamientoErrores(e));
                              }).run({[&] { sentencias = asiento.genera(Secuencia, HayError); }});
        HayError = HayError || !completo;
    } catch (const SalidaPosteo&) {
        // A setting that could not be read; its box has told.
        HayError = true;
    }
    // On any error the caller gets no statements, never a partial entry.
    return HayError ? std::vector<SentenciaStock>{} : sentencias;
}

} // namespace stock

} // namespace vouchers
