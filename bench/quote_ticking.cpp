// Ticking rows into the quote builder as the article master grows: N
// articles of ten providers, each with one pending request line; every row
// of the by-articles view ticked one by one, then a provider chosen from the
// provider list, at N = 100, 1,000 and 10,000. The cost of one tick at
// 10,000 rows against its cost at 100 is printed after the runs.
// bench-links: avrelon_purchase_requests avrelon_testkit Qt6::Widgets

#include "SinCajas.h"
#include "TimesReporter.h"
#include "WidgetBenchmarks.h"

#include "purchase_requests/FrmAvrelon.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"
#include "startup/GlobalModule.h"
#include "support/MainDatabase.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <QListWidget>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

namespace {

using purchase_requests::FrmAvrelon;

// Article a goes to provider 1 + a % 10, so each provider gets a tenth of the articles.
constexpr int kProveedores = 10;

// proveedor(3) gives "P03".
QString proveedor(int p)
{
    return QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'));
}

// The office of one size: its database, the main window open on it.
struct Oficina {
    testkit::SpanishRegional regional;
    testkit::TempDatabase db;
    // Its cajas count has to stay zero. BM_TickByArticles fails the run otherwise.
    SinCajas cajas;
    std::unique_ptr<FrmAvrelon> ventana;

    explicit Oficina(int articulos)
    {
        ui::setPrompter(&cajas);
        ado::Connection& c = db.gestion();
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Luminar')"));
        c.Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, LETRAS, EXTERNO, "
                                 "MODIFICANUMERACION, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) "
                                 "VALUES ('SCOT', 1, 'Solicitud de Cotización', 'COMPRAS', 'X', 0, 0, 1, 1, 99999999, 1)"));
        for (int p = 1; p <= kProveedores; ++p) {
            c.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES (?, ?, 'PR')"),
                      QVariantList{proveedor(p), QStringLiteral("Proveedor %1").arg(p)});
            c.Execute(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES (?, ?)"),
                      QVariantList{proveedor(p), QStringLiteral("Proveedor %1 SA").arg(p)});
        }
        // articulos / 20 + 1 headers cover every request number the lines use: with 100 articles,
        // a = 100 uses nro(6), and six headers exist.
        for (int s = 1; s <= articulos / 20 + 1; ++s)
            c.Execute(QStringLiteral("INSERT INTO SOLICITUDCPRA (NROSOLICITUD, USUARIO, FECHACARGA, UNEGOCIO) "
                                     "VALUES (?, ?, '2024-12-01', '1')"),
                      QVariantList{nro(s), QStringLiteral("U%1").arg(s % 30)});
        // Each article gets one pending line (ESTADO 1, quantity 3), grouped twenty to a request,
        // with users cycling modulo 30.
        for (int a = 1; a <= articulos; ++a) {
            const QString codigo = QStringLiteral("B%1").arg(a, 6, 10, QLatin1Char('0'));
            const QString descripcion = QStringLiteral("Artículo %1").arg(a);
            c.Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, PRESENTACION, "
                                     "CUENTAPROVEEDOR) VALUES (?, ?, 'T1', 'CAJA', ?)"),
                      QVariantList{codigo, descripcion, proveedor(1 + a % kProveedores)});
            c.Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                     "CANTIDAD, UNIMED, ESTADO) VALUES (?, ?, ?, ?, 3, 'UN', 1)"),
                      QVariantList{nro(a / 20 + 1), QStringLiteral("U%1").arg((a / 20 + 1) % 30), codigo,
                                   descripcion});
        }
        c.CommitTrans();
        testkit::openGestion(startup::gDB(), db, QStringLiteral("compras"));
        ventana = std::make_unique<FrmAvrelon>();
        if (!ventana->Form_Load()) {
            std::cerr << "the database did not open\n";
            std::exit(1);
        }
        // The by-articles view is chosen once at build time. Inicializa in each iteration reloads
        // it.
        ventana->optArticulos->setChecked(true);
    }

    // nro(6) gives "000100000006X".
    static QString nro(int n) { return QStringLiteral("0001%1X").arg(n, 8, 10, QLatin1Char('0')); }
};

// One office at a time: a new size builds its own.
Oficina& oficina(int articulos)
{
    // The old office is destroyed before the new one is built, so two windows and databases never
    // coexist. Calling with a different size rebuilds every time.
    static std::unique_ptr<Oficina> o;
    static int tamano = 0;
    if (tamano != articulos) {
        o.reset();
        o = std::make_unique<Oficina>(articulos);
        tamano = articulos;
    }
    return *o;
}

void BM_TickByArticles(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Oficina& o = oficina(n);
    FrmAvrelon& w = *o.ventana;
    int marcadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Inicializa runs untimed. Ticking every row and then picking the first provider is timed.
        w.Inicializa();
        state.ResumeTiming();
        for (int i = 1; i <= w.LvwCab->ListItems().Count(); ++i) {
            controls::ListItem* fila = w.LvwCab->ListItems().Item(i);
            fila->setChecked(true);
            emit w.LvwCab->ItemCheck(fila);
        }
        w.LstPro->setCurrentRow(0);
        w.LstPro_Click();
        state.PauseTiming();
        // Counting the checked article rows runs untimed.
        marcadas = 0;
        for (int i = 1; i <= w.LvwArt->ListItems().Count(); ++i)
            marcadas += w.LvwArt->ListItems().Item(i)->Checked() ? 1 : 0;
        state.ResumeTiming();
    }
    // Expects all n articles listed, one provider's tenth of them checked (10 of 100) and no box
    // shown.
    if (w.LvwArt->ListItems().Count() != n || marcadas != n / kProveedores || o.cajas.cajas)
        state.SkipWithError("unexpected quote builder");
    // An iteration-invariant rate multiplies n by the iterations and divides by the time, and
    // inverting it gives seconds per tick. For example, 5 iterations of 100 ticks in 0.5 s gives
    // 1000 per second, which inverts to 0.001 s.
    state.counters["s_por_tilde"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}

class Ratios : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        // By CPU time, which a loaded machine does not stretch.
        const double chico = cpuTime("BM_TickByArticles/100/iterations:5") / 100;
        const double grande = cpuTime("BM_TickByArticles/10000/iterations:1") / 10000;
        // A missing or zero time skips the ratio. For example, 0.002 s per tick at 100 rows and
        // 0.004 s at 10,000 rows prints 2.
        if (chico > 0 && grande > 0)
            std::cout << "one tick at 10,000 rows / one tick at 100 rows: " << grande / chico << '\n';
    }
};

// The iteration count falls as the size grows.
BENCHMARK(BM_TickByArticles)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickByArticles)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickByArticles)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Ratios ratios;
    // The setup is empty because each benchmark builds the office for its own size. Ratios prints
    // the per-tick ratio when reporting finishes.
    return runWidgetBenchmarks(argc, argv, [] {}, &ratios);
}
