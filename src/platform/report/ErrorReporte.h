#pragma once

#include "platform/vb/VbError.h"

#include <QString>

namespace report {

// The report component's own error number, as the outside product raised
// its errors to the caller.
constexpr long kErrorReporte = 20500;

inline vb::VbError errorReporte(const QString& texto)
{
    return vb::VbError(kErrorReporte, texto, QStringLiteral("Reporte"));
}

} // namespace report
