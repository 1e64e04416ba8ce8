// Control totals of an articles grid and the lot-list routines, each at a size
// and at ten times that size, in one run; the ratios are printed at the end
// (linear growth keeps them near 10).
// bench-links: avrelon_vouchers_common

#include "TimesReporter.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/ListaPipe.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/SSTab.h"
#include "platform/win/Regional.h"
#include "startup/GlobalModule.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// An articles grid of `lineas` distinct articles with decimal quantities in
// 50 categories.
void llena(controls::FlexGrid& grid, int lineas)
{
    // Columns are set before rows, and row 0 stays the header, so a grid of 500 lines has 501 rows
    // with data in rows 1 to 500.
    grid.setCols(vouchers::ColumnasArticulos);
    grid.setRows(lineas + 1);
    for (int r = 1; r <= lineas; ++r) {
        grid.setTextMatrix(r, vouchers::ColArticulo, QStringLiteral("ART%1").arg(r));
        // The quantity uses a decimal comma, matching the Spanish regional settings that main
        // applies before any benchmark runs.
        grid.setTextMatrix(r, vouchers::ColCantidad, QStringLiteral("1,5"));
        // r % 50 spreads the rows over categories R0 to R49: row 1 gets R1, row 50 gets R0, and
        // row 51 gets R1 again.
        grid.setTextMatrix(r, vouchers::ColRubroArticulo, QStringLiteral("R%1").arg(r % 50));
    }
}

void TotalizadorControl(benchmark::State& state)
{
    vouchers::ClsCmnCptes cmn;
    controls::FlexGrid articulos;
    controls::FlexGrid totales;
    controls::SSTab tab;
    for (const char* titulo : {"Tareas", "Articulos", "Otros"})
        tab.addTab(QLatin1String(titulo));
    // With tabs 0 and 2 hidden, only the articles tab stays visible, which fits the call below
    // passing nullptr for the tasks and other grids.
    tab.setTabVisible(0, false);
    tab.setTabVisible(2, false);
    totales.setCols(vouchers::ColumnasTotales);
    // The grid is built once, outside the timed loop, so each iteration times only the totalling
    // of the same 500 or 5,000 rows.
    llena(articulos, static_cast<int>(state.range(0)));
    for (auto _ : state)
        cmn.TotalizadorControl(nullptr, &articulos, nullptr, totales, tab);
}

// The linear floor: one pass that counts and adds the same grid.
void CuentaItems(benchmark::State& state)
{
    vouchers::ClsCmnCptes cmn;
    controls::FlexGrid articulos;
    llena(articulos, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cmn.CuentaItems(nullptr, &articulos, nullptr));
}

QString lista(int items)
{
    // The list opens with the separator and closes every item with one, so 3 items give
    // "|L0|L1|L2|".
    QString texto = QStringLiteral("|");
    for (int i = 0; i < items; ++i)
        texto += QStringLiteral("L%1|").arg(i);
    return texto;
}

void DescomponeSerieLote(benchmark::State& state)
{
    const QString texto = lista(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vouchers::listas::DescomponeSerieLote(texto));
}

void Cuenta_Series_Lotes(benchmark::State& state)
{
    const QString texto = lista(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vouchers::listas::Cuenta_Series_Lotes(texto, QString()));
}

void Busca_Lotes_Series(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const QString texto = lista(items);
    // This names the last item written, L999 at 1,000 items, the entry farthest from the front of
    // the list.
    const QString ultimo = QStringLiteral("L%1").arg(items - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(vouchers::listas::Busca_Lotes_Series(texto, ultimo));
}

void ExtraeSerieLote(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const QString texto = lista(items);
    for (auto _ : state)
        benchmark::DoNotOptimize(vouchers::listas::ExtraeSerieLote(texto, items));
}

void StrSerieLote(benchmark::State& state)
{
    const QString texto = lista(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vouchers::listas::StrSerieLote(texto));
}

// The floor for a split: Qt's own.
void QStringSplit(benchmark::State& state)
{
    const QString texto = lista(static_cast<int>(state.range(0)));
    // Because the text starts and ends with '|', the split yields an empty first and last part,
    // items + 2 parts in all.
    for (auto _ : state)
        benchmark::DoNotOptimize(texto.split(QLatin1Char('|')));
}

// The machine is shared: five runs each, compared by their medians.
void medianas(benchmark::internal::Benchmark* b)
{
    // Only aggregate rows are reported, and their names carry the "/repeats:5" suffix that ratio
    // builds its keys from.
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Each pair of sizes differs tenfold, and Finalize must ask for exactly these pairs or ratio finds
// no time.
BENCHMARK(TotalizadorControl)->Arg(500)->Arg(5000)->Apply(medianas);
BENCHMARK(CuentaItems)->Arg(500)->Arg(5000)->Apply(medianas);
BENCHMARK(DescomponeSerieLote)->Arg(1000)->Arg(10000)->Apply(medianas);
BENCHMARK(Cuenta_Series_Lotes)->Arg(1000)->Arg(10000)->Apply(medianas);
BENCHMARK(Busca_Lotes_Series)->Arg(1000)->Arg(10000)->Apply(medianas);
BENCHMARK(ExtraeSerieLote)->Arg(1000)->Arg(10000)->Apply(medianas);
BENCHMARK(StrSerieLote)->Arg(1000)->Arg(10000)->Apply(medianas);
BENCHMARK(QStringSplit)->Arg(1000)->Arg(10000)->Apply(medianas);

class Ratios : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        // This prints after the base reporter's Finalize, so the ratios follow its table.
        std::printf("\nMedian time at ten times the size (linear: about 10, the goal: under 12)\n");
        ratio("TotalizadorControl", 500, 5000);
        ratio("CuentaItems", 500, 5000);
        for (const char* rutina : {"DescomponeSerieLote", "Cuenta_Series_Lotes", "Busca_Lotes_Series",
                                   "ExtraeSerieLote", "StrSerieLote", "QStringSplit"})
            ratio(rutina, 1000, 10000);
    }

private:
    void ratio(const char* nombre, int chico, int grande)
    {
        // Keys take the form name/size/repeats:5, for example "CuentaItems/500/repeats:5".
        const std::string base = std::string(nombre) + "/";
        const std::string medianas = "/repeats:5";
        const double a = time(base + std::to_string(chico) + medianas);
        const double b = time(base + std::to_string(grande) + medianas);
        // A small-size time of zero or less skips the line and avoids dividing by it.
        if (a > 0)
            std::printf("  %-22s %6d -> %6d: x%.2f\n", nombre, chico, grande, b / a);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen unless one is already set, so widgets can be created
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Regional settings are applied before any benchmark fills a grid with comma decimals.
    win::setRegional(win::Regional::spanish());
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    // Passing the reporter here is what makes its Finalize print the ratios after the runs.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
