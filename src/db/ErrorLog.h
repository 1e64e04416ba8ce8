#pragma once

#include <QString>

namespace db {

// The error log shared by the database class's error box and the global
// module's: one line per shown error, Windows-1252, CR LF, only ever appended.

// The word the log writes for a message-box answer ("" for OK and the rest).
QString PalabraRespuesta(int respuesta);

// One log line without its line break: the current date (month first) and
// time, " Rutina: ", the routine part trimmed, " Mensaje ", the message
// trimmed, " Respondió : " and the answer word.
QString LineaLogErrores(const QString& parteRutina, const QString& mensaje, int respuesta);

// The log file, opened for appending (created with mode 0600 when missing).
// A symbolic link or anything but a regular file is refused, and the log is
// then simply not written.
class ErrorLogFile {
public:
    explicit ErrorLogFile(const QString& path);
    ~ErrorLogFile();
    ErrorLogFile(const ErrorLogFile&) = delete;
    ErrorLogFile& operator=(const ErrorLogFile&) = delete;

    // Appends the line and CR LF; false when it could not be written whole,
    // and then the file keeps the length it had.
    bool append(const QString& line);

private:
    int m_fd = -1;
};

} // namespace db
