/*
 * Walks the stored article lines of a voucher and writes each taken one as a grid row through
 * FilaArticulo. ejecuta reads the distribution flag, may warn about the sheet limit and collects
 * all article codes so the per-voucher readings in m_lecturas are built once. It then calls
 * tomaLinea per line until the recordset ends or the line limit is passed. tomaLinea decides
 * whether a line is skipped and opens a row; preparaLinea computes the applied and pending
 * quantities that FilaArticulo receives with the article read. m_primera means the last row is
 * free to reuse, so skipped or undone lines leave no gap.
 */
#include "vouchers/loading/BucleArticulos.h"

#include "vouchers/loading/Carga.h"
#include "vouchers/loading/FilaArticulo.h"
#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/LecturaCarga.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"

#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

#include <QCoreApplication>

namespace vouchers {

BucleArticulos::BucleArticulos(Carga& carga, ado::Recordset& lineas, const FilaGuardada& linea,
                               controls::FlexGrid& grid)
    : m_carga(carga), m_lineas(lineas), m_linea(linea), m_grid(grid)
{
}

int BucleArticulos::ultima() const
{
    return m_grid.Rows() - 1;
}

void BucleArticulos::ejecuta()
{
    bool fin = true;
    // An empty recordset leaves the grid untouched and the NPP fields as they were.
    m_carga.pasos({[&] { fin = m_lineas.BOF() && m_lineas.Eof(); }});
    if (fin)
        return;
    // The first line writes into the grid's existing last row instead of adding one.
    m_primera = true;
    m_carga.pasos({
        [&] { m_reparto = static_cast<short>(vb::CInt(vb::Val(m_carga.leidaCabecera.texto(Campo::IdReparto)))); },
        [&] { avisaLimite(); },
    });
    QStringList codigos;
    m_carga.pasos({[&] { codigos = codigosDeLineas(); }});
    // Built once the codes are known and before any line is taken, since quantity readings and
    // FilaArticulo use it.
    m_lecturas.emplace(m_carga.TC, m_carga.SucNroLetra, codigos);
    // tomaLinea answers false only when the line limit is passed, which ends the loop with the
    // later lines unread.
    while (!fin && tomaLinea())
        m_carga.pasos({[&] { m_lineas.MoveNext(); }, [&] { fin = m_lineas.Eof(); }});
    // Exactly one empty row for entry at the end, whatever the last line did.
    m_carga.pasos({[&] {
        if (!vb::Trim(m_grid.TextMatrix(ultima(), ColArticulo)).isEmpty())
            m_grid.setRows(m_grid.Rows() + 1);
    }});
}

// An order that does not fit on one invoice: the operator is told how many
// sheets it takes, and the order is remembered for the next sheet.
void BucleArticulos::avisaLimite()
{
    const long n = m_lineas.RecordCount();
    const short limite = m_carga.limite;
    ClsCmnCptes& cmn = m_carga.cmn;
    // The warning needs the rule on, an NP voucher, a real limit (neither kSinLimite nor 0) and
    // more lines than it; otherwise the remembered order is cleared.
    if (!(m_carga.reglas.avisoHojas && m_carga.esTC(u"NP") && n > limite && limite != Carga::kSinLimite
          && limite != 0)) {
        cmn.NPP_Cliente.clear();
        cmn.NPP_IDCpte.clear();
        return;
    }
    cmn.NPP_Cliente = m_carga.leidaCabecera.texto(Campo::Cuenta);
    cmn.NPP_IDCpte = m_carga.leidaCabecera.texto(Campo::IdComprobante);
    // Sheets round up: 25 lines with a limit of 10 give 2 + 1 = 3.
    const long hojas = n / limite + (n % limite ? 1 : 0);
    ui::prompter().MsgBox(QStringLiteral("Recuerde que para facturar este pedido completo necesita ")
                              + QString::number(hojas) + QStringLiteral(" Hojas (El sistema tiene configurado ")
                              + QString::number(limite) + QStringLiteral(" por hoja)"),
                          ui::style::vbInformation, QStringLiteral("Aviso al operador"));
}

// The lines' article codes as stored; the recordset back on its first line.
QStringList BucleArticulos::codigosDeLineas()
{
    QStringList codigos;
    for (; !m_lineas.Eof(); m_lineas.MoveNext())
        codigos << m_linea.texto(Campo::IdArticulo);
    // The rewind is needed because the loop in ejecuta reads from the current record.
    m_lineas.MoveFirst();
    return codigos;
}

bool BucleArticulos::tomaLinea()
{
    bool salta = false;
    m_carga.pasos({[&] {
        // A line marked -999 in Recepcion is skipped only while an over-limit order is remembered,
        // and it does not count toward the limit.
        salta = vb::Val(m_linea.texto(Campo::Recepcion)) == -999 && !m_carga.cmn.NPP_Cliente.isEmpty();
    }});
    if (salta)
        return true;
    // preparaLinea left the previous line's row unwritten, so this line reuses it.
    if (m_modoUNegocio == 2)
        m_primera = true;
    // For this host an article already in the grid is skipped, unless this line goes into a reused
    // last row.
    if (!m_primera && m_carga.esHost(Programa::Quenzal)) {
        m_carga.pasos({[&] { salta = m_carga.cmn.ExisteEnGrid(m_grid, m_linea.texto(Campo::IdArticulo)); }});
        if (salta)
            return true;
    }
    // Counted before a row is added, so a line beyond the limit leaves none.
    ++m_cuenta;
    const short limite = m_carga.limite;
    // With a limit of 10, the 11th counted line stops the load; a limit below 1 or kSinLimite
    // never stops it.
    if (m_cuenta > limite && limite >= 1 && limite != Carga::kSinLimite)
        return false;
    bool anadida = false;
    // The row is added before preparaLinea so that it can take the row back when the article is a
    // duplicate.
    if (m_primera)
        m_primera = false;
    else
        m_carga.pasos({[&] {
            m_grid.setRows(m_grid.Rows() + 1);
            anadida = true;
        }});
    bool fila = false;
    m_carga.pasos({[&] { fila = preparaLinea(anadida); }});
    if (fila)
        FilaArticulo(m_carga, m_linea, m_grid, *m_lecturas, m_fusion, m_articulo, m_ficha, m_hallado, m_aplicado,
                     m_pendiente)
            .escribe();
    return true;
}

bool BucleArticulos::preparaLinea(bool anadida)
{
    const QString codigo = m_linea.recortado(Campo::IdArticulo);
    // On distribution vouchers, except for this host, each article is loaded once, compared by its
    // CaseKey.
    if (!m_carga.esHost(Programa::Quistrel) && m_reparto == -1) {
        const QString clave = vb::CaseKey(codigo);
        if (m_cargados.contains(clave)) {
            // Undoes the row tomaLinea added, or marks the reused row free for the next line; the
            // duplicate still counts toward the limit.
            if (anadida)
                m_grid.setRows(m_grid.Rows() - 1);
            else
                m_primera = true;
            return false;
        }
        m_cargados.insert(clave);
    }
    // Ensures the line writes into an empty row even when the last row already holds an article.
    if (!vb::Trim(m_grid.TextMatrix(ultima(), ColArticulo)).isEmpty())
        m_grid.setRows(m_grid.Rows() + 1);
    cantidadesPendientes();

    lookups::ArticuloHallado hallado =
        lookups::BuscaArticulo(startup::gUtil().FormateaCodigo(codigo, 25), 1, &m_lecturas->articulos());
    m_hallado = conFilas(hallado.lectura);
    m_articulo = std::move(hallado.rs);
    if (m_hallado)
        m_ficha.lee(*m_articulo);
    m_modoUNegocio = hallado.avisoUNegocio;
    // Outside proforma, an article found with business-unit mode 2 is not written: it is taken off
    // the count, and the next tomaLinea reuses its row.
    if (m_hallado && !m_carga.reglas.proforma && m_modoUNegocio == 2) {
        if (m_cuenta > 0)
            --m_cuenta;
        return false;
    }
    return true;
}

// The pending part of q, at most q; the rest is applied.
void BucleArticulos::limitaACantidad(double q)
{
    // With q = 10, a pending 12 becomes 10 with nothing applied, and a pending 4 leaves 6 applied.
    if (m_pendiente > q)
        m_pendiente = q;
    m_aplicado = q - m_pendiente;
}

// An order or delivery note of a sale delivered in parts.
void BucleArticulos::pendientesEntregaParcial(double q, const QString& articulo, bool reparto)
{
    // Without distribution only the applied part is read; pending stays 0.
    if (!reparto) {
        m_aplicado = aplicadoQ1(articulo);
        return;
    }
    double distribuido = 0;
    m_pendiente = m_lecturas->repartoPendiente(articulo, distribuido);
    // A negative RM quantity with nothing pending keeps the whole q as pending and nothing
    // applied.
    if (m_carga.esTC(u"RM") && q < 0 && m_pendiente == 0) {
        m_aplicado = 0;
        m_pendiente = q;
    } else if (!m_carga.esHost(Programa::Quenzal)) {
        limitaACantidad(q);
    } else {
        // This host takes the distributed quantity as applied and keeps pending as read, uncapped.
        m_aplicado = distribuido;
    }
}

// A distributed sale whose delivery notes move stock: what was prepared of
// the line is applied, the rest pending.
void BucleArticulos::pendientesPorPreparado(double q)
{
    const double prep = m_linea.numero(Campo::CantidadPreparada);
    // A line never prepared is all pending.
    if (m_linea.nulo(Campo::CantidadPreparada)) {
        m_pendiente = q;
    } else if (m_carga.esTC(u"PR")) {
        // The cap only bites for a negative prepared amount: q = 10 with prep -2 gives 12, cut to
        // 10.
        m_pendiente = q - prep;
        if (m_pendiente > q)
            m_pendiente = q;
        m_aplicado = prep;
    } else if (m_linea.moneda(Campo::CantidadAFacturar).scaled() > 0) {
        // With a quantity to invoice, applied is q less that quantity, while pending still follows
        // what was prepared.
        m_aplicado = q - m_linea.numero(Campo::CantidadAFacturar);
        m_pendiente = q - prep;
    } else {
        m_pendiente = q - prep;
        if (m_pendiente > q)
            m_pendiente = q;
        m_aplicado = prep;
    }
}

void BucleArticulos::cantidadesPendientes()
{
    // Both are reset per line, so a case below that sets only one leaves the other at 0.
    m_aplicado = 0;
    m_pendiente = 0;
    const double q = m_linea.numero(Campo::Cantidad);
    const QString articulo = m_linea.texto(Campo::IdArticulo);
    const bool ventas = !m_carga.op.Compras;
    const bool reparto = m_reparto == -1;
    auto pendienteReparto = [&] {
        double distribuido = 0;
        return m_lecturas->repartoPendiente(articulo, distribuido);
    };

    // Only the first matching case runs; purchases match none and keep 0 and 0 unless the override
    // below applies.
    if ((m_carga.esTC(u"NP") || m_carga.esTC(u"RM")) && m_carga.entregaParcial && ventas
        && !m_carga.stockRemitos) {
        pendientesEntregaParcial(q, articulo, reparto);
    } else if ((m_carga.esTC(u"FP") || m_carga.esTC(u"FC")) && ventas) {
        m_pendiente = q;
        if (reparto) {
            m_pendiente = pendienteReparto();
            limitaACantidad(q);
        }
    } else if (ventas && reparto && !m_carga.stockRemitos) {
        m_pendiente = pendienteReparto();
        m_aplicado = q - m_pendiente;
    } else if (ventas && reparto) {
        pendientesPorPreparado(q);
    }
    // Replaces whatever applied quantity the cases gave; pending is left as computed.
    if (m_carga.esHost(Programa::Quistrel) && m_carga.esTC(u"RM")
        && vb::SameText(m_carga.op.CpteDestino, u"FC"))
        m_aplicado = aplicadoQ1(articulo);
}

// What delivery notes and orders have already applied of the line's
// article; none applied when nothing is recorded.
double BucleArticulos::aplicadoQ1(const QString& IdArticulo)
{
    const double aplicado = m_lecturas->aplicado(IdArticulo);
    // This is the only place in the loop where pending window events get a chance to run.
    eventosPendientes();
    return aplicado;
}

// Pending window events run as often as a person can see, without a trip
// through the event loop for every line.
void BucleArticulos::eventosPendientes()
{
    if (!m_eventos.due())
        return;
    // User input is excluded, so the operator cannot act on the window while the load is still
    // writing rows.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_eventos.ran();
}

} // namespace vouchers
