#pragma once

#include <QPoint>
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
    // What a program needs to show its windows on this server.
    QProcessEnvironment entorno() const;
    // Waits (up to 30 s) until a window titled `titulo` is shown on the screen.
    bool waitForWindow(const QString& titulo) const;
    // The titles of the windows shown now, for a failure's message.
    QString shownTitles() const;
    // A click of the left button at `punto` of the screen, as a clerk's
    // mouse makes it (xdotool); false when it could not be sent.
    bool click(const QPoint& punto) const;

private:
    QProcess mXvfb;
    QString mDisplay;
};
