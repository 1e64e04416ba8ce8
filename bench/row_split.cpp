// One grid row split over 1,000 and 10,000 items (serials or lots of one
// row): every item's share of the row's packages, kilos, cubic metres and
// base units, read item by item as the posting reads them.
// bench-links: avrelon_vouchers_stock_posting

#include "vouchers/stock_posting/RepartoFila.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using vouchers::stock::ItemStock;
using vouchers::stock::RepartoFila;

void BM_RowSplit(benchmark::State& state)
{
    std::vector<ItemStock> items;
    for (int i = 0; i < state.range(0); ++i) {
        const double q = 1 + i % 7;
        items.push_back(ItemStock{QStringLiteral("L%1").arg(i), QString(), q, q});
    }
    const vb::Currency figuras[] = {vb::Currency::fromDouble(-3), vb::Currency::fromDouble(-12.5),
                                    vb::Currency::fromDouble(-0.75), vb::Currency::fromDouble(-1001)};
    for (auto _ : state) {
        const RepartoFila reparto(items);
        vb::Currency suma;
        for (std::size_t i = 0; i < items.size(); ++i)
            for (const vb::Currency figura : figuras)
                suma = suma + reparto.parte(figura, i);
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RowSplit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
