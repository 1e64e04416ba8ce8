// Translating a multi-row INSERT of 10 bound values per row into SQLite's
// dialect, at 100 and 1000 rows: the time should grow with the text, about
// tenfold. Also the tokenizer alone, a whole Execute on an embedded database
// (marker count, translation, transaction tracking, the insert), a
// CR-joined script of 100 and 1000 commented statements with transaction
// statements on their lines, the same of the stock posting's inserts, and
// 100 and 1000 levels of nested functions and parentheses (the deepest the
// translator takes).
// bench-links: avrelon_ado

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/win/ProgramFolder.h"
#include "TimesReporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

constexpr int kValues = 10;

QString multiRowInsert(int rows)
{
    QString text = QStringLiteral("INSERT INTO dbo.BENCH (C0, C1, C2, C3, C4, C5, C6, C7, C8, C9) VALUES ");
    for (int r = 0; r < rows; ++r) {
        text += r ? QStringLiteral(",\r\n(") : QStringLiteral("(");
        for (int v = 0; v < kValues; ++v)
            text += v ? QStringLiteral(", ?") : QStringLiteral("?");
        text += u')';
    }
    return text;
}

QVariantList valuesFor(int rows)
{
    QVariantList values;
    values.reserve(rows * kValues);
    for (int i = 0; i < rows * kValues; ++i)
        values.append(i % 2 ? QVariant(i) : QVariant(QStringLiteral("texto %1").arg(i)));
    return values;
}

void BM_Tokenize(benchmark::State& state)
{
    const QString text = multiRowInsert(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ado::sql::tokenize(text));
    state.counters["chars"] = double(text.size());
}

void translateLoop(benchmark::State& state, const QString& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ado::sqlite::SqlServerDialect().translate(text));
    state.counters["chars"] = double(text.size());
}

void BM_Translate(benchmark::State& state)
{
    translateLoop(state, multiRowInsert(int(state.range(0))));
}

// The transaction-script runner's shape: statements joined by lone CRs.
void BM_TranslateScript(benchmark::State& state)
{
    QStringList statements{QStringLiteral("SET NOCOUNT ON BEGIN TRAN")};
    for (int i = 0; i < state.range(0); ++i) {
        statements.append(QStringLiteral("UPDATE dbo.T SET A = N'a' + B -- nota %1").arg(i));
        statements.append(QStringLiteral("/* paso */ WHERE ID = %1 COMMIT TRAN BEGIN TRAN").arg(i));
    }
    statements.append(QStringLiteral("COMMIT TRAN"));
    translateLoop(state, statements.join(u'\r'));
}

// The accumulated stock posting's shape: one INSERT of 43 literal values per
// movement, statements joined by lone CRs, translated as a run translates
// it: the literals taken out to be bound.
void BM_TranslatePostingScript(benchmark::State& state)
{
    const QString columns = QStringLiteral(
        "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,FECHA,IDCAJA,IDDEPOSITO,IDPOSICION,IDARTICULO,DESCRIPCION,NROLOTE,"
        "CONTROLADOPOR,NROSERIE,IDUNIDAD,CANTIDAD,CANTIDADUD,IDUNIDADBASE,CUENTAPROVEEDOR,IDMOTIVOSTOCK,PRECIOVENTA,"
        "IMPORTE_S_IVA,COSTO,IMPUESTOS,DTOITEM,TC_ORIGEN,IDCOMPROBANTE_ORIGEN,ID_ORIGEN,IVARI,IVARNI,EQUIV_UDBASE,"
        "IDINSERT,IDCOMPULSA,OFERTA,IDVENDEDOR,IMPORTE_UD,UD_PR,UNEGOCIO,ARTMONEDA,ARTCOTIZACION,ENCOMODATO,CANT_BL,"
        "CANT_KG,CANT_M3");
    QStringList statements;
    for (int i = 0; i < state.range(0); ++i)
        statements.append(QStringLiteral("INSERT INTO V_MV_STOCK(%1) VALUES ('RM','000900000001X',0,%2,'20240309',"
                                         "'   1','0001','','B%3','Artículo',NULL,'','S%2a','UN',-1,-1,'UN','2.1.01',"
                                         "'   9',0,0,3,0,0,NULL,NULL,0,21,0,0,0,0,0,'',0,'','   1','   1',1,0,0,0,0)")
                              .arg(columns).arg(i + 1).arg(i % 1000, 5, 10, QLatin1Char('0')));
    const QString text = statements.join(u'\r');
    for (auto _ : state)
        benchmark::DoNotOptimize(ado::sqlite::SqlServerDialect().translateBindingLiterals(text));
    state.counters["chars"] = double(text.size());
}

void BM_TranslateNested(benchmark::State& state)
{
    QString text = QStringLiteral("'x' + A");
    for (int i = 0; i < state.range(0); ++i)
        text = (i % 2 ? QStringLiteral("ISNULL(") : QStringLiteral("(")) + text + (i % 2 ? QStringLiteral(", '')") : QStringLiteral(")"));
    translateLoop(state, QStringLiteral("SELECT ") + text + QStringLiteral(" FROM T"));
}

// A program folder mapping BENCH to itself, with an empty database BENCHDB.
struct Database {
    QTemporaryDir dir;

    Database()
    {
        win::setProgramFolder(dir.path());
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("avrelon.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[Servidores]\nBENCH=sqlite:%1\n").arg(dir.path()).toUtf8());
        QFile file(QDir(dir.path()).filePath(QStringLiteral("BENCHDB.sqlite")));
        file.open(QIODevice::WriteOnly); // an empty file is an empty database
    }
};

void BM_Execute(benchmark::State& state)
{
    static Database database;
    const int rows = int(state.range(0));
    const QString text = multiRowInsert(rows);
    const QVariantList values = valuesFor(rows);
    ado::Connection cnn;
    cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=BENCH;Database=BENCHDB;UId=;Pwd=;"));
    cnn.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS BENCH (C0, C1, C2, C3, C4, C5, C6, C7, C8, C9)"));
    cnn.BeginTrans(); // no disk flush per run: the time is the statement's own
    for (auto _ : state) {
        cnn.Execute(text, values);
        state.PauseTiming();
        cnn.Execute(QStringLiteral("DELETE FROM BENCH"));
        state.ResumeTiming();
    }
    cnn.RollbackTrans();
}

BENCHMARK(BM_Tokenize)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Translate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateScript)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslatePostingScript)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateNested)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Execute)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the 1000-row time over the 100-row time of
// each benchmark (10 when the cost is linear in the text).
class GrowthReporter : public TimesReporter {
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        for (const std::string name : {"BM_Tokenize", "BM_Translate", "BM_TranslateScript", "BM_TranslatePostingScript",
                                       "BM_TranslateNested", "BM_Execute"}) {
            const double small = time(name + "/100");
            const double large = time(name + "/1000");
            if (small > 0 && large > 0)
                std::cout << name << ": 1000 / 100 = " << large / small << " (linear: 10)\n";
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
