#include "support/TempDatabase.h"

#include "data/DatabaseBuilder.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

namespace testkit {

namespace {
const QString kServer = QStringLiteral("TEST");
const QString kGestion = QStringLiteral("GESTION");
const QString kEstadisticas = QStringLiteral("TQ_ESTADISTICAS");

// Where the database built from `schemaResource` is kept for the tests of
// this binary: next to it, named by the schema's text and the binary's
// build, so a changed schema or a rebuilt binary builds it anew.
QString keptDatabase(const QString& dbName, const QString& schemaResource)
{
    QCryptographicHash fingerprint(QCryptographicHash::Sha1);
    QFile schema(schemaResource);
    if (schema.open(QIODevice::ReadOnly))
        fingerprint.addData(schema.readAll());
    const QFileInfo binary(QCoreApplication::applicationFilePath());
    fingerprint.addData(QByteArray::number(binary.size()) + ' '
                        + QByteArray::number(binary.lastModified().toMSecsSinceEpoch()));
    return QStringLiteral("%1.%2.%3.sqlite")
        .arg(binary.absoluteFilePath(), dbName, QString::fromLatin1(fingerprint.result().toHex().left(16)));
}

// Keeps the built file whole (written aside, then renamed) in place of the
// ones an older schema or build left.
void keep(const QString& built, const QString& kept)
{
    const QFileInfo keptInfo(kept);
    const QString stem = keptInfo.fileName().section(QLatin1Char('.'), 0, -3);
    QDir folder = keptInfo.dir();
    for (const QString& old : folder.entryList({stem + QStringLiteral(".*.sqlite")}, QDir::Files))
        folder.remove(old);
    QFile source(built);
    QSaveFile copy(kept);
    if (source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
        copy.write(source.readAll());
        copy.commit();
    }
}

// A schema takes hundreds of statements to build and every test wants the
// same empty database: the first test of a build builds it, through the
// data layer as the program would, and the others copy that file.
void createFromKept(const QString& folder, const QString& dbName, const QString& schemaResource)
{
    const QString target = QDir(folder).filePath(dbName + QStringLiteral(".sqlite"));
    const QString kept = keptDatabase(dbName, schemaResource);
    if (QFile::copy(kept, target))
        return;
    data::createDatabase(folder, dbName, schemaResource);
    keep(target, kept);
}
} // namespace

TempDatabase::TempDatabase() : m_previousFolder(win::programFolder())
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + m_dir.errorString().toStdString());
    data::writeDemoSettings(folder(), kServer);
    win::setProgramFolder(folder());
    createFromKept(folder(), kGestion, data::kGestionSchema);
    createFromKept(folder(), kEstadisticas, data::kEstadisticasSchema);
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
