// Confidentiality views: for a user who is not an administrator, statements
// read the restricted "SS_" views instead of the protected tables.
#include "db/DB_Dll.h"

#include "db/Confidencialidad.h"
#include "db/LiteralMask.h"
#include "platform/vb/Strings.h"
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

bool exento(const VistaProtegida& vista)
{
    const QString programa = QFileInfo(win::executableName()).completeBaseName();
    return vista.programasExentos.contains(programa, Qt::CaseInsensitive);
}

// Every place where a statement names a protected table: the name alone,
// in brackets or in double quotes, owned by a schema ("dbo.V_TA_FAMILIAS b")
// or owning a column ("MA_CUENTAS.CODIGO"), wherever it stands in the text.
// A longer name ("MV_ASIENTOS_DET", "SS_MA_CUENTAS") or a marked one
// ("@Admin_MA_CUENTAS", "@Admin_[MA_CUENTAS]") is not the table. Group 1, 2
// or 3 holds the name.
const QRegularExpression& nombresProtegidos()
{
    static const QRegularExpression expression = [] {
        QStringList nombres;
        for (const VistaProtegida& vista : vistasProtegidas())
            nombres << vista.nombre;
        const QString lista = nombres.join(u'|');
        return QRegularExpression(
            QStringLiteral(R"re((?<![A-Za-z0-9_@#$])(?:\[(%1)\]|"(%1)"|(?<![\["])(%1)(?![A-Za-z0-9_@#$\]"])))re")
                .arg(lista),
            QRegularExpression::CaseInsensitiveOption);
    }();
    return expression;
}

const VistaProtegida* vistaDe(QStringView nombre)
{
    for (const VistaProtegida& vista : vistasProtegidas()) {
        if (vb::SameText(nombre, vista.nombre))
            return &vista;
    }
    return nullptr;
}

QString aplicaVistas(const QString& text)
{
    QString out;
    qsizetype copiado = 0;
    for (const QRegularExpressionMatch& match : nombresProtegidos().globalMatch(text)) {
        const int grupo = match.capturedStart(1) >= 0 ? 1 : match.capturedStart(2) >= 0 ? 2 : 3;
        const VistaProtegida* vista = vistaDe(match.capturedView(grupo));
        if (!vista || exento(*vista))
            continue;
        out += QStringView(text).sliced(copiado, match.capturedStart(grupo) - copiado);
        out += vista->vista;
        copiado = match.capturedEnd(grupo);
    }
    out += QStringView(text).sliced(copiado);
    return out;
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
    if (!leeCompleto)
        text = aplicaVistas(text);
    text.remove(kAdminMarker, Qt::CaseInsensitive);
    return mask.restore(text);
}

} // namespace db
