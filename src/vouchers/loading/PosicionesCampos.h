#pragma once

#include <QHash>
#include <QString>

namespace vouchers {

// Column positions of one recordset by field name, as a load looks them up
// tens of thousands of times. The names are mostly the routine's literals:
// one of those is found by the address of its text, which costs far less
// than hashing the text; the text is still compared, so an address that
// came to hold another name is never taken for the first one. Any other
// name is found by its text.
class PosicionesCampos {
public:
    // The position remembered for `campo`; -1 when there is none.
    int busca(const QString& campo);
    void guarda(const QString& campo, int posicion);
    void clear();

private:
    struct Literal {
        QString nombre;
        int posicion = -1;
    };

    QHash<const QChar*, Literal> m_literales;
    QHash<QString, int> m_nombres;
};

} // namespace vouchers
