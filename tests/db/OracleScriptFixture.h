#pragma once

#include "db/DB_Dll.h"
#include "db/DbFixture.h"
#include "platform/ado/Backend.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

namespace dbtest {

inline const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=GESTION;User Id=u;Password=p;");

// Opens an Oracle connection string on the GESTION file of the test folder.
class OracleOnSqlite {
public:
    OracleOnSqlite()
        : m_previous(ado::setBackendOpener([](const ado::ConnectionRequest& request) {
              ado::ConnectionRequest local = request;
              if (ado::choosesOracle(request.connectionString))
                  local.connectionString = QStringLiteral("PROVIDER=SQLOLEDB;Server=TEST;Database =GESTION;");
              return ado::openDefaultBackend(local);
          }))
    {
    }
    ~OracleOnSqlite() { ado::setBackendOpener(m_previous); }

private:
    ado::BackendOpener m_previous;
};

// An Oracle connection whose statements reach a SQLite file: the connection
// string chooses the Oracle provider, the recording layer sees what it sends.
class OracleScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.open(db);
        db.gCnn().Close();
        db.gCnn().Open(kOracle);
        db.gConnString = kOracle;
        fixture.run(db, {QStringLiteral("CREATE TABLE PRUEBA (A INT, B VARCHAR(40))")});
        fixture.plan().statements.clear();
    }

    QString valueOf(const QString& sql)
    {
        ado::Recordset rs = db.gCnn().Execute(sql);
        return rs.Eof() ? QStringLiteral("<none>") : rs.fields().Item(0).Value().toString();
    }

    OracleOnSqlite oracle; // under the fixture's recording layer
    dbtest::DbFixture fixture;
    db::DB_Dll db;
};

} // namespace dbtest
