// Adding keyed rows to a list, as the real-charges dialog fills its list with
// one key per charge: n rows at two sizes. When a key is found in constant
// time the cost per row is the same at both; the program prints the ratio.
// bench-links: avrelon_controls Qt6::Widgets

#include "TimesReporter.h"
#include "WidgetBenchmarks.h"

#include "platform/controls/ListView.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

constexpr int kSmall = 2000;
constexpr int kLarge = 20000;

void BM_KeyedInserts(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        controls::ListView list;
        list.ColumnHeaders().Add(QStringLiteral("Concepto"));
        for (int i = 0; i < rows; ++i)
            list.ListItems().Add(QString(), QStringLiteral("D") + QString::number(i));
        benchmark::DoNotOptimize(list.ListItems().Count());
        state.PauseTiming();
        list.ListItems().Clear();
        state.ResumeTiming();
    }
    state.counters["filas"] = rows;
}

BENCHMARK(BM_KeyedInserts)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

class RatioReporter : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        const double small = cpuTime("BM_KeyedInserts/" + std::to_string(kSmall));
        const double large = cpuTime("BM_KeyedInserts/" + std::to_string(kLarge));
        if (small > 0 && large > 0)
            std::cout << "CPU time per row, " << kLarge << " rows / " << kSmall
                      << " rows = " << (large / kLarge) / (small / kSmall) << " (constant time per key: about 1)\n";
    }
};

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    return runWidgetBenchmarks(argc, argv, [] {}, &reporter);
}
