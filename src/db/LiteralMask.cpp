#include "db/LiteralMask.h"

#include "platform/vb/Strings.h"

#include <algorithm>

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

LiteralMask::LiteralMask(const QString& sql) : m_sql(sql)
{
    m_text.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype quote = sql.indexOf(QLatin1Char('\''), i);
        if (quote < 0) {
            m_text += QStringView(sql).sliced(i);
            break;
        }
        m_text += QStringView(sql).sliced(i, quote - i);
        // A literal runs to the next apostrophe that is not doubled; one left
        // open runs to the end of the text.
        qsizetype j = quote + 1;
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
        m_text += QLatin1Char('\'');
        if (j > quote + 1) {
            appendToken(m_contents.size());
            m_contents.append({quote + 1, j - quote - 1});
        }
        if (j < n)
            m_text += QLatin1Char('\'');
        i = j + 1;
    }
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
