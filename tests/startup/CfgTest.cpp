// A setting read that fails is answered as a failure, after its one box.
#include "DatabaseFixture.h"

#include "startup/Cfg.h"

using namespace startup;

namespace {

class CfgTest : public DatabaseTest {
protected:
    CfgTest()
    {
        run({QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NUM_PE', 'PX')")});
    }

    static QString lectura()
    {
        return QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'NUM_PE'");
    }
};

// Refused once: Retry reads it again; Ignore and Abort answer nothing, and
// the closed recordset is never read (no second box).
TEST_F(CfgTest, RefusedReadAsksOnceAndAnswersNothingUnlessRetried)
{
    const std::pair<int, std::optional<QString>> casos[] = {
        {ui::answer::vbRetry, QStringLiteral("PX")},
        {ui::answer::vbIgnore, std::nullopt},
        {ui::answer::vbAbort, std::nullopt},
    };
    for (const auto& [respuesta, esperado] : casos) {
        SCOPED_TRACE(respuesta);
        testkit::ScriptedPrompter operador;
        operador.answerEvery(respuesta);
        plan().refusedOnce = {lectura()};
        EXPECT_EQ(CfgLeida(QStringLiteral("NUM_PE")), esperado);
        EXPECT_TRUE(plan().refusedOnce.isEmpty());
        EXPECT_EQ(operador.boxes().size(), 1u);
    }
    EXPECT_EQ(Cfg(QStringLiteral("NUM_PE")), QStringLiteral("PX"));
}

// Once the link has lost the transaction and said so, every later setting
// read answers nothing without a box of its own.
TEST_F(CfgTest, ReadsOfALostTransactionAskOnce)
{
    ado::Connection& cnn = transaccionQueSePierde();
    testkit::ScriptedPrompter operador;
    operador.answerEvery(ui::answer::vbIgnore);
    for (int lectura = 0; lectura < 3; ++lectura)
        EXPECT_EQ(CfgLeida(QStringLiteral("NUM_PE")), std::nullopt);
    EXPECT_TRUE(cnn.TransactionLost());
    EXPECT_EQ(operador.boxes().size(), 1u);
    cnn.RollbackTrans();
}

} // namespace
