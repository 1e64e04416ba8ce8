#pragma once

#include "platform/ado/Backend.h"

#include <memory>

namespace ado {

// Opens a server database through unixODBC: SQL Server through FreeTDS,
// Oracle through the driver named in avrelon.ini [ODBC] OracleDriver, or the
// ODBC connection string a [Servidores] "odbc:" mapping gives for the server.
// Throws ProviderFailure when the driver refuses the connection.
std::unique_ptr<ado::Backend> openOdbcBackend(const ado::ConnectionRequest& request);

} // namespace ado
