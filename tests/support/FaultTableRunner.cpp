#include "support/FaultTableRunner.h"

#include "support/ScriptedPrompter.h"

#include "platform/ado/Connection.h"
#include "platform/ui/Prompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

namespace {

bool isClosingNotice(const ShownBox& box, const QStringList& notices)
{
    for (const QString& notice : notices)
        if (box.prompt.contains(notice))
            return true;
    return false;
}

void runRefused(const RefusedPath& path, const LinkFault& refusal)
{
    SCOPED_TRACE(refusal.name().toStdString());
    if (path.reset)
        path.reset();
    const std::optional<TableSnapshot> before =
        path.tables ? std::optional<TableSnapshot>(path.tables()) : std::nullopt;
    ScriptedPrompter prompts;
    prompts.answerEvery(refusal.answer);
    arm(path.state, refusal);
    const bool succeeded = path.run();
    disarm(path.state);
    const bool retried = refusal.answer == ui::answer::vbRetry;
    EXPECT_EQ(succeeded, retried);
    std::size_t errorBoxes = 0;
    for (const ShownBox& box : prompts.boxes())
        if (!isClosingNotice(box, path.closingNotices))
            ++errorBoxes;
    EXPECT_EQ(errorBoxes, 1u) << boxesShown(prompts);
    if (retried && path.checkClean)
        path.checkClean();
    if (!retried && before)
        EXPECT_EQ(path.tables().differenceFrom(*before), QString());
}

} // namespace

void runRefusalTable(const RefusedPath& path, const std::vector<int>& answers)
{
    if (path.reset)
        path.reset();
    const int statements = countCalls(path.state, [&] {
        ScriptedPrompter none;
        ASSERT_TRUE(path.run()) << "the clean run";
        EXPECT_TRUE(none.boxes().empty()) << boxesShown(none);
    });
    ASSERT_GT(statements, 0) << "the path sends no statement";
    const QStringList& texts = path.state.callTexts;
    const auto holds = [](const QString& wanted) {
        return [&wanted](const QString& text) { return text.contains(wanted, Qt::CaseInsensitive); };
    };
    int refused = statements;
    if (!path.refuseUpTo.isEmpty()) {
        const qsizetype upTo = std::find_if(texts.cbegin(), texts.cend(), holds(path.refuseUpTo)) - texts.cbegin();
        ASSERT_LT(upTo, texts.size()) << "the clean run sends no " << path.refuseUpTo.toStdString();
        refused = static_cast<int>(upTo) + 1;
    }
    int first = 1;
    if (!path.refuseFrom.isEmpty()) {
        const qsizetype after = std::find_if(texts.crbegin(), texts.crend(), holds(path.refuseFrom)) - texts.crbegin();
        ASSERT_LT(after, texts.size()) << "the clean run sends no " << path.refuseFrom.toStdString();
        first = static_cast<int>(texts.size() - after);
    }
    for (const LinkFault& refusal : refusalTable(refused, answers))
        if (refusal.k >= first)
            runRefused(path, refusal);
}

} // namespace testkit
