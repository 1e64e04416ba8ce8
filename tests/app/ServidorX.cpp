/*
 * Runs a private Xvfb server for the lifetime of the object and inspects it through external
 * tools. The constructor learns the display number, entorno hands it to a program under test, and
 * waitForWindow, shownTitles and click call xwininfo and xdotool against that display. Every
 * helper relies on mDisplay, which stays empty when Xvfb did not start or never reported a number.
 * The destructor stops the server, first with a terminate and then by force.
 */
#include "app/ServidorX.h"

#include <QDeadlineTimer>
#include <QThread>

ServidorX::ServidorX()
{
    // Xvfb picks a free display and writes its number to the given descriptor.
    mXvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1280x1024x24")});
    // On a failed start mDisplay stays empty, which display() reports to the caller.
    if (!mXvfb.waitForStarted())
        return;
    const QDeadlineTimer plazo(20000);
    QByteArray salida;
    // Reads until a newline arrives, within 20 s in all: each wait gets only the time left, and
    // the loop ends early when no more output comes. For example, Xvfb writing "1\n" gives ":1".
    while (!salida.contains('\n') && !plazo.hasExpired() && mXvfb.waitForReadyRead(int(plazo.remainingTime())))
        salida += mXvfb.readAllStandardOutput();
    if (salida.contains('\n'))
        mDisplay = QLatin1Char(':') + QString::fromLatin1(salida.trimmed());
}

ServidorX::~ServidorX()
{
    if (mXvfb.state() != QProcess::NotRunning) {
        mXvfb.terminate();
        // SIGTERM gets 5 s before the kill; the last waitForFinished reaps the process either way.
        if (!mXvfb.waitForFinished(5000))
            mXvfb.kill();
        mXvfb.waitForFinished();
    }
}

QProcessEnvironment ServidorX::entorno() const
{
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("DISPLAY"), mDisplay);
    // xcb makes the program draw on this X display, overriding Programa's offscreen default.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return entorno;
}

namespace {

QString xwininfo(const QString& display, const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(QStringLiteral("xwininfo"), QStringList{QStringLiteral("-display"), display} + argumentos);
    // Only standard output is returned; a tool that fails or hangs past the default wait gives
    // what it wrote so far.
    proceso.waitForFinished();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

} // namespace

// Listed is not enough: a window is there for a clerk once it is mapped.
bool ServidorX::waitForWindow(const QString& titulo) const
{
    // xwininfo -tree prints titles in quotes, so matching with the quotes requires the whole
    // title, not just part of it.
    const QString buscado = QLatin1Char('"') + titulo + QLatin1Char('"');
    const QDeadlineTimer plazo(30000);
    while (!plazo.hasExpired()) {
        for (const QString& linea : xwininfo(mDisplay, {QStringLiteral("-root"), QStringLiteral("-tree")}).split(u'\n')) {
            if (!linea.contains(buscado))
                continue;
            // The first token of a tree line is the window id, which -id takes.
            const QString id = linea.trimmed().section(u' ', 0, 0);
            // xwininfo -id reports "IsViewable" only for a window mapped on the screen.
            if (xwininfo(mDisplay, {QStringLiteral("-id"), id}).contains(QStringLiteral("IsViewable")))
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QString ServidorX::shownTitles() const
{
    QStringList titulos;
    for (const QString& linea : xwininfo(mDisplay, {QStringLiteral("-root"), QStringLiteral("-tree")}).split(u'\n')) {
        const qsizetype desde = linea.indexOf(u'"');
        // Lines without a pair of quotes have no title and are skipped; the kept title keeps its
        // quotes.
        const qsizetype hasta = linea.lastIndexOf(u'"');
        if (desde < 0 || hasta <= desde)
            continue;
        const QString id = linea.trimmed().section(u' ', 0, 0);
        if (xwininfo(mDisplay, {QStringLiteral("-id"), id}).contains(QStringLiteral("IsViewable")))
            titulos << linea.mid(desde, hasta - desde + 1);
    }
    return titulos.join(QStringLiteral(", "));
}

bool ServidorX::click(const QPoint& punto) const
{
    QProcess xdotool;
    QProcessEnvironment todo = QProcessEnvironment::systemEnvironment();
    // The system environment with DISPLAY overridden, so xdotool targets this server.
    todo.insert(entorno());
    xdotool.setProcessEnvironment(todo);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(punto.x()),
                                              QString::number(punto.y()), QStringLiteral("click"), QStringLiteral("1")});
    // False when xdotool did not finish, crashed or exited with a non-zero code.
    return xdotool.waitForFinished() && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}
