#include "platform/vb/Collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>

namespace vb {

namespace {

template <typename Text>
Text withoutTrailingBlanks(Text text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.first(n);
}

char32_t code(QChar c) { return c.unicode(); }
char32_t code(char c) { return static_cast<unsigned char>(c); } // a byte of UTF-8

// The code of a character with an ASCII capital made small.
template <typename Char>
char32_t smallLetter(Char c)
{
    const char32_t u = code(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

// Codes and most names hold only ASCII letters, digits and blanks.
template <typename Text>
bool onlyLettersDigitsBlanks(Text text)
{
    return std::all_of(text.begin(), text.end(), [](auto c) {
        const char32_t s = smallLetter(c);
        return s == ' ' || (s >= '0' && s <= '9') || (s >= 'a' && s <= 'z');
    });
}

// For such texts the collation's order is the order of the codes once the
// capitals are made small: blank, then the digits, then the letters.
template <typename Text>
int comparePlain(Text a, Text b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int d = int(smallLetter(a[i])) - int(smallLetter(b[i])))
            return d;
    }
    return int(a.size() - b.size());
}

QCollator spanishCollator()
{
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Spain));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int collate(QStringView a, QStringView b)
{
    // A collator sets itself up on its first use: one for each thread, so
    // connections on different threads never share that step.
    thread_local const QCollator collator = spanishCollator();
    return collator.compare(a, b);
}

} // namespace

int CompareSpanish(QStringView a, QStringView b)
{
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    if (onlyLettersDigitsBlanks(a) && onlyLettersDigitsBlanks(b))
        return comparePlain(a, b);
    return collate(a, b);
}

int CompareSpanish(QUtf8StringView a, QUtf8StringView b)
{
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    if (onlyLettersDigitsBlanks(a) && onlyLettersDigitsBlanks(b))
        return comparePlain(a, b);
    return collate(QString::fromUtf8(a), QString::fromUtf8(b));
}

} // namespace vb
