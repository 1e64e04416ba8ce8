#include "platform/vb/VbError.h"

namespace vb {

VbError::VbError(long number, const QString& description, const QString& source)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description), m_source(source)
{
}

} // namespace vb
