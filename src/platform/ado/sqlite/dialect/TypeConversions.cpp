#include "platform/ado/sqlite/dialect/TypeConversions.h"

#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/dialect/Refusals.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace ado::sqlite::dialect {

namespace {

QString affinityName(const Token& t)
{
    switch (kindOfType(t)) {
    case TypeKind::Text:
    case TypeKind::Date:
        return QStringLiteral("TEXT");
    case TypeKind::Integer:
        return QStringLiteral("INTEGER");
    case TypeKind::Real:
        return QStringLiteral("REAL");
    case TypeKind::Other:
        break;
    }
    return t.text;
}

// The server's styles for writing a date as text, as strftime patterns.
// SQLite's strftime writes no two-digit year, so the styles without the
// century are not here.
const QHash<QString, QString>& dateStylePatterns()
{
    static const QHash<QString, QString> patterns = {
        {QStringLiteral("101"), QStringLiteral("%m/%d/%Y")},
        {QStringLiteral("102"), QStringLiteral("%Y.%m.%d")},
        {QStringLiteral("103"), QStringLiteral("%d/%m/%Y")},
        {QStringLiteral("104"), QStringLiteral("%d.%m.%Y")},
        {QStringLiteral("105"), QStringLiteral("%d-%m-%Y")},
        {QStringLiteral("110"), QStringLiteral("%m-%d-%Y")},
        {QStringLiteral("111"), QStringLiteral("%Y/%m/%d")},
        {QStringLiteral("112"), QStringLiteral("%Y%m%d")},
        {QStringLiteral("23"), QStringLiteral("%Y-%m-%d")},
        {QStringLiteral("8"), QStringLiteral("%H:%M:%S")},
        {QStringLiteral("108"), QStringLiteral("%H:%M:%S")},
        {QStringLiteral("20"), QStringLiteral("%Y-%m-%d %H:%M:%S")},
        {QStringLiteral("120"), QStringLiteral("%Y-%m-%d %H:%M:%S")},
        {QStringLiteral("21"), QStringLiteral("%Y-%m-%d %H:%M:%f")},
        {QStringLiteral("121"), QStringLiteral("%Y-%m-%d %H:%M:%f")},
    };
    return patterns;
}

// Styles a conversion to a date may carry and still read the text as it is
// kept here: the default and the ISO forms.
bool readsDatesAsKept(const QString& style)
{
    static const QStringList kept = {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("20"),
                                     QStringLiteral("120"), QStringLiteral("21"), QStringLiteral("121"),
                                     QStringLiteral("23"), QStringLiteral("126")};
    return kept.contains(style);
}

// What the third argument of CONVERT(type, x, style) asks for: nothing new
// (the style of a number target, or the default), a date written in a
// pattern, or something this translation cannot give, which is refused
// rather than dropped.
std::optional<QString> stylePattern(const Token& type, const QString& style)
{
    const bool integer = !style.isEmpty() && std::all_of(style.begin(), style.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!integer)
        throw DialectError(vb::errnum::NativeSyntax, QStringLiteral(
            "CONVERT to %1 with style %2 is not supported here; nothing was run. A style is an integer constant.")
                                             .arg(type.text, style));
    const TypeKind kind = kindOfType(type);
    if (kind == TypeKind::Integer || kind == TypeKind::Real)
        return std::nullopt; // the server reads no style into a number
    if (style == QLatin1String("0") || (kind == TypeKind::Date && readsDatesAsKept(style)))
        return std::nullopt;
    if (kind == TypeKind::Text && dateStylePatterns().contains(style))
        return dateStylePatterns().value(style);
    throw DialectError(vb::errnum::NativeSyntax, QStringLiteral(
        "CONVERT to %1 with style %2 is not supported here; nothing was run. Supported styles: the date styles "
        "23, 101-105, 108, 110-112, 120 and 121 (8, 20, 21) to a text type, none to another type.")
                                         .arg(type.text, style));
}

// The characters a conversion to the type at `type` keeps: the length
// written after a character type, 30 when none is written (the server's
// default for CAST and CONVERT), 128 for SYSNAME; nothing for MAX, for the
// types without a length and for other types.
std::optional<int> textLength(const Statement& s, int type, int end)
{
    const Token& name = s.at(type);
    if (kindOfType(name) != TypeKind::Text || inList(name, {"TEXT", "NTEXT"}))
        return std::nullopt;
    if (name.isWord(QLatin1StringView("SYSNAME")))
        return 128;
    const int open = s.nextSig(type, end);
    if (!s.sigIs(open, "("))
        return 30;
    const int length = s.nextSig(open, end);
    bool ok = false;
    const int n = length >= 0 && s.at(length).kind == TokenKind::Number ? s.at(length).text.toInt(&ok) : 0;
    return ok ? std::optional<int>(n) : std::nullopt;
}

// SQLite keeps a text whole whatever length its type names: the call at `at`
// (its parentheses at `open` and `close`) becomes SUBSTR(call, 1, n), and
// for CHAR and NCHAR SUBSTR(call || blanks, 1, n), as the server pads them.
void applyLength(Statement& s, int at, int open, int close, int length, bool fixed)
{
    const QString call = s.at(at).text;
    s.edit(at).text = QStringLiteral("SUBSTR");
    s.edit(open).after.prepend(call + u'(');
    const QString padding = fixed ? QStringLiteral(" || '%1'").arg(QString(length, u' ')) : QString();
    s.edit(close).after += padding + QStringLiteral(", 1, %1)").arg(length);
}

bool isFixedText(const Token& type)
{
    return inList(type, {"CHAR", "NCHAR"});
}

// CONVERT(type, x[, style]) -> CAST(x AS affinity), or strftime(pattern, x)
// for a date style to a text type; the length of a character type applied.
void rewriteConvert(Statement& s, int at)
{
    const int open = s.nextSig(at);
    if (!s.sigIs(open, "("))
        return;
    const int close = s.matchParen(open);
    const QVector<int> commas = s.topCommas(open, close);
    const int typeAt = s.nextSig(open, close);
    if (close >= s.size() || commas.isEmpty() || typeAt < 0)
        return;
    const Token type = s.at(typeAt);
    const std::optional<int> length = textLength(s, typeAt, commas[0]);
    const int exprEnd = commas.size() > 1 ? commas[1] : close;
    std::optional<QString> pattern;
    if (commas.size() > 1) {
        QString style;
        for (int i = commas[1] + 1; i < close; ++i)
            style += s.at(i).text;
        pattern = stylePattern(type, style.simplified());
        s.erase(commas[1], close - 1);
    }
    s.erase(open + 1, commas[0]);
    if (pattern) {
        s.edit(at).text = QStringLiteral("strftime");
        s.edit(open).after += u'\'' + *pattern + QStringLiteral("', ");
    } else {
        s.edit(at).text = QStringLiteral("CAST");
        s.edit(exprEnd - 1).after += QStringLiteral(" AS ") + affinityName(type);
    }
    if (length)
        applyLength(s, at, open, close, *length, isFixedText(type));
}

// SQLite would read a date text as a number under CAST(x AS DATETIME), and
// any text under CAST(x AS SYSNAME), which names no type it knows: both keep
// it text. A character type's length is applied.
void rewriteCast(Statement& s, int at)
{
    const int open = s.nextSig(at);
    if (!s.sigIs(open, "("))
        return;
    const int close = s.matchParen(open);
    for (int i = open + 1; i < close; i = s.stepOver(i)) {
        if (!s.at(i).isWord(QLatin1StringView("AS")))
            continue;
        const int type = s.nextSig(i, close);
        if (type >= 0 && kindOfType(s.at(type)) == TypeKind::Date) {
            s.edit(type).text = QStringLiteral("TEXT");
            const int paren = s.nextSig(type, close);
            if (s.sigIs(paren, "("))
                s.erase(paren, s.matchParen(paren));
        } else if (type >= 0 && close < s.size()) {
            const std::optional<int> length = textLength(s, type, close);
            if (s.at(type).isWord(QLatin1StringView("SYSNAME")))
                s.edit(type).text = QStringLiteral("TEXT");
            if (length)
                applyLength(s, at, open, close, *length, isFixedText(s.at(type)));
        }
        return;
    }
}

} // namespace

TypeKind kindOfType(const Token& t)
{
    if (inList(t, {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT", "SYSNAME"}))
        return TypeKind::Text;
    if (inList(t, {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT"}))
        return TypeKind::Integer;
    if (inList(t, {"DECIMAL", "NUMERIC", "MONEY", "SMALLMONEY", "FLOAT", "REAL"}))
        return TypeKind::Real;
    if (inList(t, {"DATETIME", "SMALLDATETIME", "DATE", "TIME", "DATETIME2"}))
        return TypeKind::Date;
    return TypeKind::Other;
}

void rewriteConversions(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isWord(QLatin1StringView("CONVERT")))
            rewriteConvert(s, i);
        else if (s.at(i).isWord(QLatin1StringView("CAST")))
            rewriteCast(s, i);
    }
}

} // namespace ado::sqlite::dialect
