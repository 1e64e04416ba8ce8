#include "platform/ado/TransactionWords.h"

#include "platform/ado/SqlTokenizer.h"

#include <algorithm>

namespace ado::sql {

namespace {

// Whether the text may hold BEGIN, COMMIT or ROLLBACK at all, in one look at
// each character: most texts name none, and need not be read as SQL. A
// character outside ASCII that compares equal to one of their letters
// regardless of case (the Kelvin sign, the dotted and dotless I) sends the
// text to the full reading.
bool mayMention(const QString& sql)
{
    const auto is = [&](qsizetype at, QLatin1StringView word) {
        return QStringView(sql).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = sql[i].unicode();
        if (c >= 0x80) {
            if (c == 0x212A || c == 0x0130 || c == 0x0131)
                return true;
            continue;
        }
        switch (c | 0x20) {
        case 'b':
            if (is(i, QLatin1StringView("BEGIN")))
                return true;
            break;
        case 'c':
            if (is(i, QLatin1StringView("COMMIT")))
                return true;
            break;
        case 'r':
            if (is(i, QLatin1StringView("ROLLBACK")))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

TransactionWords::TransactionWords(const QString& sql)
{
    if (mayMention(sql))
        read(sql);
}

int TransactionWords::depthAfter(int depth) const
{
    return std::max((m_rollsBack ? 0 : depth) + m_shift, m_floor);
}

void TransactionWords::read(const QString& sql)
{
    bool afterBegin = false;
    scan(sql, [&](TokenKind kind, qsizetype start, qsizetype length) {
        if (kind == TokenKind::Space || kind == TokenKind::Newline || kind == TokenKind::Comment)
            return;
        const auto isWord = [&](const char* word) {
            return kind == TokenKind::Word
                && QStringView(sql).mid(start, length).compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
        };
        if (afterBegin && (isWord("TRAN") || isWord("TRANSACTION"))) {
            ++m_shift;
            ++m_floor;
        }
        afterBegin = isWord("BEGIN");
        if (isWord("COMMIT")) {
            --m_shift;
            m_floor = std::max(0, m_floor - 1);
        } else if (isWord("ROLLBACK")) {
            m_rollsBack = true;
            m_shift = 0;
            m_floor = 0;
        }
    });
}

} // namespace ado::sql
