#pragma once

#include <sql.h>
#include <sqlext.h>

#include <utility>

namespace ado::odbc {

// One ODBC handle, freed by its owner. A connection handle is disconnected
// first when it was connected.
class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
    ~OdbcHandle();
    OdbcHandle(OdbcHandle&& other) noexcept;
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }
    bool valid() const { return m_handle != SQL_NULL_HANDLE; }
    void markConnected() { m_connected = true; }

private:
    void release();

    SQLSMALLINT m_type = 0;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
    bool m_connected = false;
};

} // namespace ado::odbc
