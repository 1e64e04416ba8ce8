// The two lot dialogs prepared over large stocks, each at two sizes in one
// run: the serial and lot dialog over 5,000 and 10,000 stock rows (without
// and with earlier entries and other lines' lots), the lot and position
// dialog over 1,000 and 2,000 position rows (with and without earlier
// entries), and the entry grid of 25,000 and 50,000 units with earlier
// serials. Linear work shows as a time that doubles with the size.
// bench-links: avrelon_vouchers_dialogs avrelon_schema Qt6::Widgets

#include "BaseDemo.h"
#include "WidgetBenchmarks.h"

#include "vouchers/dialogs/FrmCargaLotesySeries.h"
#include "vouchers/dialogs/FrmLoteyPosicion.h"

#include "data/DemoData.h"
#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/controls/FlexGrid.h"
#include "startup/GlobalModule.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

using vouchers::dialogs::FrmCargaLotesySeries;
using vouchers::dialogs::FrmLoteyPosicion;

const QChar kChr255(0x00FF);

// Appends the row count to the prefix, so each size gets its own article and the stocks of the two
// sizes never mix: articuloDe("SERIES", 5000) gives "SERIES5000".
QString articuloDe(const char* prefijo, int filas)
{
    return QString::fromLatin1(prefijo) + QString::number(filas);
}

// Divides the index by four before padding to six digits, so four consecutive rows share a lot: i
// = 0..3 give "L000000", i = 7 gives "L000001".
QString lote(int i)
{
    return QStringLiteral("L%1").arg(i / 4, 6, 10, QLatin1Char('0'));
}

// Pads the index itself to seven digits, so every row gets its own serial: serie(42) gives
// "S0000042".
QString serie(int i)
{
    return QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Pads the index to five digits: posicion(42) gives "P00042".
QString posicion(int i)
{
    return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The demo office plus the bench's stocks, built once.
struct Oficina {
    // The demo database lives in this folder for as long as the Oficina, and the Oficina is a
    // function-local static, so it lasts the whole run.
    QTemporaryDir dir;

    Oficina()
    {
        data::DemoScale scale;
        scale.articles = 20;
        scale.pendingRequestLines = 10;
        abreBaseDemo(dir.path(), scale);
        // A single transaction wraps all 18,000 inserts: 15,000 stock rows, 2,000 positions and
        // 3,000 balances.
        ado::Connection& c = startup::gDB().gCnn();
        c.BeginTrans();
        // Each size gets one stock row per index under its own article, in depot "   1" (padded to
        // four characters), with quantity 3.
        for (int filas : {5000, 10000})
            for (int i = 0; i < filas; ++i)
                c.Execute(QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, "
                                         "CANTIDAD) VALUES (?, '   1', ?, ?, 3)"),
                          {articuloDe("SERIES", filas), lote(i), serie(i)});
        // Inserts positions P00000 to P01999, with ORDENINGRESO running down from 2000 to 1, the
        // reverse of their code order.
        for (int i = 0; i < 2000; ++i)
            c.Execute(QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, IDDEPOSITO, ORDENINGRESO) VALUES (?, '   1', ?)"),
                      {posicion(i), 2000 - i});
        // Each size gets one balance of 2 per position, carrying lot(i). The 2,000 size covers
        // every position and the 1,000 size covers the first half.
        for (int filas : {1000, 2000})
            for (int i = 0; i < filas; ++i)
                c.Execute(QStringLiteral("INSERT INTO AC_SALDOSLAYOUT (IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE, "
                                         "IDUNIDADBASE, SALDO) VALUES ('   1', ?, ?, ?, 'UN', 2)"),
                          {articuloDe("POS", filas), posicion(i), lote(i)});
        c.CommitTrans();
    }
};

// The office is built on the first call and shared by every benchmark in this file.
Oficina& oficina()
{
    static Oficina o;
    return o;
}

// Every stock row as an earlier item with quantity 1, and every lot as taken
// once by another line.
struct Anteriores {
    // Every string opens with "|" and every entry ends with "|", so each entry is fenced on both
    // sides. With filas = 2, lotes is "|L000000<0xFF>S0000000|L000000<0xFF>S0000001|" and
    // cantidades is "|1|1|".
    QString lotes = QStringLiteral("|"), cantidades = QStringLiteral("|");
    QString usados = QStringLiteral("|"), usadas = QStringLiteral("|");

    explicit Anteriores(int filas)
    {
        for (int i = 0; i < filas; ++i) {
            lotes += lote(i) + kChr255 + serie(i) + QLatin1Char('|');
            cantidades += QStringLiteral("1|");
            // i % 4 == 0 picks the first row of each lot, so every lot appears once with an empty
            // serial after kChr255. For 5,000 rows that gives 1,250 entries.
            if (i % 4 == 0) {
                usados += lote(i) + kChr255 + QLatin1Char('|');
                usadas += QStringLiteral("1|");
            }
        }
    }
};

// The earlier-entry strings are built before the loop, so their cost stays out of the timing. Each
// iteration builds a fresh dialog and loads it. The counter takes the grid's row count less its
// first row, as seen in the last iteration.
void salida(benchmark::State& state, bool conAnteriores)
{
    const int filas = static_cast<int>(state.range(0));
    const Anteriores anteriores(filas);
    int cargadas = 0;
    for (auto _ : state) {
        FrmCargaLotesySeries d;
        d.EsConsultaDeSerieLote = true;
        d.EsLote = true;
        d.Articulo = articuloDe("SERIES", filas);
        d.Deposito = QStringLiteral("   1");
        d.Cantidad = filas;
        // Lotes and Series receive the per-row entries with quantity 1, and LotesExistentes and
        // SeriesExistentes receive the lots taken once by other lines.
        if (conAnteriores) {
            d.Lotes = anteriores.lotes;
            d.Series = anteriores.cantidades;
            d.LotesExistentes = anteriores.usados;
            d.SeriesExistentes = anteriores.usadas;
        }
        d.CargaDatos();
        cargadas = d.MSFlexGrid1->Rows() - 1;
    }
    state.counters["filas"] = cargadas;
}

void BM_SeriesSalida(benchmark::State& state)
{
    salida(state, false);
}

void BM_SeriesSalidaConAnteriores(benchmark::State& state)
{
    salida(state, true);
}

void posiciones(benchmark::State& state, bool conAnteriores)
{
    const int filas = static_cast<int>(state.range(0));
    // Also built outside the loop. For filas = 2, anteriores is "|P00000*1|P00001*1|" and lotes is
    // "|L000000|L000000|".
    QString anteriores = QStringLiteral("|"), lotes = QStringLiteral("|");
    for (int i = 0; i < filas; ++i) {
        anteriores += posicion(i) + QStringLiteral("*1|");
        lotes += lote(i) + QLatin1Char('|');
    }
    int cargadas = 0;
    for (auto _ : state) {
        FrmLoteyPosicion d;
        d.EsPosicion = true;
        d.EsLote = true;
        d.IUNIDAD = QStringLiteral("UN");
        d.Articulo = articuloDe("POS", filas);
        d.Deposito = QStringLiteral("1");
        d.Cantidad1 = filas;
        if (conAnteriores) {
            d.EsConsultaDePosicionLote = true;
            d.PosicionesAnteriores = anteriores;
            d.LotesAnteriores = lotes;
        }
        d.CargaDatos();
        cargadas = d.MSFlexGrid1->Rows() - 1;
    }
    state.counters["filas"] = cargadas;
}

void BM_Posiciones(benchmark::State& state)
{
    posiciones(state, false);
}

void BM_PosicionesConAnteriores(benchmark::State& state)
{
    posiciones(state, true);
}

// The serial list is built untimed. For 3 units it is "|S0000000|S0000001|S0000002|". No article
// or depot is set, only the count and the earlier serials.
void BM_Entrada(benchmark::State& state)
{
    const int unidades = static_cast<int>(state.range(0));
    QString series = QStringLiteral("|");
    for (int i = 0; i < unidades; ++i)
        series += serie(i) + QLatin1Char('|');
    int cargadas = 0;
    for (auto _ : state) {
        FrmCargaLotesySeries d;
        d.EsSerie = true;
        d.Cantidad = unidades;
        d.SeriesAnteriores = series;
        d.CargaDatos();
        cargadas = d.MSFlexGrid1->Rows() - 1;
    }
    state.counters["filas"] = cargadas;
}

// Each benchmark runs at two sizes, one double the other, so linear work shows as doubled
// milliseconds between the two rows.
BENCHMARK(BM_SeriesSalida)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesSalidaConAnteriores)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posiciones)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosicionesConAnteriores)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Entrada)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

// The setup lambda only calls oficina(), so the shared office exists when runWidgetBenchmarks
// invokes it.
int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { oficina(); });
}
