#include "support/TempDatabase.h"

#include "data/DatabaseBuilder.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"

#include <QStringList>

#include <stdexcept>

namespace testkit {

namespace {
const QString kServer = QStringLiteral("TEST");
const QString kGestion = QStringLiteral("GESTION");
const QString kEstadisticas = QStringLiteral("TQ_ESTADISTICAS");
}

TempDatabase::TempDatabase() : m_previousFolder(win::programFolder())
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + m_dir.errorString().toStdString());
    data::writeDemoSettings(folder(), kServer);
    win::setProgramFolder(folder());
    data::createDatabase(folder(), kGestion, data::kGestionSchema);
    data::createDatabase(folder(), kEstadisticas, data::kEstadisticasSchema);
}

TempDatabase::~TempDatabase()
{
    m_gestion.reset();
    m_estadisticas.reset();
    win::setProgramFolder(m_previousFolder);
}

TempDatabase& TempDatabase::withDemoData(const data::DemoScale& scale)
{
    data::fillDemoData(gestion(), scale);
    data::fillStatisticsDemoData(estadisticas());
    return *this;
}

QString TempDatabase::folder() const
{
    return m_dir.path();
}

QString TempDatabase::server() const
{
    return kServer;
}

QString TempDatabase::connectionString(const QString& dbName) const
{
    return data::connectionString(kServer, dbName);
}

ado::Connection& TempDatabase::gestion()
{
    return open(m_gestion, kGestion);
}

ado::Connection& TempDatabase::estadisticas()
{
    return open(m_estadisticas, kEstadisticas);
}

void TempDatabase::insert(const QString& table, const QVariantMap& row)
{
    QStringList markers;
    for (qsizetype i = 0; i < row.size(); ++i)
        markers << QStringLiteral("?");
    gestion().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, row.keys().join(u','), markers.join(u',')),
                      row.values());
}

ado::Connection& TempDatabase::open(std::unique_ptr<ado::Connection>& connection, const QString& dbName)
{
    if (!connection) {
        auto opened = std::make_unique<ado::Connection>();
        opened->Open(connectionString(dbName));
        connection = std::move(opened);
    }
    return *connection;
}

} // namespace testkit
