#pragma once

#include <QString>
#include <stdexcept>

namespace vb {

// Error numbers the program tests. Provider errors carry the HRESULT the
// classic data layer reports, as a signed 32-bit number.
namespace errnum {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long TypeMismatch = 13;
constexpr long BofOrEof = 3021;                  // either BOF or EOF is true
constexpr long OperationNotAllowed = 3219;      // not allowed in this context
constexpr long ItemNotFound = 3265;             // no such item in the collection
constexpr long ObjectClosed = 3704;             // operation not allowed when closed
constexpr long ObjectOpen = 3705;               // operation not allowed when open
constexpr long ConnectionUnusable = 3709;       // connection closed or invalid
constexpr long E_FAIL = -2147467259;            // 0x80004005 unspecified error
constexpr long DB_E_ERRORSINCOMMAND = -2147217900; // 0x80040E14
constexpr long DB_E_INTEGRITYVIOLATION = -2147217873; // 0x80040E2F
constexpr long DB_E_NOTABLE = -2147217865;      // 0x80040E37
constexpr long DB_E_DATAOVERFLOW = -2147217833; // 0x80040E57
constexpr long DB_E_TIMEOUT = -2147217871;      // 0x80040E31
} // namespace errnum

// A runtime error as the classic runtime raises it: a number, a description
// and the name of what raised it.
class VbError : public std::runtime_error {
public:
    VbError(long number, const QString& description, const QString& source = {});

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }

private:
    long m_number;
    QString m_description;
    QString m_source;
};

} // namespace vb
