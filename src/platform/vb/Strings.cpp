/*
 * Trims that take off blanks (U+0020) only, and a case-insensitive search that compares the whole
 * pattern only where a character folds like the pattern's first one.
 */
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

bool ContainsText(QStringView text, QStringView what)
{
    // Half of a surrogate pair cannot be folded on its own, so a pattern starting with one, or an
    // empty pattern, goes to Qt's own search.
    if (what.isEmpty() || what.front().isSurrogate())
        return text.contains(what, Qt::CaseInsensitive);
    const char16_t first = QChar::toCaseFolded(what.front().unicode());
    // This is the last start at which the pattern still fits. A pattern longer than the text makes
    // it negative, so the loop is skipped and the result is false.
    const qsizetype last = text.size() - what.size();
    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t c = text[i].unicode();
        const char16_t folded = c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c) : QChar::toCaseFolded(c);
        if (folded == first && text.sliced(i, what.size()).compare(what, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace vb
