#include "platform/controls/TextStore.h"

#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace controls {

namespace {

// Decodes UTF-8 at `out`, which has room for as many characters as bytes (a
// UTF-8 text never has more UTF-16 units than bytes); returns the end. Plain
// ASCII, nearly every text of a list, is only widened.
QChar* decodeUtf8(QByteArrayView utf8, QChar* out)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uchar>(c) < 0x80; }))
        return std::transform(utf8.begin(), utf8.end(), out, [](char c) { return QChar(static_cast<uchar>(c)); });
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.appendToBuffer(out, utf8);
}

} // namespace

QChar* TextStore::grow(qsizetype length)
{
    const qsizetype start = m_buffer.size();
    if (start + length > std::numeric_limits<quint32>::max())
        throw std::length_error("TextStore: more than 4 G characters");
    // QString::resize grows to the size asked, no further.
    if (start + length > m_buffer.capacity())
        m_buffer.reserve(std::max<qsizetype>(2 * m_buffer.capacity(), start + length + 1024));
    m_buffer.resize(start + length);
    return m_buffer.data() + start;
}

TextStore::Span TextStore::spanFrom(qsizetype start) const
{
    return {static_cast<quint32>(start), static_cast<quint32>(m_buffer.size() - start)};
}

TextStore::Span TextStore::append(QStringView text)
{
    const qsizetype start = m_buffer.size();
    // A text of this store itself (a cell copied to another) moves with the buffer.
    const QChar* first = m_buffer.constData();
    const bool own = std::less_equal<>()(first, text.data()) && std::less<>()(text.data(), first + start);
    const qsizetype from = own ? text.data() - first : 0;
    QChar* out = grow(text.size());
    const QChar* source = own ? m_buffer.constData() + from : text.data();
    std::copy(source, source + text.size(), out);
    return spanFrom(start);
}

TextStore::Span TextStore::appendUtf8(QByteArrayView utf8)
{
    const qsizetype start = m_buffer.size();
    QChar* end = decodeUtf8(utf8, grow(utf8.size()));
    m_buffer.resize(end - m_buffer.constData());
    return spanFrom(start);
}

void TextStore::assignUtf8(QString& target, QByteArrayView utf8)
{
    target.resize(utf8.size());
    target.resize(decodeUtf8(utf8, target.data()) - target.constData());
}

} // namespace controls
