// Stock posting of a 5,000-line delivery note (1,000 rows of 5 serials, 1,000
// rows of 2 lots and 3,000 plain rows, all going out, over 1,000 articles of
// 50 inventory accounts, a tenth of them kits whose inputs are discharged,
// one input from its lots) on a stock table of 1,000,000 rows, against a raw
// prepared INSERT loop of as many rows in one transaction; the entry of
// 5,000 articles against a raw GROUP BY; the automatic lot and 'spnl'
// look-ups at 1,000,000 rows. Ratios of CPU time, look-ups per distinct
// article and input reads per distinct article are printed after the runs.
// bench-links: avrelon_vouchers_stock_posting avrelon_testkit SQLite::SQLite3 Qt6::Widgets

#include "PageFaults.h"
#include "SinCajas.h"
#include "TimesReporter.h"
#include "WidgetBenchmarks.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/stock_posting/ActualizaStock.h"
#include "vouchers/stock_posting/GeneraAsientoStock.h"
#include "vouchers/stock_posting/SignoComprobante.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/sqlite/SqliteFunctions.h"
#include "platform/controls/FlexGrid.h"
#include "platform/ui/Prompter.h"
#include "startup/GlobalModule.h"
#include "startup/TransactionScript.h"
#include "support/MainDatabase.h"
#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

// Note rows cycle over only the first 1,000 of the 5,000 articles created; the look-up ratios
// divide by this count plus the two inputs, 1,002.
constexpr int kArticulos = 1000;
constexpr int kFilas = 5000;
// A note of `filas` rows: a fifth of them of 5 serials, a fifth of 2 lots,
// the rest plain.
constexpr int filasSerie(int filas)
{
    // Integer division: 5,000 rows give 1,000 serial rows and 1,000 lot rows, and 500 rows give
    // 100 of each. llenaGrilla, items and the raw insert all rely on this split together with
    // filasLote.
    return filas / 5;
}
constexpr int filasLote(int filas)
{
    return filas / 5;
}
// Every tenth article is a kit of two inputs, each discharged in one row.
constexpr int items(int filas)
{
    // Stock rows that a note of `filas` rows yields. For 5,000: 1,000×5 + 1,000×2 + 3,000 plain +
    // 500×2 input rows = 11,000. For 500: 500 + 200 + 300 + 100 = 1,100.
    return filasSerie(filas) * 5 + filasLote(filas) * 2 + (filas - filasSerie(filas) - filasLote(filas))
        + filas / 10 * 2;
}
constexpr int kItems = items(kFilas);

QString articulo(int a)
{
    // Zero-padded to five digits, so 42 gives "B00042". This is the same form as printf('B%05d')
    // in the stock fill, so generated codes match the seeded rows.
    return QStringLiteral("B%1").arg(a, 5, 10, QLatin1Char('0'));
}

// Shared set-up built once through base(): a million stock rows, 5,000 articles, the kits and both
// grids. Every benchmark reuses it, and limpia removes what postings add.
struct Base {
    testkit::SpanishRegional regional;
    // Its state keeps every statement text that is run; olvidaGrabacion clears it and
    // consultasPorArticulo counts from it.
    testkit::RecordingOpener grabacion;
    testkit::TempDatabase db;
    // Installed as the prompter in the constructor; revisa treats any count above zero as a failed
    // posting.
    SinCajas cajas;
    std::unique_ptr<vouchers::ClsCmnCptes> cmn;
    controls::FlexGrid grilla;
    controls::FlexGrid grillaAsiento;
    // Raised on each posting so every voucher number differs: the first is "000900000001X", the
    // next "000900000002X". All of them start with 0009, which limpia deletes by.
    int comprobante = 0;

    Base()
    {
        // Set before any statement runs, so every prompt raised later is counted in cajas.
        ui::setPrompter(&cajas);
        ado::Connection& c = db.gestion();
        // Filling a million stock rows may outlast a command's time-out on a
        // loaded machine, and a posting run under a profiler too: neither the
        // fill nor the postings have one.
        c.setCommandTimeout(0);
        // The whole fill, the million stock rows included, is one transaction, committed before
        // the global connection opens.
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('RM', 1, 'Ventas', 'S'), "
                                 "('AJP', 1, 'STOCK', 'E')"));
        c.Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, X_SUC_DEFAULT, X_NRO_DESDE, "
                                 "X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('PE', 1, 'STOCK', 'X', 1, 1, 99999999, 0)"));
        c.Execute(QStringLiteral("INSERT INTO V_TA_MOTIVOSTOCK VALUES ('   9', 'Ajustes', '5.1.09')"));
        for (const char* s : {"INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DepositoDefault', '0001')",
                              "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('MotivoStockDefault', '9')",
                              "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('AsientosXStock', 'SI')"})
            c.Execute(QString::fromLatin1(s));
        // Article a is charged to one of 50 accounts, 1.1.00 to 1.1.49, by a % 50, so article 123
        // gets 1.1.23. The entry and the raw GROUP BY group by these accounts.
        for (int a = 0; a < 5000; ++a)
            c.Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CUENTAPROVEEDOR, "
                                     "COSTO, CUENTACONTABLEC) VALUES (?, ?, 'UN', '2.1.01', 3, ?)"),
                      QVariantList{articulo(a), QStringLiteral("Artículo %1").arg(a),
                                   QStringLiteral("1.1.%1").arg(a % 50, 2, 10, QLatin1Char('0'))});
        // I0001 is given a single lot, LI1, of 1,000,000,000 units in deposit 0001; I0002 is given
        // none.
        for (const char* insumo : {"INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES "
                                   "('I0001', 'Insumo con lotes', 'UN', 1), ('I0002', 'Insumo', 'UN', 2)",
                                   "INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, CANTIDAD) VALUES "
                                   "('I0001', '0001', 'LI1', 1000000000)"})
            c.Execute(QString::fromLatin1(insumo));
        // Every tenth of the first 1,000 articles (B00000, B00010 and so on) becomes a kit of 1
        // I0001 plus 0.5 I0002. That makes 100 kits, which items counts as filas / 10 × 2 input
        // rows, since note rows cycle over those articles.
        for (int a = 0; a < kArticulos; a += 10)
            c.Execute(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                                     "VALUES (?, 'I0001', 'UN', 1), (?, 'I0002', 'UN', 0.5)"),
                      QVariantList{articulo(a), articulo(a)});
        // Ten digits cross-joined six ways give 10^6 rows from one INSERT … SELECT; the helper
        // table is dropped once the fill is done.
        c.Execute(QStringLiteral("CREATE TABLE DIGITOS (I INTEGER)"));
        c.Execute(QStringLiteral("INSERT INTO DIGITOS VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
        // Every tenth row an automatic lot, right-aligned; some 'spnl' rows.
        c.Execute(QStringLiteral(
            "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, NROLOTE, TC_ORIGEN, "
            "IDCOMPROBANTE_ORIGEN, CANTIDAD) "
            "SELECT CASE WHEN f.I = 9 AND e.I = 9 THEN 'spnl' ELSE 'RM' END, "
            "printf('0001%08dX', a.I * 10000 + b.I * 1000 + c.I * 100 + d.I * 10 + e.I), f.I + 1, "
            "printf('B%05d', (a.I * 100 + b.I * 10 + c.I) % 5000), "
            "CASE WHEN f.I = 0 THEN printf('%25d', a.I * 100000 + b.I * 10000 + c.I * 1000 + d.I * 100 + e.I * 10) "
            "ELSE printf('L%d', d.I) END, 'OP', printf('0001%08dX', b.I * 10 + c.I), 1 "
            "FROM DIGITOS a, DIGITOS b, DIGITOS c, DIGITOS d, DIGITOS e, DIGITOS f"));
        c.Execute(QStringLiteral("DROP TABLE DIGITOS"));
        c.CommitTrans();
        // The global connection opens on the same database only after the commit. Its time-out is
        // cleared too, since the postings run through it.
        testkit::openGestion(startup::gDB(), db, QStringLiteral("bench"));
        startup::gDB().gCnn().setCommandTimeout(0);
        startup::gUNegocio = QStringLiteral("   1");
        startup::gCaja = QStringLiteral("1");
        startup::gPeriodo = 2024;
        cmn = std::make_unique<vouchers::ClsCmnCptes>();
        // One row per article for the entry: cell 7 holds 2, and cell 38 holds 1,5 written with a
        // decimal comma. The raw GROUP BY multiplies COSTO by the same 2.
        grillaAsiento.setCols(101);
        grillaAsiento.setRows(5001);
        for (int a = 0; a < 5000; ++a) {
            grillaAsiento.setTextMatrix(a + 1, 0, articulo(a));
            grillaAsiento.setTextMatrix(a + 1, 7, QStringLiteral("2"));
            grillaAsiento.setTextMatrix(a + 1, 38, QStringLiteral("1,5"));
        }
    }

    // Outgoing rows as the lot dialog leaves them: serials (each behind
    // character 255) or lots in cell 21, their quantities in cell 22.
    void llenaGrilla(int filas = kFilas)
    {
        // Each serial in cell 21 is preceded by character 255; entries are separated by '|', with
        // a leading and a trailing bar.
        const QChar y(0xFF);
        grilla.setCols(101);
        grilla.setRows(1);
        grilla.setRows(filas + 1);
        // Rows 1 to filasSerie carry serials, the next filasLote rows carry lots, and the rest are
        // plain; at 5,000 rows that is 1–1,000, 1,001–2,000 and 2,001–5,000. Row r uses article r
        // % 1,000, so row 1,000 takes B00000.
        for (int r = 1; r < grilla.Rows(); ++r) {
            const bool serie = r <= filasSerie(filas);
            const bool lote = !serie && r <= filasSerie(filas) + filasLote(filas);
            grilla.setTextMatrix(r, 0, articulo(r % kArticulos));
            grilla.setTextMatrix(r, 1, QStringLiteral("Artículo"));
            grilla.setTextMatrix(r, 5, QStringLiteral("UN"));
            // Quantity 5 on serial and lot rows equals their split, either five serials of 1 or
            // lots of 3 and 2; plain rows take 2.
            grilla.setTextMatrix(r, 7, serie || lote ? QStringLiteral("5") : QStringLiteral("2"));
            grilla.setTextMatrix(r, 19, serie ? QStringLiteral("-1") : QStringLiteral("0"));
            grilla.setTextMatrix(r, 20, lote ? QStringLiteral("-1") : QStringLiteral("0"));
            grilla.setTextMatrix(r, 61, QStringLiteral("0"));
            if (serie) {
                QString series = QStringLiteral("|");
                for (const char c : {'a', 'b', 'c', 'd', 'e'})
                    series += y + QStringLiteral("S%1").arg(r) + QLatin1Char(c) + QLatin1Char('|');
                grilla.setTextMatrix(r, 21, series);
                grilla.setTextMatrix(r, 22, QStringLiteral("|1|1|1|1|1|"));
            } else if (lote) {
                // Lot names repeat every seven rows: row 1,005 gives "|L4|M4|", with 3 and 2
                // units.
                grilla.setTextMatrix(r, 21, QStringLiteral("|L%1|M%1|").arg(r % 7));
                grilla.setTextMatrix(r, 22, QStringLiteral("|3|2|"));
            }
        }
    }

    // With GeneraSentenciaSQL true, the statements are left in p.SqlTemp for the caller to run;
    // with false, the posting is immediate. The voucher number is 0009, then eight digits, then
    // 'X'.
    vouchers::ParametrosStock postea(bool acumula)
    {
        vouchers::ParametrosStock p;
        p.GeneraSentenciaSQL = acumula;
        vouchers::ActualizaStock(*cmn, grilla, QStringLiteral("RM"),
                                 QStringLiteral("0009%1X").arg(++comprobante, 8, 10, QLatin1Char('0')),
                                 QStringLiteral("0"), QStringLiteral("09/03/2024"), p);
        return p;
    }

    // The recording keeps every text the connection runs, a whole script's
    // too: forgotten before each call, so the memory a call touches is the
    // program's own and not the recording's growing log.
    void olvidaGrabacion()
    {
        testkit::RecordingState& grabado = grabacion.state();
        grabado.statements.clear();
        grabado.parameters.clear();
        grabado.callTexts.clear();
    }

    void limpia()
    {
        // Removes only what postings add, namely TC 'PE' rows and vouchers starting with 0009,
        // plus every entry. The seeded stock ids start with 0001 and stay.
        db.gestion().Execute(QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = 'PE' OR IDCOMPROBANTE LIKE '0009%'"));
        db.gestion().Execute(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    }
};

Base& base()
{
    static Base b;
    return b;
}

void revisa(benchmark::State& state, const vouchers::ParametrosStock& p)
{
    // A posting counts as failed when it reports an error or has raised any prompt.
    if (p.HayError || base().cajas.cajas > 0)
        state.SkipWithError("the posting failed");
}

// Look-ups (statements that are not the posting's own inserts) holding
// `texto`, per distinct article of the voucher and its inputs.
double consultasPorArticulo(const QString& texto = {})
{
    // Counts recorded statements that start with SELECT and contain texto, ignoring case; an empty
    // texto matches every SELECT. For example, 2,004 such statements give 2,004 / 1,002 = 2.0.
    int consultas = 0;
    for (const QString& s : base().grabacion.statements())
        if (s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && s.contains(texto, Qt::CaseInsensitive))
            ++consultas;
    return static_cast<double>(consultas) / (kArticulos + 2);
}

void cuentaConsultas(benchmark::State& state)
{
    // Reads the recording of the last iteration only, since olvidaGrabacion clears it before each
    // posting.
    state.counters["lookups_per_article"] = consultasPorArticulo();
    state.counters["input_reads_per_article"] = consultasPorArticulo(QStringLiteral("V_MA_INSUMOS"));
}

void BM_PostingAccumulate(benchmark::State& state)
{
    Base& b = base();
    for (auto _ : state) {
        // Filling the grid and clearing the recording are kept out of the timed part.
        state.PauseTiming();
        b.llenaGrilla();
        b.olvidaGrabacion();
        state.ResumeTiming();
        const vouchers::ParametrosStock p = b.postea(true);
        revisa(state, p);
        benchmark::DoNotOptimize(p.SqlTemp);
    }
    cuentaConsultas(state);
    state.counters["items"] = kItems;
}

// A note of state.range(0) rows accumulated, then its script run.
void BM_PostingAccumulateAndRun(benchmark::State& state)
{
    Base& b = base();
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.llenaGrilla(int(state.range(0)));
        b.olvidaGrabacion();
        state.ResumeTiming();
        // Page faults are measured around the posting and its script only, summed over iterations
        // and averaged by the counter flag.
        const long before = pageFaults();
        const vouchers::ParametrosStock p = b.postea(true);
        bool error = false;
        long nativo = 0;
        QString script, mensaje;
        // The accumulated script is split on '\r' with empty pieces dropped, and the pieces are
        // run as one script.
        startup::GActualizarDatoScript(p.SqlTemp.split(QLatin1Char('\r'), Qt::SkipEmptyParts), error, nativo, false,
                                       false, script, mensaje, false);
        faults += pageFaults() - before;
        if (error)
            state.SkipWithError(mensaje.toStdString().c_str());
        // Cleaning outside the timing restores the stock table, so each iteration posts onto the
        // same million rows.
        state.PauseTiming();
        b.limpia();
        state.ResumeTiming();
    }
    // Memory the call touches afresh: an instruction count does not see it.
    state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

void BM_PostingImmediate(benchmark::State& state)
{
    Base& b = base();
    for (auto _ : state) {
        state.PauseTiming();
        b.llenaGrilla();
        b.olvidaGrabacion();
        state.ResumeTiming();
        revisa(state, b.postea(false));
        state.PauseTiming();
        // Counted inside the pause after each posting, overwriting the previous values, before
        // limpia runs.
        cuentaConsultas(state);
        b.limpia();
        state.ResumeTiming();
    }
}

// The floor: the same number of rows and columns through one prepared
// statement on a raw handle, in one transaction, for a note of
// state.range(0) rows.
void BM_RawPreparedInsert(benchmark::State& state)
{
    Base& b = base();
    const int filas = int(state.range(0));
    sqlite3* db = nullptr;
    // A second, raw handle on the GESTION.sqlite file in the test database's folder;
    // registerSqlServerFunctions adds its functions to this handle.
    sqlite3_open(QDir(b.db.folder()).filePath(QStringLiteral("GESTION.sqlite")).toUtf8().constData(), &db);
    ado::sqlite::registerSqlServerFunctions(db);
    QStringList columnas, marcas;
    // There are 43 columns, and the binds below fill them strictly by position. n runs from 1 to
    // 43, so a column added here needs a bind at the same place.
    for (const char* c : {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IDCAJA", "IDDEPOSITO",
                          "IDPOSICION", "IDARTICULO", "DESCRIPCION", "NROLOTE", "CONTROLADOPOR", "NROSERIE",
                          "IDUNIDAD", "CANTIDAD", "CANTIDADUD", "IDUNIDADBASE", "CUENTAPROVEEDOR", "IDMOTIVOSTOCK",
                          "PRECIOVENTA", "IMPORTE_S_IVA", "COSTO", "IMPUESTOS", "DTOITEM", "TC_ORIGEN",
                          "IDCOMPROBANTE_ORIGEN", "ID_ORIGEN", "IVARI", "IVARNI", "EQUIV_UDBASE", "IDINSERT",
                          "IDCOMPULSA", "OFERTA", "IDVENDEDOR", "IMPORTE_UD", "UD_PR", "UNEGOCIO", "ARTMONEDA",
                          "ARTCOTIZACION", "ENCOMODATO", "CANT_BL", "CANT_KG", "CANT_M3"}) {
        columnas << QString::fromLatin1(c);
        marcas << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO V_MV_STOCK (%1) VALUES (%2)")
                               .arg(columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))
                               .toUtf8();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // items(filas) rows are written per run, for example 11,000 at 5,000 rows; the first
        // filasSerie(filas) × 5 of them carry a serial.
        for (int i = 0; i < items(filas); ++i) {
            const QByteArray art = articulo(i % kArticulos).toUtf8();
            const QByteArray serie = QStringLiteral("S%1").arg(i).toUtf8();
            int n = 1;
            // Literals are bound with SQLITE_STATIC and need no copy; loop buffers and list items
            // use SQLITE_TRANSIENT, so SQLite copies them.
            sqlite3_bind_text(insert, n++, "RM", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, n++, "000900000001X", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, n++, 0);
            sqlite3_bind_int(insert, n++, i + 1);
            sqlite3_bind_text(insert, n++, "2024-03-09T00:00:00", -1, SQLITE_STATIC);
            for (const char* t : std::initializer_list<const char*>{"   1", "0001", "", art.constData(), "Artículo", nullptr, ""})
                t ? sqlite3_bind_text(insert, n++, t, -1, SQLITE_TRANSIENT) : sqlite3_bind_null(insert, n++);
            i < filasSerie(filas) * 5 ? sqlite3_bind_text(insert, n++, serie.constData(), -1, SQLITE_TRANSIENT)
                                : sqlite3_bind_null(insert, n++);
            sqlite3_bind_text(insert, n++, "UN", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, n++, 1);
            sqlite3_bind_double(insert, n++, 1);
            for (const char* t : {"UN", "2.1.01", "   9"})
                sqlite3_bind_text(insert, n++, t, -1, SQLITE_STATIC);
            for (int k = 0; k < 5; ++k)
                sqlite3_bind_double(insert, n++, k == 2 ? 3 : 0);
            sqlite3_bind_null(insert, n++);
            sqlite3_bind_null(insert, n++);
            for (int k = 0; k < 7; ++k)
                sqlite3_bind_double(insert, n++, k == 1 ? 21 : 0);
            for (const char* t : std::initializer_list<const char*>{"", nullptr, "", "   1", "   1"})
                t ? sqlite3_bind_text(insert, n++, t, -1, SQLITE_STATIC) : sqlite3_bind_double(insert, n++, 0);
            for (int k = 0; k < 5; ++k)
                sqlite3_bind_double(insert, n++, k == 0 ? 1 : 0);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // Reset lets the same prepared statement run again; every parameter is bound afresh on
            // the next pass.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // Deleted outside the timing, by the one voucher id that every raw row uses.
        sqlite3_exec(db, "DELETE FROM V_MV_STOCK WHERE IDCOMPROBANTE = '000900000001X'", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void BM_EntryOf5000Articles(benchmark::State& state)
{
    Base& b = base();
    for (auto _ : state) {
        // Recreated on each iteration so every call starts from the same values, since they are
        // handed over as modifiable strings.
        QString motivo = QStringLiteral("9"), tc = QStringLiteral("AJP"), suc = QStringLiteral("0009"),
                nro = QStringLiteral("00000001"), letra = QStringLiteral("X");
        bool debito = false;
        short secuencia = 1;
        const QString texto = vouchers::GeneraAsientoStock(*b.cmn, b.grillaAsiento, motivo, tc, suc, nro, letra,
                                                           QStringLiteral("09/03/2024"), debito, 0, 0, secuencia);
        if (secuencia != 52)
            state.SkipWithError("expected 51 lines");
        benchmark::DoNotOptimize(texto);
    }
}

void BM_RawGroupBy(benchmark::State& state)
{
    Base& b = base();
    QStringList codigos;
    for (int a = 0; a < 5000; ++a)
        codigos << QLatin1Char('\'') + articulo(a) + QLatin1Char('\'');
    // One IN list of all 5,000 quoted codes, grouped over the 50 accounts, so the result has 50
    // rows.
    const QString sql = QStringLiteral("SELECT CUENTACONTABLEC, SUM(COSTO * 2) FROM V_MA_ARTICULOS WHERE IDARTICULO IN "
                                       "(%1) GROUP BY CUENTACONTABLEC")
                            .arg(codigos.join(QLatin1Char(',')));
    for (auto _ : state) {
        ado::Recordset rs = b.db.gestion().Execute(sql);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void BM_AutomaticLot(benchmark::State& state)
{
    // Called for its set-up alone, so the million-row fill never falls inside the timing.
    base();
    QString lote;
    for (auto _ : state)
        lote = vouchers::ObtieneLoteAutomatico();
    state.SetLabel(lote.toStdString());
}

void BM_SpnlCheck(benchmark::State& state)
{
    base();
    bool tiene = false;
    for (auto _ : state)
        tiene = vouchers::TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000042X"));
    state.SetLabel(tiene ? "found" : "none");
}

// Fixed iteration counts put "/iterations:3" or "/iterations:5" into the run names that Ratios
// looks up, so changing a count needs the names in Ratios changed too.
BENCHMARK(BM_PostingAccumulate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostingAccumulateAndRun)->Arg(500)->Arg(kFilas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostingImmediate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawPreparedInsert)->Arg(500)->Arg(kFilas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EntryOf5000Articles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawGroupBy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AutomaticLot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpnlCheck)->Unit(benchmark::kMillisecond);

// Prints CPU-time ratios after all runs, looked up by run name; a ratio is printed only when its
// denominator run reported a positive time.
class Ratios : public TimesReporter {
public:
    // By CPU time: on a loaded machine the wall clock stretches the posting
    // and its floor unevenly.
    void Finalize() override
    {
        TimesReporter::Finalize();
        const double floor = cpuTime(conFilas("BM_RawPreparedInsert", kFilas));
        if (floor > 0) {
            std::cout << "accumulate / raw insert (CPU):         "
                      << cpuTime("BM_PostingAccumulate/iterations:3") / floor << '\n';
            // The same ratio at both sizes: a cost per row that does not grow with the note.
            for (const int filas : {500, kFilas}) {
                const double piso = cpuTime(conFilas("BM_RawPreparedInsert", filas));
                if (piso > 0)
                    std::cout << "accumulate + run / raw insert, " << filas << " rows (CPU): "
                              << cpuTime(conFilas("BM_PostingAccumulateAndRun", filas)) / piso << " (goal < 6)\n";
            }
            std::cout << "immediate / raw insert (CPU):          "
                      << cpuTime("BM_PostingImmediate/iterations:3") / floor << " (goal < 3)\n";
        }
        const double groupBy = cpuTime("BM_RawGroupBy/iterations:5");
        if (groupBy > 0)
            std::cout << "entry / raw group by (CPU):            "
                      << cpuTime("BM_EntryOf5000Articles/iterations:5") / groupBy << '\n';
    }

private:
    // Builds a run name: conFilas("BM_RawPreparedInsert", 500) gives
    // "BM_RawPreparedInsert/500/iterations:3".
    static std::string conFilas(const char* nombre, int filas)
    {
        return std::string(nombre) + '/' + std::to_string(filas) + "/iterations:3";
    }
};

} // namespace

int main(int argc, char** argv)
{
    Ratios ratios;
    // The lambda handed to runWidgetBenchmarks builds the shared Base, and ratios is passed as the
    // reporter whose Finalize prints the comparisons.
    return runWidgetBenchmarks(argc, argv, [] { base(); }, &ratios);
}
