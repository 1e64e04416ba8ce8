/*
 * Gives each error number its classic text and builds the exception that carries a number, a
 * description and a source. The one-argument constructor looks its text up in errnum::text, so a
 * number raised that way reads as the runtime, the data layer or a control words it.
 */
#include "platform/vb/VbError.h"

namespace vb {

QString errnum::text(long number)
{
    // Only numbers raised with the table's text have a case here. Numbers raised with a text of
    // their own, such as FileNotFound or ReportFailed, and the provider HRESULTs fall to the
    // default.
    switch (number) {
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case DivisionByZero:
        return QStringLiteral("Division by zero");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    case ObjectNotAnArray:
        return QStringLiteral("Object not an array");
    case ObjectAlreadyLoaded:
        return QStringLiteral("Object already loaded");
    case InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case BofOrEof:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                              "Requested operation requires a current record.");
    case OperationNotAllowed:
        return QStringLiteral("Operation is not allowed in this context.");
    case NotSupported:
        return QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                              "provider, or of the selected locktype.");
    case ItemNotFound:
        return QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case ObjectClosed:
        return QStringLiteral("Operation is not allowed when the object is closed.");
    case ObjectOpen:
        return QStringLiteral("Operation is not allowed when the object is open.");
    case ConnectionUnusable:
        return QStringLiteral("The connection cannot be used to perform this operation. "
                              "It is either closed or invalid in this context.");
    case InvalidRowValue:
        return QStringLiteral("Invalid Row value");
    case InvalidColValue:
        return QStringLiteral("Invalid Col value");
    case IndexOutOfBounds:
        return QStringLiteral("Index out of bounds");
    case ElementNotFound:
        return QStringLiteral("Element not found");
    case KeyNotUnique:
        return QStringLiteral("Key is not unique in collection");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

// what() reads "number: description", for example "13: Type mismatch" for TypeMismatch. The parts
// are also kept apart for number(), description() and source().
VbError::VbError(long number, const QString& description, const QString& source)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description), m_source(source)
{
}

// Delegates with an empty source, so what() and description() both carry the table's text. A
// number without a case there gets "Application-defined or object-defined error".
VbError::VbError(long number) : VbError(number, errnum::text(number))
{
}

} // namespace vb
