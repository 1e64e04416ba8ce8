// The voucher query filled with 10,000 vouchers of one type ("SCOT", the
// general statement) against its statement alone (opened and read to the
// end), and the purchase-order listing of 10,000 orders, whose rows look up
// their reception voucher, against its statement alone; in one run, with the
// ratios of their medians printed at the end; and a search run again on the
// shown window.
// bench-links: avrelon_vouchers_dialogs avrelon_schema

#include "TimesReporter.h"
#include "WidgetBenchmarks.h"

#include "BaseBench.h"

#include "data/DatabaseBuilder.h"
#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "platform/win/ProgramFolder.h"
#include "startup/GlobalModule.h"
#include "vouchers/dialogs/ConsultaCptesSql.h"
#include "vouchers/dialogs/FrmConsComprobantes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>

namespace {

const QString kBase = QStringLiteral("GESTION");
constexpr int kVouchers = 10000;

// 10,000 "SCOT" vouchers and 10,000 approved purchase orders, each order with
// one reception voucher in the stock movements.
void fill(ado::Connection& c)
{
    c.Execute(QStringLiteral("CREATE TABLE DIGITOS (I INTEGER)"));
    c.Execute(QStringLiteral("INSERT INTO DIGITOS VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
    const QString n = QStringLiteral("(a.I * 1000 + b.I * 100 + c.I * 10 + d.I + 1)");
    const QString desde = QStringLiteral(" FROM DIGITOS a, DIGITOS b, DIGITOS c, DIGITOS d");
    c.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, IMPORTE, "
                             "FECHAHORA_GRABACION) SELECT 'SCOT', printf('0001-%08d', %1), 'PR0001', "
                             "'Proveedor ' || %1, '2024-10-01', %1 * 1.5, '2024-10-01 10:00:00'")
                  .arg(n)
              + desde);
    c.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, IMPORTE, APROBADO) "
                             "SELECT 'OC', printf('0001-%08d', %1), 'PR0001', 'Proveedor', '2024-10-01', %1, 1")
                  .arg(n)
              + desde);
    c.Execute(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) "
                             "SELECT 'IR', printf('0002-%08d', %1), 'OC', printf('0001-%08d', %1)")
                  .arg(n)
              + desde);
    c.Execute(QStringLiteral("DROP TABLE DIGITOS"));
}

struct Database {
    QTemporaryDir dir;
    Database()
    {
        preparaCarpetaBench(dir.path());
        data::createDatabase(dir.path(), kBase, data::kGestionSchema);
        abreBaseBench(kBase);
        fill(startup::gDB().gCnn());
    }
};

void ready()
{
    static Database d;
    abreBaseBench(kBase);
}

QString statement(const QString& tc)
{
    vouchers::dialogs::PedidoConsulta p;
    p.Tipo = vouchers::dialogs::ResuelveTipo(tc);
    return vouchers::dialogs::ArmaSentencia(p).sql;
}

void statementAlone(benchmark::State& state, const QString& tc)
{
    ready();
    int rows = 0;
    for (auto _ : state) {
        QString sql = statement(tc);
        ado::Recordset rs;
        if (startup::gDB().AbrirRecordset(sql, rs) == db::Lectura::Fallida) {
            state.SkipWithError("the statement was refused");
            break;
        }
        rows = 0;
        for (; !rs.Eof(); rs.MoveNext())
            ++rows;
    }
    if (rows != kVouchers)
        state.SkipWithError("unexpected row count");
}

// From a new window to one filled, shown and with its list laid out (every
// row), as its first paint needs it: asking where the last row goes runs a
// layout still pending, as the paint would. The paint itself runs untimed,
// the window's close is timed.
void fill(benchmark::State& state, const QString& tc)
{
    ready();
    int rows = 0;
    for (auto _ : state) {
        vouchers::dialogs::FrmConsComprobantes d;
        d.TC = tc;
        d.ConsultaCptes();
        d.show();
        rows = d.ListView1->ListItems().Count();
        if (rows > 0 && !d.ListView1->visualItemRect(d.ListView1->ListItems().Item(rows)).isValid())
            state.SkipWithError("the list is not laid out");
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != kVouchers)
        state.SkipWithError("unexpected row count");
}

// A search run again on the shown window (the search button): the same fill
// while the list is on screen, where each pass of pending events lays the
// list out and paints it. Its final paint runs untimed.
void BM_ScotSearchShown(benchmark::State& state)
{
    ready();
    vouchers::dialogs::FrmConsComprobantes d;
    d.TC = QStringLiteral("SCOT");
    d.ConsultaCptes();
    d.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        d.ConsultaCptes();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (d.ListView1->ListItems().Count() != kVouchers)
        state.SkipWithError("unexpected row count");
}

void BM_ScotStatement(benchmark::State& s) { statementAlone(s, QStringLiteral("SCOT")); }
void BM_ScotFill(benchmark::State& s) { fill(s, QStringLiteral("SCOT")); }
void BM_OcStatement(benchmark::State& s) { statementAlone(s, QStringLiteral("OC")); }
void BM_OcFill(benchmark::State& s) { fill(s, QStringLiteral("OC")); }

// The machine is shared: seven runs of ten each, compared by their medians.
void medianas(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ScotStatement)->Apply(medianas);
BENCHMARK(BM_ScotFill)->Apply(medianas);
BENCHMARK(BM_OcStatement)->Apply(medianas);
BENCHMARK(BM_OcFill)->Apply(medianas);
BENCHMARK(BM_ScotSearchShown)->Apply(medianas);

class Ratios : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        for (const char* tipo : {"Scot", "Oc"}) {
            const std::string medianas = "/iterations:10/repeats:7";
            const double alone = time(std::string("BM_") + tipo + "Statement" + medianas);
            const double filled = time(std::string("BM_") + tipo + "Fill" + medianas);
            if (alone > 0)
                std::printf("%s: fill / statement alone = %.2f\n", tipo, filled / alone);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    Ratios reporter;
    return runWidgetBenchmarks(argc, argv, [] { ready(); }, &reporter);
}
