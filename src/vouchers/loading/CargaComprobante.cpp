#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "platform/win/ProgramFolder.h"
#include "startup/Cfg.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <QRegularExpression>

#include <cmath>

namespace vouchers {

namespace {

const QString kRutina = QStringLiteral("AsignarDatosComprobante");

bool esSi(const QString& clave)
{
    return startup::Cfg(clave).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// The complement goes into the filter as a number: only a whole number may.
bool esEntero(const QString& texto)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    return entero.match(vb::Trim(texto)).hasMatch();
}

} // namespace

bool AsignarDatosComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                             const QString& IdComplemento, controls::FlexGrid& MSFlexGrid1,
                             controls::FlexGrid& MSFlexGrid2, controls::FlexGrid& MSFlexGrid3,
                             OpcionesCarga& opciones)
{
    CargaComprobante carga(cmn, TC, SucNroLetra, IdComplemento, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, opciones);
    return carga.ejecutar();
}

CargaComprobante::CargaComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                                   const QString& IdComplemento, controls::FlexGrid& tareas,
                                   controls::FlexGrid& articulos, controls::FlexGrid& otros,
                                   OpcionesCarga& opciones)
    : m_cmn(cmn), m_TC(TC), m_tcMayusculas(vb::Trim(TC).toUpper()), m_SucNroLetra(SucNroLetra), m_IdComplemento(IdComplemento), m_tareas(tareas),
      m_articulos(articulos), m_otros(otros), m_op(opciones), m_reglas(ReglasDestino::para(TC, opciones.CpteDestino)),
      m_pasos(vb::OnError::Report,
              [](const vb::VbError& error) { return startup::gUtil().MuestraError(error, {}, kRutina); })
{
}

void CargaComprobante::pasos(std::initializer_list<vb::StepRef> steps)
{
    if (!m_pasos.runEach(steps))
        throw Abandono{};
}

bool CargaComprobante::ejecutar()
{
    // A voucher without lines must not leave the previous call's order behind.
    m_cmn.NPP_Cliente.clear();
    m_cmn.NPP_IDCpte.clear();
    // The grids hear of the cells written once, when the load ends.
    const controls::FlexGridModel::Batch tareas(m_tareas.cells());
    const controls::FlexGridModel::Batch articulos(m_articulos.cells());
    const controls::FlexGridModel::Batch otros(m_otros.cells());
    try {
        if (!m_op.Compras && !esEntero(m_IdComplemento)) {
            startup::gUtil().MuestraError(
                vb::VbError(vb::errnum::TypeMismatch, QStringLiteral("Type mismatch"), kRutina), {}, kRutina);
            return false;
        }
        pasos({
            [&] { leeAjustes(); },
            [&] { leeLimiteLineas(); },
            [&] { armaFiltro(); },
            [&] {
                if (m_SucNroLetra.left(4) == QLatin1String("9999") && esTC("NP"))
                    refrescaProforma();
            },
            [&] {
                const QVariant sistema = startup::gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), m_TC,
                                                                   QStringLiteral("SISTEMA"), QStringLiteral("Codigo"),
                                                                   8, {}, true, false);
                m_sistemaCompras = sistema.toString().compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0;
            },
            [&] { abreRecordsets(); },
            [&] {
                if (!m_sistemaCompras)
                    m_op.IdRepartoRM = static_cast<short>(vb::CInt(vb::Val(valor(m_cabecera, Campo::IdReparto))));
            },
            [&] { cargaTareas(); },
            [&] { cargaArticulos(); },
            [&] { cargaOtrosConceptos(); },
            [&] {
                if (!m_op.LrcsCpte)
                    return;
                if (!(m_cabecera.BOF() && m_cabecera.Eof()))
                    m_cabecera.MoveFirst();
                *m_op.LrcsCpte = std::make_unique<ado::Recordset>(std::move(m_cabecera));
            },
        });
        cierraRecordsets();
        return true;
    } catch (const Abandono&) {
        return false;
    }
}

void CargaComprobante::cargaFilas(ado::Recordset& rs, controls::FlexGrid& grid, const std::function<bool()>& salta,
                                   const std::function<void(int)>& fila)
{
    bool fin = true;
    pasos({[&] { fin = rs.BOF() && rs.Eof(); }});
    bool primera = true;
    bool escrita = false;
    while (!fin) {
        bool saltada = false;
        pasos({[&] { saltada = salta(); }});
        // A skipped record takes no row, so no empty row is left in between.
        if (!saltada) {
            pasos({[&] {
                if (!primera)
                    grid.setRows(grid.Rows() + 1);
                primera = false;
                escrita = true;
            }});
            fila(grid.Rows() - 1);
        }
        pasos({[&] { rs.MoveNext(); }, [&] { fin = rs.Eof(); }});
    }
    if (escrita)
        pasos({[&] { grid.setRows(grid.Rows() + 1); }});
}

void CargaComprobante::leeAjustes()
{
    m_preciosFinales = esSi(QStringLiteral("PreciosFinales"));
    m_stockRemitos = esSi(QStringLiteral("DescargaStockRemitos"));
    m_niega = m_op.IdRepartoRM == -98;
    m_entregaParcial = startup::TextoABooleano(startup::Cfg(QStringLiteral("EntregaParcialRemito")), true);
    // Read once for the whole call: nothing the load does can change them.
    m_depositoEnCptes = esSi(QStringLiteral("PideDepositoEnCptes"));
    m_condIva = startup::Cfg(QStringLiteral("CONDIVA"));
    m_facturaNPPreparadas = esSi(QStringLiteral("FacturaNPPreparadas"));
    m_ordenPorCodigo = esSi(QStringLiteral("OrdenaPorCodigo"));
}

// CANTLINEAS of the destination type and letter as the caller passed them.
void CargaComprobante::leeLimiteLineas()
{
    QString sql = QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='") + sinComillas(m_op.CpteDestino)
                  + QStringLiteral("' AND LETRA='") + sinComillas(m_op.LetraDestino) + QStringLiteral("' ORDER BY ID");
    ado::Recordset rs;
    startup::gDB().AbrirRecordset(sql, rs);
    if (rs.BOF() && rs.Eof())
        m_limite = kSinLimite;
    else
        m_limite = static_cast<short>(
            vb::CInt(startup::gUtil().ValorMoneda(startup::gUtil().ValorCampo(rs[QStringLiteral("CantLineas")])).toDouble()));
    startup::gDB().CierraRecordset(rs);
}

void CargaComprobante::armaFiltro()
{
    dravont2::Util& util = startup::gUtil();
    m_prefijo = m_op.Compras ? QStringLiteral("C_") : QStringLiteral("V_");
    m_filtro = QStringLiteral(" WHERE TC = '") + sinComillas(util.FormateaCodigo(vb::Trim(m_TC), 4))
               + QStringLiteral("' AND IDCOMPROBANTE = '") + sinComillas(vb::Trim(m_SucNroLetra));
    if (m_op.Compras)
        m_filtro += QStringLiteral("' AND CUENTA = '") + sinComillas(m_op.Proveedor) + QLatin1Char('\'');
    else
        m_filtro += QStringLiteral("' AND IdComplemento = ") + QString::number(vb::Trim(m_IdComplemento).toLongLong());
}

void CargaComprobante::abreRecordsets()
{
    db::DB_Dll& db = startup::gDB();
    const QString orden = QStringLiteral(" ORDER BY ID ");
    QString sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTE  ") + m_filtro + orden;
    db.AbrirRecordset(sql, m_cabecera);
    sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTETAREAS  ") + m_filtro + m_op.WhrTareas + orden;
    db.AbrirRecordset(sql, m_tareasRs);
    sql = sentenciaLineas(false);
    db.AbrirRecordset(sql, m_lineas);
    if (m_reglas.factura) {
        if (m_op.LetraDestino.isEmpty())
            m_op.LetraDestino = QStringLiteral("A");
        sql = sentenciaLineas(true);
        db.AbrirRecordset(sql, m_lineas);
    }
    // The lines may have been opened again.
    m_leidosLineas.abierto();
    m_leidosCabecera.abierto();
    sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTE_Observ  ") + m_filtro
          + QStringLiteral(" AND TIPO_OBS ='OC' ") + orden;
    db.AbrirRecordset(sql, m_observ);
}

void CargaComprobante::primeraLinea()
{
    m_lineas.MoveFirst();
    m_leidosLineas.otraFila();
}

void CargaComprobante::siguienteLinea()
{
    m_lineas.MoveNext();
    m_leidosLineas.otraFila();
}

// The order of the lines; the invoicing query leaves out what an order has
// not prepared.
QString CargaComprobante::sentenciaLineas(bool segunda) const
{
    const bool np = esTC("NP");
    QString orden;
    if (m_facturaNPPreparadas) {
        if (!np)
            orden = QStringLiteral(" ORDER BY ID ");
        else if (segunda)
            orden = QStringLiteral(" AND ((Cantidad >= Cantidadpreparada AND CANTIDADAFACTURAR  > 0 )) ORDER BY PALLETS ");
        else
            orden = QStringLiteral(" ORDER BY  PALLETS ");
    } else if (m_ordenPorCodigo) {
        orden = segunda ? QStringLiteral(" ORDER BY IDARTICULO") : QStringLiteral(" ORDER BY IDARTICULO ");
    } else {
        orden = segunda && np ? QStringLiteral(" ORDER BY ID") : QStringLiteral(" ORDER BY ID ");
    }
    return QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + m_filtro + orden;
}

// An order that does not fit on one invoice: the operator is told how many
// sheets it takes, and the order is remembered for the next sheet.
void CargaComprobante::avisaLimite()
{
    const long n = m_lineas.RecordCount();
    if (!(m_reglas.avisoHojas && esTC("NP") && n > m_limite && m_limite != kSinLimite && m_limite != 0)) {
        m_cmn.NPP_Cliente.clear();
        m_cmn.NPP_IDCpte.clear();
        return;
    }
    m_cmn.NPP_Cliente = valor(m_cabecera, Campo::Cuenta);
    m_cmn.NPP_IDCpte = valor(m_cabecera, Campo::IdComprobante);
    const long hojas = n / m_limite + (n % m_limite ? 1 : 0);
    ui::prompter().MsgBox(QStringLiteral("Recuerde que para facturar este pedido completo necesita ")
                              + QString::number(hojas) + QStringLiteral(" Hojas (El sistema tiene configurado ")
                              + QString::number(m_limite) + QStringLiteral(" por hoja)"),
                          ui::style::vbInformation, QStringLiteral("Aviso al operador"));
}

void CargaComprobante::cierraRecordsets()
{
    db::DB_Dll& db = startup::gDB();
    db.CierraRecordset(m_tareasRs);
    db.CierraRecordset(m_lineas);
    db.CierraRecordset(m_observ);
}

// ---- values --------------------------------------------------------------

// Only the article's positions are wanted here: the lines and the header
// are read through their kept fields.
int CargaComprobante::columna(const ado::Recordset& rs, Campo campo) const
{
    // The article is read anew for every line.
    if (m_articulo && &rs == m_articulo.get())
        return m_columnasArticulo.comprobadaEn(rs, campo);
    return rs.fields().Item(nombre(campo)).index();
}

CamposLeidos* CargaComprobante::leidos(const ado::Recordset& rs) const
{
    return &rs == &m_lineas ? &m_leidosLineas : &rs == &m_cabecera ? &m_leidosCabecera : nullptr;
}

QVariant CargaComprobante::crudo(const ado::Recordset& rs, Campo campo) const
{
    if (CamposLeidos* campos = leidos(rs))
        return campos->de(rs, campo).valor();
    return rs[columna(rs, campo)].Value();
}

bool CargaComprobante::nulo(const ado::Recordset& rs, Campo campo) const
{
    if (CamposLeidos* campos = leidos(rs))
        return campos->de(rs, campo).nulo();
    return rs[columna(rs, campo)].IsNull();
}

QString CargaComprobante::valor(const ado::Recordset& rs, Campo campo) const
{
    if (CamposLeidos* campos = leidos(rs))
        return textoLeido(campos->de(rs, campo));
    CamposLeidos::Leido leido(rs[columna(rs, campo)]);
    return textoCelda(leido);
}

const QString& CargaComprobante::textoLeido(CamposLeidos::Leido& leido) const
{
    if (!leido.texto)
        leido.texto = textoCelda(leido);
    return *leido.texto;
}

// A text with no blanks around it is its own trimmed text, kept once.
const QString& CargaComprobante::lin(Campo campo) const
{
    CamposLeidos::Leido& leido = m_leidosLineas.de(m_lineas, campo);
    const QString& texto = textoLeido(leido);
    if (vb::Trimmed(texto))
        return texto;
    if (!leido.recortado)
        leido.recortado = vb::Trim(texto);
    return *leido.recortado;
}

double CargaComprobante::numero(const ado::Recordset& rs, Campo campo) const
{
    CamposLeidos* campos = leidos(rs);
    if (!campos) {
        CamposLeidos::Leido leido(rs[columna(rs, campo)]);
        return numeroCelda(leido);
    }
    CamposLeidos::Leido& leido = campos->de(rs, campo);
    if (!leido.numero)
        leido.numero = numeroCelda(leido);
    return *leido.numero;
}

bool CargaComprobante::marca(const ado::Recordset& rs, Campo campo) const
{
    if (CamposLeidos* campos = leidos(rs))
        return marcaCelda(campos->de(rs, campo));
    CamposLeidos::Leido leido(rs[columna(rs, campo)]);
    return marcaCelda(leido);
}

QString CargaComprobante::textoCelda(CamposLeidos::Leido& leido) const
{
    if (leido.celda.kind == ado::ResultRows::Kind::Null)
        return {};
    if (leido.celda.kind == ado::ResultRows::Kind::Text)
        return leido.campo.Text();
    const std::optional<double> real = leido.real();
    return real ? textoNumero(*real) : textoDe(leido.valor());
}

double CargaComprobante::numeroCelda(CamposLeidos::Leido& leido) const
{
    const std::optional<double> real = leido.real();
    return real ? numeroReal(*real) : numeroDe(leido.valor());
}

bool CargaComprobante::marcaCelda(CamposLeidos::Leido& leido) const
{
    if (leido.nulo())
        return false;
    if (leido.esBit())
        return leido.celda.integer != 0;
    const std::optional<double> real = leido.real();
    return real ? *real != 0 : marcaDe(leido.valor());
}

QString CargaComprobante::textoDe(const QVariant& v) const
{
    // A field is mostly Null, a text or a number: those are answered from
    // the value as it is held.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
    case QMetaType::Double:
        return textoNumero(*static_cast<const double*>(v.constData()));
    case QMetaType::Int:
        return textoNumero(double(*static_cast<const int*>(v.constData())));
    case QMetaType::LongLong:
        return textoNumero(double(*static_cast<const qlonglong*>(v.constData())));
    default:
        break;
    }
    if (v.isNull())
        return {};
    return startup::gUtil().EsNumero(v) ? textoNumero(v.toDouble()) : v.toString();
}

// A stored number is read through its fixed text (Util.ValorDoble), which
// for a number depends on its value alone.
double CargaComprobante::numeroDe(const QVariant& v) const
{
    dravont2::Util& util = startup::gUtil();
    return util.EsNumero(v) ? numeroReal(v.toDouble()) : util.ValorDoble(v);
}

// A voucher repeats a few numbers, so each is read once per call. Zero keeps
// its sign and a number without digits is read every time.
double CargaComprobante::numeroReal(double numero) const
{
    dravont2::Util& util = startup::gUtil();
    if (numero == 0 || !std::isfinite(numero))
        return util.ValorDoble(numero);
    const quint64 bits = claveNumero(numero);
    auto leido = m_numeros.constFind(bits);
    if (leido == m_numeros.cend())
        leido = m_numeros.insert(bits, util.ValorDoble(numero));
    return *leido;
}

// The regional text of a number (vb::CStr); a voucher repeats a few numbers.
QString CargaComprobante::textoNumero(double numero) const
{
    return m_textosNumero.de(numero);
}

vb::Currency CargaComprobante::monedaDe(const QVariant& v) const
{
    return startup::gUtil().ValorMoneda(v);
}

// The cells of a voucher repeat a few amounts: each text is read once per call.
vb::Currency CargaComprobante::importeDe(const QString& texto) const
{
    auto leido = m_importes.constFind(texto);
    if (leido == m_importes.cend())
        leido = m_importes.insert(texto, startup::gUtil().ValorMoneda(texto));
    return *leido;
}

bool CargaComprobante::marcaDe(const QVariant& v) const
{
    if (v.isNull())
        return false;
    // A bit answers as its text, "true" or "false", would.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return startup::gUtil().EsNumero(v) ? v.toDouble() != 0 : startup::TextoABooleano(v.toString(), false);
}

// An amount of a task or other-concept record, converted into local
// currency when asked for, with the configured decimals.
QString CargaComprobante::importeConvertido(const ado::Recordset& rs, const QString& campo) const
{
    const QString texto = m_op.ConvertirMoneda ? vb::CStr(numero(rs, campo) * cotizacion()) : recortado(rs, campo);
    return startup::FmtMoneda(vb::Trim(texto), -1, false);
}

bool CargaComprobante::mismoImporte(const ado::Recordset& linea) const
{
    return !nulo(linea, Campo::ImporteSinIva) && !nulo(linea, Campo::Importe)
           && numero(linea, Campo::ImporteSinIva) == numero(linea, Campo::Importe);
}

// ---- the article grid ---------------------------------------------------------

int CargaComprobante::ultima() const
{
    return m_articulos.Rows() - 1;
}

const QString& CargaComprobante::celda(int col) const
{
    return m_articulos.textAt(m_fila, col);
}

void CargaComprobante::pone(int col, const QString& texto)
{
    m_articulos.setTextMatrix(m_fila, col, texto);
}

bool CargaComprobante::esHost(Programa programa) const
{
    // Asked several times per line; the running program does not change.
    if (!m_programa) {
        const QString nombre = win::executableName();
        const auto es = [&](const char* otro) { return nombre.compare(QLatin1String(otro), Qt::CaseInsensitive) == 0; };
        m_programa = es("Quenzal") ? Programa::Quenzal : es("Quistrel") ? Programa::Quistrel : Programa::Otro;
    }
    return *m_programa == programa;
}

bool CargaComprobante::esTC(const char* tc) const
{
    return m_TC.compare(QLatin1String(tc), Qt::CaseInsensitive) == 0;
}

} // namespace vouchers
