// A logout or a service stop that comes while the start-up shows a box ends
// that box as a close does and ends the program with 0: the exit time is
// recorded when the login row was written, and nothing when it was not.
#include "app/Programa.h"
#include "app/ServidorX.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Caso {
    const char* nombre;
    std::function<void(Programa&)> prepara;
    QString lineaDeLanzamiento;
    QString ventana; // the box the start-up shows
    bool registra;   // whether the login row is written
};

void ejecuta(Programa& p, const char* sql)
{
    p.db().gestion().Execute(QString::fromLatin1(sql));
}

const QString kSinServidor = QStringLiteral("@Server=;@DbName=GESTION;@Usuario=compras;@Password=;@Caja=1;");
const QString kSinBase = QStringLiteral("@Server=TEST;@DbName=NOEXISTE;@Usuario=compras;@Password=;@Caja=1;");

// Built on first use: the launch line is another file's constant.
const std::vector<Caso>& casos()
{
    static const std::vector<Caso> lista = {
        {"connection dialog", [](Programa&) {}, kSinServidor, QStringLiteral("Control de Acceso"), false},
        {"connection error", [](Programa&) {}, kSinBase, QStringLiteral(" Error de Conexion a Base de Datos"), false},
        {"oversized settings",
         [](Programa& p) {
             QFile ini(p.db().folder() + QStringLiteral("/avrelon.ini"));
             ASSERT_TRUE(ini.open(QIODevice::Append));
             ini.write(QByteArray(2 * 1024 * 1024, ';'));
         },
         Programa::kLaunchLine, QStringLiteral("Avrelon"), false},
        {"settings read", [](Programa& p) { ejecuta(p, "DROP TABLE TA_CONFIGURACION"); }, Programa::kLaunchLine,
         QStringLiteral("Avrelon"), false},
        {"task read", [](Programa& p) { ejecuta(p, "DROP TABLE TA_MENU"); }, Programa::kLaunchLine,
         QStringLiteral("SQLOLEDB - AbrirRecordset Aviso al operador!!! - 5 "), true},
        {"login insert",
         [](Programa& p) {
             ejecuta(p, "CREATE TRIGGER sin_accesos BEFORE INSERT ON CONTROL_ACCESO "
                        "BEGIN SELECT RAISE(ABORT, 'sin accesos'); END");
         },
         Programa::kLaunchLine, QStringLiteral("Aviso al Operador!"), false},
        {"receipt books used up",
         [](Programa& p) {
             ejecuta(p, "UPDATE V_TA_CPTE SET A_ULTIMO_NRO = A_NRO_HASTA, B_ULTIMO_NRO = B_NRO_HASTA, "
                        "C_ULTIMO_NRO = C_NRO_HASTA, E_ULTIMO_NRO = E_NRO_HASTA, R_ULTIMO_NRO = R_NRO_HASTA, "
                        "X_ULTIMO_NRO = X_NRO_HASTA, M_ULTIMO_NRO = M_NRO_HASTA WHERE CODIGO = 'SCOT'");
         },
         Programa::kLaunchLine, QStringLiteral("Avrelon"), true},
    };
    return lista;
}

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// One test a box: each starts its own display and program, and keeps within
// the suite's time limit on a loaded machine.
class FinDeSesionArranque : public ::testing::TestWithParam<Caso> {};

TEST_P(FinDeSesionArranque, ASignalDuringAStartUpBoxEndsTheBoxAndTheProgram)
{
    const Caso& c = GetParam();
    ServidorX x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    Programa programa;
    c.prepara(programa);
    programa.start(x.entorno(), c.lineaDeLanzamiento);
    ASSERT_TRUE(x.waitForWindow(c.ventana))
        << "the box was never shown (shown: " << x.shownTitles().toStdString() << "); the program "
        << (programa.process().state() == QProcess::Running ? std::string("still runs")
                                                               : "ended with " + std::to_string(programa.process().exitCode()));

    ::kill(static_cast<pid_t>(programa.process().processId()), SIGTERM);
    ASSERT_TRUE(programa.waitForEnd()) << "the program did not end";
    EXPECT_EQ(programa.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.process().exitCode(), 0);
    EXPECT_EQ(programa.accesos(), c.registra ? 1 : 0);
    if (c.registra) {
        EXPECT_FALSE(programa.egreso().isNull()) << "no exit time";
    }
}

INSTANTIATE_TEST_SUITE_P(Cajas, FinDeSesionArranque, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             std::string nombre = info.param.nombre;
                             for (char& ch : nombre)
                                 if (ch == ' ')
                                     ch = '_';
                             return nombre;
                         });

} // namespace
