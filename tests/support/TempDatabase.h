#pragma once

#include "data/DemoData.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace ado {
class Connection;
}

namespace testkit {

// A temporary program folder holding avrelon.ini ([Servidores] TEST maps to
// the folder) and the databases GESTION and TQ_ESTADISTICAS built from the
// embedded schema, empty unless withDemoData() fills them. The program
// folder points at it while the object lives.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    TempDatabase& withDemoData(const data::DemoScale& scale = {});

    QString folder() const;
    QString server() const;                          // "TEST"
    QString connectionString(const QString& dbName = QStringLiteral("GESTION")) const;

    // Connections opened on first use and closed with the fixture.
    ado::Connection& gestion();
    ado::Connection& estadisticas();

    // Inserts one row into GESTION; the map's keys are the column names and
    // its values go in as parameters.
    void insert(const QString& table, const QVariantMap& row);

private:
    ado::Connection& open(std::unique_ptr<ado::Connection>& connection, const QString& dbName);

    QTemporaryDir m_dir;
    QString m_previousFolder;
    std::unique_ptr<ado::Connection> m_gestion;
    std::unique_ptr<ado::Connection> m_estadisticas;
};

} // namespace testkit
