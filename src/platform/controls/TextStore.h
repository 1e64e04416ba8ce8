#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

    QStringView view(Span span) const { return QStringView(m_buffer.constData() + span.start, span.length); }
    // A null QString for an empty text.
    QString text(Span span) const { return span.length ? view(span).toString() : QString(); }

    // Puts the text of UTF-8 bytes in `target`, reusing its room.
    static void assignUtf8(QString& target, QByteArrayView utf8);

    qsizetype size() const { return m_buffer.size(); }
    void reserve(qsizetype characters) { m_buffer.reserve(characters); }
    void clear() { m_buffer.clear(); }

private:
    // Room for `length` more characters; returns where they go.
    QChar* grow(qsizetype length);
    Span spanFrom(qsizetype start) const;

    QString m_buffer;
};

} // namespace controls
