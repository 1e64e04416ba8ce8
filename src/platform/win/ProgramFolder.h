#pragma once

#include <QString>

namespace win {

// The folder of the running executable, where the program's own files live
// (avrelon.ini, BASES.TXT, consultas.tqf, Styles/, htmlhelp/). Tests point it
// at a temporary folder. Returned without a trailing separator.
QString programFolder();
void setProgramFolder(const QString& folder);

// Base name of the running executable ("avrelon"); tests may set it.
QString executableName();
void setExecutableName(const QString& name);

} // namespace win
