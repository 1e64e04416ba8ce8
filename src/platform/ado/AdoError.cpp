#include "platform/ado/AdoError.h"

#include "platform/vb/VbError.h"

namespace ado {

namespace en = vb::errnum;

void raiseAdoError(long number)
{
    QString text;
    switch (number) {
    case en::BofOrEof:
        text = QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                              "Requested operation requires a current record.");
        break;
    case en::OperationNotAllowed:
        text = QStringLiteral("Operation is not allowed in this context.");
        break;
    case kNotSupported:
        text = QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                              "provider, or of the selected locktype.");
        break;
    case en::ItemNotFound:
        text = QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
        break;
    case en::ObjectClosed:
        text = QStringLiteral("Operation is not allowed when the object is closed.");
        break;
    case en::ObjectOpen:
        text = QStringLiteral("Operation is not allowed when the object is open.");
        break;
    case en::ConnectionUnusable:
        text = QStringLiteral("The connection cannot be used to perform this operation. "
                              "It is either closed or invalid in this context.");
        break;
    default:
        text = QStringLiteral("Data layer error %1.").arg(number);
        break;
    }
    throw vb::VbError(number, text, QStringLiteral("ADODB"));
}

} // namespace ado
