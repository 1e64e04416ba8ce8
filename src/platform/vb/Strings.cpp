#include "platform/vb/Strings.h"

namespace vb {

namespace {
constexpr QChar kBlank = QLatin1Char(' ');
}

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
    // Nothing to take off (most texts): the text itself, as the two trims
    // would give it back, without their copies.
    if (text.isEmpty() || (text.front() != kBlank && text.back() != kBlank))
        return text;
    return LTrim(RTrim(text));
}

// Caseless equality keeps the length (each UTF-16 unit folds to one), and
// an ASCII letter is the same as another ASCII character only in its other
// case; any other difference is left to the full comparison.
bool SameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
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
