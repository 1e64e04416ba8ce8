// A desktop logout, a service stop or Ctrl+C in the terminal ends the program
// as a close does: its unload records the exit time of the run's login row
// and it ends with 0.
#include "app/Programa.h"
#include "app/ServidorX.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sqlite3.h>
#include <string>

namespace {

const int kSenales[] = {SIGTERM, SIGHUP, SIGINT};

// Another station on the program's database, holding it for writing from
// construction until `libera`.
class OtroPuesto {
public:
    explicit OtroPuesto(Programa& programa)
    {
        const QByteArray ruta = QDir(programa.db().folder()).filePath(QStringLiteral("GESTION.sqlite")).toUtf8();
        mBloquea = sqlite3_open(ruta.constData(), &mDb) == SQLITE_OK
            && sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtroPuesto() { sqlite3_close(mDb); }
    OtroPuesto(const OtroPuesto&) = delete;
    OtroPuesto& operator=(const OtroPuesto&) = delete;

    bool bloquea() const { return mBloquea; }
    void libera() { sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* mDb = nullptr;
    bool mBloquea = false;
};

TEST(FinDeSesion, ALogoutOrAServiceStopClosesTheProgramAndRecordsItsExit)
{
    for (const int senal : kSenales) {
        Programa programa;
        programa.start();
        ASSERT_TRUE(programa.waitForLogin()) << "signal " << senal << ": no login row";
        ::kill(static_cast<pid_t>(programa.process().processId()), senal);
        ASSERT_TRUE(programa.waitForEnd()) << "signal " << senal << ": the program did not end";
        EXPECT_EQ(programa.process().exitStatus(), QProcess::NormalExit) << "signal " << senal;
        EXPECT_EQ(programa.process().exitCode(), 0) << "signal " << senal;
        EXPECT_FALSE(programa.egreso().isNull()) << "signal " << senal << ": no exit time";
    }
}

// Another station holds the database while the session ends: the exit
// time's write waits for the lock as any statement does (the command
// time-out, here 2 seconds), then goes to the user's error log, not to a box
// nobody will answer, and the program ends.
TEST(FinDeSesion, AnExitTimeThatCannotBeWrittenGoesToTheErrorLogAndTheProgramEnds)
{
    ServidorX x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    Programa programa;
    programa.db().estadisticas().Execute(QStringLiteral(
        "UPDATE TA_CONFIGURACION SET VALOR = '2' WHERE CLAVE = 'TimeOut'"));
    programa.start(x.entorno());
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("Administración de Solicitudes de Compra")));

    OtroPuesto otroPuesto(programa);
    ASSERT_TRUE(otroPuesto.bloquea());
    ::kill(static_cast<pid_t>(programa.process().processId()), SIGTERM);
    const bool termino = programa.waitForEnd();
    otroPuesto.libera();

    ASSERT_TRUE(termino) << "the program did not end";
    EXPECT_EQ(programa.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.process().exitCode(), 0);
    EXPECT_TRUE(programa.egreso().isNull());
    // The exit time's own message, logged where its box would have been.
    EXPECT_TRUE(programa.logErrores().contains(
        "Rutina:  Mensaje Lock request time out period exceeded. (database is locked) Respondi\xF3 : Cancelar\r\n"))
        << programa.logErrores().constData();
}

// Points of the main window at its opening size on a 1280x1024 screen: the
// layout is in twips, so they do not move with the data.
const QPoint kPrimerArticulo{15, 121};    // the tick of the first article with pending requests
const QPoint kPestanaCotizacion{232, 71}; // "Solicitud de Cotización"
const QPoint kPrimerProveedor{63, 107};   // ticks that provider's articles in the quote
const QPoint kGuardar{1065, 111};

// The quote requests, their article rows and the pending request lines.
std::string cotizaciones(ado::Connection& cnn)
{
    ado::Recordset rs = cnn.Execute(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM C_MV_CPTE WHERE TC = 'SCOT') || '/' || "
        "(SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE TC = 'SCOT') || '/' || "
        "(SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE ESTADO = 0) AS FILAS"));
    return rs.value(QStringLiteral("FILAS")).toString().toStdString();
}

// The save's statement is refused with a lock time-out and its error box
// (Reintentar/Omitir/Anular) is open when the session ends: the box ends,
// the save rolls back and the program closes as with any other box open.
TEST(FinDeSesion, WhileTheSavesErrorBoxIsOpenTheSaveRollsBackAndTheExitIsRecorded)
{
    for (const int senal : kSenales) {
        ServidorX x;
        ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
        Programa programa;
        // The save waits for the other station's lock up to the command
        // time-out, here 2 seconds, before its box is shown.
        programa.db().estadisticas().Execute(QStringLiteral(
            "UPDATE TA_CONFIGURACION SET VALOR = '2' WHERE CLAVE = 'TimeOut'"));
        programa.start(x.entorno());
        ASSERT_TRUE(x.waitForWindow(QStringLiteral("Administración de Solicitudes de Compra")));
        for (const QPoint& punto : {kPrimerArticulo, kPestanaCotizacion, kPrimerProveedor})
            ASSERT_TRUE(x.click(punto)) << "xdotool could not click";
        const std::string antes = cotizaciones(programa.db().gestion());

        // Another station holds the database for writing until the box is up.
        OtroPuesto otroPuesto(programa);
        ASSERT_TRUE(otroPuesto.bloquea());
        ASSERT_TRUE(x.click(kGuardar));
        const bool caja = x.waitForWindow(QStringLiteral("SQLOLEDB"));
        otroPuesto.libera();
        ASSERT_TRUE(caja) << "signal " << senal << ": the save's error box was never shown";

        ::kill(static_cast<pid_t>(programa.process().processId()), senal);
        ASSERT_TRUE(programa.waitForEnd()) << "signal " << senal << ": the program did not end";
        EXPECT_EQ(programa.process().exitStatus(), QProcess::NormalExit) << "signal " << senal;
        EXPECT_EQ(programa.process().exitCode(), 0) << "signal " << senal;
        EXPECT_FALSE(programa.egreso().isNull()) << "signal " << senal << ": no exit time";
        EXPECT_EQ(cotizaciones(programa.db().gestion()), antes) << "signal " << senal << ": the save left rows";
    }
}

} // namespace
