#pragma once

#include <QString>

#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vouchers::stock {

// The hash of a text's characters by the standard library: the posting's
// tables look up codes thousands of times a call, and this hash is many
// times quicker than Qt's on short codes.
struct HashTexto {
    size_t operator()(const QString& texto) const
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t*>(texto.constData()), size_t(texto.size())));
    }
};

// Values by a text key, and a set of texts.
template <typename Valor>
using TablaTexto = std::unordered_map<QString, Valor, HashTexto>;
using ConjuntoTexto = std::unordered_set<QString, HashTexto>;

} // namespace vouchers::stock
