#pragma once

#include "platform/vb/VbError.h"

#include <QString>

namespace report {

// An error of the report component, with its own number, as the outside
// product raised its errors to the caller.
inline vb::VbError errorReporte(const QString& texto)
{
    return vb::VbError(vb::errnum::ReportFailed, texto, QStringLiteral("Reporte"));
}

} // namespace report
