#pragma once

#include "db/DB_Dll.h"
#include "support/RecordingBackend.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace dbtest {

// A temporary program folder whose avrelon.ini maps the server "TEST" to a
// folder of SQLite files, with an empty GESTION database, and the test kit's
// recording layer that logs statements and injects faults. Restores everything
// it changed when it goes out of scope.
class DbFixture {
public:
    DbFixture();
    ~DbFixture();

    QString folder() const { return m_dir.path(); }
    testkit::RecordingState& plan() { return m_recorder.state(); }
    // Creates an empty database file next to GESTION.
    void addDatabase(const QString& name);
    // Sets the connection values of `db` to TEST/GESTION and opens it.
    void open(db::DB_Dll& db, const QString& user = QStringLiteral("JUAN"));
    // Runs statements that must succeed (schema and rows of a test).
    void run(db::DB_Dll& db, const QStringList& statements);

private:
    QTemporaryDir m_dir;
    QString m_previousFolder;
    testkit::RecordingOpener m_recorder;
};

} // namespace dbtest
