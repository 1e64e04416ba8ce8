#include "platform/vb/Collation.h"

#include "platform/vb/Strings.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>

namespace vb {

namespace {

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

char32_t code(QChar c) { return c.unicode(); }
char32_t code(char c) { return static_cast<unsigned char>(c); } // a byte of UTF-8

// Where each printable ASCII character (blank to '~') stands in the
// collator's order: how many of them the collator puts before it. A capital
// stands with its small letter; signs come before the digits.
class AsciiOrder {
public:
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u'~';

    AsciiOrder()
    {
        const QCollator collator = spanishCollator();
        for (char16_t c = kFirst; c <= kLast; ++c) {
            int before = 0;
            for (char16_t other = kFirst; other <= kLast; ++other) {
                if (collator.compare(QStringView(&other, 1), QStringView(&c, 1)) < 0)
                    ++before;
            }
            m_places[c - kFirst] = before;
        }
    }

    static bool printable(char32_t c) { return c >= kFirst && c <= kLast; }
    int place(char32_t c) const { return m_places[c - kFirst]; }

private:
    std::array<int, kLast - kFirst + 1> m_places{};
};

const AsciiOrder& asciiOrder()
{
    static const AsciiOrder order;
    return order;
}

// Codes, numbers and most names hold printable ASCII alone.
template <typename Text>
bool onlyPrintableAscii(Text text)
{
    return std::all_of(text.begin(), text.end(), [](auto c) { return AsciiOrder::printable(code(c)); });
}

// For such texts the collator's order is that of their characters' places,
// one after another, the shorter text first when one starts the other.
template <typename Text>
int compareAscii(Text a, Text b)
{
    const AsciiOrder& order = asciiOrder();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int d = order.place(code(a[i])) - order.place(code(b[i])))
            return d;
    }
    return int(a.size() - b.size());
}

} // namespace

int CompareSpanish(QStringView a, QStringView b)
{
    a = RTrimView(a);
    b = RTrimView(b);
    if (onlyPrintableAscii(a) && onlyPrintableAscii(b))
        return compareAscii(a, b);
    return collate(a, b);
}

int CompareSpanish(QUtf8StringView a, QUtf8StringView b)
{
    a = RTrimView(a);
    b = RTrimView(b);
    if (onlyPrintableAscii(a) && onlyPrintableAscii(b))
        return compareAscii(a, b);
    return collate(QString::fromUtf8(a), QString::fromUtf8(b));
}

} // namespace vb
