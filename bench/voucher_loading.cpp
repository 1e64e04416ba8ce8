// Loading stored vouchers into voucher grids, each against a raw read of its
// lines through SQLite:
// - a plain 1,000-line delivery note (one article in ten with a unit
//   equivalence) into bare grids;
// - two 1,000-line vouchers as a site keeps them, loaded for an invoice into
//   grids laid out and shown as the voucher window shows them: a delivery
//   note with applied quantities and a distribution order, both with price
//   lists on their lines and the package, volume and weight units set, so
//   the equivalences convert;
// - a 5,000-line timber delivery note over 100 articles whose lines merge
//   into 400 rows;
// and merging timber lines alone at 2,500 and 5,000 lines, to show the merge
// grows linearly; the plain note again at 10,000 lines (over 10,000
// articles), to show the load grows linearly. Ratios of the medians of CPU
// time, which a loaded machine does not stretch, are printed after the runs.
// bench-links: avrelon_vouchers_loading avrelon_vouchers_common avrelon_testkit SQLite::SQLite3 Qt6::Widgets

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
#include "platform/ui/TextMeasure.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"
#include "support/MainDatabase.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int kLineas = 1000;
constexpr int kLineasMadera = 5000;
constexpr int kLineasGrande = 10000;
const QString kId = QStringLiteral("000100000001X");
const QString kIdAplicado = QStringLiteral("000200000001X");
const QString kIdReparto = QStringLiteral("000300000001X");
const QString kIdMadera = QStringLiteral("000400000001X");
const QString kIdGrande = QStringLiteral("000500000001X");

void lineaGuardada(ado::Connection& c, const QString& id, const QString& art, double cantidad, int secuencia,
                   const QString& unidad = QStringLiteral("UN"), const QVariant& lista = {})
{
    c.Execute(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                             "IDUNIDAD, IDUNIDADBASE, IMPORTE, IMPORTE_S_IVA, TOTAL, COSTO, EXENTO, SECUENCIA, IDLISTA) "
                             "VALUES ('RM', ?, ?, ?, ?, ?, 'UN', 10, 10, ?, 3, 0, ?, ?)"),
              QVariantList{id, art, QStringLiteral("Artículo ") + art, cantidad, unidad, 10 * cantidad, secuencia, lista});
}

void articulo(ado::Connection& c, const QString& art, const QVariant& pideMedidas = {})
{
    c.Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, TASAIVA, PIDEMEDIDAS) "
                             "VALUES (?, ?, 'UN', 3, 21, ?)"),
              QVariantList{art, QStringLiteral("Artículo ") + art, pideMedidas});
}

void cabecera(ado::Connection& c, const QString& id, int reparto)
{
    c.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, IDREPARTO) "
                             "VALUES ('RM', ?, 'C001', 0, ?)"),
              QVariantList{id, reparto});
}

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
        planos(c, kId, kLineas);
        planos(c, kIdGrande, kLineasGrande);
        deSitio(c);
        madera(c);
        c.CommitTrans();
        testkit::openGestion(startup::gDB(), db, QStringLiteral("bench"));
    }

    // A plain delivery note, one article a line; the large note shares the
    // small one's articles and brings its own for the lines beyond them.
    static void planos(ado::Connection& c, const QString& id, int lineas)
    {
        cabecera(c, id, 0);
        for (int i = 0; i < lineas; ++i) {
            const QString art = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
            if (id == kId || i >= kLineas)
                articuloPlano(c, art, i);
            lineaGuardada(c, id, art, 2, i + 1);
        }
    }

    static void articuloPlano(ado::Connection& c, const QString& art, int i)
    {
        articulo(c, art);
        // One article in ten is also sold by the box.
        if (i % 10 == 0)
            c.Execute(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                                     "VALUES (?, 'UN', 'CJ', 12)"),
                      QVariantList{art});
    }

    // The delivery note and the distribution order of a site: every article
    // in a sales price list, half of them with a box and a weight, a third
    // partly delivered already, the order's articles partly distributed.
    static void deSitio(ado::Connection& c)
    {
        cabecera(c, kIdAplicado, 0);
        cabecera(c, kIdReparto, -1);
        for (int i = 0; i < kLineas; ++i) {
            const QString art = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
            articulo(c, art);
            c.Execute(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDUNIDAD, PRECIO, CONIVA) "
                                     "VALUES ('   1', 'V', ?, 'UN', 10, ?)"),
                      QVariantList{art, i % 2});
            if (i % 2 == 0)
                c.Execute(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                                         "VALUES (?, 'UN', 'CJ', 12), (?, 'UN', 'KG', 0.5), (?, 'UN', 'M3', 250)"),
                          QVariantList{art, art, art});
            if (i % 3 == 0)
                c.Execute(QStringLiteral("INSERT INTO V_MV_INSUMOS_APLICACION (TCO_ORIGEN, IDCOMPROBANTEORIGEN, IDARTICULO, "
                                         "CANTIDADAPLICADA) VALUES ('RM', ?, ?, 2)"),
                          QVariantList{kIdAplicado, art});
            c.Execute(QStringLiteral("INSERT INTO V_MV_REPARTO (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) VALUES ('RM', ?, ?, 4)"),
                      QVariantList{kIdReparto, art});
            if (i % 4 == 0)
                c.Execute(QStringLiteral("INSERT INTO V_MV_REPARTO_ENTREGAS (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) "
                                         "VALUES ('RM', ?, ?, 1)"),
                          QVariantList{kIdReparto, art});
            lineaGuardada(c, kIdAplicado, art, 6, i + 1, QStringLiteral("UN"), QStringLiteral("1"));
            lineaGuardada(c, kIdReparto, art, 6, i + 1, QStringLiteral("UN"), QStringLiteral("1"));
        }
    }

    // Timber: 100 articles, half of them taking measures, each line in one
    // of seven thicknesses: the 5,000 lines merge into 7 rows for each
    // article with measures and one for each without, 400 rows.
    static void madera(ado::Connection& c)
    {
        cabecera(c, kIdMadera, 0);
        for (int i = 0; i < 100; ++i)
            articulo(c, QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? QStringLiteral("S") : QString());
        for (int i = 0; i < kLineasMadera; ++i) {
            const QString art = QStringLiteral("M%1").arg(i % 100, 3, 10, QLatin1Char('0'));
            c.Execute(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                                     "IDUNIDAD, IDUNIDADBASE, IMPORTE, IMPORTE_S_IVA, TOTAL, COSTO, EXENTO, SECUENCIA, "
                                     "ESPESOR, ANCHO, EQUIV_UDBASE, UD_PR, IMPORTE_UD, CANT_BL) "
                                     "VALUES ('RM', ?, ?, ?, 2, 'TI', 'UN', 10.5, 10.5, 21, 3, 0, ?, ?, '4', 3, 'M', 5, 1)"),
                      QVariantList{kIdMadera, art, QStringLiteral("Tabla ") + art, i + 1, QString::number(i / 100 % 7)});
        }
    }
};

Base& base()
{
    static Base b;
    return b;
}

// The three grids of a voucher window. Bare: laid out by hand and never
// shown. As the window shows them: laid out by the common class for the
// destination type and shown in a window.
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

struct GrillasDeVentana {
    QWidget ventana;
    controls::FlexGrid* tareas = new controls::FlexGrid(&ventana);
    controls::FlexGrid* articulos = new controls::FlexGrid(&ventana);
    controls::FlexGrid* otros = new controls::FlexGrid(&ventana);
    QLineEdit txt1, txt2, txt3;

    explicit GrillasDeVentana(vouchers::ClsCmnCptes& cmn)
    {
        auto* columna = new QVBoxLayout(&ventana);
        for (controls::FlexGrid* g : {tareas, articulos, otros})
            columna->addWidget(g);
        const ui::FontTextMeasure medidor(ventana.font());
        cmn.InicializaGrids(tareas, articulos, otros, &txt1, &txt2, &txt3, &medidor, QStringLiteral("FC"));
        ventana.resize(1200, 800);
        ventana.show();
        QCoreApplication::processEvents();
    }
};

// A plain note into bare grids.
void cargaPlana(benchmark::State& state, const QString& id, int lineas)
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
        if (!vouchers::AsignarDatosComprobante(cmn, QStringLiteral("RM"), id, QStringLiteral("0"), g->tareas,
                                               g->articulos, g->otros, op))
            state.SkipWithError("load ended early");
        filas = g->articulos.Rows();
    }
    if (filas != lineas + 2 || b.cajas.cajas)
        state.SkipWithError("unexpected grid");
}

void BM_Load1000Lines(benchmark::State& state)
{
    cargaPlana(state, kId, kLineas);
}

void BM_Load10000Lines(benchmark::State& state)
{
    cargaPlana(state, kIdGrande, kLineasGrande);
}

// The settings of a site that keeps measure units, or timber, for one run.
class Ajustes {
public:
    explicit Ajustes(bool madera)
        : m_bl(std::exchange(startup::gUnidadBL, QStringLiteral("CJ"))),
          m_m3(std::exchange(startup::gUnidadM3, QStringLiteral("M3"))),
          m_kg(std::exchange(startup::gUnidadKG, QStringLiteral("KG"))),
          m_maderera(std::exchange(startup::gMaderera, madera)),
          m_tiras(std::exchange(startup::gMadTiras, QStringLiteral("TI")))
    {
    }
    ~Ajustes()
    {
        startup::gUnidadBL = m_bl;
        startup::gUnidadM3 = m_m3;
        startup::gUnidadKG = m_kg;
        startup::gMaderera = m_maderera;
        startup::gMadTiras = m_tiras;
    }

private:
    QString m_bl, m_m3, m_kg;
    bool m_maderera;
    QString m_tiras;
};

// A voucher loaded for an invoice into the grids of a shown window; the
// window's pending events (the grids catching up with their rows) are
// timed with the load.
void cargaEnVentana(benchmark::State& state, const QString& id, bool madera, int filasEsperadas)
{
    Base& b = base();
    const Ajustes ajustes(madera);
    vouchers::ClsCmnCptes cmn;
    int filas = 0;
    std::unique_ptr<GrillasDeVentana> g;
    for (auto _ : state) {
        state.PauseTiming();
        g.reset();
        g = std::make_unique<GrillasDeVentana>(cmn);
        vouchers::OpcionesCarga op;
        op.CpteDestino = QStringLiteral("FC");
        op.LetraDestino = QStringLiteral("A");
        state.ResumeTiming();
        if (!vouchers::AsignarDatosComprobante(cmn, QStringLiteral("RM"), id, QStringLiteral("0"), *g->tareas,
                                               *g->articulos, *g->otros, op))
            state.SkipWithError("load ended early");
        QCoreApplication::processEvents();
        filas = g->articulos->Rows();
    }
    if (filas != filasEsperadas || b.cajas.cajas)
        state.SkipWithError("unexpected grid");
}

void BM_LoadApplied1000Lines(benchmark::State& state)
{
    cargaEnVentana(state, kIdAplicado, false, kLineas + 2);
}

void BM_LoadDistribution1000Lines(benchmark::State& state)
{
    cargaEnVentana(state, kIdReparto, false, kLineas + 2);
}

void BM_LoadTimber5000Lines(benchmark::State& state)
{
    cargaEnVentana(state, kIdMadera, true, 400 + 2);
}

// The floor: every column of a voucher's lines stepped through as text.
void rawRead(benchmark::State& state, const QString& id, int lineas)
{
    Base& b = base();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(QDir(b.db.folder()).filePath(QStringLiteral("GESTION.sqlite")).toUtf8().constData(), &handle,
                    SQLITE_OPEN_READONLY, nullptr);
    ado::sqlite::registerSqlServerFunctions(handle);
    const QByteArray sql = "SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'RM' AND IDCOMPROBANTE = '" + id.toUtf8()
                           + "' ORDER BY ID";
    int filas = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &st, nullptr);
        filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++filas;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    if (filas != lineas)
        state.SkipWithError("unexpected line count");
}

void BM_RawReadLines(benchmark::State& state)
{
    rawRead(state, kId, kLineas);
}

void BM_RawRead10000Lines(benchmark::State& state)
{
    rawRead(state, kIdGrande, kLineasGrande);
}

void BM_RawReadApplied(benchmark::State& state)
{
    rawRead(state, kIdAplicado, kLineas);
}

void BM_RawReadDistribution(benchmark::State& state)
{
    rawRead(state, kIdReparto, kLineas);
}

void BM_RawReadTimber(benchmark::State& state)
{
    rawRead(state, kIdMadera, kLineasMadera);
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
// time: seven runs of each, compared by their medians, so that such a spell
// has to cover four runs of one benchmark to move its median.
constexpr int kRepeticiones = 7;

void medianas(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(kRepeticiones)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Load1000Lines)->Apply(medianas);
BENCHMARK(BM_RawReadLines)->Apply(medianas);
BENCHMARK(BM_Load10000Lines)->Apply(medianas);
BENCHMARK(BM_RawRead10000Lines)->Apply(medianas);
BENCHMARK(BM_LoadApplied1000Lines)->Apply(medianas);
BENCHMARK(BM_RawReadApplied)->Apply(medianas);
BENCHMARK(BM_LoadDistribution1000Lines)->Apply(medianas);
BENCHMARK(BM_RawReadDistribution)->Apply(medianas);
BENCHMARK(BM_LoadTimber5000Lines)->Apply(medianas);
BENCHMARK(BM_RawReadTimber)->Apply(medianas);
BENCHMARK(BM_MergeTimberLines)->Arg(2500)->Arg(5000)->Apply(medianas);

class Ratios : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        razon("load / raw read, plain 1,000 lines:      ", "BM_Load1000Lines", "BM_RawReadLines");
        razon("load / raw read, plain 10,000 lines:     ", "BM_Load10000Lines", "BM_RawRead10000Lines");
        razon("load 10,000 / load 1,000 plain lines:    ", "BM_Load10000Lines", "BM_Load1000Lines");
        razon("load / raw read, applied 1,000 lines:    ", "BM_LoadApplied1000Lines", "BM_RawReadApplied");
        razon("load / raw read, distribution 1,000:     ", "BM_LoadDistribution1000Lines", "BM_RawReadDistribution");
        razon("load / raw read, timber 5,000 lines:     ", "BM_LoadTimber5000Lines", "BM_RawReadTimber");
        razon("merge 5,000 / merge 2,500 lines:         ", "BM_MergeTimberLines/5000", "BM_MergeTimberLines/2500");
    }

private:
    void razon(const char* texto, const std::string& medido, const std::string& base) const
    {
        const std::string mediana = "/repeats:" + std::to_string(kRepeticiones);
        const double divisor = cpuTime(base + mediana);
        if (divisor > 0)
            std::cout << texto << cpuTime(medido + mediana) / divisor << '\n';
    }
};

} // namespace

int main(int argc, char** argv)
{
    Ratios ratios;
    return runWidgetBenchmarks(argc, argv, [] { base(); }, &ratios);
}
