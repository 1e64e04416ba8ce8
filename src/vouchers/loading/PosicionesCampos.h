#pragma once

#include "platform/vb/TextKey.h"

#include <QHash>
#include <QString>

#include <array>

namespace vouchers {

// Column positions of one recordset by field name, as a load looks them up
// tens of thousands of times. The names are mostly the routine's literals:
// one of those is found in a small table by the address of its text, which
// costs far less than hashing the text; the text is still compared, so an
// address that came to hold another name is never taken for the first one.
// Any other name, and a literal whose place another took, is found by its
// text.
class PosicionesCampos {
public:
    // The position remembered for `campo`; -1 when there is none.
    int busca(const QString& campo);
    void guarda(const QString& campo, int posicion);
    void clear();

private:
    struct Literal {
        const QChar* texto = nullptr;
        QString nombre;
        int posicion = -1;
    };
    static constexpr std::size_t kLiterales = 128;

    Literal& lugar(const QString& campo);
    void recuerda(const QString& campo, const QString& nombre, int posicion);

    std::array<Literal, kLiterales> m_literales;
    QHash<vb::TextKey, int> m_nombres;
};

} // namespace vouchers
