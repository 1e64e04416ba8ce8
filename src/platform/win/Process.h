#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace win {

// Starts `program` with `args` (no shell) in `workingDir` (the current folder
// when empty). The child is not tied to any window or object: it keeps running
// when the starter's window closes. Returns its process id, or -1 when it
// could not be started.
qint64 startProgram(const QString& program, const QStringList& args,
                     const QString& workingDir = {});

// The suite's launch line is the program path followed by a text of
// parameters ("prog ; @server=...;"), which the started program reads whole.
// The text after the path is handed over exactly as written, as the single
// argument argv[1]; no part of it is interpreted by a shell. An empty text
// starts the program without arguments.
qint64 startProgramWithCommandLine(const QString& programPath, const QString& argumentText,
                                   const QString& workingDir = {});

// Exit code of a child started here; nullopt while it runs. Once the exit code
// has been returned the child is reaped and its id is no longer ours; asking
// again (or for an id that is not our child) gives -1.
std::optional<int> exitCodeOf(qint64 pid);

// For a child that is started and left to run: reaps it as soon as it ends,
// without waiting for it here, so that it never stays a zombie. Its exit code
// is then no longer available through exitCodeOf.
void reapWhenEnded(qint64 pid);

} // namespace win
