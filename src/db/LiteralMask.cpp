#include "db/LiteralMask.h"

#include "platform/ado/SqlTokenizer.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace db {

namespace {

// A hidden literal's content becomes two characters of the private-use area:
// nothing a rewriter searches for, and nothing a statement normally holds.
constexpr char16_t kHigh = 0xE000;
constexpr char16_t kLow = 0xE800;
constexpr int kBase = 0x800;

// A comment's text, hidden as a literal's is: a table it names is no table
// read.
ado::sql::LiteralParts commentParts(QStringView comment)
{
    const bool closed = comment.startsWith(u"/*") && comment.size() >= 4 && comment.endsWith(u"*/");
    const qsizetype closing = closed ? 2 : 0;
    return {2, comment.size() - 2 - closing, closing};
}

bool isToken(QChar high, QChar low)
{
    return high.unicode() >= kHigh && high.unicode() < kHigh + kBase && low.unicode() >= kLow
        && low.unicode() < kLow + kBase;
}

} // namespace

// The statement is read by the SQL tokenizer, so that an apostrophe inside a
// quoted name or a comment never opens a literal.
LiteralMask::LiteralMask(const QString& sql) : m_sql(sql)
{
    using ado::sql::TokenKind;
    m_text.reserve(sql.size());
    ado::sql::scan(sql, [&](TokenKind kind, qsizetype start, qsizetype length) {
        const QStringView piece = QStringView(sql).sliced(start, length);
        if (kind == TokenKind::String)
            hide(start, piece, ado::sql::literalParts(piece));
        else if (kind == TokenKind::Comment)
            hide(start, piece, commentParts(piece));
        else
            m_text += piece;
    });
}

void LiteralMask::hide(qsizetype start, QStringView piece, const ado::sql::LiteralParts& parts)
{
    m_text += piece.first(parts.opening);
    if (parts.inside > 0) {
        appendToken(m_contents.size());
        m_contents.append({start + parts.opening, parts.inside});
    }
    m_text += piece.last(parts.closing);
}

void LiteralMask::appendToken(qsizetype index)
{
    m_text += QChar(static_cast<char16_t>(kHigh + index / kBase));
    m_text += QChar(static_cast<char16_t>(kLow + index % kBase));
}

QString LiteralMask::restore(const QString& masked) const
{
    QString out;
    out.reserve(std::max(masked.size(), masked.size() + m_sql.size() - m_text.size()));
    qsizetype copied = 0; // masked text up to here is in `out`
    for (qsizetype i = 0; i + 1 < masked.size(); ++i) {
        if (!isToken(masked[i], masked[i + 1]))
            continue;
        const qsizetype index = (masked[i].unicode() - kHigh) * kBase + (masked[i + 1].unicode() - kLow);
        if (index >= m_contents.size())
            continue;
        out += QStringView(masked).sliced(copied, i - copied);
        out += QStringView(m_sql).sliced(m_contents[index].first, m_contents[index].second);
        ++i;
        copied = i + 1;
    }
    out += QStringView(masked).sliced(copied);
    return out;
}

QString removeOutsideLiterals(const QString& sql, const QString& what)
{
    if (!vb::ContainsText(sql, what))
        return sql;
    const LiteralMask mask(sql);
    QString text = mask.text();
    text.remove(what, Qt::CaseInsensitive);
    return mask.restore(text);
}

} // namespace db
