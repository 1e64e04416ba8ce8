/*
 * Gives one SQLite connection the behaviour that SQL Server text expects: a collation, a
 * replacement LIKE and a set of scalar functions. registerSqlServerFunctions registers them all
 * and must run on each connection before statements use them. Arguments are read as UTF-8 into
 * QString, and results are written back as UTF-8 copies. LIKE compiles its pattern into a
 * LikePattern kept as auxiliary data on the pattern argument, so many rows checked against one
 * pattern fold and parse it once.
 */
#include "platform/ado/sqlite/SqliteFunctions.h"

#include "platform/win/Clock.h"

#include "platform/vb/Collation.h"
#include "platform/vb/Strings.h"

#include <QString>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>

namespace ado::sqlite {

namespace {

QString textArg(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // The text is read before the byte count so the count measures the UTF-8 form; passing the
    // length keeps any embedded NUL characters.
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is freed when this returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

// ---- collation ----------------------------------------------------------------

int compareSqlServer(void*, int n1, const void* p1, int n2, const void* p2)
{
    return vb::CompareSpanish(QUtf8StringView(static_cast<const char*>(p1), n1),
                              QUtf8StringView(static_cast<const char*>(p2), n2));
}

// ---- LIKE -----------------------------------------------------------------------

// A LIKE pattern folded for case: each element is a character, "_" (any one)
// or "%" (any run).
struct LikePattern {
    enum Kind : char { Char, One, Any };
    QVector<Kind> kinds;
    QString chars; // the character of each element (unused for One/Any)

    LikePattern(const QString& pattern, QChar escape)
    {
        // The pattern is folded once here, so each match folds only the text.
        const QString folded = pattern.toCaseFolded();
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const QChar c = folded[i];
            // An escape character makes the next one literal: with escape '!', '5!%' gives Char
            // '5' and Char '%'. An escape as the last character is kept as an ordinary character.
            if (!escape.isNull() && c == escape && i + 1 < folded.size()) {
                add(Char, folded[++i]);
            } else if (c == u'%') {
                add(Any, c);
            } else if (c == u'_') {
                add(One, c);
            } else {
                add(Char, c);
            }
        }
    }

    void add(Kind k, QChar c)
    {
        kinds.append(k);
        chars.append(c);
    }

    // As the server matches: the text's trailing blanks may be left over
    // ('abc ' LIKE 'abc'), the pattern's must be matched ('abc' LIKE 'abc '
    // is false).
    bool matches(const QString& text) const
    {
        const QString s = text.toCaseFolded();
        const qsizetype trimmed = vb::RTrimView(s).size();
        // This is a greedy match with one backtrack point: starP is the latest % and starT the
        // text position it was last tried from, while p and t walk the pattern and the text.
        qsizetype p = 0, t = 0, starP = -1, starT = 0;
        while (t < s.size()) {
            // When the pattern is used up and only blanks are left, the match succeeds: 'abc '
            // against 'abc' reaches p 3 and t 3 with trimmed 3, and matches.
            if (p == kinds.size() && t >= trimmed)
                return true;
            if (p < kinds.size() && (kinds[p] == One || (kinds[p] == Char && chars[p] == s[t]))) {
                ++p;
                ++t;
            } else if (p < kinds.size() && kinds[p] == Any) {
                starP = p++;
                starT = t;
            } else if (starP >= 0) {
                // On a mismatch after a %, that % swallows one more character and the rest of the
                // pattern is retried from there.
                p = starP + 1;
                t = ++starT;
            } else {
                return false;
            }
        }
        // Trailing % match the empty rest, so 'abc' LIKE 'abc%' holds; a pattern blank left over
        // fails here.
        while (p < kinds.size() && kinds[p] == Any)
            ++p;
        return p == kinds.size();
    }
};

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    // The pattern is usually the same for every row: compile it once.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new LikePattern(textArg(argv[0]), escape);
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) // SQLite may drop auxiliary data at once
            return sqlite3_result_int(ctx, LikePattern(textArg(argv[0]), escape).matches(textArg(argv[1])));
    }
    sqlite3_result_int(ctx, pattern->matches(textArg(argv[1])) ? 1 : 0);
}

// ---- functions -------------------------------------------------------------------

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Blanks are trimmed on the UTF-8 bytes, then the rest is counted in UTF-16 units: 'ñá  '
    // keeps 4 bytes and gives 2.
    const auto bytes = vb::RTrimView(QUtf8StringView(text, sqlite3_value_bytes(argv[0]))).size();
    sqlite3_result_int(ctx, int(QString::fromUtf8(text, bytes).size()));
}

void getdateFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, win::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// CHARINDEX(find, text[, start]): 1-based position ignoring case, 0 when absent.
void charindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString find = textArg(argv[0]);
    const QString text = textArg(argv[1]);
    const qsizetype start = argc == 3 ? std::max<qsizetype>(sqlite3_value_int64(argv[2]), 1) : 1;
    if (find.isEmpty())
        return sqlite3_result_int(ctx, 0);
    // indexOf gives -1 when the text is absent, so the result is 0. CHARINDEX('b', 'abc') finds
    // index 1 and returns 2, and a start past the end also gives 0.
    const qsizetype at = text.indexOf(find, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at + 1);
}

void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

void replicateFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 times = sqlite3_value_int64(argv[1]);
    if (times < 0)
        return sqlite3_result_null(ctx);
    // The cap counts repetitions, not characters: REPLICATE('ab', 10000) gives 8000 copies, which
    // is 16000 characters.
    resultText(ctx, textArg(argv[0]).repeated(qsizetype(std::min<qint64>(times, 8000))));
}

void spaceFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_int64(argv[0]) < 0)
        return sqlite3_result_null(ctx);
    resultText(ctx, QString(qsizetype(std::min<qint64>(sqlite3_value_int64(argv[0]), 8000)), u' '));
}

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

void add(sqlite3* db, const char* name, int args, ScalarFunction f, bool deterministic = true)
{
    // Deterministic functions may be evaluated once for constant arguments. GETDATE is registered
    // without the flag so each call reads the clock.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, args, flags, nullptr, f, nullptr, nullptr, nullptr);
}

} // namespace

void registerSqlServerFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "SQLSERVER", SQLITE_UTF8, nullptr, compareSqlServer, nullptr);
    // Registering like with two and three arguments replaces SQLite's built-in LIKE and LIKE ...
    // ESCAPE on this connection.
    add(db, "like", 2, likeFunction);
    add(db, "like", 3, likeFunction);
    add(db, "len", 1, lenFunction);
    add(db, "getdate", 0, getdateFunction, false);
    add(db, "charindex", 2, charindexFunction);
    add(db, "charindex", 3, charindexFunction);
    add(db, "upper", 1, upperFunction);
    add(db, "lower", 1, lowerFunction);
    add(db, "replicate", 2, replicateFunction);
    add(db, "space", 1, spaceFunction);
}

} // namespace ado::sqlite
