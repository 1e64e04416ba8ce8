#include "support/FaultTableRunner.h"

#include "support/ScriptedPrompter.h"

#include "platform/ado/Connection.h"

#include <gtest/gtest.h>

namespace testkit {

namespace {

// The boxes shown, one a line, for a failure's message.
std::string boxesShown(const ScriptedPrompter& prompts)
{
    QString text;
    for (const ShownBox& box : prompts.boxes())
        text += box.title + QStringLiteral(": ") + box.prompt + QLatin1Char('\n');
    return text.toStdString();
}

void runUnderFault(const FaultedWrite& save, const LinkFault& fault)
{
    SCOPED_TRACE(fault.name().toStdString());
    const bool mended = standsWhole(fault);
    const TableSnapshot before = save.tables();
    {
        ScriptedPrompter prompts;
        prompts.answerEvery(fault.answer);
        arm(save.state, fault);
        const bool stood = save.write();
        disarm(save.state);
        EXPECT_EQ(stood, mended);
        EXPECT_EQ(prompts.boxes().size(), mended ? 0u : 1u) << boxesShown(prompts);
    }
    if (!mended) {
        EXPECT_EQ(save.tables().differenceFrom(before), QString());
    } else {
        if (save.checkWhole)
            save.checkWhole();
        save.undo();
    }
    EXPECT_FALSE(save.connection.InTransaction());
    EXPECT_TRUE(save.write()) << "the next save";
    save.undo();
}

} // namespace

void runFaultTable(const FaultedWrite& save, const std::vector<LinkFault>& table)
{
    for (const LinkFault& fault : table)
        runUnderFault(save, fault);
}

} // namespace testkit
