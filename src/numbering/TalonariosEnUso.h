#pragma once

#include <QHash>
#include <QString>

namespace numbering {

// The receipt book in use for each voucher type (its numbering alias) and
// branch: set by the book selection (the book it chose) and by
// ValidaTalonario (the book whose range holds the checked number), read when
// a used number is recorded. One book shared by every type would let a
// proposal for one type decide where another type's number is recorded.
class TalonariosEnUso {
public:
    // The book in use for the type and branch; 0 when none was set.
    short De(const QString& TC, const QString& Sucursal) const;
    void Asigna(const QString& TC, const QString& Sucursal, short talonario);
    void Olvida();

private:
    static QString clave(const QString& TC, const QString& Sucursal);

    QHash<QString, short> m_talonarios;
};

} // namespace numbering
