#pragma once

#include "support/TempDatabase.h"

#include <QProcess>
#include <QString>

// The program copied into a temporary program folder over a small demo
// database, started with the suite's launch line on the offscreen platform.
// Its user's state folder (the error log's) is a folder of the run's own.
class Programa {
public:
    Programa();
    ~Programa();

    // Launch line used unless another is given.
    static const QString kLaunchLine;

    void start(const QProcessEnvironment& extra = {}, const QString& launchLine = kLaunchLine);
    // Waits until the run has written its login row; false when it never did.
    bool waitForLogin();
    // Waits for the end of the program (killing it after a minute); false when
    // it did not end by itself.
    bool waitForEnd();

    QProcess& process() { return mProceso; }
    testkit::TempDatabase& db() { return mDb; }
    // Exit time of this run's login row (null while none was recorded).
    QVariant egreso();
    // How many login rows the access log holds.
    int accesos();
    // The run's error log (TQERR.LOG in its user's state folder), empty when none.
    QByteArray logErrores() const;

private:
    testkit::TempDatabase mDb;
    QProcess mProceso;
};
