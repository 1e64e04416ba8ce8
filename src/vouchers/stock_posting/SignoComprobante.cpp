/*
 * Reads voucher settings and stock rows for the posting: the stock or VAT-book sign of a voucher
 * type from its V_TA_CPTE row, the next automatic lot, and whether a voucher already produced
 * 'spnl' rows. The sign is read through a StepRunner whose steps read the row, warn about a
 * missing type, choose the sign and close the recordset.
 */
#include "vouchers/stock_posting/SignoComprobante.h"

#include "vouchers/stock_posting/LecturaPosteo.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace vouchers {

using numbering::TipoEnLista;

namespace {

using namespace stock;

const QString kRutinaSigno = QStringLiteral("ObtieneSignoComprobante%");

short signoNotaDebito(const ClsCmnCptes& cmn)
{
    return cmn.DebitoProveedor ? -1 : 1;
}

short signoLibroIVA(const ClsCmnCptes& cmn, const QString& TC, const ado::Recordset& rs)
{
    // The order of the tests decides the sign. ND follows DebitoProveedor, and the listed invoice
    // and debit types give 1 even when the row's Signo says otherwise. Only after those does a
    // non-null Signo win.
    if (vb::SameText(TC, QStringLiteral("ND")))
        return signoNotaDebito(cmn);
    if (TipoEnLista(TC, {u"FCC", u"NDC", u"LNDC", u"FC", u"TK", u"TKFC", u"FP", u"FPC"}))
        return 1;
    const QVariant signo = rs.value(QStringLiteral("Signo"));
    if (!signo.isNull())
        return static_cast<short>(numbering::ValDe(signo));
    // With Signo null, the credit-note types give -1, then a Ventas row with DebeHaber H or a
    // Compras row with DebeHaber D gives -1, and anything else gives 1.
    if (TipoEnLista(TC, {u"NC", u"NCC", u"LNCC", u"NCP", u"NCCP"}))
        return -1;
    const QString sistema = Campo(rs, "SISTEMA");
    const QString lado = Campo(rs, "DebeHaber");
    if (vb::SameText(sistema, QStringLiteral("Ventas")) && vb::SameText(lado, QStringLiteral("H")))
        return -1;
    if (vb::SameText(sistema, QStringLiteral("Compras")) && vb::SameText(lado, QStringLiteral("D")))
        return -1;
    return 1;
}

short signoStock(const QString& TC, const ado::Recordset& rs)
{
    // The row's ES column, when it holds E or S, overrides the type lists; a type in neither list
    // with no such ES gives 0.
    const QString es = Campo(rs, "ES");
    if (vb::SameText(es, QStringLiteral("E")))
        return 1;
    if (vb::SameText(es, QStringLiteral("S")))
        return -1;
    if (TipoEnLista(TC, {u"IR", u"AJP", u"FCC", u"NDC", u"LNDC", u"FPC", u"NC", u"RMC"}))
        return 1;
    if (TipoEnLista(TC, {u"VS", u"AJN", u"FC", u"ND", u"FP", u"NCC", u"LNCC", u"RM", u"TR"}))
        return -1;
    return 0;
}

} // namespace

short ObtieneSignoComprobante(const ClsCmnCptes& cmn, const QString& TC, bool LibroIVA)
{
    short signo = 0;
    db::Lectura lectura = db::Lectura::Fallida;
    bool existe = false;
    ado::Recordset rs;
    // A read that failed has had its box: the sign is unknown (0), and the
    // closed recordset is not read.
    const bool completo = vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(kRutinaSigno)).run({
        [&] {
            lectura = LeeFilas(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=") + Texto(Codigo4(TC)),
                             rs);
        },
        [&] {
            if (lectura == db::Lectura::Fallida)
                return;
            existe = lectura == db::Lectura::ConFilas;
            if (!existe)
                ui::prompter().MsgBox(
                    QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                    ui::style::vbCritical + ui::style::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
        },
        [&] {
            if (existe)
                signo = LibroIVA ? signoLibroIVA(cmn, TC, rs) : signoStock(TC, rs);
        },
        [&] { startup::gDB().CierraRecordset(rs); },
    });
    // A run that did not complete returns the sign reached so far when the type exists (0 if its
    // step never ran), and 0 otherwise. A complete run turns 0 into 1, e.g. an unlisted type with
    // blank ES.
    if (!completo || !existe)
        return existe ? signo : 0;
    return signo == 0 ? 1 : signo;
}

QString ObtieneLoteAutomatico()
{
    // The range reads the lot index; it holds exactly the lots that start
    // with a blank (or are blank).
    ado::Recordset rs;
    AbreLecturaPosteo(QStringLiteral("SELECT MAX(NroLote) AS Maximo FROM V_MV_STOCK WHERE NroLote >= ' ' "
                                     "AND NroLote < '!' AND SUBSTRING(NroLote, 1, 1) = ' '"),
                      rs);
    const QVariant maximo = numbering::SinFilas(rs) ? QVariant() : rs.value(QStringLiteral("Maximo"));
    startup::gDB().CierraRecordset(rs);
    if (maximo.isNull() || vb::Trim(maximo.toString()).isEmpty())
        return QStringLiteral("1");
    // fromScaled(Scale) is one whole unit, so a highest lot read as 41 gives 42; the result is
    // trimmed after formatting.
    return vb::Trim((Moneda(maximo.toString()) + vb::Currency::fromScaled(vb::Currency::Scale)).toString());
}

bool TieneSPNL(const QString& Tcp, const QString& IdCptep)
{
    ado::Recordset rs;
    AbreLecturaPosteo(QStringLiteral("SELECT TOP 1 ID FROM V_MV_STOCK WHERE TC = 'spnl' AND TC_ORIGEN = ") + Texto(Tcp)
                          + QStringLiteral(" AND IDCOMPROBANTE_ORIGEN = ") + Texto(IdCptep),
                      rs);
    // TOP 1 is enough, since only whether any row exists matters.
    const bool tiene = !numbering::SinFilas(rs);
    startup::gDB().CierraRecordset(rs);
    return tiene;
}

} // namespace vouchers
