#include "platform/vb/Strings.h"

#include <cstring>
#include <utility>

namespace vb {

namespace {

constexpr QChar kBlank = QLatin1Char(' ');

// Four UTF-16 units read as one word.
quint64 fourUnits(QStringView text, qsizetype at)
{
    quint64 word;
    std::memcpy(&word, text.utf16() + at, sizeof word);
    return word;
}

// Set in a word where one of its units is outside ASCII.
constexpr quint64 kOutsideAscii = 0xFF80FF80FF80FF80ULL;

// The word's ASCII capitals in lower case, the rest kept: the sign bit of each
// unit marks "from A on" and "past Z" (units below 0x80 carry into no other).
quint64 asciiLower(quint64 word)
{
    const quint64 fromA = word + 0x003F003F003F003FULL;
    const quint64 pastZ = word + 0x0025002500250025ULL;
    const quint64 capitals = fromA & ~pastZ & 0x0080008000800080ULL;
    return word | (capitals >> 2);
}

} // namespace

QString LTrim(const QString& text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == kBlank)
        ++begin;
    return text.mid(begin);
}

QString RTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == kBlank)
        --end;
    return text.left(end);
}

QString Trim(const QString& text)
{
    // Nothing to take off: the text itself, as the two trims would give it
    // back, without their copies.
    if (Trimmed(text))
        return text;
    return LTrim(RTrim(text));
}

QString Trim(QString&& text)
{
    if (Trimmed(text))
        return std::move(text);
    return LTrim(RTrim(text));
}

// Caseless equality keeps the length (each UTF-16 unit folds to one), and
// an ASCII letter is the same as another ASCII character only in its other
// case; any other difference is left to the full comparison. ASCII goes four
// units at a time, the last four overlapping the ones before when the length
// is no multiple of four.
bool SameText(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    qsizetype i = 0;
    while (n >= 4) {
        const qsizetype at = qMin(i, n - 4);
        const quint64 x = fourUnits(a, at);
        const quint64 y = fourUnits(b, at);
        if (x != y && ((x | y) & kOutsideAscii)) {
            i = at;
            break;
        }
        if (x != y && asciiLower(x) != asciiLower(y))
            return false;
        i = at + 4;
        if (i == n)
            return true;
    }
    for (; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x > 0x7F || y > 0x7F)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < u'a' || (x | 0x20) > u'z')
            return false;
    }
    return true;
}

} // namespace vb
