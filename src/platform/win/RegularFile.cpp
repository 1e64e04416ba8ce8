/*
 * Reads and writes files through POSIX descriptors and refuses anything that is not a regular
 * file. abreComun opens the file without blocking and checks its type. leeTodo and escribeTodo
 * loop over pread and pwrite at explicit offsets, and Descriptor closes the file on every return.
 * replaceFile writes a new temporary file and renames it over the target. writeAtOffset first
 * saves the bytes it will overwrite, so that it can put them and the old length back if the write
 * fails.
 */
#include "platform/win/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

QString motivo(const QString& path, int error)
{
    return QStringLiteral("%1: %2").arg(path, qt_error_string(error));
}

QString noEsArchivo(const QString& path)
{
    return QStringLiteral("%1: no es un archivo común").arg(path);
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now: a failure to close is a failure to write.
    bool close()
    {
        // Marks the descriptor closed before calling close, so the destructor never closes it a
        // second time, even when close fails.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Opens without blocking (a FIFO answers at once) and accepts regular files only.
int abreComun(const QString& path, int flags, QString& error, mode_t mode = 0644)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        error = motivo(path, errno);
        return -1;
    }
    struct stat st {};
    // The type is checked on the opened descriptor rather than the name, so it is the type of what
    // was actually opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = noEsArchivo(path);
        return -1;
    }
    return fd;
}

bool escribeTodo(int fd, qint64 at, const QByteArray& bytes)
{
    qint64 hecho = 0;
    while (hecho < bytes.size()) {
        // pwrite takes the offset itself, so the file position is never used. A partial write
        // carries on where it stopped: of 10 bytes with 6 written, the remaining 4 go to at+6.
        const ssize_t n = ::pwrite(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho), at + hecho);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // pwrite sets no errno when it writes zero bytes, so ENOSPC gives callers a reason.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        hecho += n;
    }
    return true;
}

bool leeTodo(int fd, qint64 at, qint64 largo, QByteArray& bytes)
{
    bytes.resize(largo);
    qint64 hecho = 0;
    while (hecho < largo) {
        const ssize_t n = ::pread(fd, bytes.data() + hecho, size_t(largo - hecho), at + hecho);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        hecho += n;
    }
    // When the file ends before largo, the bytes read are kept and the result is false.
    bytes.resize(hecho);
    return hecho == largo;
}

} // namespace

FileContents readRegularFile(const QString& path)
{
    FileContents contents;
    struct stat st {};
    // Only a missing entry counts as absent; any other stat failure falls through, so the open
    // reports the reason.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return contents;
    contents.present = true;
    QString error;
    Descriptor fd(abreComun(path, O_RDONLY, error));
    if (fd.get() < 0) {
        contents.error = error;
        return contents;
    }
    // The size comes from the opened file, since the name may by now lead elsewhere.
    if (::fstat(fd.get(), &st) != 0) {
        contents.error = motivo(path, errno);
        return contents;
    }
    QByteArray bytes;
    if (!leeTodo(fd.get(), 0, st.st_size, bytes)) {
        // A read that stops at end of file sets no errno, so EIO is used when errno is zero.
        contents.error = motivo(path, errno ? errno : EIO);
        return contents;
    }
    contents.bytes = bytes;
    return contents;
}

QString replaceFile(const QString& path, const QString& tempPath, const QByteArray& bytes)
{
    const QByteArray destino = QFile::encodeName(path);
    const QByteArray temporal = QFile::encodeName(tempPath);
    struct stat st {};
    // The new file keeps the permission bits of the file it replaces, or 0644 when there is none.
    const mode_t modo = ::stat(destino.constData(), &st) == 0 ? (st.st_mode & 0777) : 0644;
    // unlink removes a link itself, never what it points to; O_EXCL and
    // O_NOFOLLOW then refuse anything put back under the name meanwhile.
    if (::unlink(temporal.constData()) != 0 && errno != ENOENT)
        return motivo(tempPath, errno);
    Descriptor fd(::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo));
    if (fd.get() < 0)
        return motivo(tempPath, errno);
    const bool escrito = escribeTodo(fd.get(), 0, bytes) && ::fsync(fd.get()) == 0;
    // Saved because close may change errno. When the write succeeded but close failed, close's own
    // errno is the reason given.
    const int error = errno;
    if (!fd.close() || !escrito) {
        const int causa = escrito ? errno : error;
        ::unlink(temporal.constData());
        return motivo(tempPath, causa);
    }
    // rename puts the new content under path in one step; until then path keeps its old bytes.
    if (::rename(temporal.constData(), destino.constData()) != 0) {
        const int causa = errno;
        ::unlink(temporal.constData());
        return motivo(path, causa);
    }
    return {};
}

QString writeAtOffset(const QString& path, qint64 at, const QByteArray& bytes)
{
    // Asked before the open, which creates the file, so a failed write can remove a file this call
    // made.
    const bool existia = QFile::exists(path);
    QString error;
    Descriptor fd(abreComun(path, O_RDWR | O_CREAT, error));
    if (fd.get() < 0)
        return error;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return motivo(path, errno);
    const qint64 largo = st.st_size;
    // What the write covers of the old content, to put it back on a failure.
    QByteArray anterior;
    // Only the part from at up to the old end is saved; anything written past the old end is
    // dropped by the truncation below.
    if (at < largo && !leeTodo(fd.get(), at, largo - at, anterior))
        return motivo(path, errno ? errno : EIO);
    if (escribeTodo(fd.get(), at, bytes) && ::fsync(fd.get()) == 0 && fd.close())
        return {};
    const int causa = errno;
    if (fd.get() >= 0) {
        escribeTodo(fd.get(), at, anterior);
        // Cutting the file back to largo drops whatever the write added past the old end.
        if (::ftruncate(fd.get(), largo) == 0)
            ::fsync(fd.get());
    }
    if (!existia)
        ::unlink(QFile::encodeName(path).constData());
    return motivo(path, causa);
}

} // namespace win
