/*
 * A fixture for session start-up tests, built on a temporary server, a fixed clock and a scripted
 * prompter. It sets the executable and computer names and swaps the lookups' preparation hook for
 * a lambda that records each call's connection string and folder in consultas. It also appends the
 * launch marker to the server folder's avrelon.ini. The members are constructed before the
 * constructor body runs, so base's folder exists when the ini is written. The destructor restores
 * the saved hook before consultas is destroyed, so the lambda never outlives the vector it writes
 * to. The helpers build a launch line for this server and pass a text to IniciaSesion.
 */
#pragma once

#include "StartupFixture.h"

#include "startup/IniciaSesion.h"
#include "startup/ParametrosInicio.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/SystemInfo.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDatabase.h"

#include <QFile>

#include <vector>

// A temporary server with GESTION and TQ_ESTADISTICAS, a fixed clock, a
// scripted prompter and the lookups' set-up recorded instead of run.
class SesionTest : public StartupTest {
protected:
    SesionTest() : reloj(QDateTime(QDate(2024, 12, 13), QTime(18, 5)))
    {
        win::setExecutableName(QStringLiteral("avrelon"));
        win::setComputerName(QStringLiteral("puesto-07"));
        // The previous hook is kept so the destructor can put it back. The lambda captures this,
        // so it must not be called once the fixture is gone.
        previoConsultas = startup::setPreparaConsultas(
            [this](const QString& cs, const QString& carpeta) { consultas.push_back({cs, carpeta}); });
        // Without this marker ArmaParametrosLanzamiento refuses to build a line, so
        // lineaDeLanzamiento depends on it.
        agregaIni("[Inicio]\r\nMarcaLanzamiento=TQLZ@\r\n");
    }
    ~SesionTest() override
    {
        startup::setPreparaConsultas(previoConsultas);
        win::setExecutableName(QString());
        win::setComputerName(QString());
    }

    // Appends lines to the program's avrelon.ini.
    void agregaIni(const QByteArray& lineas)
    {
        QFile ini(base.folder() + QStringLiteral("/avrelon.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        // The leading CRLF puts the new lines on a line of their own, even when the file does not
        // end with a line break.
        ini.write("\r\n" + lineas);
    }

    QString lineaDeLanzamiento(const QString& usuario = QStringLiteral("compras"),
                               const QString& caja = QStringLiteral("3"))
    {
        // The same text serves as both the database user and the logged-in user. The password and
        // payload are left empty, and the database is fixed to GESTION.
        return startup::ArmaParametrosLanzamiento({base.server(), QStringLiteral("GESTION"), usuario,
                                                   QString(), QString(), usuario, caja});
    }

    bool inicia(const QString& texto)
    {
        QString connString;
        // The connection string IniciaSesion writes back is dropped, and only the boolean result
        // reaches the test.
        return startup::IniciaSesion(false, texto, connString, 3);
    }

    // The rows of a query on one of the fixture's own connections.
    static std::vector<QVariantList> filas(ado::Connection& cnn, const QString& sql)
    {
        ado::Recordset rs;
        rs.Open(sql, cnn);
        std::vector<QVariantList> resultado;
        // Every row is read to the end, and its field values are kept in column order.
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList fila;
            for (int i = 0; i < rs.fields().Count(); ++i)
                fila.push_back(rs.fields().Item(i).Value());
            resultado.push_back(fila);
        }
        return resultado;
    }

    // One recorded call of the preparation hook.
    struct Consultas {
        QString connString;
        QString carpeta;
    };

    testkit::TempDatabase base;
    testkit::FixedClock reloj;
    testkit::ScriptedPrompter prompts;
    std::vector<Consultas> consultas;
    startup::PreparaConsultasFn previoConsultas;
};
