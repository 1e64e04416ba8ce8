#pragma once

#include "support/TempDatabase.h"

#include <QProcess>
#include <QString>

// The program copied into a temporary program folder over a small demo
// database, started with the suite's launch line on the offscreen platform.
class Programa {
public:
    Programa();
    ~Programa();

    void start(const QProcessEnvironment& extra = {});
    // Waits until the run has written its login row; false when it never did.
    bool waitForLogin();
    // Waits for the end of the program (killing it after a minute); false when
    // it did not end by itself.
    bool waitForEnd();

    QProcess& process() { return mProceso; }
    testkit::TempDatabase& db() { return mDb; }
    // Exit time of this run's login row (null while none was recorded).
    QVariant egreso();

private:
    testkit::TempDatabase mDb;
    QProcess mProceso;
};
