#include "support/TestRun.h"

#include "db/ExitHook.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace testkit {

namespace {

bool allTestsRan = false;

// A test's databases are thrown away with it, so a commit need not wait for
// the disk: every connection the binary opens writes without flushing. On a
// busy machine the flushes took longer than the tests' own work.
int writesWithoutFlush(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*api*/)
{
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

// The program's end (the answer "No" to a lost connection) fails the running
// test: a test binary must never stop half-way with a success status.
void failOnProgramEnd()
{
    ADD_FAILURE() << "the program asked to end (TerminaPrograma) inside a test that does not expect it";
}

// Any other way out before the tests have all run is a failure too.
void failOnEarlyExit()
{
    if (!allTestsRan) {
        std::fputs("test binary ended before every test ran\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

void chooseTestPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The error boxes a test answers write the user's error log: a run keeps
    // that log in a folder of its own, never in the tester's state folder.
    static QTemporaryDir estado;
    if (estado.isValid())
        qputenv("XDG_STATE_HOME", QFile::encodeName(estado.path()));
}

int runAllTests(int& argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(writesWithoutFlush));
    db::setExitHook(failOnProgramEnd);
    std::atexit(failOnEarlyExit);
    const int status = RUN_ALL_TESTS();
    allTestsRan = true;
    return status;
}

} // namespace testkit
