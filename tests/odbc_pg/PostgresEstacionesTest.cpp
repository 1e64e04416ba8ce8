// Two stations saving quotes at once on the real server: the other station
// is a session of its own (psql) that holds its rows until the program's
// save waits for them. The save is told the collision in its own words,
// never the server's error.
#include "PostgresServer.h"

#include "purchase_requests/GuardadoCotizacion.h"
#include "startup/GlobalModule.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "support/ScriptedPrompter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using pgtest::PostgresServer;
using purchase_requests::Resultado;


// Waits (a bounded poll) until the program's session waits for a lock, then
// goes on with the rest of the script.
const char* kEsperaAlPrograma =
    "DO $$ BEGIN FOR i IN 1..1500 LOOP EXIT WHEN EXISTS (SELECT 1 FROM pg_locks l JOIN pg_stat_activity a "
    "ON a.pid = l.pid WHERE NOT l.granted AND a.datname = current_database()); "
    "PERFORM pg_sleep(0.02); END LOOP; END $$;\n";

// The other station takes one request line for its own quote.
const QString kTomaLinea =
    QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = 0, SCOT = '000100000009X' WHERE ESTADO = 1 AND ID = %1");

class EstacionesPostgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        other = server.connect();
        for (const char* tabla : {
                 "CREATE TABLE C_MV_CPTE (TC VARCHAR(4) NOT NULL, IDCOMPROBANTE VARCHAR(13) NOT NULL, "
                 "CUENTA VARCHAR(15), NOMBRE VARCHAR(100), FECHA TIMESTAMP, CCOSTO VARCHAR(4), "
                 "ANULADA SMALLINT NOT NULL DEFAULT 0, FINALIZADO SMALLINT NOT NULL DEFAULT 0, "
                 "PRIMARY KEY (TC, IDCOMPROBANTE))",
                 "CREATE TABLE C_MV_CPTEINSUMOS (ID SERIAL PRIMARY KEY, TC VARCHAR(4), IDCOMPROBANTE VARCHAR(13), "
                 "CUENTA VARCHAR(15), IDARTICULO VARCHAR(25), DESCRIPCION VARCHAR(100), CANTIDAD NUMERIC(18,4))",
                 "CREATE TABLE SOLICITUDCPRADET (ID SERIAL PRIMARY KEY, NROSOLICITUD VARCHAR(13), USUARIO VARCHAR(50), "
                 "IDARTICULO VARCHAR(25), DESCRIPCION VARCHAR(255), CANTIDAD NUMERIC(18,4), UNIMED VARCHAR(4), "
                 "ESTADO SMALLINT NOT NULL DEFAULT 1, SCOT VARCHAR(13))",
                 "CREATE TABLE V_MV_CPTEACCIONES (ID SERIAL PRIMARY KEY, TC VARCHAR(4), IDCOMPROBANTE VARCHAR(13), "
                 "IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0, TIPO_ACCION VARCHAR(1), FECHAHORA TIMESTAMP, "
                 "USUARIO VARCHAR(50), PC VARCHAR(50), SYSTEMUSER VARCHAR(50), NUMEROASIENTO INTEGER)",
                 "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED) "
                 "VALUES ('000100000001X', 'ANA', 'ART1', 'Cable', 4, 'MT'), "
                 "('000100000001X', 'ANA', 'ART2', 'Lampara', 10, 'UN')",
             })
            other->Execute(QString::fromLatin1(tabla));
        // The common services read their settings when created: before the
        // program's connection opens, they take the defaults.
        cmnCptes = std::make_unique<vouchers::ClsCmnCptes>();
        server.openProgram(startup::gDB());
        ASSERT_TRUE(startup::gDB().gOpenFlag);
    }

    void TearDown() override
    {
        if (otroPuesto.state() != QProcess::NotRunning)
            otroPuesto.waitForFinished(30000);
        startup::gDB().gCnn().Close();
    }

    // Starts the other station: it runs `antes` in a transaction, waits for
    // the program to wait for a lock, runs `despues` and commits. Returns once
    // its first write is made.
    void otroPuestoCorre(const QString& antes, const QString& despues = {})
    {
        const QStringList psql = QDir(QStringLiteral("/usr/lib/postgresql")).entryList({QStringLiteral("*")},
                                                                                     QDir::Dirs | QDir::NoDotAndDotDot,
                                                                                     QDir::Name | QDir::Reversed);
        ASSERT_FALSE(psql.isEmpty());
        otroPuesto.start(QStringLiteral("/usr/lib/postgresql/") + psql.first() + QStringLiteral("/bin/psql"),
                         {QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                          QStringLiteral("-h"), PostgresServer::socketFolder(), QStringLiteral("-U"),
                          QLatin1String(PostgresServer::user), QStringLiteral("-d"), server.database()});
        ASSERT_TRUE(otroPuesto.waitForStarted());
        otroPuesto.write(QByteArrayLiteral("BEGIN;\n") + antes.toUtf8() + QByteArrayLiteral(";\n") + kEsperaAlPrograma
                         + despues.toUtf8() + QByteArrayLiteral(";\nCOMMIT;\n"));
        // no event loop runs here: the script is handed over before the poll
        otroPuesto.waitForBytesWritten(5000);
        otroPuesto.closeWriteChannel();
        const QDeadlineTimer plazo(20000);
        while (!plazo.hasExpired()) {
            // its write holds a row lock on its table until it commits
            const ado::Recordset rs = other->Execute(
                QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE mode = 'RowExclusiveLock' AND granted "
                               "AND pid <> pg_backend_pid() AND database = (SELECT oid FROM pg_database WHERE "
                               "datname = current_database())"));
            if (rs.value(QStringLiteral("n")).toInt() > 0)
                return;
            QThread::msleep(20);
        }
        FAIL() << "the other station never wrote: "
               << otroPuesto.readAllStandardError().toStdString();
    }

    // The program's save of a new quote holding the request lines of its
    // articles, in the order given.
    Resultado graba(purchase_requests::GuardadoCotizacion& guardado, const std::vector<std::pair<const char*, qint64>>& articulos)
    {
        purchase_requests::Cotizacion c{QStringLiteral("000100000007X"), QStringLiteral("P1"), QStringLiteral("Uno"),
                                        QStringLiteral("   1"), false, {}, {}};
        for (const auto& [codigo, linea] : articulos) {
            purchase_requests::Aporte aporte;
            aporte.lineas = {linea};
            c.articulos.push_back({QString::fromLatin1(codigo), QString::fromLatin1(codigo), QStringLiteral("1"),
                                   {aporte}});
        }
        return guardado.graba(c);
    }

    // The program saves a quote of both request lines while the other
    // station takes them: the save is told the lines were taken, without a
    // box, and the other station's save stands alone. Returns the articles
    // the save names.
    QStringList pierdeAmbasLineas()
    {
        testkit::ScriptedPrompter prompts; // any box fails the test
        purchase_requests::GuardadoCotizacion guardado(startup::gDB(), *cmnCptes, muestraError);
        EXPECT_EQ(graba(guardado, {{"ART1", 1}, {"ART2", 2}}), Resultado::LineasTomadas);
        EXPECT_EQ(cajas, QStringList());
        EXPECT_TRUE(otroPuesto.waitForFinished(30000));
        EXPECT_EQ(otroPuesto.exitCode(), 0) << otroPuesto.readAllStandardError().toStdString();
        EXPECT_EQ(q("SELECT string_agg(SCOT, ',' ORDER BY ID) AS v FROM SOLICITUDCPRADET"),
                  QStringLiteral("000100000009X,000100000009X"));
        EXPECT_EQ(q("SELECT COUNT(*) AS v FROM C_MV_CPTE"), QStringLiteral("0"));
        return guardado.articulosTomados();
    }

    QString q(const char* sql)
    {
        const ado::Recordset rs = other->Execute(QString::fromLatin1(sql));
        return rs.value(QStringLiteral("v")).toString();
    }

    PostgresServer server;
    std::unique_ptr<ado::Connection> other;
    std::unique_ptr<vouchers::ClsCmnCptes> cmnCptes;
    QProcess otroPuesto;
    QStringList cajas;
    vb::ErrorReporter muestraError = [this](const vb::VbError& e) {
        cajas << e.description();
        return int(ui::answer::vbAbort);
    };
};

// Both stations read the number as free; the other one's header is written
// first and committed while the program's waits on its key.
TEST_F(EstacionesPostgres, TheSecondHeaderUnderOneNumberIsToldTheNumberIsTaken)
{
    otroPuestoCorre(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) "
                                   "VALUES ('SCOT', '000100000007X', 'P9')"));
    testkit::ScriptedPrompter prompts; // any box fails the test
    purchase_requests::GuardadoCotizacion guardado(startup::gDB(), *cmnCptes, muestraError);
    EXPECT_EQ(graba(guardado, {{"ART1", 1}}), Resultado::NumeroOcupado);
    EXPECT_EQ(cajas, QStringList());
    ASSERT_TRUE(otroPuesto.waitForFinished(30000));
    EXPECT_EQ(q("SELECT string_agg(CUENTA, ',') AS v FROM C_MV_CPTE"), QStringLiteral("P9"));
    EXPECT_EQ(q("SELECT COUNT(*) AS v FROM C_MV_CPTEINSUMOS"), QStringLiteral("0"));
    EXPECT_EQ(q("SELECT string_agg(ESTADO || '', ',' ORDER BY ID) AS v FROM SOLICITUDCPRADET"), QStringLiteral("1,1"));
}

// Line 1 is stored anew after line 2, so a read of both meets line 2 first.
// The other station takes line 1, then line 2, and gives up at once on a
// deadlock: the program's save, after the same two lines, waits on line 1
// holding nothing, and finds both taken when the other commits.
TEST_F(EstacionesPostgres, TwoSavesAfterTheSameLinesMeetOnTheFirstKey)
{
    other->Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET CANTIDAD = CANTIDAD WHERE ID = 1"));
    otroPuestoCorre(QStringLiteral("SET LOCAL deadlock_timeout = '50ms'; ") + kTomaLinea.arg(1),
                    kTomaLinea.arg(2));
    EXPECT_EQ(pierdeAmbasLineas(), QStringList({QStringLiteral("ART1 ART1"), QStringLiteral("ART2 ART2")}));
}

// The other station takes the lines against the order of their keys and
// waits longer than the program before it looks for a deadlock: the server
// gives the program's save up, which is told as lines another station took.
TEST_F(EstacionesPostgres, ADeadlockIsToldAsLinesAnotherStationTook)
{
    otroPuestoCorre(QStringLiteral("SET LOCAL deadlock_timeout = '20s'; ") + kTomaLinea.arg(2),
                    kTomaLinea.arg(1));
    EXPECT_FALSE(pierdeAmbasLineas().isEmpty());
}

} // namespace
