#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/RepartosComprobante.h"
#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"

#include "db/DB_Dll.h"
#include "lookups/BuscaArticulo.h"
#include "numbering/EquivalenciasLeidas.h"
#include "numbering/LecturaPrevia.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

#include <QCoreApplication>

namespace vouchers {

namespace {

QString codigoArticulo(const QString& IdArticulo)
{
    return startup::gUtil().FormateaCodigo(vb::Trim(IdArticulo), 25);
}

} // namespace

double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo, double& Aplicado)
{
    return RepartosComprobante(TC, SucNroLetra, IdArticulo).pendiente(IdArticulo, Aplicado);
}

void CargaComprobante::cargaArticulos()
{
    m_cuenta = 0;
    bool fin = true;
    pasos({[&] { fin = m_lineas.BOF() && m_lineas.Eof(); }});
    if (fin)
        return;
    m_primera = true;
    pasos({
        [&] { m_reparto = static_cast<short>(vb::CInt(vb::Val(valor(m_cabecera, Campo::IdReparto)))); },
        [&] { avisaLimite(); },
    });
    // The articles and their unit equivalences are read for all the lines at
    // once, in place of a read per line, and only for this loop.
    QStringList codigos;
    pasos({[&] { codigos = codigosDeLineas(); }});
    m_listas.reset();
    m_articulosLeidos = std::make_unique<lookups::ArticulosLeidos>(codigos, camposDelArticulo());
    m_equivalencias = std::make_unique<numbering::EquivalenciasLeidas>(codigos);
    while (!fin && tomaLinea())
        pasos({[&] { siguienteLinea(); }, [&] { fin = m_lineas.Eof(); }});
    // Exactly one empty row for entry at the end, whatever the last line did.
    pasos({[&] {
        if (!vb::Trim(m_articulos.TextMatrix(ultima(), ColArticulo)).isEmpty())
            m_articulos.setRows(m_articulos.Rows() + 1);
    }});
}

// The trimmed article codes of the lines (as they stand in m_articulosLineas);
// the recordset back on its first line.
QStringList CargaComprobante::codigosDeLineas()
{
    QStringList codigos;
    m_articulosLineas.clear();
    for (; !m_lineas.Eof(); siguienteLinea()) {
        m_articulosLineas << valor(m_lineas, Campo::IdArticulo);
        codigos << vb::Trim(m_articulosLineas.last());
    }
    primeraLinea();
    return codigos;
}

// One line of the loop; false when the line limit stops the loop.
bool CargaComprobante::tomaLinea()
{
    bool salta = false;
    pasos({[&] {
        salta = vb::Val(valor(m_lineas, Campo::Recepcion)) == -999 && !m_cmn.NPP_Cliente.isEmpty();
    }});
    if (salta)
        return true;
    if (m_modoUNegocio == 2)
        m_primera = true;
    if (!m_primera && esHost(Programa::Quenzal)) {
        pasos({[&] { salta = m_cmn.ExisteEnGrid(m_articulos, valor(m_lineas, Campo::IdArticulo)); }});
        if (salta)
            return true;
    }
    // Counted before a row is added, so a line beyond the limit leaves none.
    ++m_cuenta;
    if (m_cuenta > m_limite && m_limite >= 1 && m_limite != kSinLimite)
        return false;
    bool anadida = false;
    if (m_primera)
        m_primera = false;
    else
        pasos({[&] {
            m_articulos.setRows(m_articulos.Rows() + 1);
            anadida = true;
        }});
    bool fila = false;
    pasos({[&] { fila = preparaLinea(anadida); }});
    if (fila)
        filaArticulo();
    return true;
}

// Makes the line's row ready and works out its quantities; false when the
// line takes no row of its own.
bool CargaComprobante::preparaLinea(bool anadida)
{
    const QString codigo = recortado(m_lineas, Campo::IdArticulo);
    if (!esHost(Programa::Quistrel) && m_reparto == -1) {
        // A distribution voucher lists an article once per destination.
        const QString clave = codigo.toCaseFolded();
        if (m_cargados.contains(clave)) {
            if (anadida)
                m_articulos.setRows(m_articulos.Rows() - 1);
            else
                m_primera = true;
            return false;
        }
        m_cargados.insert(clave);
    }
    if (!vb::Trim(m_articulos.TextMatrix(ultima(), ColArticulo)).isEmpty())
        m_articulos.setRows(m_articulos.Rows() + 1);
    cantidadesPendientes();

    QString cod = codigoArticulo(codigo);
    bool porCodigoBarra = false;
    QString descripcion, unidadBase, lote;
    double cantidadLeida = 0;
    vb::Currency importeLeido;
    m_modoUNegocio = 1;
    m_hallado = lookups::BuscaArticulo(cod, m_articulo, true, porCodigoBarra, descripcion, {}, unidadBase, {},
                                       cantidadLeida, importeLeido, lote, {}, m_modoUNegocio, m_articulosLeidos.get());
    if (m_hallado && !m_reglas.proforma && m_modoUNegocio == 2) {
        if (m_cuenta > 0)
            --m_cuenta;
        return false;
    }
    return true;
}

void CargaComprobante::cantidadesPendientes()
{
    m_aplicado = 0;
    m_pendiente = 0;
    const double q = linNum(Campo::Cantidad);
    const QString articulo = valor(m_lineas, Campo::IdArticulo);
    const QString& tc = m_tcMayusculas;
    const bool ventas = !m_op.Compras;
    const bool reparto = m_reparto == -1;
    double distribuido = 0;
    auto pendienteReparto = [&] { return repartoPendiente(articulo, distribuido); };
    auto limitaACantidad = [&] {
        if (m_pendiente > q)
            m_pendiente = q;
        m_aplicado = q - m_pendiente;
    };

    if ((tc == QLatin1String("NP") || tc == QLatin1String("RM")) && m_entregaParcial && ventas && !m_stockRemitos) {
        if (!reparto) {
            m_aplicado = aplicadoQ1();
        } else {
            m_pendiente = pendienteReparto();
            if (esTC("RM") && q < 0 && m_pendiente == 0) {
                m_aplicado = 0;
                m_pendiente = q;
            } else if (!esHost(Programa::Quenzal)) {
                limitaACantidad();
            } else {
                m_aplicado = distribuido;
            }
        }
    } else if ((tc == QLatin1String("FP") || tc == QLatin1String("FC")) && ventas) {
        m_pendiente = q;
        if (reparto) {
            m_pendiente = pendienteReparto();
            limitaACantidad();
        }
    } else if (ventas && reparto && !m_stockRemitos) {
        m_pendiente = pendienteReparto();
        m_aplicado = q - m_pendiente;
    } else if (ventas && reparto) {
        const double prep = linNum(Campo::CantidadPreparada);
        if (linNulo(Campo::CantidadPreparada)) {
            m_pendiente = q;
        } else if (esTC("PR")) {
            m_pendiente = q - prep;
            if (m_pendiente > q)
                m_pendiente = q;
            m_aplicado = prep;
        } else if (moneda(m_lineas, Campo::CantidadAFacturar).scaled() > 0) {
            m_aplicado = q - linNum(Campo::CantidadAFacturar);
            m_pendiente = q - prep;
        } else {
            m_pendiente = q - prep;
            if (m_pendiente > q)
                m_pendiente = q;
            m_aplicado = prep;
        }
    }
    if (esHost(Programa::Quistrel) && esTC("RM") && m_op.CpteDestino.compare(QLatin1String("FC"), Qt::CaseInsensitive) == 0)
        m_aplicado = aplicadoQ1();
}

// CantRepartoPend of the line's article, from one read of the voucher's
// distribution and one of its deliveries per call in place of two per line.
double CargaComprobante::repartoPendiente(const QString& IdArticulo, double& Aplicado)
{
    if (!m_repartos)
        m_repartos.emplace(m_TC, m_SucNroLetra);
    return m_repartos->pendiente(IdArticulo, Aplicado);
}

// What delivery notes and orders have already applied of the line's article;
// none applied when nothing is recorded.
double CargaComprobante::aplicadoQ1()
{
    if (!m_aplicados)
        leeAplicados();
    // Nothing recorded (most vouchers): no key to make.
    const double aplicado =
        m_aplicados->isEmpty()
            ? 0
            : m_aplicados->value(numbering::ClaveCodigo(codigoArticulo(valor(m_lineas, Campo::IdArticulo))), 0);
    eventosPendientes();
    return aplicado;
}

// Pending window events run as often as a person can see, without a trip
// through the event loop for every line.
void CargaComprobante::eventosPendientes()
{
    if (!m_eventos.due())
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_eventos.ran();
}

// One read for all the voucher's articles in place of one per line; an
// article keeps the first row the view gives for it.
void CargaComprobante::leeAplicados()
{
    dravont2::Util& util = startup::gUtil();
    QString sql = QStringLiteral("SELECT IDARTICULO, CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN = "
                                 "'RM' or TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = '")
                  + sinComillas(vb::Trim(m_SucNroLetra)) + QLatin1Char('\'');
    ado::Recordset rs;
    startup::gDB().AbrirRecordset(sql, rs);
    QHash<vb::TextKey, double> aplicados;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString clave = numbering::ClaveCodigo(util.ValorCampo(rs[QStringLiteral("IDARTICULO")]).toString());
        if (!aplicados.contains(clave))
            aplicados.insert(clave, util.ValorMoneda(util.ValorCampo(rs[QStringLiteral("CantidadAplicada")])).toDouble());
    }
    startup::gDB().CierraRecordset(rs);
    m_aplicados = std::move(aplicados);
}

} // namespace vouchers
