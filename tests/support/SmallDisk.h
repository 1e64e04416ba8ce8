#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testkit {

// A real small disk: a tmpfs of `bytes` mounted on a temporary folder while
// the object lives, for the writes a full disk refuses. Mounting needs root
// (as CI has); when it cannot be done, available() is false and reason()
// says why, for the test to skip with:
//
//   testkit::SmallDisk disk;
//   if (!disk.available())
//       GTEST_SKIP() << disk.reason().toStdString();
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 16 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString filePath(const QString& name) const;

    // Takes every free block with a filler file; the last block of a file
    // already there keeps its unused bytes, so a write into it is cut short.
    void fill();
    // Gives the filler's blocks back.
    void release();
    // Mounts the disk again read-only: its files can be read and not
    // written, whoever the user is (root included). False when it cannot.
    bool makeReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace testkit
