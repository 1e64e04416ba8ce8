#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The usual console table, keeping each benchmark's times by name so that a
// program can print ratios when the runs are over (in Finalize). A benchmark
// run with repetitions is known by the median of its runs.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
                m_cpuTimes[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // 0 when the benchmark did not run.
    double time(const std::string& name) const { return find(m_times, name); }
    // The process's CPU time: what a loaded machine does not stretch.
    double cpuTime(const std::string& name) const { return find(m_cpuTimes, name); }

private:
    static double find(const std::map<std::string, double>& times, const std::string& name)
    {
        const auto found = times.find(name);
        return found == times.end() ? 0 : found->second;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
};
