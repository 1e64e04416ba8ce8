// The quote window's reads refused by the server: the clerk sees the one
// error box of the read, the routine stops and says so, and nothing is
// stored half or wrong.
#include "GuardadoFixture.h"

#include "support/LinkFaults.h"

#include <QLabel>

namespace cotizacion_test {
namespace {

class LecturasRechazadas : public Guardado {
protected:
    // The exact text of the statement the check of `tabla` sends.
    QString sentenciaDe(const char* tabla)
    {
        grabacion.state().statements.clear();
        EXPECT_TRUE(w().Datosvalidos());
        const QStringList de = grabacion.statements().filter(QString::fromLatin1(tabla));
        EXPECT_FALSE(de.isEmpty()) << tabla;
        return de.isEmpty() ? QString() : de.first();
    }
};

// The save's checks of the cost centre and of the provider: a refused read
// is not "no existe". Its box is the only one, and the save stops.
TEST_F(LecturasRechazadas, ARefusedExistenceCheckStopsTheSaveWithItsOneBox)
{
    preparaPorArticulos();
    const QStringList guardadas = q("SELECT IDCOMPROBANTE FROM C_MV_CPTE ORDER BY 1");
    for (const char* tabla : {"TA_CCOSTO", "MA_CUENTAS"}) {
        for (const int respuesta : {vbIgnore, vbAbort}) {
            SCOPED_TRACE(std::string(tabla) + " answered " + std::to_string(respuesta));
            const QString sentencia = sentenciaDe(tabla);
            testkit::ScriptedPrompter cajas;
            cajas.answerEvery(respuesta);
            grabacion.state().refusedOnce = {sentencia};
            w().cmdGuardar_Click();
            ASSERT_EQ(cajas.boxes().size(), 1u);
            EXPECT_FALSE(cajas.boxes()[0].prompt.contains(QStringLiteral("no Existe"))) << cajas.boxes()[0].prompt.toStdString();
            EXPECT_TRUE(w().errorValidacion());
            EXPECT_EQ(q("SELECT IDCOMPROBANTE FROM C_MV_CPTE ORDER BY 1"), guardadas);
            EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("Administración"));
        }
    }
}

} // namespace
} // namespace cotizacion_test
