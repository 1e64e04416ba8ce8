/*
 * Defines the numbering module's two shared globals and three helpers. One helper reads a voucher
 * type's numbering alias from the settings. Another looks up whether a voucher has an accounting
 * entry, with three outcomes: found, not found and unreadable. The third chooses the voucher
 * letter from the company's and counterpart's VAT conditions.
 */
#include "numbering/ast.h"

#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

namespace numbering {

TalonariosEnUso gTalonario;
QString gFechaCalendario;

QString AliasNumeracion(const QString& TC)
{
    // A read that returned nothing counts as failed and raises, unlike a setting that was read but
    // is blank.
    const std::optional<QString> leido = startup::CfgLeida(QStringLiteral("NUM_") + vb::Trim(TC));
    if (!leido)
        throw LecturaFallida();
    const QString alias = vb::Trim(*leido);
    // A setting of " FA " gives "FA"; a blank one gives TC untrimmed, exactly as passed.
    return alias.isEmpty() ? TC : alias;
}

std::optional<bool> ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                             const QString& Letra, QString& Asiento, const QString& Cuenta,
                                             bool SinBloqueo)
{
    // Purchase orders answer false before any query is built or run.
    if (TipoEnLista(vb::Trim(TC), {u"OC"}))
        return false;
    dravont2::Util& util = startup::gUtil();
    // The marker keeps the confidentiality view out: an entry the user may
    // not see still takes its number.
    QString sql = SinBloqueo ? QStringLiteral("SELECT * FROM @Admin_MV_ASIENTOS  with(nolock)  WHERE TC = ")
                             : QStringLiteral("SELECT * FROM @Admin_MV_ASIENTOS WHERE TC = ");
    sql += db::Literal(util.FormateaCodigo(TC, 4)) + QStringLiteral(" AND SUCURSAL = ") + db::Literal(Sucursal)
        + QStringLiteral(" AND NUMERO = ") + db::Literal(Numero) + QStringLiteral(" AND LETRA = ") + db::Literal(Letra);
    // An empty account leaves the account out of the filter, so any account matches.
    if (!Cuenta.isEmpty())
        sql += QStringLiteral(" AND CUENTA = ") + db::Literal(Cuenta);

    ado::Recordset rs;
    const db::Lectura lectura = AbreLectura(sql, rs);
    // A failed read gives nothing rather than false, so callers can tell "no entry" from "could
    // not read".
    if (lectura == db::Lectura::Fallida)
        return std::nullopt;
    const bool existe = lectura == db::Lectura::ConFilas;
    if (existe) {
        // Only the current row after opening is read, even when several rows match.
        const double mes = ValDe(util.ValorCampo(rs[QStringLiteral("Mes_Operativo")]));
        const double asiento = ValDe(util.ValorCampo(rs[QStringLiteral("numero asiento")]));
        // Month 3 and entry 42 give "03 - 000042".
        Asiento = vb::Format(mes, QStringLiteral("00")) + QStringLiteral(" - ")
            + vb::Format(asiento, QStringLiteral("000000"));
    }
    startup::gDB().CierraRecordset(rs);
    return existe;
}

QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIvaCliente)
{
    // Company condition 2 gives "C"; condition 1 gives "B" for client 3 and "A" for client 1 or 2.
    if (vb::Val(CondIvaEmpresa) != 1)
        return QStringLiteral("C");
    return vb::Val(CondIvaCliente) > 2 ? QStringLiteral("B") : QStringLiteral("A");
}

} // namespace numbering
