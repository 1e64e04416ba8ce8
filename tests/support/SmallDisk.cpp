/*
 * Mounts a tmpfs of a fixed size on a temporary folder so a test can write to a disk that really
 * runs out of space or refuses writes. The constructor either sets m_mounted or leaves a reason
 * string, and the destructor unmounts only after a successful mount. fill() and release() create
 * and delete one filler file inside the mount, and makeReadOnly() remounts the same path
 * read-only.
 */
#include "support/SmallDisk.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testkit {

namespace {
const QString kFiller = QStringLiteral(".relleno");
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder for the small disk: ") + m_dir.errorString();
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_reason = QStringLiteral("a %1-byte tmpfs cannot be mounted here (%2); it needs root with the right "
                                  "to mount")
                       .arg(bytes)
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(kFiller)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return;
    const QByteArray block(512, 'x');
    // Whole 512-byte blocks are written until one no longer fits, then single bytes, so the filler
    // also takes the last bytes a whole block could not.
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

void SmallDisk::release()
{
    QFile::remove(filePath(kFiller));
}

bool SmallDisk::makeReadOnly()
{
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
        == 0;
}

} // namespace testkit
