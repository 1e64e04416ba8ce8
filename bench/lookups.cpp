// The lookup windows against their statements alone, in one run: the list
// window over 100,000 articles x 8 columns with stock colours up to its first
// paint, one keystroke of its incremental search, and the tree window over
// 10,110 codes of four levels, read in the order of their codes and in the
// order of their descriptions, and the articles of a 1,000-line voucher
// resolved through one read-ahead as a voucher load resolves them
// (BENCH_ARTICULOS chooses another number of articles).
// bench-links: avrelon_lookups avrelon_schema Qt6::Widgets

#include "WidgetBenchmarks.h"

#include "BaseDemo.h"
#include "TimesReporter.h"

#include "lookups/ArticulosLeidos.h"
#include "lookups/BuscaArticulo.h"
#include "lookups/Lib_FrmCons3.h"
#include "lookups/Lib_FrmCons3Tree.h"
#include "lookups/ModeloArbol.h"

#include "data/DemoData.h"
#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/RowListView.h"
#include "startup/GlobalModule.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <iostream>
#include <memory>

namespace {

const QString kArticulos = QStringLiteral(
    "SELECT IDARTICULO, DESCRIPCION, PRESENTACION, IDUNIDAD, PRECIO, CUENTAPROVEEDOR, PUNTOPEDIDO, Stock "
    "FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");
const QString kArbol = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM ARBOL_BENCH ORDER BY CODIGO");
// The same codes as a lookup ordered by its description reads them: a code
// no longer comes after the one before it.
const QString kArbolPorDescripcion =
    QStringLiteral("SELECT CODIGO, DESCRIPCION FROM ARBOL_BENCH ORDER BY DESCRIPCION");

// The demo office with many articles and a code table of four levels, built once.
struct Oficina {
    QTemporaryDir dir;

    Oficina()
    {
        data::DemoScale scale;
        scale.articles = qEnvironmentVariableIntValue("BENCH_ARTICULOS");
        if (scale.articles <= 0)
            scale.articles = 100000;
        scale.pendingRequestLines = 100;
        abreBaseDemo(dir.path(), scale);
        creaArbol(startup::gDB().gCnn());
    }

    static void creaArbol(ado::Connection& c)
    {
        c.Execute(QStringLiteral("CREATE TABLE ARBOL_BENCH (CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, DESCRIPCION VARCHAR(50))"));
        c.BeginTrans();
        for (int a = 0; a < 10; ++a) {
            const QString n1 = QString::number(a);
            c.Execute(QStringLiteral("INSERT INTO ARBOL_BENCH VALUES (?, ?)"), {n1, QStringLiteral("Grupo ") + n1});
            for (int b = 0; b < 10; ++b) {
                const QString n2 = n1 + QString::number(b);
                c.Execute(QStringLiteral("INSERT INTO ARBOL_BENCH VALUES (?, ?)"), {n2, QStringLiteral("Rubro ") + n2});
                for (int d = 0; d < 10; ++d) {
                    const QString n3 = n2 + QString::number(d);
                    c.Execute(QStringLiteral("INSERT INTO ARBOL_BENCH VALUES (?, ?)"), {n3, QStringLiteral("Clase ") + n3});
                    for (int e = 0; e < 9; ++e) {
                        const QString n4 = n3 + QString::number(e);
                        c.Execute(QStringLiteral("INSERT INTO ARBOL_BENCH VALUES (?, ?)"),
                                  {n4, QStringLiteral("Item ") + n4});
                    }
                }
            }
        }
        c.CommitTrans();
    }
};

Oficina& oficina()
{
    static Oficina o;
    return o;
}

// Opens the statement read only; a refused one ends the benchmark with an error.
bool abreLectura(QString sql, ado::Recordset& rs, benchmark::State& state)
{
    if (startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
        != db::Lectura::Fallida)
        return true;
    state.SkipWithError("the statement was refused");
    return false;
}

void abre(const QString& sentencia, benchmark::State& state)
{
    long filas = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        if (!abreLectura(sentencia, rs, state))
            break;
        filas = rs.RecordCount();
        rs.Close();
    }
    state.counters["filas"] = filas;
}

// The process's minor page faults so far: memory touched for the first time.
long fallosDePagina()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_minflt;
}

// Counts the paint events the program's widgets receive.
class Pinturas : public QObject {
public:
    int cuantas = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++cuantas;
        return false;
    }
};

// Shows a loaded window and lets it handle the events of its showing, its
// first paint among them; returns how many widgets were painted.
int muestra(QWidget& ventana)
{
    Pinturas pinturas;
    QCoreApplication::instance()->installEventFilter(&pinturas);
    ventana.show();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&pinturas);
    return pinturas.cuantas;
}

void prepara(lookups::Lib_FrmCons3& w)
{
    w.sql = kArticulos;
    w.MuestraStock = QStringLiteral("SI");
    w.StkNivel1 = 32768;
    w.StkNivel2 = 8388608;
    w.StkNivel3 = 33023;
    w.StkNivel4 = 255;
}

void BM_RecordsetArticulos(benchmark::State& state)
{
    abre(kArticulos, state);
}

// From a new window to one painted on the screen: loaded, shown and painted.
void BM_VentanaLista(benchmark::State& state)
{
    long filas = 0;
    int pintados = 0;
    const long fallos = fallosDePagina();
    for (auto _ : state) {
        auto w = std::make_unique<lookups::Lib_FrmCons3>();
        prepara(*w);
        w->Cargar();
        pintados = muestra(*w);
        filas = w->ListView1->rows().rows();
        state.PauseTiming();
        w->Descargar();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    state.counters["pintados"] = pintados;
    state.counters["fallos"] = benchmark::Counter(fallosDePagina() - fallos, benchmark::Counter::kAvgIterations);
}

// One keystroke in the description's search box: the text changes and the
// first matching row is found, here near the end of the list.
void BM_TeclaBusqueda(benchmark::State& state)
{
    lookups::Lib_FrmCons3 w;
    prepara(w);
    w.Cargar();
    const int ultima = w.ListView1->rows().rows();
    const QString lejos = w.TextoCelda(ultima, 2);
    const QString textos[2] = {lejos.left(lejos.size() - 1), lejos};
    int i = 0;
    for (auto _ : state)
        w.CmbSearch[1]->setEditText(textos[i++ % 2]);
    state.counters["fila"] = w.ListView1->selectedRow() + 1;
}

// The floor of any filling: the recordset opened and every value read as text.
void BM_RecordsetYValores(benchmark::State& state)
{
    long filas = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        if (!abreLectura(kArticulos, rs, state))
            break;
        const int columnas = rs.fields().Count();
        for (filas = 0; !rs.Eof(); rs.MoveNext(), ++filas)
            for (int c = 0; c < columnas; ++c)
                benchmark::DoNotOptimize(rs[c].Value().toString());
        rs.Close();
    }
    state.counters["filas"] = filas;
}

void BM_SentenciaArbol(benchmark::State& state)
{
    abre(kArbol, state);
}

void BM_SentenciaArbolPorDescripcion(benchmark::State& state)
{
    abre(kArbolPorDescripcion, state);
}

// From a new window to one painted on the screen, as the list window, and
// closed.
void ventanaArbol(const QString& sentencia, benchmark::State& state)
{
    long nodos = 0;
    int pintados = 0;
    const long fallos = fallosDePagina();
    for (auto _ : state) {
        lookups::Lib_FrmCons3Tree w;
        w.sql = sentencia;
        w.Cargar();
        pintados = muestra(w);
        nodos = w.Nodos().cantidad();
    }
    state.counters["nodos"] = nodos;
    state.counters["pintados"] = pintados;
    state.counters["fallos"] = benchmark::Counter(fallosDePagina() - fallos, benchmark::Counter::kAvgIterations);
}

void BM_VentanaArbol(benchmark::State& state)
{
    ventanaArbol(kArbol, state);
}

void BM_VentanaArbolPorDescripcion(benchmark::State& state)
{
    ventanaArbol(kArbolPorDescripcion, state);
}

// The same with no rows: what building, showing and closing the window cost
// whatever its statement returns.
void BM_VentanaArbolVacia(benchmark::State& state)
{
    QString vacia = kArbol;
    vacia.replace(QStringLiteral(" ORDER BY"), QStringLiteral(" WHERE 1=0 ORDER BY"));
    ventanaArbol(vacia, state);
}

// The codes of a voucher's lines: the first `lineas` articles.
QStringList codigosDeLineas(int lineas)
{
    QString sql = QStringLiteral("SELECT TOP %1 IDARTICULO FROM V_MA_ARTICULOS ORDER BY IDARTICULO").arg(lineas);
    ado::Recordset rs;
    QStringList codigos;
    if (startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
        == db::Lectura::Fallida)
        return codigos;
    for (; !rs.Eof(); rs.MoveNext())
        codigos << rs[0].Value().toString();
    rs.Close();
    return codigos;
}

// A voucher load's article resolution: one read-ahead of the lines' articles
// with the columns the load reads, then each line's code resolved through it
// and a few of its columns read from the recordset it gives.
void BM_ArticulosLeidos(benchmark::State& state)
{
    const QStringList codigos = codigosDeLineas(1000);
    const QStringList columnas{QStringLiteral("IDUNIDAD"),        QStringLiteral("PRESENTACION"),
                               QStringLiteral("CODIGOARTPROVEEDOR"), QStringLiteral("USASERIE"),
                               QStringLiteral("USALOTE"),         QStringLiteral("CODIGOBARRA"),
                               QStringLiteral("CUENTAPROVEEDOR"), QStringLiteral("PRECIO")};
    long hallados = 0;
    for (auto _ : state) {
        const lookups::ArticulosLeidos leidos(codigos, columnas);
        hallados = 0;
        for (const QString& codigo : codigos) {
            const lookups::ArticuloHallado a = lookups::BuscaArticulo(codigo, 1, &leidos);
            if (a.lectura != db::Lectura::ConFilas)
                continue;
            ++hallados;
            benchmark::DoNotOptimize(a.rs->value(QStringLiteral("IDUNIDAD")));
            benchmark::DoNotOptimize(a.rs->value(QStringLiteral("PRECIO")));
        }
    }
    state.counters["hallados"] = hallados;
}

BENCHMARK(BM_RecordsetArticulos)->MinWarmUpTime(0.5)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsetYValores)->MinWarmUpTime(0.5)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VentanaLista)->MinWarmUpTime(0.5)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeclaBusqueda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentenciaArbol)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VentanaArbol)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentenciaArbolPorDescripcion)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VentanaArbolPorDescripcion)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VentanaArbolVacia)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArticulosLeidos)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

class RatioReporter : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        // Ratios of CPU time, which a loaded machine does not stretch; run
        // names carry the options they were registered with.
        const std::string tiempos = "/min_time:2.000/min_warmup_time:0.500";
        const double recordset = cpuTime("BM_RecordsetArticulos" + tiempos);
        const double lista = cpuTime("BM_VentanaLista" + tiempos);
        const double sentencia = cpuTime("BM_SentenciaArbol/min_warmup_time:0.500");
        const double arbol = cpuTime("BM_VentanaArbol/min_warmup_time:0.500");
        const double vacia = cpuTime("BM_VentanaArbolVacia/min_warmup_time:0.500");
        const double sentenciaDesc = cpuTime("BM_SentenciaArbolPorDescripcion/min_warmup_time:0.500");
        const double arbolDesc = cpuTime("BM_VentanaArbolPorDescripcion/min_warmup_time:0.500");
        if (recordset > 0 && lista > 0)
            std::cout << "list window / recordset alone = " << lista / recordset << " (goal <= 2, window < 200 ms)\n";
        if (sentencia > 0 && arbol > 0)
            std::cout << "tree window / statement alone, by code = " << arbol / sentencia << " (goal <= 2)\n";
        if (sentenciaDesc > 0 && arbolDesc > 0)
            std::cout << "tree window / statement alone, by description = " << arbolDesc / sentenciaDesc << "\n";
        if (sentencia > 0 && vacia > 0)
            std::cout << "tree window with no rows / statement alone = " << vacia / sentencia << "\n";
    }
};

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    return runWidgetBenchmarks(argc, argv, oficina, &reporter);
}
