#include "db/ErrorLog.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

QString PalabraRespuesta(int respuesta)
{
    switch (respuesta) {
    case 4: return QStringLiteral("Reintentar");
    case 5: return QStringLiteral("Ignorar");
    case 3: return QStringLiteral("Abortar");
    case 2: return QStringLiteral("Cancelar");
    case 6: return QStringLiteral("Sí");
    case 7: return QStringLiteral("No");
    default: return {};
    }
}

namespace {

// One error, one line: a line break inside a value becomes a blank.
QString enUnaLinea(const QString& valor)
{
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    return QString(valor).replace(saltos, QStringLiteral(" "));
}

} // namespace

QString LineaLogErrores(const QString& parteRutina, const QString& mensaje, int respuesta)
{
    const QDateTime now = win::now();
    return now.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ')
        + now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ")
        + enUnaLinea(vb::Trim(parteRutina)) + QStringLiteral(" Mensaje ") + enUnaLinea(vb::Trim(mensaje))
        + QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

ErrorLogFile::ErrorLogFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // O_NONBLOCK keeps a FIFO planted under the name from blocking the open;
    // fstat then refuses anything that is not a regular file.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ErrorLogFile::~ErrorLogFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ErrorLogFile::append(const QString& line)
{
    if (m_fd < 0)
        return false;
    const QByteArray bytes = vb::toCp1252(line) + "\r\n";
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A full disk may have taken part of the line: cut it off, so the
            // next error does not start in the middle of this one.
            if (written > 0)
                (void)::ftruncate(m_fd, st.st_size);
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace db
