// The start-up's look-ups with every statement they send refused once by the
// server (a lock time-out), the box answered Retry, Ignore or Abort: one box,
// the look-up answers its failure (or, under Retry, what the clean run gives),
// and no default or value is taken from the read that failed.
#include "SesionFixture.h"

#include "startup/Cfg.h"
#include "startup/Configuracion.h"
#include "startup/ControlAcceso.h"
#include "startup/QueryRoutines.h"

#include "db/DB_Dll.h"
#include "support/FaultTableRunner.h"
#include "support/Lecturas.h"
#include "support/RecordingBackend.h"

#include <functional>

using namespace startup;

namespace {

class RechazoTest;

struct Busqueda {
    const char* nombre;
    std::function<bool(RechazoTest&)> corre;  // true when the look-up answered
    const char* limpio;                       // what the clean run hands back, as text
};

void PrintTo(const Busqueda& b, std::ostream* os)
{
    *os << b.nombre;
}

class RechazoTest : public SesionTest, public ::testing::WithParamInterface<Busqueda> {
public:
    void SetUp() override
    {
        ASSERT_TRUE(inicia(lineaDeLanzamiento()));
        base.gestion().Execute(
            QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNEGOCIO, VERPROFORMA) VALUES ('compras', '   2', 1)"));
        base.gestion().Execute(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TituloClientes', ' Clientes ')"));
        GrabaCfgTQ(QStringLiteral("Intervalo"), 15, QString(), false, QStringLiteral("G1"), true);
    }

    QString carpeta() const { return base.folder() + QLatin1Char('/'); }

    testkit::RecordingOpener grabador; // before the start-up connects
    QString texto;
};

bool leida(const std::optional<QString>& valor, QString& texto)
{
    texto = valor.value_or(QString());
    return valor.has_value();
}

std::vector<Busqueda> busquedas()
{
    return {
        {"Cfg", [](RechazoTest& t) { return leida(CfgLeida(QStringLiteral("TituloClientes")), t.texto); }, " Clientes "},
        {"CfgTQ", [](RechazoTest& t) { return leida(CfgTQ(QStringLiteral("INTERVALO")), t.texto); }, "15"},
        {"CargaConfiguracion",
         [](RechazoTest& t) {
             gUNegocio.clear();
             gTituloClientes.clear();
             const bool cargada = CargaConfiguracion(t.carpeta());
             t.texto = gTituloClientes + QLatin1Char('/') + gUNegocio;
             return cargada;
         },
         "Clientes/   2"},
        {"ExisteRegistro",
         [](RechazoTest& t) {
             const db::Lectura lectura =
                 ExisteRegistro(QStringLiteral("TA_USUARIOS"), QStringLiteral("compras"), QStringLiteral("NOMBRE"),
                                nullptr, 8);
             t.texto = lectura == testkit::hallada(true) ? QStringLiteral("ConFilas") : QString();
             return lectura != db::Lectura::Fallida;
         },
         "ConFilas"},
    };
}

TEST_P(RechazoTest, EachRefusedStatementGivesOneBoxAndTheLookUpsFailure)
{
    const Busqueda& b = GetParam();
    testkit::runRefusalTable({grabador.state(), [&] { return b.corre(*this); }, [&] { texto.clear(); }, {},
                              [&] { EXPECT_EQ(texto, QString::fromLatin1(b.limpio)); }});
}

INSTANTIATE_TEST_SUITE_P(Inicio, RechazoTest, ::testing::ValuesIn(busquedas()),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
