#pragma once

#include "platform/vb/VbError.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace vb {

// How a routine treats an error raised by one of its steps.
enum class OnError {
    Report,    // ask the routine's error box: 4 repeats the step, 5 goes on, else leave
    Skip,      // skip the failing step silently and go on
    Propagate, // no handler: the error reaches the caller
};

// The routine's error box: shown for a failing step, returns the classic answer.
using ErrorReporter = std::function<int(const VbError&)>;
using Step = std::function<void()>;

// A step that lives while it runs, as a lambda written in the call does:
// taken by reference, so a routine that runs a few steps per record neither
// copies nor wraps each of them.
class StepRef {
public:
    template <typename F>
        requires std::invocable<const F&> && (!std::same_as<std::remove_cvref_t<F>, StepRef>)
    StepRef(const F& step) // NOLINT(google-explicit-constructor): a lambda is a step
        : m_step(&step), m_call([](const void* f) { (*static_cast<const F*>(f))(); })
    {
    }

    void operator()() const { m_call(m_step); }

private:
    const void* m_step;
    void (*m_call)(const void*);
};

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
    // The same for steps taken by reference (StepRef); inlined into the
    // routine, as it runs for every record.
    bool runEach(std::initializer_list<StepRef> steps)
    {
        for (const StepRef step : steps) {
            if (!runStep(step))
                return false;
        }
        return true;
    }

    // The last error met, whatever was done about it.
    const std::optional<VbError>& lastError() const { return m_lastError; }
    int lastAnswer() const { return m_lastAnswer; }

private:
    // What a failed step leads to.
    enum class Next { Retry, GoOn, Leave, Propagate };

    bool runSteps(std::span<const Step> steps);
    // False when the routine is left.
    bool runStep(StepRef step)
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
                case Next::Propagate:
                    throw;
                }
            }
        }
    }
    Next afterError(const VbError& error);

    OnError m_policy;
    ErrorReporter m_report;
    std::function<void()> m_onLeave;
    std::optional<VbError> m_lastError;
    int m_lastAnswer = 0;
};

} // namespace vb
