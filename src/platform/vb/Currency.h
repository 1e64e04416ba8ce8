#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace vb {

// The classic fixed-point amount: a 64-bit whole number of ten-thousandths.
// Conversions round halves to even; results out of range raise VbError 6.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static Currency fromScaled(qint64 tenThousandths) { return Currency(tenThousandths); }
    static Currency fromDouble(double value);
    // A plain amount text: blanks around it, an optional sign, digits and at
    // most one `decimalSeparator` followed by digits. nullopt for anything else.
    static std::optional<Currency> fromText(const QString& text,
                                            QChar decimalSeparator = QLatin1Char('.'));

    qint64 scaled() const { return m_value; }
    double toDouble() const { return static_cast<double>(m_value) / Scale; }
    // Shortest form: "1234.5", "-0.0001", "12" (no grouping).
    QString toString(QChar decimalSeparator = QLatin1Char('.')) const;

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(Currency other) const;
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 value) : m_value(value) {}
    static Currency checked(__int128 value);

    qint64 m_value = 0;
};

} // namespace vb
