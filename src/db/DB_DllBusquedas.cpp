// Record look-ups of the database class.
#include "db/DB_Dll.h"

#include "db/Literal.h"
#include "db/ValueKind.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace db {

namespace {

using value_kind::isNumber;
using value_kind::kDate;
using value_kind::kText;

// A value of a number kind: the number it begins with, written plainly.
QString numeroPlano(const QString& valor)
{
    return vb::plainDecimal(vb::Val(valor));
}

// The value as a number kind writes it, or as the caller gave it.
QString valorComoTipo(const QString& valor, int tipo)
{
    return isNumber(tipo) ? numeroPlano(valor) : valor;
}

// " WHERE " in front of a condition that holds none, a single blank otherwise.
QString unionCondicion(const QString& condicion)
{
    return condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                             : QStringLiteral(" WHERE ");
}

// The value is bound for every kind but the numbers, which go in as the plain
// decimal Val reads from it: no value can change what the statement does.
QString comparacion(const QString& F, const QString& V, int tipo, QVariantList& params)
{
    if (isNumber(tipo))
        return F + QStringLiteral(" = ") + numeroPlano(V);
    params << V;
    return F + QStringLiteral(" = ?");
}

QString sentenciaExisteEnTabla(const QString& T, const QString& V, const QString& F, int tipo, const QString& C,
                               QVariantList& params)
{
    if (!C.isEmpty())
        return QStringLiteral("SELECT TOP 1 * FROM ") + T + QStringLiteral(" with(nolock) ") + unionCondicion(C) + C;
    if (tipo == kText)
        return QStringLiteral("SELECT TOP 1  * FROM ") + T + QStringLiteral(" with(nolock)  WHERE ")
            + comparacion(QStringLiteral("LTRIM(RTRIM(") + F + QStringLiteral("))"), vb::Trim(V), tipo, params);
    const QString from = QStringLiteral("SELECT TOP 1 * FROM ") + T + QStringLiteral(" with(nolock)  WHERE ");
    return from + comparacion(F, tipo == kDate ? vb::Trim(V) : V, tipo, params);
}

QString sentenciaExisteEnTablaST(const QString& T, const QString& V, const QString& F, int tipo, const QString& C,
                                 QVariantList& params)
{
    if (!C.isEmpty())
        return QStringLiteral("SELECT * FROM ") + T + QStringLiteral(" with(nolock)  ") + unionCondicion(C) + C;
    const QString from = QStringLiteral("SELECT * FROM ") + T + QStringLiteral(" with(nolock)   WHERE ");
    return from + comparacion(F, tipo == kDate ? vb::Trim(V) : V, tipo, params);
}

// A date goes in as a quoted text literal, which every backend reads as a
// date; the "#...#" form is understood by none of them.
QString sentenciaDatosTabla(const QString& T, const QString& V, const QString& F, int tipo, const QString& C,
                            bool usaTrim)
{
    const QString from = QStringLiteral("SELECT TOP 1 * FROM ") + T + QStringLiteral(" with(nolock)  WHERE ");
    const QString A = vb::Trim(C).isEmpty() ? QString() : QStringLiteral(" AND ");
    if (tipo == kText && usaTrim)
        return from + QStringLiteral("LTRIM(RTRIM(") + F + QStringLiteral(")) =") + db::Literal(vb::Trim(V))
            + QStringLiteral(" ") + A + C;
    if (tipo == kText)
        return from + F + QStringLiteral(" =") + db::Literal(V) + QStringLiteral(" ") + A + C;
    if (tipo == kDate)
        return from + F + QStringLiteral(" = ") + db::Literal(vb::Trim(V)) + QStringLiteral(" ") + A + C;
    return from + F + QStringLiteral(" = ") + valorComoTipo(V, tipo) + A + C;
}

} // namespace

int DB_Dll::AvisoOperador(const vb::VbError& error)
{
    return CajaDeError(error, [&] {
        return ui::prompter().MsgBox(error.description(), ui::style::vbAbortRetryIgnore + ui::style::vbCritical,
                                     QStringLiteral("Aviso al Operador"));
    });
}

Lectura DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* Lrcs, int Tipodato, const QString& Condicion, bool SoloLectura)
{
    return BuscaFila(
        [&](QVariantList& params) {
            const QString sql =
                SS_TSinonimos(sentenciaExisteEnTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, params));
            return Lrcs ? sql : ORACLE_Dicc(sql);
        },
        Lrcs, SoloLectura);
}

Lectura DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* Lrcs, int Tipodato, const QString& Condicion, bool SoloLectura)
{
    return BuscaFila(
        [&](QVariantList& params) {
            return sentenciaExisteEnTablaST(Tabla, ValorBuscado, Campo, Tipodato, Condicion, params);
        },
        Lrcs, SoloLectura);
}

// Opens the statement (in the caller's recordset, left open on the row found,
// or in one of its own) and tells whether it holds a row.
Lectura DB_Dll::BuscaFila(const std::function<QString(QVariantList&)>& sentencia, ado::Recordset* Lrcs,
                       bool SoloLectura)
{
    bool existe = false;
    QString sql;
    QVariantList params;
    ado::Recordset propio;
    ado::Recordset& rs = Lrcs ? *Lrcs : propio;
    // The caller's own types are read before the close, which forgets them.
    const bool propios = !Lrcs || SoloLectura;
    const ado::CursorTypeEnum cursor = propios ? ado::adOpenForwardOnly : rs.CursorType();
    const ado::LockTypeEnum bloqueo = propios ? ado::adLockReadOnly : rs.LockType();
    // A read refused and answered is not read again as closed: its box said it all.
    bool abierto = false;
    vb::StepRunner runner(vb::OnError::Report, [this](const vb::VbError& error) { return AvisoOperador(error); });
    runner.run({
        [&] {
            params.clear();
            sql = sentencia(params);
        },
        [&] {
            if (rs.State() != ado::adStateClosed)
                rs.Close();
        },
        [&] {
            rs.Open(sql, gCnn(), params, cursor, bloqueo);
            abierto = true;
        },
        [&] { existe = abierto && !rs.BOF(); },
        [&] {
            if (abierto && !Lrcs)
                rs.Close();
        },
    });
    if (!abierto)
        return Lectura::Fallida;
    return existe ? Lectura::ConFilas : Lectura::SinFilas;
}

DatoLeido DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, int Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError)
{
    QVariant resultado;
    QString sql;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, [&](const vb::VbError& error) {
        return IgnoraError ? static_cast<int>(ui::answer::vbAbort) : AvisoOperador(error);
    });
    // A failed read gives no value; with IgnoraError an empty text, as the suite reads it.
    const DatoLeido fallida{Lectura::Fallida, IgnoraError ? QVariant(QString()) : QVariant()};
    Lectura lectura = Lectura::Fallida;
    runner.run({
        [&] { sql = sentenciaDatosTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim); },
        [&] {
            lectura = AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                     ado::adCmdUnspecified, true);
        },
    });
    // A read that failed has been answered in its own box: nothing is read
    // from the closed recordset.
    if (lectura == Lectura::Fallida)
        return fallida;
    if (!gOpenFlag)
        return {lectura, resultado};
    // A value that could not be read ends the read as failed, whatever the
    // box was answered: Ignore never makes an empty text of it.
    bool leido = false;
    const bool cerrado = runner.run({
        [&] {
            resultado = lectura == Lectura::SinFilas ? QString()
                                                     : util().ValorCampo(rs[CampoDevuelto]).toString();
            leido = true;
        },
        [&] { rs.Close(); },
    });
    if (!leido || !cerrado)
        return fallida;
    return {lectura, resultado};
}

} // namespace db

