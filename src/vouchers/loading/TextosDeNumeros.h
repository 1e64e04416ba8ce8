#pragma once

#include <QString>

#include <array>
#include <bit>

namespace vouchers {

// A number as a key: its bits, zero and minus zero being one number. Qt
// hashes a double with the process's seed, which costs more than the rest
// of a look-up.
inline quint64 claveNumero(double numero)
{
    return std::bit_cast<quint64>(numero == 0 ? 0.0 : numero);
}

// The regional texts (vb::CStr) of the numbers a load writes, kept in a
// table of fixed size by their bits: a voucher repeats a few numbers, and
// one met once (a line's sequence) only takes the place of another, with no
// table to grow and nothing to allocate for it.
class TextosDeNumeros {
public:
    QString de(double numero);

private:
    struct Hueco {
        quint64 clave = 0;
        QString texto; // null while the place is free
    };
    static constexpr int kBitsLugar = 8;
    std::array<Hueco, std::size_t(1) << kBitsLugar> m_huecos;
};

} // namespace vouchers
