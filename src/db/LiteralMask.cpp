#include "db/LiteralMask.h"

namespace db {

namespace {

// A hidden literal's content becomes two characters of the private-use area:
// nothing a rewriter searches for, and nothing a statement normally holds.
constexpr char16_t kHigh = 0xE000;
constexpr char16_t kLow = 0xE800;
constexpr int kBase = 0x800;

bool isToken(QChar high, QChar low)
{
    return high.unicode() >= kHigh && high.unicode() < kHigh + kBase && low.unicode() >= kLow
        && low.unicode() < kLow + kBase;
}

} // namespace

LiteralMask::LiteralMask(const QString& sql)
{
    m_text.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        if (sql[i] != QLatin1Char('\'')) {
            m_text += sql[i++];
            continue;
        }
        // A literal runs to the next apostrophe that is not doubled; one left
        // open runs to the end of the text.
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == QLatin1Char('\'')) {
                if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const QString content = sql.mid(i + 1, j - i - 1);
        m_text += QLatin1Char('\'');
        if (!content.isEmpty()) {
            m_text += tokenFor(static_cast<int>(m_contents.size()));
            m_contents << content;
        }
        if (j < n)
            m_text += QLatin1Char('\'');
        i = j + 1;
    }
}

QString LiteralMask::tokenFor(int index) const
{
    QString token;
    token += QChar(static_cast<char16_t>(kHigh + index / kBase));
    token += QChar(static_cast<char16_t>(kLow + index % kBase));
    return token;
}

QString LiteralMask::restore(const QString& masked) const
{
    QString out;
    out.reserve(masked.size());
    for (qsizetype i = 0; i < masked.size(); ++i) {
        if (i + 1 < masked.size() && isToken(masked[i], masked[i + 1])) {
            const int index = (masked[i].unicode() - kHigh) * kBase + (masked[i + 1].unicode() - kLow);
            if (index < m_contents.size()) {
                out += m_contents[index];
                ++i;
                continue;
            }
        }
        out += masked[i];
    }
    return out;
}

QString removeOutsideLiterals(const QString& sql, const QString& what)
{
    if (!sql.contains(what, Qt::CaseInsensitive))
        return sql;
    const LiteralMask mask(sql);
    QString text = mask.text();
    text.remove(what, Qt::CaseInsensitive);
    return mask.restore(text);
}

} // namespace db
