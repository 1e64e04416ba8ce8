#include "platform/vb/Cp1252.h"

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <stdexcept>

namespace vb {

namespace {

// Owns one iconv descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts `in`; at a sequence the target cannot hold, appends what
    // `onInvalid` gives for it and skips the bytes it says.
    template <typename OnInvalid>
    QByteArray convert(const QByteArray& in, OnInvalid onInvalid)
    {
        QByteArray out;
        out.reserve(in.size() * 2 + 4);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: a sequence the target cannot hold.
            const size_t skip = std::min(srcLeft, onInvalid(src, out));
            src += skip;
            srcLeft -= skip;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// U+0081, U+008D, U+008F, U+0090 and U+009D stand for the byte of the same
// value that Windows-1252 leaves undefined (see fromCp1252).
std::optional<char> undefinedByte(const char* at, size_t length)
{
    if (length != 2 || static_cast<unsigned char>(at[0]) != 0xC2)
        return std::nullopt;
    const unsigned char second = static_cast<unsigned char>(at[1]);
    for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        if (second == undefined)
            return static_cast<char>(second);
    return std::nullopt;
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    Iconv cd("CP1252", "UTF-8");
    return cd.convert(text.toUtf8(), [](const char* at, QByteArray& out) {
        const size_t length = utf8Length(static_cast<unsigned char>(*at));
        out.append(undefinedByte(at, length).value_or('?'));
        return length;
    });
}

QString fromCp1252(const QByteArray& bytes)
{
    Iconv cd("UTF-8", "CP1252");
    const QByteArray utf8 = cd.convert(bytes, [](const char* at, QByteArray& out) {
        out.append(QString(QChar(static_cast<unsigned char>(*at))).toUtf8());
        return size_t{1};
    });
    return QString::fromUtf8(utf8);
}

} // namespace vb
