#pragma once

#include "db/DB_Dll.h"
#include "platform/ado/Backend.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace dbtest {

// What the fault layer does and saw; shared with the backends it opens.
struct FaultPlan {
    int failingStatements = 0;   // the next N statements fail as a lost link
    int failingOpens = 0;        // the next N connection attempts fail
    QString openFailureState = QStringLiteral("08S01");   // SQL state of those failures
    long nativeError = 0;        // when set, the next statement fails with this native error
    int opens = 0;               // connection attempts seen
    QStringList statements;      // every statement text, as the program sent it
};

// A temporary program folder whose avrelon.ini maps the server "TEST" to a
// folder of SQLite files, with an empty GESTION database, and a backend
// layer that records statements and injects faults. Restores everything
// it changed when it goes out of scope.
class DbFixture {
public:
    DbFixture();
    ~DbFixture();

    QString folder() const { return m_dir.path(); }
    FaultPlan& plan() { return *m_plan; }
    // Creates an empty database file next to GESTION.
    void addDatabase(const QString& name);
    // Sets the connection values of `db` to TEST/GESTION and opens it.
    void open(db::DB_Dll& db, const QString& user = QStringLiteral("JUAN"));
    // Runs statements that must succeed (schema and rows of a test).
    void run(db::DB_Dll& db, const QStringList& statements);

private:
    QTemporaryDir m_dir;
    std::shared_ptr<FaultPlan> m_plan;
    QString m_previousFolder;
    ado::BackendOpener m_previousOpener;
};

} // namespace dbtest
