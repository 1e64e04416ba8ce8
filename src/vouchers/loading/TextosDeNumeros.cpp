#include "vouchers/loading/TextosDeNumeros.h"

#include "platform/vb/NumberText.h"

namespace vouchers {

QString TextosDeNumeros::de(double numero)
{
    const quint64 clave = claveNumero(numero);
    // The key's bits mixed into its place: numbers that differ in their last
    // bits or their exponent land apart.
    Hueco& hueco = m_huecos[(clave * 0x9E3779B97F4A7C15ULL) >> (64 - kBitsLugar)];
    if (hueco.texto.isNull() || hueco.clave != clave)
        hueco = {clave, vb::CStr(numero)};
    return hueco.texto;
}

} // namespace vouchers
