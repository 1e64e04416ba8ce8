#pragma once

#include <QString>
#include <QStringList>

namespace win {

// The program's own settings file, avrelon.ini in the program folder
// (Windows-1252 or UTF-8; section and key names compared without regard to
// case). Read afresh when the file or the program folder changed.
QString appSetting(const QString& section, const QString& key, const QString& defaultValue = {});
QStringList appSettingKeys(const QString& section);
// Why the settings file is not read (it is larger than a settings file can
// be), naming the file; empty when it is read or there is none. While it is
// not read, every setting has its default.
QString appSettingsProblem();

} // namespace win
