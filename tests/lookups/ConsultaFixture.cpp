/*
 * Builds and tears down the shared lookup fixture. The constructor points TMPDIR at the temporary
 * database folder, loads demo data and resets the global module and the lookup service. It then
 * opens GESTION as ANA and switches the service to the mask file in that folder. The destructor
 * resets both again and restores TMPDIR. The helpers write masks and ini lines into the same
 * folder. caminoDeConsulta wraps a lookup for the refusal table.
 */
#include "ConsultaFixture.h"

#include "db/DB_Dll.h"
#include "platform/win/ProgramFolder.h"
#include "startup/GlobalModule.h"
#include "support/MainDatabase.h"

#include <QFile>

ConsultaTest::ConsultaTest()
{
    // Saved so the destructor can put TMPDIR back exactly as it was.
    previoTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", database.folder().toLocal8Bit());
    database.withDemoData({.articles = 40, .providers = 6, .pendingRequestLines = 10, .accountingEntries = 5});
    // Both resets run before the database is opened, so the open and the mask settings land on
    // fresh global state.
    startup::resetGlobalModule();
    lookups::resetConsulta();
    win::setExecutableName(QStringLiteral("avrelon"));
    testkit::openGestion(startup::gDB(), database, QStringLiteral("ANA"));
    EXPECT_TRUE(startup::gDB().gOpenFlag);
    consulta().gUsarMascarasConsultas = true;
    consulta().gRutaMascaraConsultas = rutaMascaras();
}

ConsultaTest::~ConsultaTest()
{
    lookups::resetConsulta();
    startup::resetGlobalModule();
    win::setExecutableName(QString());
    qputenv("TMPDIR", previoTmp);
}

QString ConsultaTest::rutaMascaras() const
{
    return database.folder() + QStringLiteral("/consultas.tqf");
}

void ConsultaTest::agregaMascara(const QString& tabla, const QString& campos, const QString& condicion)
{
    lookups::MascaraConsulta m;
    m.MascaraTitulo = tabla;
    m.MascaraTabla = tabla;
    m.MascaraCampos = campos;
    m.MascaraCondicion = condicion;
    lookups::AgregaMascara(rutaMascaras(), m);
}

void ConsultaTest::agregaIni(const QByteArray& lineas)
{
    QFile ini(database.folder() + QStringLiteral("/avrelon.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // The leading CRLF starts the new lines on a line of their own, even when the ini file does
    // not end with a line break.
    ini.write("\r\n" + lineas + "\r\n");
}

testkit::RefusedPath ConsultaTest::caminoDeConsulta(std::function<bool()> consulta, std::function<void()> checkClean)
{
    return {
        .state = recorder.state(),
        .run = [this, consulta] {
            const bool aceptada = consulta();
            if (!aceptada) {
                // A refused run must clear the stale "anterior" values that reset seeded, so
                // leftovers from an earlier lookup are caught.
                EXPECT_EQ(this->consulta().ValorDevuelto.toString(), QString());
                EXPECT_FALSE(this->consulta().Valores.has_value());
            }
            return aceptada;
        },
        .reset = [this] {
            this->consulta().ValorDevuelto = QStringLiteral("anterior");
            this->consulta().Valores = QStringList{QStringLiteral("anterior")};
        },
        .checkClean = std::move(checkClean),
    };
}
