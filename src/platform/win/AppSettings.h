#pragma once

#include <QString>
#include <QStringList>

namespace win {

// The program's own settings file, avrelon.ini in the program folder
// (Windows-1252 or UTF-8; section and key names compared without regard to
// case). Read afresh when the file or the program folder changed.
QString appSetting(const QString& section, const QString& key, const QString& defaultValue = {});
QStringList appSettingKeys(const QString& section);
// Why the settings file could not be read, naming the file: it is missing,
// not a file, unreadable, larger than a settings file can be, or not text.
// Empty when it was read. While it is not read, every setting has its default.
QString appSettingsProblem();

} // namespace win
