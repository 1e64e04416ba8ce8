#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace win {

// What reading a site file gave: its bytes, or why it could not be read.
struct FileContents {
    bool present = false;              // something is at the path
    std::optional<QByteArray> bytes;   // the whole file, when it was read
    QString error;                     // the reason, when present and not read
};

// Reads the file at `path` only when it is a regular file: a FIFO, a folder
// or a device under that name is not opened for reading (it could block the
// program for ever) and counts as unreadable. Nothing at the path is not an
// error (present false).
FileContents readRegularFile(const QString& path);

// Replaces the file at `path` by `bytes` in one step: they are written in full
// to `tempPath` (a new file; whatever lay under that name, a link included,
// is removed first and never followed), flushed to disk and renamed over
// `path`. Empty on success; otherwise the reason, with `path` untouched and
// the temporary file removed.
QString replaceFile(const QString& path, const QString& tempPath, const QByteArray& bytes);

// Writes `bytes` at offset `at` of the regular file `path` (created when
// missing) and flushes them to disk. Empty on success; otherwise the reason,
// with the file cut back to the length it had, so that no partial record
// stays behind.
QString writeAtOffset(const QString& path, qint64 at, const QByteArray& bytes);

} // namespace win
