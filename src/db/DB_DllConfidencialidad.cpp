// Confidentiality views: for a user who is not an administrator, statements
// read the restricted "SS_" views instead of the protected tables.
#include "db/DB_Dll.h"

#include "db/Confidencialidad.h"
#include "db/LiteralMask.h"
#include "platform/win/ProgramFolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

const QString kAdminMarker = QStringLiteral("@Admin_");

struct VistaProtegida {
    QString nombre;
    QString vista;
    QStringList programasExentos; // executable names for which the view is not applied
};

const QList<VistaProtegida>& vistasProtegidas()
{
    static const QList<VistaProtegida> vistas{
        {QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), {}},
        {QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"),
         {QStringLiteral("Brevanto"), QStringLiteral("Sarmelo")}},
        {QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"), {}},
        {QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"),
         {QStringLiteral("TQTRANS"), QStringLiteral("PELM")}},
        {QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"), {}},
        {QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"), {}},
        {QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"), {}},
    };
    return vistas;
}

// The characters around a protected name that make it a name of the statement.
const QList<std::pair<QString, QString>>& contextos()
{
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral(" "), QStringLiteral(" ")}, {QStringLiteral("("), QStringLiteral(" ")},
        {QStringLiteral(" "), QStringLiteral(".")}, {QStringLiteral("("), QStringLiteral(".")},
        {QStringLiteral(","), QStringLiteral(".")},
    };
    return list;
}

bool exento(const VistaProtegida& vista)
{
    const QString programa = QFileInfo(win::executableName()).completeBaseName();
    return vista.programasExentos.contains(programa, Qt::CaseInsensitive);
}

QString aplicaVista(QString text, const VistaProtegida& vista)
{
    auto contexts = contextos();
    if (vista.nombre == QLatin1String("MA_CUENTAS"))
        contexts << std::pair{QStringLiteral("{"), QStringLiteral(".")};
    for (const auto& [antes, despues] : contexts)
        text.replace(antes + vista.nombre + despues, antes + vista.vista + despues, Qt::CaseInsensitive);
    return text;
}

// MV_ASIENTOS counts where it names a table: a name of its own (marked,
// bracketed or owned by a schema), never a longer name or a literal's text.
bool leeAsientos(const QString& masked)
{
    static const QRegularExpression name(
        QStringLiteral(R"((?<![A-Za-z0-9_@#$])(@Admin_)?MV_ASIENTOS(?![A-Za-z0-9_@#$]))"),
        QRegularExpression::CaseInsensitiveOption);
    return name.match(masked).hasMatch();
}

} // namespace

QString DB_Dll::SS_TSinonimos(const QString& sql)
{
    const LiteralMask mask(sql);
    QString text = mask.text();
    const bool leeCompleto = gEsAdmin || (leeAsientos(text) && !confidencialidadEstricta());
    if (!leeCompleto) {
        for (const VistaProtegida& vista : vistasProtegidas()) {
            if (!exento(vista))
                text = aplicaVista(text, vista);
        }
    }
    text.remove(kAdminMarker, Qt::CaseInsensitive);
    return mask.restore(text);
}

} // namespace db
