// The suite library's error box asks through the main database object's, so
// its rules hold there too.
#include "DatabaseFixture.h"

#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

using namespace startup;

namespace {

using ErrorBoxGateTest = DatabaseTest;

// The error a statement of the open transaction raises.
vb::VbError refused(ado::Connection& cnn)
{
    try {
        cnn.Execute(QStringLiteral("SELECT 2"));
    } catch (const vb::VbError& e) {
        return e;
    }
    ADD_FAILURE() << "the statement ran";
    return vb::VbError(0, QString());
}

// The link lost the transaction: its box is shown once and no answer can
// mend it; the statements refused because of it ask nothing.
TEST_F(ErrorBoxGateTest, ALostTransactionHasOneBoxAndEveryAnswerLeaves)
{
    ado::Connection& cnn = transaccionQueSePierde();
    testkit::ScriptedPrompter operador;
    operador.answerEvery(ui::answer::vbRetry);
    EXPECT_EQ(gUtil().MuestraError(refused(cnn), QVariant(), QStringLiteral("Guardar")), ui::answer::vbAbort);
    ASSERT_TRUE(cnn.TransactionLost());
    EXPECT_EQ(gUtil().MuestraError(refused(cnn)), ui::answer::vbAbort);
    EXPECT_EQ(operador.boxes().size(), 1u);
    cnn.RollbackTrans();
    // A later failure has its box and its answer again.
    EXPECT_EQ(gUtil().MuestraError(vb::VbError(13, QStringLiteral("Type mismatch"))), ui::answer::vbRetry);
    EXPECT_EQ(operador.boxes().size(), 2u);
}

} // namespace
