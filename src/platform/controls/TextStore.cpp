#include "platform/controls/TextStore.h"

#include <QStringDecoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

namespace controls {

namespace {

// Widens the ASCII bytes that begin `utf8` into `out`, eight at a time where
// the processor can; returns how many there were.
qsizetype widenAscii(QByteArrayView utf8, char16_t* out)
{
    const char* const in = utf8.data();
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 8 <= utf8.size(); i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    }
#endif
    for (; i < utf8.size() && static_cast<uchar>(in[i]) < 0x80; ++i)
        out[i] = char16_t(static_cast<uchar>(in[i]));
    return i;
}

// Decodes UTF-8 at `out`, which has room for as many characters as bytes (a
// UTF-8 text never has more UTF-16 units than bytes); returns the end. Plain
// ASCII, nearly every text of a list, is only widened; the decoder takes
// over from the first byte that is not.
char16_t* decode(QByteArrayView utf8, char16_t* out)
{
    const qsizetype ascii = widenAscii(utf8, out);
    if (ascii == utf8.size())
        return out + ascii;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return reinterpret_cast<char16_t*>(
        decoder.appendToBuffer(reinterpret_cast<QChar*>(out + ascii), utf8.sliced(ascii)));
}

} // namespace

void TextStore::reserve(qsizetype characters)
{
    if (characters <= m_capacity)
        return;
    if (characters > std::numeric_limits<quint32>::max())
        throw std::length_error("TextStore: more than 4 G characters");
    // realloc can move a large buffer without copying it.
    void* data = std::realloc(m_data.get(), static_cast<size_t>(characters) * sizeof(char16_t));
    if (!data)
        throw std::bad_alloc();
    m_data.release();
    m_data.reset(static_cast<char16_t*>(data));
    m_capacity = characters;
}

void TextStore::enlarge(qsizetype length)
{
    reserve(std::max(2 * m_capacity, m_size + length + 1024));
}

TextStore::Span TextStore::append(QStringView text)
{
    const qsizetype start = m_size;
    // A text of this store itself (a cell copied to another) moves with the buffer.
    const char16_t* first = m_data.get();
    const bool own = std::less_equal<>()(first, text.utf16()) && std::less<>()(text.utf16(), first + start);
    const qsizetype from = own ? text.utf16() - first : 0;
    char16_t* out = grow(text.size());
    const char16_t* source = own ? m_data.get() + from : text.utf16();
    std::copy(source, source + text.size(), out);
    return spanFrom(start);
}

TextStore::Span TextStore::appendUtf8(QByteArrayView utf8)
{
    const qsizetype start = m_size;
    char16_t* out = grow(utf8.size());
    m_size = decode(utf8, out) - m_data.get();
    return spanFrom(start);
}

} // namespace controls
