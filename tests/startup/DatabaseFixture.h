#pragma once

#include "StartupFixture.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"
#include "support/FixedClock.h"
#include "support/MainDatabase.h"
#include "support/RecordingBackend.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDatabase.h"

#include <QDateTime>
#include <QStringList>

// The main database object connected to a temporary GESTION database as user
// ANA, through the test kit's recording layer (which can be told to fail
// statements holding a text); a fixed clock and a scripted prompter.
class DatabaseTest : public StartupTest {
protected:
    DatabaseTest()
        : m_clock(QDateTime(QDate(2024, 3, 9), QTime(17, 5, 9))),
          m_previousExe(win::executableName())
    {
        win::setExecutableName(QStringLiteral("avrelon"));
        testkit::openGestion(startup::gDB(), m_db, QStringLiteral("ANA"));
    }
    ~DatabaseTest() override
    {
        startup::resetGlobalModule();
        win::setExecutableName(m_previousExe);
    }

    testkit::RecordingState& plan() { return m_recorder.state(); }

    // A transaction on the main connection, under way (the server answered
    // one of its statements), whose link the next statement finds lost.
    ado::Connection& transaccionQueSePierde()
    {
        ado::Connection& cnn = startup::gDB().gCnn();
        cnn.BeginTrans();
        cnn.Execute(QStringLiteral("SELECT 1"));
        plan().failingExecutes = 1;
        return cnn;
    }

    // Runs statements that must succeed on a connection of the test's own.
    void run(const QStringList& statements)
    {
        for (const QString& s : statements)
            m_db.gestion().Execute(s);
    }
    // The rows of a query, each as its columns' texts joined by "|".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        ado::Recordset rs = m_db.gestion().Execute(sql);
        while (!rs.Eof()) {
            QStringList cols;
            for (int i = 0; i < rs.fields().Count(); ++i)
                cols << rs[i].Value().toString();
            out << cols.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }

    testkit::TempDatabase m_db;
    testkit::FixedClock m_clock;
    testkit::ScriptedPrompter m_prompts;
    testkit::RecordingOpener m_recorder;
    QString m_previousExe;
};
