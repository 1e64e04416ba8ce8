#include "support/FaultTableRunner.h"

#include "support/ScriptedPrompter.h"

#include "platform/ado/Connection.h"
#include "platform/ui/Prompter.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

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

// The boxes of a case: one error box for each refusal met (a refusal that
// lasts is met again at each Retry), then at most one more: a closing
// notice, or the box of the one read the clean-up could not make.
void checkBoxes(const RefusedPath& path, const LinkFault& refusal, const ScriptedPrompter& prompts)
{
    std::size_t errorBoxes = 0;
    std::size_t notices = 0;
    for (const ShownBox& box : prompts.boxes()) {
        const bool notice = isClosingNotice(box, path.closingNotices);
        notices += notice ? 1 : 0;
        errorBoxes += notice ? 0 : 1;
        EXPECT_TRUE(notice || notices == 0) << "an error box after the closing notice\n" << boxesShown(prompts);
    }
    EXPECT_LE(notices, 1u) << boxesShown(prompts);
    if (refusal.kind != LinkFault::Kind::RefusedFrom) {
        EXPECT_EQ(errorBoxes, refusal.kind == LinkFault::Kind::RefusedTwice ? 2u : 1u) << boxesShown(prompts);
        return;
    }
    const auto answered = static_cast<std::size_t>(refusal.retries) + 1;
    EXPECT_GE(errorBoxes, answered) << boxesShown(prompts);
    EXPECT_LE(prompts.boxes().size(), answered + 1) << boxesShown(prompts);
}

// `stands`: the refusal begins after the path's write committed. Answers
// the boxes shown.
std::size_t runRefused(const RefusedPath& path, const LinkFault& refusal, bool stands = false)
{
    SCOPED_TRACE(refusal.name().toStdString());
    if (path.reset)
        path.reset();
    const std::optional<TableSnapshot> before =
        path.tables ? std::optional<TableSnapshot>(path.tables()) : std::nullopt;
    ScriptedPrompter prompts;
    for (int i = 0; i < refusal.retries; ++i)
        prompts.answer(ui::answer::vbRetry);
    prompts.answerEvery(refusal.answer);
    arm(path.state, refusal);
    const bool succeeded = path.run();
    disarm(path.state);
    const bool retried = refusal.answer == ui::answer::vbRetry;
    EXPECT_EQ(succeeded, retried || stands);
    checkBoxes(path, refusal, prompts);
    if (succeeded && !path.failureNotice.isEmpty()) {
        for (const ShownBox& box : prompts.boxes()) {
            EXPECT_FALSE(box.prompt.contains(path.failureNotice)) << boxesShown(prompts);
        }
    }
    if (retried && path.checkClean)
        path.checkClean();
    if (!retried && !stands && before) {
        EXPECT_EQ(path.tables().differenceFrom(*before), QString());
    }
    return prompts.boxes().size();
}

// The call, counted from 1, of the first (or the last) statement of the
// clean run holding `wanted` (ignoring case); `otherwise` when unset, 0 when
// none holds it.
int callHolding(const QStringList& texts, const QString& wanted, bool last, int otherwise)
{
    if (wanted.isEmpty())
        return otherwise;
    int at = 0;
    for (int i = 0; i < texts.size() && (last || at == 0); ++i)
        if (texts[i].contains(wanted, Qt::CaseInsensitive))
            at = i + 1;
    EXPECT_GT(at, 0) << "the clean run sends no " << wanted.toStdString();
    return at;
}

// One clean run of the path: its statements, the last one refuseUpTo names
// (all of them when unset) and the first one refuseFrom names (1 when unset).
struct CleanRun {
    int statements = 0;
    int upTo = 0;
    int first = 0;
    bool usable() const { return statements > 0 && upTo > 0 && first > 0; }
};

CleanRun cleanRun(const RefusedPath& path)
{
    if (path.reset)
        path.reset();
    bool ran = false;
    CleanRun clean;
    clean.statements = countCalls(path.state, [&] {
        ScriptedPrompter none;
        ran = path.run();
        EXPECT_TRUE(ran) << "the clean run";
        EXPECT_TRUE(none.boxes().empty()) << boxesShown(none);
    });
    EXPECT_GT(clean.statements, 0) << "the path sends no statement";
    if (!ran)
        clean.statements = 0;
    clean.upTo = callHolding(path.state.callTexts, path.refuseUpTo, false, clean.statements);
    clean.first = callHolding(path.state.callTexts, path.refuseFrom, true, 1);
    return clean;
}

} // namespace

void runRefusalTable(const RefusedPath& path, const std::vector<int>& answers)
{
    const CleanRun clean = cleanRun(path);
    if (!clean.usable())
        return;
    // The cases answered Retry twice first: a path's own checks after the
    // table see what its last cases left.
    std::vector<LinkFault> table = refusedTwiceTable(clean.upTo);
    for (const LinkFault& once : refusalTable(clean.upTo, answers))
        table.push_back(once);
    for (const LinkFault& refusal : table)
        if (refusal.k >= clean.first)
            runRefused(path, refusal);
}

void runLastingRefusalTable(const RefusedPath& path, const std::vector<LastingAnswer>& answers)
{
    const CleanRun clean = cleanRun(path);
    if (!clean.usable())
        return;
    // Ignore ends a routine as Abort does: the same boxes for the same refusal.
    std::map<std::pair<int, int>, std::size_t> afterAbort;
    for (const LinkFault& refusal : lastingRefusalTable(clean.first, clean.statements, answers)) {
        const std::size_t boxes = runRefused(path, refusal, refusal.k > clean.upTo);
        const std::pair<int, int> refused{refusal.k, refusal.retries};
        if (refusal.answer == ui::answer::vbAbort)
            afterAbort[refused] = boxes;
        else if (refusal.answer == ui::answer::vbIgnore && afterAbort.contains(refused)) {
            EXPECT_EQ(boxes, afterAbort[refused]) << refusal.name().toStdString() << ": more boxes than after Abort";
        }
    }
}

} // namespace testkit
