/*
 * Answers whether a voucher type matches any listed type by vb::SameText; an empty list answers
 * false.
 */
#include "numbering/TipoEnLista.h"

#include "platform/vb/Strings.h"

#include <algorithm>

namespace numbering {

bool TipoEnLista(QStringView tc, std::initializer_list<QStringView> tipos)
{
    return std::any_of(tipos.begin(), tipos.end(), [tc](QStringView tipo) { return vb::SameText(tc, tipo); });
}

} // namespace numbering
