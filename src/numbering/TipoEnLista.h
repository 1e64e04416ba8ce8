#pragma once

#include <QStringView>

#include <initializer_list>

namespace numbering {

// True when the voucher type is one of `tipos`, letter case ignored, as the
// program compares codes (vb::SameText); blanks count, so a type read from a
// padded column is trimmed first.
bool TipoEnLista(QStringView tc, std::initializer_list<QStringView> tipos);

} // namespace numbering
