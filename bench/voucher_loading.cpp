// Loading a stored 1,000-line delivery note (one article in ten with a unit
// equivalence) into laid-out grids, against a raw read of its lines through
// SQLite; merging timber lines of repeated
// articles at 2,500 and 5,000 lines, to show the merge grows linearly.
// Ratios of the medians of eleven runs are printed after the runs.
// bench-links: avrelon_vouchers_loading avrelon_testkit SQLite::SQLite3 Qt6::Widgets

#include "SinCajas.h"
#include "TimesReporter.h"
#include "WidgetBenchmarks.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/loading/AsignarDatosComprobante.h"
#include "vouchers/loading/FusionLineas.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/sqlite/SqliteFunctions.h"
#include "platform/controls/FlexGrid.h"
#include "platform/ui/Prompter.h"
#include "startup/GlobalModule.h"
#include "support/MainDatabase.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int kLineas = 1000;
const QString kId = QStringLiteral("000100000001X");

struct Base {
    testkit::SpanishRegional regional;
    testkit::TempDatabase db;
    SinCajas cajas;

    Base()
    {
        ui::setPrompter(&cajas);
        ado::Connection& c = db.gestion();
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('RM', 1, 'VENTAS')"));
        c.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, IDREPARTO) "
                                 "VALUES ('RM', ?, 'C001', 0, 0)"),
                  QVariantList{kId});
        for (int i = 0; i < kLineas; ++i) {
            const QString art = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
            c.Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, TASAIVA) "
                                     "VALUES (?, ?, 'UN', 3, 21)"),
                      QVariantList{art, QStringLiteral("Artículo %1").arg(i)});
            // One article in ten is also sold by the box.
            if (i % 10 == 0)
                c.Execute(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                                         "VALUES (?, 'UN', 'CJ', 12)"),
                          QVariantList{art});
            c.Execute(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                                     "IDUNIDAD, IDUNIDADBASE, IMPORTE, IMPORTE_S_IVA, TOTAL, COSTO, EXENTO, SECUENCIA) "
                                     "VALUES ('RM', ?, ?, ?, 2, 'UN', 'UN', 10, 10, 20, 3, 0, ?)"),
                      QVariantList{kId, art, QStringLiteral("Artículo %1").arg(i), i + 1});
        }
        c.CommitTrans();
        testkit::openGestion(startup::gDB(), db, QStringLiteral("bench"));
    }
};

Base& base()
{
    static Base b;
    return b;
}

// The three grids of a voucher window, laid out as the window lays them out.
struct Grillas {
    controls::FlexGrid tareas, articulos, otros;

    Grillas()
    {
        for (controls::FlexGrid* g : {&tareas, &articulos, &otros}) {
            g->setCols(vouchers::ColumnasArticulos);
            g->setRows(2);
            g->setFixedRows(1);
        }
    }
};

void BM_Load1000Lines(benchmark::State& state)
{
    Base& b = base();
    vouchers::ClsCmnCptes cmn;
    int filas = 0;
    std::unique_ptr<Grillas> g;
    for (auto _ : state) {
        state.PauseTiming();
        g = std::make_unique<Grillas>(); // the last load's grids go untimed, as they were built
        vouchers::OpcionesCarga op;
        state.ResumeTiming();
        if (!vouchers::AsignarDatosComprobante(cmn, QStringLiteral("RM"), kId, QStringLiteral("0"), g->tareas,
                                               g->articulos, g->otros, op))
            state.SkipWithError("load ended early");
        filas = g->articulos.Rows();
    }
    if (filas != kLineas + 2 || b.cajas.cajas)
        state.SkipWithError("unexpected grid");
}

// The floor: every column of the voucher's lines stepped through as text.
void BM_RawReadLines(benchmark::State& state)
{
    Base& b = base();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(QDir(b.db.folder()).filePath(QStringLiteral("GESTION.sqlite")).toUtf8().constData(), &handle,
                    SQLITE_OPEN_READONLY, nullptr);
    ado::sqlite::registerSqlServerFunctions(handle);
    int filas = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, "SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001X' "
                                   "ORDER BY ID", -1, &st, nullptr);
        filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++filas;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    if (filas != kLineas)
        state.SkipWithError("unexpected line count");
}

// n timber lines over 100 articles, each written into a new last row and merged.
void BM_MergeTimberLines(benchmark::State& state)
{
    base();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        controls::FlexGrid grid;
        grid.setCols(vouchers::ColumnasArticulos);
        grid.setRows(1);
        vouchers::FusionLineas fusion;
        for (int i = 0; i < n; ++i) {
            grid.setRows(grid.Rows() + 1);
            const int fila = grid.Rows() - 1;
            grid.setTextMatrix(fila, vouchers::ColArticulo, QStringLiteral("M%1").arg(i % 100));
            grid.setTextMatrix(fila, vouchers::ColUnidad, QStringLiteral("TI"));
            grid.setTextMatrix(fila, vouchers::ColEspesor, QString::number(i % 7));
            grid.setTextMatrix(fila, vouchers::ColCantidad, QStringLiteral("2"));
            grid.setTextMatrix(fila, vouchers::ColImporte, QStringLiteral("10,5"));
            grid.setTextMatrix(fila, vouchers::ColTotal, QStringLiteral("21"));
            fusion.fusiona(grid);
        }
        if (grid.Rows() != 701)
            state.SkipWithError("unexpected merge");
    }
}

// The machine is shared and slows down for a few tenths of a second at a
// time: eleven runs of each, compared by their medians, so that such a spell
// has to cover six runs of one benchmark to move its median.
constexpr int kRepeticiones = 11;

void medianas(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(kRepeticiones)->ReportAggregatesOnly(true);
}

// As many loads a run as fill half a second, as the raw read's runs do: the
// two medians are then taken over spans of the same length.
BENCHMARK(BM_Load1000Lines)->Apply(medianas);
BENCHMARK(BM_RawReadLines)->Apply(medianas);
BENCHMARK(BM_MergeTimberLines)->Arg(2500)->Arg(5000)->Apply(medianas);

class Ratios : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        const std::string mediana = "/repeats:" + std::to_string(kRepeticiones);
        const double floor = time("BM_RawReadLines" + mediana);
        if (floor > 0)
            std::cout << "load / raw read:                 " << time("BM_Load1000Lines" + mediana) / floor
                      << '\n';
        const double mitad = time("BM_MergeTimberLines/2500" + mediana);
        if (mitad > 0)
            std::cout << "merge 5,000 / merge 2,500 lines: " << time("BM_MergeTimberLines/5000" + mediana) / mitad
                      << '\n';
    }
};

} // namespace

int main(int argc, char** argv)
{
    Ratios ratios;
    return runWidgetBenchmarks(argc, argv, [] { base(); }, &ratios);
}
