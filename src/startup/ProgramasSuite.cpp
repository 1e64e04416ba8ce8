/*
 * Tells whether the running executable's name is listed as a key in a named settings section,
 * ignoring letter case.
 */
#include "startup/ProgramasSuite.h"

#include "platform/win/AppSettings.h"
#include "platform/win/ProgramFolder.h"

#include <QStringList>

namespace startup {

bool EsProgramaDe(const char* seccion)
{
    const QStringList programas = win::appSettingKeys(QString::fromLatin1(seccion));
    return programas.contains(win::executableName(), Qt::CaseInsensitive);
}

} // namespace startup
