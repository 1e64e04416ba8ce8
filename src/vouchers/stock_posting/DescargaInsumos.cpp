#include "vouchers/stock_posting/DescargaInsumos.h"

#include "vouchers/stock_posting/LecturaPosteo.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/LiteralesStock.h"
#include "vouchers/stock_posting/PosteoStock.h"

#include "lookups/BuscaArticulo.h"
#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"
#include "articles/Stock.h"
#include "numbering/ast.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <QRandomGenerator>

#include <vector>

namespace vouchers::stock {

using numbering::TipoEnLista;

namespace {

const QString kNull = QStringLiteral("NULL");
const QString kEnGrilla = QStringLiteral("ELDELGRID");
const QString kPE = QStringLiteral("PE");
// What stands in a provisional identifier where numbering writes digits.
const QString kMarca = QStringLiteral("*");

// The marker and seven letters or digits drawn for one posting.
QString nuevaMarca()
{
    static const QString simbolos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString marca = kMarca;
    for (int i = 0; i < 7; ++i)
        marca += simbolos.at(static_cast<qsizetype>(QRandomGenerator::system()->bounded(simbolos.size())));
    return marca;
}

// Two stations may take the same candidate before either writes its rows
// (the accumulating mode builds its script long before the caller runs it).
// So the rows go in under a provisional identifier of this posting's own
// (`s.marcaProvisional` in place of the number: numbering never hands it
// out), and one statement, run after the books of the type are locked, gives
// them the candidate when it is still free, else the number after the
// highest of the branch and letter: the second station waits for the
// first's lock and sees its voucher. Where the site has no book to lock, two
// postings' rows still never meet under one identifier.
QString provisional(const PosteoStock& s, const QString& candidato)
{
    return candidato.left(4) + s.marcaProvisional + candidato.mid(12, 1);
}

// Every book of the type, in either table that may hold it, locked for the
// rest of the transaction.
const QStringList& bloqueosLibros()
{
    static const QStringList bloqueos = [] {
        const QString tc = Texto(Codigo4(kPE));
        return QStringList{
            QStringLiteral("UPDATE V_TA_CPTE SET FECHAHORA_MODIFICACION = GETDATE() WHERE CODIGO = ") + tc,
            QStringLiteral("UPDATE TA_COMPROBANTES SET FECHAHORA_MODIFICACION = GETDATE() WHERE CODIGO = ") + tc
                + QStringLiteral(" AND SISTEMA = 'STOCK'")};
    }();
    return bloqueos;
}

SentenciaStock asignaIdentificador(const PosteoStock& s, const QString& candidato)
{
    const QString tc = Texto(Codigo4(kPE));
    const QString sucursal = Texto(candidato.left(4));
    const QString letra = Texto(candidato.mid(12, 1));
    const QString ultimo = QStringLiteral("(SELECT MAX(IDCOMPROBANTE) FROM V_MV_STOCK WITH(NOLOCK) WHERE TC = ") + tc
        + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 1, 4) = ") + sucursal
        + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 13, 1) = ") + letra
        + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 5, 1) <> ") + Texto(kMarca) + QLatin1Char(')');
    return SentenciaStock().sql(
        QStringLiteral("UPDATE V_MV_STOCK SET IDCOMPROBANTE = CASE WHEN EXISTS (SELECT TC FROM V_MV_STOCK WITH(NOLOCK) "
                       "WHERE TC = ")
        + tc + QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(candidato) + QStringLiteral(") THEN ") + sucursal
        + QStringLiteral(" + SUBSTRING(CAST(100000001 + CAST(SUBSTRING(") + ultimo
        + QStringLiteral(", 5, 8) AS INT) AS VARCHAR(9)), 2, 8) + ") + letra + QStringLiteral(" ELSE ")
        + Texto(candidato) + QStringLiteral(" END WHERE TC = ") + tc + QStringLiteral(" AND IDCOMPROBANTE = ")
        + Texto(provisional(s, candidato)));
}

// One row of the input voucher: the article row of a percentage kit, or an
// input (with its lot when it is taken from one).
struct RenglonInsumo {
    QString articulo;          // at its width: the resolved code, or "*"
    QString descripcion;
    QString unidad;            // the input's unit; the row's for the article row
    std::optional<QString> lote;
    double cantidad = 0;       // unsigned
    vb::Currency costo;
    QString cuentaDe;          // the article whose supplier account applies
    bool esArticulo = false;
};

class Descarga {
public:
    Descarga(PosteoStock& s, short signo) : s(s), signo(signo) {}

    void corre()
    {
        if (TipoEnLista(s.TC, {u"SPL", u"AJP", u"AJN", u"OP"}) || !s.descargaInsumos || s.cargaInsumos)
            return;
        if (!s.p.EsTransferencia)
            s.secuencia = 0;
        const int filas = s.grid.Rows();
        for (fila = 1; fila < filas; ++fila)
            descargaFila();
        registraNumero();
    }

private:
    QString c(int col) const { return s.grid.TextMatrix(fila, col); }
    QString t(int col) const { return vb::Trim(c(col)); }

    // Each look-up and each statement of the row is a step of the posting's
    // runner: Retry runs only the failing one again, Ignore goes on with the
    // next.
    void descargaFila()
    {
        std::vector<articles::Insumo> insumos;
        QString articulo;
        s.paso([&] { insumos = insumosDeFila(articulo); });
        if (insumos.empty())
            return;
        tomaNumero();
        if (porcentaje)
            escribe(RenglonInsumo{Codigo25(articulo), t(ColDescripcion), c(ColUnidad), std::nullopt, q,
                                  Moneda(c(ColCosto)), Codigo25(articulo), true});
        for (const articles::Insumo& insumo : insumos) {
            std::vector<RenglonInsumo> renglones;
            s.paso([&] { renglones = renglonesDe(insumo, articulo); });
            for (const RenglonInsumo& r : renglones)
                escribe(r);
        }
    }

    // The row's inputs; none when the row discharges nothing.
    std::vector<articles::Insumo> insumosDeFila(QString& articulo)
    {
        if (Moneda(c(ColCantidad)) == vb::Currency() || c(ColArticulo).isEmpty())
            return {};
        articulo = t(ColArticulo);
        q = Moneda(c(ColCantidad)).toDouble();
        porcentaje = !c(ColInsumosPorPorcentaje).isEmpty() && Verdad(t(ColInsumosPorPorcentaje));
        if (porcentaje && Moneda(c(ColCantidadUdBase)) > vb::Currency())
            q = Moneda(c(ColCantidadUdBase)).toDouble();
        if (vb::SameText(vb::Trim(procedencia(articulo)), QStringLiteral("PRODUCCION")))
            return {};
        return insumosDe(articulo);
    }

    // The rows of one input: one, or one per lot it is taken from.
    std::vector<RenglonInsumo> renglonesDe(const articles::Insumo& insumo, const QString& articulo)
    {
        QString codigo = startup::LimpiaTexto(insumo.IdArticuloInsumo);
        if (codigo.isEmpty())
            return {};
        const double qi = porcentaje ? q * insumo.Cantidad / 100 : q * insumo.Cantidad;
        RenglonInsumo r;
        r.unidad = startup::LimpiaTexto(insumo.IdUnidadInsumo);
        r.cantidad = qi;
        if (codigo.startsWith(QLatin1Char('*'))) {
            r.articulo = Codigo25(QStringLiteral("*"));
            r.descripcion = codigo.mid(1);
            r.cuentaDe = porcentaje ? Codigo25(articulo) : r.articulo;
            return {r};
        }
        if (!resuelve(codigo))
            return {};
        // Description, cost and account are those of the article the listed
        // code resolved to (a bar code or an alias has none of its own).
        const DatosInsumo& datos = datosDe(codigo);
        r.articulo = Codigo25(codigo);
        r.descripcion = datos.descripcion;
        r.costo = datos.costo;
        r.cuentaDe = porcentaje ? Codigo25(articulo) : r.articulo;
        std::vector<articles::Insumo> lotes;
        const std::optional<bool> conLotes = articles::ArticuloTieneLotes(codigo, s.deposito, lotes, qi);
        if (!conLotes)
            throw SalidaPosteo{};
        if (!*conLotes)
            return {r};
        std::vector<RenglonInsumo> renglones;
        for (const articles::Insumo& lote : lotes) {
            r.lote = startup::gUtil().ATexto(lote.IdArticuloInsumo);
            r.cantidad = lote.Cantidad;
            renglones.push_back(r);
        }
        return renglones;
    }

    // The listed code becomes the article's own code; false when it names
    // no article. Asked once per code and posting.
    bool resuelve(QString& codigo)
    {
        const QString clave = vb::CaseKey(vb::Trim(codigo));
        if (!s.insumoResuelto.contains(clave)) {
            const lookups::ArticuloHallado hallado = lookups::BuscaArticulo(codigo);
            // A code whose read failed is not taken for one of no article.
            if (hallado.lectura == db::Lectura::Fallida)
                throw SalidaPosteo{};
            s.insumoResuelto.insert(clave, hallado.lectura == db::Lectura::ConFilas
                                               ? std::optional<QString>(hallado.codigo)
                                               : std::nullopt);
        }
        const std::optional<QString>& resuelto = s.insumoResuelto[clave];
        if (resuelto)
            codigo = *resuelto;
        return resuelto.has_value();
    }

    QString procedencia(const QString& articulo)
    {
        const QString clave = vb::CaseKey(articulo);
        if (!s.procedencia.contains(clave))
            s.procedencia.insert(clave, startup::gUtil()
                                            .ValorCampo(DatoPosteo(QStringLiteral("V_MA_ARTICULOS"), articulo,
                                                                   QStringLiteral("PROCEDENCIA"),
                                                                   QStringLiteral("IDARTICULO"), false))
                                            .toString());
        return s.procedencia.value(clave);
    }

    // The article's inputs, read at its first row of the posting; empty
    // when it has none.
    const std::vector<articles::Insumo>& insumosDe(const QString& articulo)
    {
        const QString clave = vb::CaseKey(articulo);
        if (!s.insumos.contains(clave)) {
            std::vector<articles::Insumo> leidos;
            const std::optional<bool> tiene = articles::IdArticuloTieneInsumos(articulo, leidos, false);
            if (!tiene)
                throw SalidaPosteo{};
            if (!*tiene)
                leidos.clear();
            s.insumos.insert(clave, leidos);
        }
        return s.insumos[clave];
    }

    const DatosInsumo& datosDe(const QString& codigo)
    {
        const QString clave = vb::CaseKey(vb::Trim(codigo));
        if (!s.datosInsumo.contains(clave)) {
            ado::Recordset rs;
            AbreLecturaPosteo(QStringLiteral("SELECT DESCRIPCION, COSTO, CUENTAPROVEEDOR FROM V_MA_ARTICULOS "
                                             "WHERE IDARTICULO = ")
                                  + Texto(Codigo25(codigo)),
                              rs);
            DatosInsumo d;
            if (!numbering::SinFilas(rs)) {
                d.descripcion = vb::Trim(Campo(rs, "DESCRIPCION"));
                d.costo = MonedaDeBase(rs.value(QStringLiteral("COSTO")));
                d.cuenta = vb::Trim(Campo(rs, "CUENTAPROVEEDOR"));
            }
            startup::gDB().CierraRecordset(rs);
            s.datosInsumo.insert(clave, d);
        }
        return s.datosInsumo[clave];
    }

    // The input voucher's identifier, taken at the first kit of the run, and
    // the books of its type locked.
    void tomaNumero()
    {
        if (!identificador.isEmpty())
            return;
        QString candidato;
        s.paso([&] { candidato = numeroDelRun(); });
        // Rows without an identifier would belong to no voucher; the
        // numbering has said why it gave none.
        if (vb::Trim(candidato).isEmpty())
            throw SalidaPosteo{};
        identificador = candidato;
        s.ultimoInsumos = identificador;
        if (s.marcaProvisional.isEmpty())
            s.marcaProvisional = nuevaMarca();
        s.provisional = provisional(s, identificador);
        for (const QString& bloqueo : bloqueosLibros())
            s.paso([&] { s.entrega(SentenciaStock().sql(bloqueo)); });
    }

    // A transfer's second run, whose first run is not stored yet, takes the
    // number after it.
    QString numeroDelRun() const
    {
        QString sucursal = QStringLiteral("0001");
        QString letra = QStringLiteral("X");
        const QString numero = numbering::AsignarNumeroComprobante(QStringLiteral("PE"), sucursal, letra);
        const QString& ultimo = s.ultimoInsumos;
        if (vb::Trim(numero).isEmpty() || ultimo.isEmpty() || numero.left(4) != ultimo.left(4)
            || numero.mid(12) != ultimo.mid(12) || numero.mid(4, 8).toLongLong() > ultimo.mid(4, 8).toLongLong())
            return numero;
        return ultimo.left(4) + numbering::NumeroSiguiente(vb::Currency::fromDouble(ultimo.mid(4, 8).toDouble()))
            + ultimo.mid(12);
    }

    // The rows written get their identifier and the number is recorded. A
    // renaming that did not run would leave the rows under the provisional
    // identifier: Ignore there leaves the posting as Abort does.
    void registraNumero()
    {
        if (s.secuencia <= 0 || vb::Trim(identificador).isEmpty())
            return;
        bool renombradas = false;
        s.paso([&] {
            s.entrega(asignaIdentificador(s, identificador));
            renombradas = true;
        });
        if (!renombradas)
            throw SalidaPosteo{};
        QString sentencia;
        s.paso([&] { sentencia = numeracion(); });
        // Immediate mode records the number with the rows, in the posting's
        // transaction; the caller gets only what it has to run itself.
        if (!s.p.GeneraSentenciaSQL && vb::Trim(sentencia).isEmpty())
            return;
        s.paso([&] { s.entrega(SentenciaStock().sql(sentencia)); });
    }

    // The statement that records the number; the rows without it would leave
    // the number free for the next input voucher.
    QString numeracion() const
    {
        QString sentencia;
        QString letra = identificador.mid(12, 1);
        if (!numbering::ActualizaNumeracion(QStringLiteral("PE"), QStringLiteral("STOCK"), identificador.left(4),
                                            QString::number(identificador.mid(4, 8).toLongLong() + 1), letra, true,
                                            sentencia, false, false))
            throw SalidaPosteo{};
        return sentencia;
    }

    QString deposito() const
    {
        if (s.p.EsTransferencia)
            return s.destino;
        QString codigo = t(ColDeposito);
        if (codigo.isEmpty() && !vb::SameText(s.deposito, kEnGrilla))
            codigo = s.deposito;
        if (codigo.isEmpty())
            codigo = Ajuste(QStringLiteral("DepositoDefault"));
        return Codigo4(codigo);
    }

    QString cuenta(const RenglonInsumo& r)
    {
        QString cuenta = vb::Trim(s.p.Cuenta);
        if (vb::SameText(cuenta, QStringLiteral("PorDefault"))) {
            cuenta = datosDe(r.cuentaDe).cuenta;
            if (cuenta.isEmpty())
                cuenta = kNull;
        }
        return cuenta;
    }

    // CantidadUD carries the sign of its row's Cantidad.
    void unidades(const RenglonInsumo& r, vb::Currency cantidad, SentenciaStock& f)
    {
        if (r.esArticulo) {
            double cantidadUD = signoArticulo() * Moneda(c(ColCantidad)).toDouble();
            QString unidadBase = Codigo4(t(ColUnidadBase));
            if (Verdad(t(ColPesable))) {
                cantidadUD = signoArticulo() * Moneda(c(ColCantidadUdBase)).toDouble();
            } else if (s.confirmaUDEquiv) {
                cantidadUD = signoArticulo() * Moneda(c(ColCantidadEquiv)).toDouble();
                unidadBase = Codigo4(t(ColUnidadEquiv));
            }
            f.columnaNumero("CantidadUD", vb::Currency::fromDouble(cantidadUD));
            f.columnaTexto("IdUnidadBase", unidadBase);
            f.columnaNumero("equiv_udbase", vb::Currency());
            f.columnaNumero("Cantidad", cantidad);
            return;
        }
        double x = signo * r.cantidad;
        double coeficiente = 0;
        const QString unidadFila = t(ColUnidad);
        // A free-text input is no article and has no equivalences to ask for.
        const bool convertible = !vb::Trim(r.unidad).isEmpty() && r.articulo != Codigo25(QStringLiteral("*"));
        if (convertible && !vb::SameText(vb::Trim(r.unidad), unidadFila)) {
            QString operador, base = vb::Trim(r.unidad);
            bool sinBase = false;
            if (articles::IdArticuloTieneEquivalencias(r.articulo, unidadFila, operador, base, coeficiente, sinBase)) {
                x = operador == QLatin1String("/") ? x * coeficiente : x / coeficiente;
            } else {
                coeficiente = 0;
            }
        }
        f.columnaNumero("CantidadUd", vb::Currency::fromDouble(x));
        f.columnaTexto("IdUnidadBase", Codigo4(unidadFila));
        f.columnaNumero("equiv_udbase", vb::Currency::fromDouble(coeficiente));
        f.columnaNumero("Cantidad", cantidad);
    }

    // The kit comes back in as its inputs go out: its row moves the other
    // way from the line that moved it, so its stock nets to that line alone.
    short signoArticulo() const { return static_cast<short>(-signo); }

    // One row, one step: its sequence is taken once the row is handed on, so
    // a row retried or ignored takes no number twice.
    void escribe(const RenglonInsumo& r)
    {
        s.paso([&] {
            s.entrega(sentenciaDe(r, s.secuencia + 1));
            s.secuencia += 1;
        });
    }

    SentenciaStock sentenciaDe(const RenglonInsumo& r, float secuencia)
    {
        // Immediate mode runs the input rows of one shape through one
        // prepared statement, as it does the movements.
        SentenciaStock f;
        f.abreInsert(!s.p.GeneraSentenciaSQL, "V_MV_STOCK");
        f.columnaTexto("TC", Codigo4(kPE));
        f.columnaTexto("IdComprobante", s.provisional);
        if (!s.esCompras)
            f.columna("IdComplemento", SentenciaStock::Valor::cifras(vb::Trim(s.IdComplemento)));
        f.columnaDecimal("Secuencia", secuencia);
        f.columnaTexto("Fecha", s.fechaTexto);
        f.columnaTexto("IdDeposito", deposito());
        f.columnaTexto("IdArticulo", r.articulo);
        f.columnaTexto("Descripcion", r.descripcion);
        if (r.lote)
            f.columnaTexto("NroLote", Codigo25(*r.lote));
        if (r.esArticulo)
            f.columnaTexto("IdUnidad", startup::gUtil().FormateaCodigo(r.unidad, 4));
        else if (r.unidad.isEmpty())
            f.columnaNula("IdUnidad");
        else
            f.columnaTexto("IdUnidad", Codigo4(r.unidad));
        unidades(r, vb::Currency::fromDouble((r.esArticulo ? signoArticulo() : signo) * r.cantidad), f);
        if (!vb::Trim(startup::gCaja).isEmpty()) {
            startup::gCaja = SinComillas(startup::gCaja);
            f.columnaTexto("IdCaja", Codigo4(startup::gCaja));
        }
        const QString cuentaProveedor = cuenta(r);
        if (!vb::SameText(cuentaProveedor, kNull))
            f.columnaTexto("CuentaProveedor", cuentaProveedor);
        s.p.IdMotivoStock = SinComillas(s.p.IdMotivoStock);
        f.columnaTexto("IdMotivoStock", Codigo4(s.p.IdMotivoStock));
        f.columnaNumero("PrecioVenta", vb::Currency());
        f.columnaNumero("Importe_S_iva", vb::Currency());
        f.columnaNumero("Costo", r.costo);
        f.columnaTexto("Tc_Origen", s.TC);
        f.columnaTexto("IdComprobante_Origen", s.SucNroLetra);
        f.columnaTexto("ControladoPor", t(ColArticulo));
        if (vb::SameText(vb::Trim(startup::gUNegocio), QStringLiteral("Null")))
            f.columnaNula("Unegocio");
        else
            f.columnaTexto("Unegocio", startup::gUNegocio);
        f.columnaTexto("ARTMONEDA", Codigo4(s.p.ArtMoneda));
        f.columnaNumero("ARTCOTIZACION", s.p.ArtCotizacion);
        f.cierraInsert();
        return f;
    }

    PosteoStock& s;
    short signo;
    int fila = 0;
    double q = 0;
    bool porcentaje = false;
    QString identificador;
};

} // namespace

void DescargaInsumos(PosteoStock& s, short signo)
{
    Descarga(s, signo).corre();
}

} // namespace vouchers::stock
