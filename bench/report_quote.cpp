// A 2,000-line quote request printed to PDF by the report component, against
// its detail query alone, in one run (BENCH_LINEAS chooses another size). The
// report files are read from the folder "reports" beside the program, where
// the build puts them, or from the folder BENCH_REPORTES names.
// bench-links: avrelon_report avrelon_db avrelon_schema Qt6::Widgets

#include "WidgetBenchmarks.h"

#include "data/DatabaseBuilder.h"
#include "data/DemoData.h"
#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/report/Reporte.h"
#include "platform/win/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

namespace {

// Selection handed to Imprime. It names the one quote header the constructor inserts, type 'SCOT'
// and id '000100000001X', which are the same two values ConsultaDetalle binds, so all three places
// must change together.
const QString kSeleccion = QStringLiteral("{C_MV_CPTE.TC} = 'SCOT' AND {C_MV_CPTE.IDCOMPROBANTE} = '000100000001X'");

// Uses BENCH_REPORTES when it is set and non-empty, otherwise "reports" beside the executable. A
// folder with no *.json file ends the process with status 1 before any set-up, naming the absolute
// path it looked in.
QDir carpetaReportes()
{
    const QString dada = qEnvironmentVariable("BENCH_REPORTES");
    const QDir carpeta(dada.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/reports") : dada);
    if (carpeta.entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty()) {
        std::cerr << "no report files in " << qPrintable(carpeta.absolutePath()) << "\n";
        std::exit(1);
    }
    return carpeta;
}

// A program folder with the report files, output to PDF files, and a
// database holding one quote request of that many lines.
struct Oficina {
    // Holds the settings file, the copied report files and the PDF output; QTemporaryDir removes
    // it when the static Oficina is destroyed at exit.
    QTemporaryDir dir;
    db::DB_Dll base;
    report::Reporte reporte;

    Oficina()
    {
        // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so that case
        // and any negative size fall back to 2,000 lines.
        int lineas = qEnvironmentVariableIntValue("BENCH_LINEAS");
        if (lineas <= 0)
            lineas = 2000;
        const QString carpeta = dir.path();
        data::writeDemoSettings(carpeta, QStringLiteral("BENCH"));
        QFile ini(QDir(carpeta).filePath(QStringLiteral("avrelon.ini")));
        ini.open(QIODevice::Append);
        // Append mode keeps what writeDemoSettings wrote, and the [Reportes] section goes after
        // it; a folder /tmp/x, for example, gives the line Salida=pdf:/tmp/x.
        ini.write(QStringLiteral("\n[Reportes]\nSalida=pdf:%1\n").arg(carpeta).toUtf8());
        ini.close();
        const QDir reportes = carpetaReportes();
        // Each report file is copied flat into the temporary folder, the same folder later given
        // to the report as Carpeta.
        for (const QString& f : reportes.entryList({QStringLiteral("*.json")}, QDir::Files))
            QFile::copy(reportes.filePath(f), QDir(carpeta).filePath(f));
        win::setProgramFolder(carpeta);
        data::createDatabase(carpeta, QStringLiteral("GESTION"), data::kGestionSchema);
        base.gServidor = QStringLiteral("BENCH");
        base.gDBName = QStringLiteral("GESTION");
        base.gUsuario = QStringLiteral("compras");
        base.OpenServerADODB(false, 3, QString(), false, false);
        ado::Connection& cnn = base.gCnn();
        cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, "
                                   "FINALIZADO) VALUES ('SCOT', '000100000001X', 'P1', 'Proveedor Uno', '2024-12-10', "
                                   "'1', 0, 0)"));
        // The header goes in alone; the detail lines then share one transaction, so they are
        // committed once instead of line by line.
        cnn.BeginTrans();
        for (int i = 1; i <= lineas; ++i)
            cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, "
                                       "DESCRIPCION, CANTIDAD) VALUES ('SCOT', '000100000001X', 'P1', ?, ?, ?)"),
                        {QStringLiteral("ART%1").arg(i), QStringLiteral("Artículo de compra número %1").arg(i), i % 97 + 0.5});
        cnn.CommitTrans();
        reporte.Carpeta = carpeta + QLatin1Char('/');
        // The report points at the connection base returns. reporte is declared after base, so it
        // is destroyed first.
        reporte.Conexion = &base.gCnn();
    }
};

Oficina& oficina()
{
    // Built on first call and shared by both benchmarks, so the database is filled once per
    // process.
    static Oficina o;
    return o;
}

void ImprimePdf(benchmark::State& state)
{
    Oficina& o = oficina();
    for (auto _ : state)
        o.reporte.Imprime(QStringLiteral("SCOT-X"), {QString(), QString()}, kSeleccion, QString(),
                          {QStringLiteral("NombreEmpresa = 'O''Hara SA'")});
    // Size of the last PDF the report wrote, read once after the loop; QFileInfo gives 0 if the
    // file is missing.
    state.counters["bytes"] = static_cast<double>(QFileInfo(o.reporte.UltimoArchivo).size());
}

// The detail query alone: every row fetched and each value read.
void ConsultaDetalle(benchmark::State& state)
{
    Oficina& o = oficina();
    const QString sql = QStringLiteral(
        "SELECT LTRIM(RTRIM(C_MV_CPTEINSUMOS.IDARTICULO)) AS IDARTICULO, C_MV_CPTEINSUMOS.DESCRIPCION, "
        "V_MA_ARTICULOS.PRESENTACION, V_MA_ARTICULOS.IDUNIDAD, C_MV_CPTEINSUMOS.CANTIDAD FROM C_MV_CPTEINSUMOS "
        "INNER JOIN C_MV_CPTE ON C_MV_CPTE.TC = C_MV_CPTEINSUMOS.TC AND C_MV_CPTE.IDCOMPROBANTE = "
        "C_MV_CPTEINSUMOS.IDCOMPROBANTE LEFT JOIN V_MA_ARTICULOS ON V_MA_ARTICULOS.IDARTICULO = "
        "C_MV_CPTEINSUMOS.IDARTICULO WHERE (C_MV_CPTE.TC = ? AND C_MV_CPTE.IDCOMPROBANTE = ?) ORDER BY C_MV_CPTEINSUMOS.ID");
    long filas = 0;
    for (auto _ : state) {
        ado::Recordset rs = o.base.gCnn().Execute(sql, {QStringLiteral("SCOT"), QStringLiteral("000100000001X")});
        // Reset on each iteration, so the counter holds the rows of the last run, not a total.
        filas = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Every column value of every row is read and kept from the optimizer, so reading the
            // values is part of what is timed.
            for (int c = 0; c < rs.fields().Count(); ++c)
                benchmark::DoNotOptimize(rs.fields().Item(c).Value());
            ++filas;
        }
    }
    state.counters["filas"] = filas;
}

BENCHMARK(ConsultaDetalle)->Unit(benchmark::kMillisecond);
BENCHMARK(ImprimePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, oficina);
}
