#include "platform/vb/Strings.h"

namespace vb {

namespace {

constexpr QChar kBlank = QLatin1Char(' ');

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
    return text.left(RTrimView(QStringView(text)).size());
}

QString Trim(const QString& text)
{
    // Nothing to take off: the text itself, as the two trims would give it
    // back, without their copies.
    if (Trimmed(text))
        return text;
    return LTrim(RTrim(text));
}

} // namespace vb
