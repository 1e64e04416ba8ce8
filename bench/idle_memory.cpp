// The resident memory a 100,000-row list leaves behind: the list window loaded
// with the articles and shown, then closed, then the event loop left idle for
// 15 seconds (BENCH_OCIO_S chooses another number), as a clerk leaves the
// program after a look-up. Counters in MB: "cerrada" right after the window
// closed, "ociosa" after the idle time. A single run: the second one would
// start from what the first one left.
// bench-links: avrelon_lookups avrelon_schema Qt6::Widgets

#include "WidgetBenchmarks.h"

#include "BaseDemo.h"

#include "lookups/Lib_FrmCons3.h"
#include "platform/controls/RowListView.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Oficina {
    QTemporaryDir dir;

    Oficina()
    {
        data::DemoScale scale;
        scale.articles = 100000;
        abreBaseDemo(dir.path(), scale);
    }
};

Oficina& oficina()
{
    static Oficina o;
    return o;
}

// VmRSS of /proc/self/status, in MB.
double residenteMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The event loop runs, with nothing to do, for `segundos`.
void ocioso(int segundos)
{
    QEventLoop loop;
    QTimer::singleShot(segundos * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_MemoriaTrasLista(benchmark::State& state)
{
    const int segundos = qEnvironmentVariableIsSet("BENCH_OCIO_S") ? qEnvironmentVariableIntValue("BENCH_OCIO_S") : 15;
    long filas = 0;
    for (auto _ : state) {
        auto w = std::make_unique<lookups::Lib_FrmCons3>();
        w->sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PRESENTACION, IDUNIDAD, PRECIO, CUENTAPROVEEDOR, "
                                "PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");
        w->Cargar();
        w->show();
        QCoreApplication::processEvents();
        filas = w->ListView1->rows().rows();
        w->Descargar();
        w.reset();
        QCoreApplication::processEvents();
        state.counters["cerrada"] = residenteMB();
        ocioso(segundos);
        state.counters["ociosa"] = residenteMB();
    }
    state.counters["filas"] = double(filas);
}

BENCHMARK(BM_MemoriaTrasLista)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, oficina);
}
