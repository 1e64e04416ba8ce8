/*
 * Answers the subledger code of a voucher type. It reads the type's row in
 * MA_SUBDIARIOSCOMPROBANTES, then that subledger's row in MA_SUBDIARIOS, and answers the type's
 * Subdiario value only when both rows exist; otherwise it answers four blanks. The steps share
 * `respuesta`: once it is set, the later steps skip their work. A run left on an error answers
 * nothing.
 */
#include "numbering/ast.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"

#include <optional>

namespace numbering {

namespace {

// Answered when the type or its subledger has no row.
const QString kSinSubdiario = QStringLiteral("    ");

// A Null subledger cannot be joined into the next statement.
QString textoDe(const QVariant& subdiario)
{
    // The thrown error is reported by the runner, so a Null subledger ends the run with nothing.
    if (subdiario.isNull() || !subdiario.isValid())
        throw vb::VbError(vb::errnum::InvalidUseOfNull);
    return subdiario.toString();
}

} // namespace

std::optional<QString> ObtieneTipoRegCont(const QString& TC)
{
    dravont2::Util& util = startup::gUtil();
    std::optional<QString> respuesta;
    ado::Recordset rsTipo;
    ado::Recordset rsSubdiario;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("ObtieneTipoRegCont$")));
    const bool completo = runner.run({
        [&] {
            LeeOSale(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ")
                            + db::Literal(util.FormateaCodigo(vb::Trim(TC))),
                        rsTipo);
        },
        [&] {
            if (rsTipo.Eof())
                respuesta = kSinSubdiario;
        },
        [&] {
            if (respuesta)
                return;
            LeeOSale(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = ")
                         + db::Literal(textoDe(rsTipo.value(QStringLiteral("Subdiario")))),
                     rsSubdiario);
        },
        [&] {
            if (!respuesta && rsSubdiario.Eof())
                respuesta = kSinSubdiario;
        },
        [&] {
            if (!respuesta)
                respuesta = util.ValorCampo(rsTipo[QStringLiteral("Subdiario")]).toString();
        },
    });
    // Both recordsets are closed on every path, including a run left on an error.
    startup::gDB().CierraRecordset(rsTipo);
    startup::gDB().CierraRecordset(rsSubdiario);
    if (!completo)
        return std::nullopt;
    // A completed run has always set `respuesta` by its last step.
    return respuesta.value_or(QString());
}

} // namespace numbering
