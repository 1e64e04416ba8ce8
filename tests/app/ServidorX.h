#pragma once

#include <QProcess>
#include <QString>

// A private X server (Xvfb, Unix socket only) for looking at the program's
// windows from outside, as a clerk sees them.
class ServidorX {
public:
    ServidorX();
    ~ServidorX();
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    // ":N", or empty when the server could not be started.
    QString display() const { return mDisplay; }
    // Waits (up to 30 s) until a window titled `titulo` is on the screen.
    bool waitForWindow(const QString& titulo) const;

private:
    QProcess mXvfb;
    QString mDisplay;
};
