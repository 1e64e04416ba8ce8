/*
 * Drives vb::StepRunner over a list of step callables, one of which throws a VbError a set number
 * of times, and checks from the recorded trace which steps ran and how often. In Report mode each
 * error goes to the ErrorReporter callback, and its integer answer decides what happens next; in
 * Skip mode no callback is given. onLeave registers a handler and returns the runner, so run() can
 * be chained after it, and lastError and lastAnswer are read once run has finished.
 */
#include "platform/vb/StepRunner.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vb::OnError;
using vb::StepRunner;
using vb::VbError;

// Three steps; the second fails `failures` times before it succeeds.
struct Routine {
    int failures = 0;
    QStringList trace;

    std::vector<vb::Step> steps()
    {
        return {
            [this] { trace << "1"; },
            [this] {
                trace << "2";
                // Post-decrement: with failures at 2 the step throws on its first two calls and
                // passes on the third, which is why the retry test expects step 2 three times.
                if (failures-- > 0)
                    throw VbError(3021, QStringLiteral("BOF o EOF"), QStringLiteral("Recordset"));
            },
            [this] { trace << "3"; },
        };
    }
};

// An error box that gives the queued answers and counts what it was shown.
struct Reporter {
    std::vector<int> answers;
    int shown = 0;
    vb::ErrorReporter box()
    {
        return [this](const VbError& e) {
            EXPECT_EQ(e.number(), 3021);
            // at() throws std::out_of_range if the runner asks more often than answers were
            // queued.
            return answers.at(static_cast<size_t>(shown++));
        };
    }
};

TEST(StepRunner, RetryRepeatsTheFailingStep)
{
    Routine routine{2};
    Reporter reporter{{4, 4}};
    int left = 0;
    EXPECT_TRUE(StepRunner(OnError::Report, reporter.box()).onLeave([&] { ++left; }).run(routine.steps()));
    EXPECT_EQ(routine.trace.join(','), QStringLiteral("1,2,2,2,3"));
    EXPECT_EQ(reporter.shown, 2);
    // The leave handler runs only when run() gives false, so a run that ends by retrying leaves it
    // untouched.
    EXPECT_EQ(left, 0);
}

TEST(StepRunner, IgnoreGoesOnWithTheNextStep)
{
    Routine routine{5};
    Reporter reporter{{5}};
    StepRunner runner(OnError::Report, reporter.box());
    EXPECT_TRUE(runner.run(routine.steps()));
    EXPECT_EQ(routine.trace.join(','), QStringLiteral("1,2,3"));
    EXPECT_EQ(runner.lastAnswer(), 5);
    ASSERT_TRUE(runner.lastError());
    EXPECT_EQ(runner.lastError()->source(), QStringLiteral("Recordset"));
}

TEST(StepRunner, AnyOtherAnswerLeavesAndRunsOnLeaveOnce)
{
    // Every answer other than the two handled above stops after step 2, so step 3 never runs.
    for (int answer : {3, 1, 2, 7}) {
        Routine routine{5};
        Reporter reporter{{answer}};
        int left = 0;
        EXPECT_FALSE(StepRunner(OnError::Report, reporter.box()).onLeave([&] { ++left; }).run(routine.steps()));
        EXPECT_EQ(routine.trace.join(','), QStringLiteral("1,2")) << answer;
        EXPECT_EQ(left, 1) << answer;
    }
}

TEST(StepRunner, SkipPassesOverEveryFailingStepSilently)
{
    Routine routine{5};
    int left = 0;
    StepRunner runner(OnError::Skip);
    EXPECT_TRUE(runner.onLeave([&] { ++left; }).run(routine.steps()));
    EXPECT_EQ(routine.trace.join(','), QStringLiteral("1,2,3"));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(runner.lastError());
}

TEST(StepRunner, OtherExceptionsAreNotTrapped)
{
    Reporter reporter{{5}};
    StepRunner runner(OnError::Report, reporter.box());
    EXPECT_THROW(runner.run({[] { throw std::logic_error("bug"); }}), std::logic_error);
    EXPECT_EQ(reporter.shown, 0);
    EXPECT_THROW(StepRunner(OnError::Skip).run({[] { throw std::logic_error("bug"); }}), std::logic_error);
}

} // namespace
