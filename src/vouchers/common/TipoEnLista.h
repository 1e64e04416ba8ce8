#pragma once

#include <QStringView>

#include <initializer_list>

namespace vouchers {

// True when the voucher type is one of `tipos`, letter case ignored, as the
// program compares codes (vb::SameText).
bool TipoEnLista(QStringView tc, std::initializer_list<QStringView> tipos);

} // namespace vouchers
