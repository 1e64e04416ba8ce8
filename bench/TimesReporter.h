#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The usual console table, keeping each benchmark's time by name so that a
// program can print ratios when the runs are over (in Finalize). A benchmark
// run with repetitions is known by the median of its runs.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // 0 when the benchmark did not run.
    double time(const std::string& name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};
