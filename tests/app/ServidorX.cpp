#include "app/ServidorX.h"

#include <QDeadlineTimer>
#include <QThread>

ServidorX::ServidorX()
{
    // Xvfb picks a free display and writes its number to the given descriptor.
    mXvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1280x1024x24")});
    if (!mXvfb.waitForStarted())
        return;
    const QDeadlineTimer plazo(20000);
    QByteArray salida;
    while (!salida.contains('\n') && !plazo.hasExpired() && mXvfb.waitForReadyRead(int(plazo.remainingTime())))
        salida += mXvfb.readAllStandardOutput();
    if (salida.contains('\n'))
        mDisplay = QLatin1Char(':') + QString::fromLatin1(salida.trimmed());
}

ServidorX::~ServidorX()
{
    if (mXvfb.state() != QProcess::NotRunning) {
        mXvfb.terminate();
        if (!mXvfb.waitForFinished(5000))
            mXvfb.kill();
        mXvfb.waitForFinished();
    }
}

bool ServidorX::waitForWindow(const QString& titulo) const
{
    const QString buscado = QLatin1Char('"') + titulo + QLatin1Char('"');
    const QDeadlineTimer plazo(30000);
    while (!plazo.hasExpired()) {
        QProcess arbol;
        arbol.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), mDisplay, QStringLiteral("-root"),
                                                 QStringLiteral("-tree")});
        arbol.waitForFinished();
        if (QString::fromUtf8(arbol.readAllStandardOutput()).contains(buscado))
            return true;
        QThread::msleep(100);
    }
    return false;
}
