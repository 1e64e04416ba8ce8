#pragma once

#include <QString>

namespace win {

// The folder of the running executable, where the program's own files live
// (avrelon.ini, BASES.TXT, consultas.tqf, Styles/, htmlhelp/). Tests point it
// at a temporary folder. Returned without a trailing separator.
QString programFolder();
void setProgramFolder(const QString& folder);
// `path` as it stands when absolute; otherwise read against the program
// folder, so that a program folder copied elsewhere names its own files.
QString inProgramFolder(const QString& path);

// Base name of the running executable ("avrelon"); tests may set it.
QString executableName();
void setExecutableName(const QString& name);

} // namespace win
