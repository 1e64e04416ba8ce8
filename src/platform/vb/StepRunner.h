#pragma once

#include "platform/vb/VbError.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace vb {

// How a routine treats an error raised by one of its steps.
enum class OnError {
    Report,    // ask the routine's error box: 4 repeats the step, 5 goes on, else leave
    Skip,      // skip the failing step silently and go on
};

// The routine's error box: shown for a failing step, returns the classic answer.
// An error it raises passes to the routine's caller at once (onLeave does not run).
using ErrorReporter = std::function<int(const VbError&)>;
using Step = std::function<void()>;

// Runs a routine's numbered steps in order under one error policy. Locals the
// steps share are declared by the routine before the runner.
class StepRunner {
public:
    explicit StepRunner(OnError policy, ErrorReporter report = {});

    // Called once when the routine is left because of an error (for example to
    // roll back a transaction the routine holds open).
    StepRunner& onLeave(std::function<void()> cleanup);

    // True when every step ran (after retries and skips); false when the
    // routine was left early.
    bool run(std::initializer_list<Step> steps);
    bool run(const std::vector<Step>& steps);

    // The last error met, whatever was done about it.
    const std::optional<VbError>& lastError() const { return m_lastError; }
    int lastAnswer() const { return m_lastAnswer; }

private:
    // What a failed step leads to.
    enum class Next { Retry, GoOn, Leave };

    bool runSteps(std::span<const Step> steps);
    // False when the routine is left.
    bool runStep(const Step& step);
    Next afterError(const VbError& error);

    OnError m_policy;
    ErrorReporter m_report;
    std::function<void()> m_onLeave;
    std::optional<VbError> m_lastError;
    int m_lastAnswer = 0;
};

} // namespace vb
