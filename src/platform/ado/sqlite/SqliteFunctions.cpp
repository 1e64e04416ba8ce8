#include "platform/ado/sqlite/SqliteFunctions.h"

#include "platform/win/Clock.h"

#include <QString>
#include <QtEndian>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

namespace ado::sqlite {

namespace {

int withoutTrailingBlanks(const char* s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

QString textArg(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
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

int lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Reads UTF-8 as the weights QString::compare(Qt::CaseInsensitive) gives its
// UTF-16 units: a BMP character weighs its case folding; a character beyond
// it weighs its high surrogate, then its case folding. Nothing is allocated.
class FoldedUnits {
public:
    static constexpr int kEnd = -1;
    static constexpr int kInvalid = -2; // not valid UTF-8

    FoldedUnits(const char* s, int n) : m_s(reinterpret_cast<const unsigned char*>(s)), m_n(n) {}

    int next()
    {
        if (m_low != 0)
            return int(std::exchange(m_low, 0));
        if (m_i >= m_n)
            return kEnd;
        const char32_t c = decode();
        if (c == kBad)
            return kInvalid;
        const char32_t folded = QChar::toCaseFolded(c);
        if (!QChar::requiresSurrogates(c))
            return int(folded);
        m_low = folded;
        return QChar::highSurrogate(c);
    }

private:
    static constexpr char32_t kBad = 0xFFFFFFFF;

    // The character at the cursor, rejecting what QString::fromUtf8 would
    // replace (stray, truncated or overlong sequences, surrogates).
    char32_t decode()
    {
        const unsigned char lead = m_s[m_i++];
        if (lead < 0x80)
            return lead;
        // lead byte form, continuation bytes, least value (no overlong form)
        static constexpr struct {
            unsigned char mask, pattern;
            int extra;
            char32_t least;
        } forms[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
        const auto* form = std::find_if(std::begin(forms), std::end(forms),
                                        [lead](const auto& f) { return (lead & f.mask) == f.pattern; });
        if (form == std::end(forms))
            return kBad;
        int extra = form->extra;
        char32_t c = lead & ~form->mask & 0xFF;
        if (m_n - m_i < extra)
            return kBad;
        for (; extra > 0; --extra) {
            const unsigned char cont = m_s[m_i++];
            if ((cont & 0xC0) != 0x80)
                return kBad;
            c = (c << 6) | (cont & 0x3F);
        }
        if (c < form->least || c > 0x10FFFF || QChar::isSurrogate(c))
            return kBad;
        return c;
    }

    const unsigned char* m_s;
    int m_n;
    int m_i = 0;
    char32_t m_low = 0; // the folded character still owed after its high surrogate
};

int compareUnicode(const char* a, int n1, const char* b, int n2)
{
    FoldedUnits ua(a, n1), ub(b, n2);
    for (;;) {
        const int wa = ua.next();
        const int wb = ub.next();
        if (wa == FoldedUnits::kInvalid || wb == FoldedUnits::kInvalid) {
            return QString::compare(QString::fromUtf8(a, n1), QString::fromUtf8(b, n2), Qt::CaseInsensitive);
        }
        if (wa == FoldedUnits::kEnd || wb == FoldedUnits::kEnd)
            return (wa != FoldedUnits::kEnd) - (wb != FoldedUnits::kEnd);
        if (wa != wb)
            return wa - wb;
    }
}

// The comparison from byte `i` on, where a byte outside ASCII may come:
// ASCII folded byte by byte until the first such byte, the rest in Unicode.
int compareFrom(const char* a, int n1, const char* b, int n2, int i)
{
    for (const int common = std::min(n1, n2); i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80)
            return compareUnicode(a + i, n1 - i, b + i, n2 - i);
        const int d = lowerAscii(ca) - lowerAscii(cb);
        if (d != 0)
            return d;
    }
    return n1 - n2;
}

constexpr quint64 kHighBits = 0x8080808080808080ULL;

// Up to eight bytes from `s` (`n` of them when fewer, at least one), the
// first in the lowest byte, zeros after. Fewer than eight are read as loads
// that may overlap: the bytes they share are the same in each.
quint64 eightBytes(const char* s, int n)
{
    const auto byte = [s](int k) { return quint64(static_cast<unsigned char>(s[k])); };
    if (n >= 8)
        return qFromLittleEndian<quint64>(s);
    if (n >= 4) {
        const quint64 low = qFromLittleEndian<quint32>(s);
        const quint64 high = qFromLittleEndian<quint32>(s + n - 4);
        return low | (high << (8 * (n - 4)));
    }
    return byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
}

// Eight ASCII bytes with their capitals folded to small letters at once: a
// byte at 'A' or above and below '[' gains 0x20. No byte carries into the
// next, as none is above 0x7F.
quint64 lowerAscii8(quint64 w)
{
    const quint64 fromA = w + 0x3F3F3F3F3F3F3F3FULL; // high bit set from 'A' (0x41) on
    const quint64 pastZ = w + 0x2525252525252525ULL; // high bit set from '[' (0x5B) on
    return w | (((fromA & ~pastZ) & kHighBits) >> 2);
}

int compareSqlServer(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const char*>(p1);
    const auto* b = static_cast<const char*>(p2);
    n1 = withoutTrailingBlanks(a, n1);
    n2 = withoutTrailingBlanks(b, n2);
    const int common = std::min(n1, n2);
    // Plain ASCII is folded and compared eight bytes at a time; the order is
    // the same as the Unicode comparison below gives for such texts.
    for (int i = 0; i < common; i += 8) {
        const quint64 wa = eightBytes(a + i, common - i);
        const quint64 wb = eightBytes(b + i, common - i);
        if ((wa | wb) & kHighBits)
            return compareFrom(a, n1, b, n2, i);
        const quint64 la = lowerAscii8(wa);
        const quint64 lb = lowerAscii8(wb);
        if (la != lb) {
            const int shift = std::countr_zero(la ^ lb) & ~7;
            return int((la >> shift) & 0xFF) - int((lb >> shift) & 0xFF);
        }
    }
    return n1 - n2;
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
        const QString folded = pattern.toCaseFolded();
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const QChar c = folded[i];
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

    bool matches(const QString& text) const
    {
        const QString s = text.toCaseFolded();
        qsizetype p = 0, t = 0, starP = -1, starT = 0;
        while (t < s.size()) {
            if (p < kinds.size() && (kinds[p] == One || (kinds[p] == Char && chars[p] == s[t]))) {
                ++p;
                ++t;
            } else if (p < kinds.size() && kinds[p] == Any) {
                starP = p++;
                starT = t;
            } else if (starP >= 0) {
                p = starP + 1;
                t = ++starT;
            } else {
                return false;
            }
        }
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
    const int bytes = withoutTrailingBlanks(text, sqlite3_value_bytes(argv[0]));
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
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, args, flags, nullptr, f, nullptr, nullptr, nullptr);
}

} // namespace

void registerSqlServerFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "SQLSERVER", SQLITE_UTF8, nullptr, compareSqlServer, nullptr);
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
