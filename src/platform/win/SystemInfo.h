#pragma once

#include <QString>

#include <optional>

namespace win {

// The host name (up to 64 characters on Linux). Tests may set another one;
// an empty name brings back the real one.
QString computerName();
void setComputerName(const QString& name);
// The login name of the user running the program.
QString loginUserName();
// An environment variable; nullopt when it is not set.
std::optional<QString> environmentVariable(const QString& name);
// $TMPDIR, else /tmp; without a trailing separator.
QString tempFolder();

} // namespace win
