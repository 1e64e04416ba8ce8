/*
 * Drives one run of the program under test. The constructor fills a temporary database with a
 * small demo data set, and start copies the program binary into that database's folder and
 * launches it with a merged environment. The wait and query helpers then watch both the process
 * and the CONTROL_ACCESO table through the database's gestion connection, so they only make sense
 * after start. The destructor kills a process still running and waits for it.
 */
#include "app/Programa.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

const QString Programa::kLaunchLine = QStringLiteral("@Server=TEST;@DbName=GESTION;@Usuario=compras;@Password=;"
                                                     "@UsuarioLogeado=compras;@Caja=1;");

namespace {

data::DemoScale pequena()
{
    data::DemoScale scale;
    scale.articles = 40;
    scale.providers = 5;
    scale.pendingRequestLines = 30;
    scale.accountingEntries = 10;
    return scale;
}

} // namespace

Programa::Programa()
{
    mDb.withDemoData(pequena());
}

Programa::~Programa()
{
    if (mProceso.state() != QProcess::NotRunning) {
        mProceso.kill();
        mProceso.waitForFinished();
    }
}

void Programa::start(const QProcessEnvironment& extra, const QString& launchLine)
{
    const QString programa = mDb.folder() + QStringLiteral("/avrelon");
    // The binary is copied next to the database, so the process started below runs this run's
    // copy.
    QFile::copy(QStringLiteral(AVRELON_PROGRAM), programa);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Offscreen is only the default: extra is inserted last, so a caller's entries win, as
    // ServidorX::entorno does by setting QT_QPA_PLATFORM to xcb.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("XDG_STATE_HOME"), mDb.folder() + QStringLiteral("/estado"));
    entorno.insert(extra);
    mProceso.setProcessEnvironment(entorno);
    mProceso.setProcessChannelMode(QProcess::ForwardedChannels);
    mProceso.start(programa, {launchLine});
    mProceso.waitForStarted();
}

bool Programa::waitForLogin()
{
    const QDeadlineTimer plazo(30000);
    // Polls every 50 ms for up to 30 s and stops early once the process is no longer running; any
    // row in CONTROL_ACCESO counts as the login.
    while (!plazo.hasExpired() && mProceso.state() == QProcess::Running) {
        if (!mDb.gestion().Execute(QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).Eof())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool Programa::waitForEnd()
{
    if (mProceso.waitForFinished(60000))
        return true;
    // Reached only on the one-minute time-out; the process is killed and reaped so later checks
    // and the destructor see it stopped.
    mProceso.kill();
    mProceso.waitForFinished();
    return false;
}

QVariant Programa::egreso()
{
    ado::Recordset rs = mDb.gestion().Execute(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO"));
    // Only the first row's EGRESO is read; an empty table gives a null QVariant.
    return rs.Eof() ? QVariant() : rs.value(QStringLiteral("EGRESO"));
}

int Programa::accesos()
{
    ado::Recordset rs = mDb.gestion().Execute(QStringLiteral("SELECT COUNT(*) AS N FROM CONTROL_ACCESO"));
    return rs.value(QStringLiteral("N")).toInt();
}

QByteArray Programa::logErrores() const
{
    // The path lies under the XDG_STATE_HOME set in start, so only this run's log is read; a
    // missing file gives an empty array.
    QFile log(mDb.folder() + QStringLiteral("/estado/avrelon/TQERR.LOG"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}
