#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdlib>
#include <memory>

namespace controls {

// Many short texts one after another in one UTF-16 buffer, each known by
// where it starts and its length. A list of a hundred thousand rows keeps
// its cells here instead of a QString (an allocation) per cell; a QString is
// made only for a text shown or asked for. A view is good until the next
// text is added.
class TextStore {
public:
    struct Span {
        quint32 start = 0;
        quint32 length = 0;
    };

    Span append(QStringView text);
    // The text of UTF-8 bytes, decoded straight into the buffer.
    Span appendUtf8(QByteArrayView utf8);

    QStringView view(Span span) const { return QStringView(m_data.get() + span.start, span.length); }
    // A null QString for an empty text.
    QString text(Span span) const { return span.length ? view(span).toString() : QString(); }

    qsizetype size() const { return m_size; }
    void reserve(qsizetype characters);
    void clear() { m_size = 0; }
    // Drops the texts added since the store held `characters`.
    void truncate(qsizetype characters) { m_size = characters; }

private:
    // Room for `length` more characters at the end; returns where they go.
    // Inline: a fill adds a text per cell and seldom needs a larger buffer.
    char16_t* grow(qsizetype length)
    {
        if (m_size + length > m_capacity)
            enlarge(length);
        char16_t* out = m_data.get() + m_size;
        m_size += length;
        return out;
    }
    void enlarge(qsizetype length);
    Span spanFrom(qsizetype start) const
    {
        return {static_cast<quint32>(start), static_cast<quint32>(m_size - start)};
    }

    struct Free {
        void operator()(char16_t* p) const { std::free(p); }
    };
    std::unique_ptr<char16_t[], Free> m_data;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

} // namespace controls
