#pragma once

// The process's capabilities. The program file carries one (cap_net_bind_service, for port 900), and
// everything the agent loads afterwards would run with it: the ODBC driver and driver manager that a
// user's own ~/.odbc.ini and environment name, Qt's plug-ins. So main takes the port (see
// TcpListener::reserve) and then gives them all up, before any of those is loaded.
namespace Capabilities {

// Empties the effective, permitted, inheritable and ambient sets of the process, for good. False when
// the system refused: the process then still holds what it held, and must not go on.
bool dropAll();

} // namespace Capabilities
