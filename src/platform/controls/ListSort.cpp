/*
 * Chooses, once per sort, how a column's texts compare, and compares pairs by that choice.
 * classify reads the whole column: numbers are tried first, then dates, else Spanish text order,
 * so a column that reads both ways sorts by number. less parses each pair again in the chosen
 * kind. Empty cells are skipped when choosing and sort before all values.
 */
#include "platform/controls/ListSort.h"

#include "platform/vb/Collation.h"
#include "platform/win/Regional.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace controls {

namespace {

// A number as the lists show it: regional decimal separator, grouping
// optional, a sign in front, an exponent after a very small or large one
// ("5E-05").
std::optional<double> regionalNumber(const QString& text)
{
    const win::Regional& r = win::regional();
    QString plain = text.trimmed();
    // The group separator goes first: with "." grouping and "," decimal, "1.234,5" becomes
    // "1234,5", then "1234.5", read as 1234.5.
    plain.remove(r.groupSeparator);
    plain.replace(r.decimalSeparator, QLatin1Char('.'));
    // Digits with an optional fraction, or a leading point, then an optional exponent; "12 kg" is
    // no number.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    return plain.toDouble();
}

// A date in the regional short date order, with the time when there is one.
std::optional<QDateTime> regionalDate(const QString& text)
{
    const win::Regional& r = win::regional();
    QString pattern;
    // Each order letter becomes a pattern part joined by the date separator: order "dmy" with "/"
    // gives "d/M/yyyy".
    for (const QChar part : r.shortDateOrder) {
        if (!pattern.isEmpty())
            pattern += r.dateSeparator;
        pattern += part == QLatin1Char('d') ? QStringLiteral("d") : part == QLatin1Char('m') ? QStringLiteral("M")
                                                                                             : QStringLiteral("yyyy");
    }
    const QString trimmed = text.trimmed();
    // The date with a time is tried first; failing that, the date alone at midnight.
    QDateTime value = QDateTime::fromString(trimmed, pattern + QStringLiteral(" H") + r.timeSeparator
                                                         + QStringLiteral("m") + r.timeSeparator + QStringLiteral("s"));
    if (!value.isValid())
        value = QDateTime(QDate::fromString(trimmed, pattern), QTime(0, 0));
    if (!value.isValid())
        return std::nullopt;
    return value;
}

template <typename Reader>
bool allFilledRead(const QStringList& texts, Reader read)
{
    bool any = false;
    for (const QString& t : texts) {
        if (t.trimmed().isEmpty())
            continue;
        // One filled cell that does not read rules the kind out.
        if (!read(t))
            return false;
        any = true;
    }
    // A column of only empty cells gives false, so it falls to Text.
    return any;
}

// Empty cells before any value; then the values.
template <typename T>
bool lessValue(const std::optional<T>& a, const std::optional<T>& b)
{
    // A missing value, empty or unreadable, sorts before any value; two missing values are equal.
    if (!a || !b)
        return !a && b;
    return *a < *b;
}

} // namespace

void ListSort::classify(const QStringList& texts)
{
    if (allFilledRead(texts, regionalNumber))
        m_kind = Kind::Number;
    else if (allFilledRead(texts, regionalDate))
        m_kind = Kind::Date;
    else
        m_kind = Kind::Text;
}

bool ListSort::less(const QString& a, const QString& b) const
{
    switch (m_kind) {
    case Kind::Number:
        return lessValue(regionalNumber(a), regionalNumber(b));
    case Kind::Date:
        return lessValue(regionalDate(a), regionalDate(b));
    case Kind::Text:
        break;
    }
    // Text kind, or any kind not handled above.
    return vb::CompareSpanish(a, b) < 0;
}

} // namespace controls
