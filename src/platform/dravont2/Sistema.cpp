/*
 * Reports the host and login names from the win layer, and finds or creates the per-user state
 * folder.
 */
#include "platform/dravont2/Sistema.h"

#include "platform/win/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace dravont2 {

QString Sistema::NombreEquipo() const
{
    return win::computerName();
}

QString Sistema::UsuarioSesion() const
{
    return win::loginUserName();
}

QString Sistema::CarpetaSistema() const
{
    // XDG asks for an absolute path; a relative one is ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = QDir::cleanPath(base + QStringLiteral("/avrelon"));
    // mkpath creates only the parent. The program folder itself is made with ::mkdir so that it
    // gets mode 0700, less the umask. A failure there is not checked, and the path is returned
    // anyway.
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(base);
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    return folder;
}

} // namespace dravont2
