#pragma once

#include <QString>
#include <QVariant>

namespace purchase_requests {

// The text a list shows for a value, in the workstation's regional format:
// numbers as CStr writes them, dates in the
// short date order (with the time when there is one), anything else as it is.
QString listText(const QVariant& value);

} // namespace purchase_requests
