/*
 * Owns one ODBC handle and frees it when destroyed or when another handle is moved over it. A
 * connection handle marked connected is disconnected before it is freed.
 */
#include "platform/ado/odbc/OdbcHandle.h"

#include "platform/ado/odbc/OdbcDiagnostics.h"
#include "platform/vb/VbError.h"

namespace ado::odbc {

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type)
{
    const SQLRETURN rc = SQLAllocHandle(type, parent, &m_handle);
    if (!SQL_SUCCEEDED(rc)) {
        m_handle = SQL_NULL_HANDLE;
        throwErrors({Error{vb::errnum::E_FAIL,
                           QStringLiteral("The ODBC driver manager could not allocate a handle."),
                           QStringLiteral("ODBC"), QString(), 0}});
    }
}

OdbcHandle::~OdbcHandle()
{
    release();
}

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : m_type(other.m_type),
      m_handle(std::exchange(other.m_handle, SQLHANDLE{})),
      m_connected(std::exchange(other.m_connected, false))
{
}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept
{
    // The self-move check keeps the object from freeing the handle it is about to take. Otherwise
    // the handle already held is released first.
    if (this != &other) {
        release();
        m_type = other.m_type;
        m_handle = std::exchange(other.m_handle, SQLHANDLE{});
        m_connected = std::exchange(other.m_connected, false);
    }
    return *this;
}

void OdbcHandle::release()
{
    if (m_handle == SQL_NULL_HANDLE)
        return;
    // ODBC does not free a connection handle that is still connected, so SQLDisconnect must come
    // first.
    if (m_connected)
        SQLDisconnect(m_handle);
    SQLFreeHandle(m_type, m_handle);
    m_handle = SQL_NULL_HANDLE;
    m_connected = false;
}

} // namespace ado::odbc
