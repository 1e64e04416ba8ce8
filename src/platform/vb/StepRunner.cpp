#include "platform/vb/StepRunner.h"

#include "platform/vb/Answer.h"

namespace vb {

StepRunner::StepRunner(OnError policy, ErrorReporter report)
    : m_policy(policy), m_report(std::move(report))
{
}

StepRunner& StepRunner::onLeave(std::function<void()> cleanup)
{
    m_onLeave = std::move(cleanup);
    return *this;
}

// The steps are run where they stand, not copied: a routine runs its steps
// often, and copying a step may allocate.
bool StepRunner::run(std::initializer_list<Step> steps)
{
    return runSteps(std::span<const Step>(steps.begin(), steps.size()));
}

bool StepRunner::run(const std::vector<Step>& steps)
{
    return runSteps(steps);
}

bool StepRunner::runSteps(std::span<const Step> steps)
{
    for (const Step& step : steps) {
        if (!runStep(step))
            return false;
    }
    return true;
}

// Only VbError is trapped, as the classic handler only met runtime errors;
// any other exception is a fault of the program and passes through untouched
// (onLeave does not run for it).
bool StepRunner::runStep(const Step& step)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const VbError& error) {
            switch (afterError(error)) {
            case Next::Retry:
                continue;
            case Next::GoOn:
                return true;
            case Next::Leave:
                return false;
            }
        }
    }
}

StepRunner::Next StepRunner::afterError(const VbError& error)
{
    m_lastError = error;
    if (m_policy == OnError::Skip)
        return Next::GoOn;
    m_lastAnswer = m_report ? m_report(error) : 0;
    if (m_lastAnswer == answer::vbRetry)
        return Next::Retry;
    if (m_lastAnswer == answer::vbIgnore)
        return Next::GoOn;
    if (m_onLeave)
        m_onLeave();
    return Next::Leave;
}

} // namespace vb
