// Reading 100,000 rows x 10 columns through a Recordset against two plain
// sqlite3 loops over the same table, in one run: one that only touches the
// values (texts not decoded), one that makes the values the program gets
// (QString texts, numbers, a local QDateTime per date, made anew each row).
// Prints both ratios of CPU time at the end, and the page faults of an open
// once a first read has warmed the connection: a result's memory touched for
// the first time is paid in faults, which an instruction count does not see.
// bench-links: avrelon_ado SQLite::SQLite3

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"
#include "PageFaults.h"
#include "TimesReporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <iostream>
#include <map>

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "SELECT ID, CODIGO, DESCRIPCION, CANT, PRECIO, FECHA, ACTIVO, NRO, OBS, DEPOSITO FROM BENCH";

// Times `read` (which answers the rows it read) after one untimed read that
// warms the connection's page cache, and sets the page faults per iteration.
template <typename Read>
void timeReads(benchmark::State& state, Read read)
{
    read();
    const long before = pageFaults();
    for (auto _ : state)
        state.counters["rows"] = read();
    state.counters["faults"] = benchmark::Counter(double(pageFaults() - before), benchmark::Counter::kAvgIterations);
}

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::cerr << message << "\n";
        std::exit(1);
    }
}

// A program folder with avrelon.ini mapping BENCH to itself and a database
// BENCHDB holding the table, built once per run.
struct Database {
    QTemporaryDir dir;
    QString file;

    Database()
    {
        win::setProgramFolder(dir.path());
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("avrelon.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[Servidores]\nBENCH=sqlite:%1\n").arg(dir.path()).toUtf8());
        ini.close();
        file = QDir(dir.path()).filePath(QStringLiteral("BENCHDB.sqlite"));
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        exec(db, "CREATE TABLE BENCH (ID INT PRIMARY KEY, CODIGO VARCHAR(25), DESCRIPCION VARCHAR(100), "
                 "CANT DECIMAL(18,4), PRECIO MONEY, FECHA DATETIME, ACTIVO BIT, NRO INT, OBS VARCHAR(50), DEPOSITO VARCHAR(4))");
        exec(db, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BENCH VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const std::string code = "ART" + std::to_string(100000 + i);
            const std::string text = "Articulo de prueba numero " + std::to_string(i);
            const std::string date = "2024-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-15 10:30:00";
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, i * 0.25);
            sqlite3_bind_double(insert, 5, 100.0 + i % 1000);
            sqlite3_bind_text(insert, 6, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 7, i % 2);
            sqlite3_bind_int(insert, 8, i * 3);
            sqlite3_bind_text(insert, 9, i % 3 ? "observacion" : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 10, "   1", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

Database& database()
{
    static Database db;
    return db;
}

// Runs the select with a plain sqlite3 loop, handing every cell to `cell`,
// which returns what it adds to the checksum.
template <typename CellReader>
void rawLoop(benchmark::State& state, CellReader cell)
{
    sqlite3* db = nullptr;
    sqlite3_open(database().file.toUtf8().constData(), &db);
    auto read = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        qint64 sum = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c)
                sum += cell(st, c);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        return rows;
    };
    timeReads(state, read);
    sqlite3_close(db);
}

// Reads each cell in its stored type; texts are not decoded.
void BM_RawSqlite(benchmark::State& state)
{
    rawLoop(state, [](sqlite3_stmt* st, int c) -> qint64 {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(st, c);
        case SQLITE_FLOAT:
            return qint64(sqlite3_column_double(st, c));
        default:
            return sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
        }
    });
}

// "yyyy-MM-dd HH:mm:ss" as the local date-time a Recordset gives for it.
QDateTime localDateTime(const char* s)
{
    auto number = [s](int at, int digits) {
        int v = 0;
        for (int i = at; i < at + digits; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)),
                     QTime(number(11, 2), number(14, 2), number(17, 2)));
}

// The same values the program reads through a Recordset, made by hand:
// texts decoded into QString, numbers read, the date made a QDateTime.
void BM_RawSqliteValues(benchmark::State& state)
{
    rawLoop(state, [](sqlite3_stmt* st, int c) -> qint64 {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
            return 1;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            return 1;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            if (c == 5) {
                const QDateTime date = localDateTime(text);
                benchmark::DoNotOptimize(date);
                return 1;
            }
            return QString::fromUtf8(text, sqlite3_column_bytes(st, c)).size();
        }
        }
    });
}

void BM_Recordset(benchmark::State& state)
{
    ado::Connection cnn;
    cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=BENCH;Database =BENCHDB;UId=;Pwd=;"));
    cnn.setCommandTimeout(0); // a read under a profiler takes far longer than a command may
    auto read = [&] {
        ado::Recordset rs;
        rs.Open(QString::fromLatin1(kSelect), cnn);
        const ado::Fields fields = rs.fields();
        qint64 sum = 0;
        int rows = 0;
        while (!rs.Eof()) {
            for (int c = 0; c < 10; ++c) {
                const QVariant v = fields.Item(c).Value();
                sum += v.typeId() == QMetaType::QString ? v.toString().size() : 1;
            }
            rs.MoveNext();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        return rows;
    };
    timeReads(state, read);
}

BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the Recordset's CPU time over each raw loop's
// and the page faults of an open of each.
class RatioReporter : public TimesReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto found = run.counters.find("faults");
            if (found != run.counters.end() && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                m_faults[run.run_name.str()] = found->second.value;
        }
        TimesReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        TimesReporter::Finalize();
        const double recordset = cpuTime("BM_Recordset");
        const double raw = cpuTime("BM_RawSqlite");
        const double values = cpuTime("BM_RawSqliteValues");
        if (raw > 0 && recordset > 0)
            std::cout << "Recordset / raw sqlite3 (texts not decoded), CPU time = " << recordset / raw
                      << " (goal <= 1.5); page faults per open: Recordset " << m_faults["BM_Recordset"]
                      << ", raw sqlite3 " << m_faults["BM_RawSqlite"] << "\n";
        if (values > 0 && recordset > 0)
            std::cout << "Recordset / raw sqlite3 making the same values, CPU time = " << recordset / values
                      << " (goal <= 1.5)\n";
    }

private:
    std::map<std::string, double> m_faults;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The embedded backend names the zone file in TZ so that local time is
    // read once; the hand-made loops get the same.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    database();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
