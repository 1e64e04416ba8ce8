// Filling the request lists (ArmaVistas) in both views against running the
// same statements alone, in one run, on 100,000 pending request lines over
// 5,000 articles (BENCH_ARTICULOS and BENCH_LINEAS choose another scale).
// bench-links: avrelon_purchase_requests avrelon_schema Qt6::Widgets

#include "BaseDemo.h"
#include "WidgetBenchmarks.h"

#include "purchase_requests/FrmAvrelon.h"

#include "data/DemoData.h"
#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "startup/GlobalModule.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

namespace {

using purchase_requests::FrmAvrelon;

void eligeVista(FrmAvrelon& w, bool porArticulos)
{
    QSignalBlocker a(w.optArticulos);
    QSignalBlocker u(w.optUsuarios);
    (porArticulos ? w.optArticulos : w.optUsuarios)->setChecked(true);
}

// The demo office at the benchmark's scale and the window loaded on it, built once.
struct Oficina {
    QTemporaryDir dir;
    std::unique_ptr<FrmAvrelon> ventana;

    Oficina()
    {
        data::DemoScale scale;
        scale.articles = qEnvironmentVariableIntValue("BENCH_ARTICULOS");
        scale.pendingRequestLines = qEnvironmentVariableIntValue("BENCH_LINEAS");
        if (scale.articles <= 0 || scale.pendingRequestLines <= 0) {
            scale.articles = 5000;
            scale.pendingRequestLines = 100000;
        }
        abreBaseDemo(dir.path(), scale);
        ventana = std::make_unique<FrmAvrelon>();
        // The load fills the lists once; the cheaper view keeps the set-up short.
        eligeVista(*ventana, false);
        if (!ventana->Form_Load()) {
            std::cerr << "the demo database did not open\n";
            std::exit(1);
        }
    }
};

Oficina& oficina()
{
    static Oficina o;
    return o;
}

void ArmaVistas(benchmark::State& state)
{
    FrmAvrelon& w = *oficina().ventana;
    eligeVista(w, state.range(0) == 1);
    for (auto _ : state)
        w.ArmaVistas();
    state.counters["filas"] = w.LvwCab->ListItems().Count();
}

// The statement alone: opened (every row fetched) and each row's values read.
void Consulta(benchmark::State& state)
{
    FrmAvrelon& w = *oficina().ventana;
    const bool porArticulos = state.range(0) == 1;
    long filas = 0;
    QVariantList sinValores; // the whole list binds none
    for (auto _ : state) {
        QString sql = porArticulos ? w.SentenciaArticulos(nullptr, sinValores) : w.SentenciaSolicitudes(nullptr, sinValores);
        ado::Recordset rs;
        if (startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
            == db::Lectura::Fallida) {
            state.SkipWithError("the statement was refused");
            break;
        }
        filas = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int c = 0; c < rs.fields().Count(); ++c)
                benchmark::DoNotOptimize(rs.fields().Item(c).Value());
            ++filas;
        }
        rs.Close();
    }
    state.counters["filas"] = filas;
}

// Argument 1: by articles; 0: by users. Each run first warms the page cache
// the other view's run left holding its own tables, so the statement alone
// and the filling are timed alike.
BENCHMARK(Consulta)->Arg(1)->Arg(0)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(ArmaVistas)->Arg(1)->Arg(0)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, oficina);
}
