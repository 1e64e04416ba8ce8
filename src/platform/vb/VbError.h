#pragma once

#include <QString>
#include <stdexcept>

namespace vb {

// Every error number the program raises or tests, in one table with the
// classic text of those raised with it (errnum::text). Provider errors carry
// the HRESULT the classic data layer reports, as a signed 32-bit number.
namespace errnum {
// The runtime's.
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long InternalError = 51;             // a failure of its own (no memory left, an index out of range)
constexpr long FileNotFound = 53;
constexpr long PathFileAccessError = 75;
constexpr long ObjectNotSet = 91;                // object variable or With block variable not set
constexpr long InvalidUseOfNull = 94;
constexpr long ObjectNotAnArray = 343;
constexpr long ObjectAlreadyLoaded = 360;
constexpr long InvalidPropertyValue = 380;
constexpr long CannotCreateObject = 429;
constexpr long NotSupportedByObject = 438;       // object doesn't support this property or method
// The data layer's own, not a provider's.
constexpr long BofOrEof = 3021;                  // either BOF or EOF is true
constexpr long OperationNotAllowed = 3219;      // not allowed in this context
constexpr long NotSupported = 3251;             // the recordset does not support updating
constexpr long ItemNotFound = 3265;             // no such item in the collection
constexpr long ObjectClosed = 3704;             // operation not allowed when closed
constexpr long ObjectOpen = 3705;               // operation not allowed when open
constexpr long ProviderNotFound = 3706;
constexpr long ConnectionUnusable = 3709;       // connection closed or invalid
// The report component's own (the outside product raised its errors so),
// and the program's own for a read or a load whose box has been answered,
// past the numbers the database and the runtime raise.
constexpr long ReportFailed = 20500;
constexpr long ReadFailed = 32760;
// The controls'.
constexpr long InvalidRowValue = 30009;
constexpr long InvalidColValue = 30010;
constexpr long IndexOutOfBounds = 35600;
constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;             // key is not unique in collection
// Providers'.
constexpr long E_FAIL = -2147467259;            // 0x80004005 unspecified error
constexpr long DB_E_ERRORSINCOMMAND = -2147217900; // 0x80040E14
constexpr long DB_E_INTEGRITYVIOLATION = -2147217873; // 0x80040E2F
constexpr long DB_E_NOTABLE = -2147217865;      // 0x80040E37
constexpr long DB_E_DATAOVERFLOW = -2147217833; // 0x80040E57
constexpr long DB_E_TIMEOUT = -2147217871;      // 0x80040E31
constexpr long DB_E_CANCELED = -2147217842;     // 0x80040E4E a statement cancelled while it ran
constexpr long DB_E_PARAMNOTOPTIONAL = -2147217904; // 0x80040E10 a parameter without a value
constexpr long RowNotFound = -2147217864;       // 0x80040E38 a row changed or removed since it was read
constexpr long NoResult = 265929;               // a provider's notice that a command returned no result
// SQL Server's native numbers (an error's NativeError), which the SQLite
// backend's own refusals carry as the server's would.
constexpr long NativeSyntax = 102;              // incorrect syntax, or a form the dialect does not run
constexpr long NativeNestedTooDeep = 191;       // nested too deeply

// The classic text of `number`, as the runtime, the data layer or a control
// words it; "Application-defined or object-defined error" for a number
// raised only with a text of its own.
QString text(long number);
} // namespace errnum

// A runtime error as the classic runtime raises it: a number, a description
// and the name of what raised it.
class VbError : public std::runtime_error {
public:
    VbError(long number, const QString& description, const QString& source = {});
    // With the table's text (errnum::text).
    explicit VbError(long number);

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }

private:
    long m_number;
    QString m_description;
    QString m_source;
};

} // namespace vb
