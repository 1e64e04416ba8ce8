// The quote request's own work against the statements it runs, in one run:
// saving 1,000 ticked rows by articles and 50 requests x 20 articles by users
// (with the statement counts, and the count the request-by-row form would
// have run), ticking 50 requests x 40 lines into the builder, and loading a
// 1,000-line quote.
// bench-links: avrelon_purchase_requests avrelon_testkit Qt6::Widgets

#include "WidgetBenchmarks.h"

#include "purchase_requests/FrmAvrelon.h"

#include "db/DB_Dll.h"
#include "platform/ado/Backend.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "platform/ui/Prompter.h"
#include "startup/GlobalModule.h"
#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace {

using purchase_requests::FrmAvrelon;

// Every question is answered Yes, every notice OK.
class Afirma : public ui::Prompter {
public:
    // buttons & 7 keeps only the button-set bits, so any yes/no question gets Yes. Any other box
    // is printed to stderr and answered OK, so unexpected notices show up in the bench output.
    int MsgBox(const QString& prompt, int buttons, const QString&) override
    {
        if ((buttons & 7) == ui::style::vbYesNo)
            return ui::answer::vbYes;
        std::cerr << "box: " << prompt.toStdString() << '\n';
        return ui::answer::vbOK;
    }
    // Every input box gets an empty optional.
    std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
};

// Pads the series to four digits and the number to eight, then appends "X": nro(2, 7) gives
// "000200000007X".
QString nro(int serie, int n)
{
    return QStringLiteral("%1%2X").arg(serie, 4, 10, QLatin1Char('0')).arg(n, 8, 10, QLatin1Char('0'));
}

// 2,000 articles of one provider; request lines in three sets: "1000 by
// articles" (one line per article, series 0001), "50 x 20 by users" (series
// 0002) and "50 x 40 lines over 500 articles" (series 0003); a stored
// 1,000-line quote. Only one set is pending at a time.
struct Oficina {
    testkit::SpanishRegional regional;
    // Collects the statements and parameters that get run. The benchmarks read and clear them
    // through state() and statements().
    testkit::RecordingOpener grabacion;
    testkit::TempDatabase db;
    Afirma afirma;
    std::unique_ptr<FrmAvrelon> ventana;

    Oficina()
    {
        // The prompter is installed before any code that could show a box.
        ui::setPrompter(&afirma);
        ado::Connection& c = db.gestion();
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Luminar')"));
        c.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('P1', 'Uno', 'PR')"));
        c.Execute(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'Uno SA')"));
        c.Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, LETRAS, EXTERNO, "
                                 "MODIFICANUMERACION, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) "
                                 "VALUES ('SCOT', 1, 'Solicitud de Cotización', 'COMPRAS', 'X', 0, 0, 1, 1, 99999999, 1)"));
        // Inserts articles B00001 to B02000, all from provider P1.
        for (int a = 1; a <= 2000; ++a)
            c.Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, PRESENTACION, "
                                     "CUENTAPROVEEDOR) VALUES (?, ?, 'T1', 'CAJA', 'P1')"),
                      QVariantList{articulo(a), QStringLiteral("Artículo %1").arg(a)});
        // Only series 1 lines start pending (ESTADO 1). The rest get 9 until soloPendiente
        // switches sets.
        auto linea = [&](const QString& solicitud, const QString& usuario, int a, int cantidad, int serie) {
            c.Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                     "CANTIDAD, UNIMED, ESTADO) VALUES (?, ?, ?, ?, ?, 'UN', ?)"),
                      QVariantList{solicitud, usuario, articulo(a), QStringLiteral("Artículo %1").arg(a), cantidad,
                                   serie == 1 ? 1 : 9});
        };
        // Each of the 50 rounds inserts three request headers, one per series, all for user U<s>.
        for (int s = 1; s <= 50; ++s) {
            for (int serie : {1, 2, 3}) {
                c.Execute(QStringLiteral("INSERT INTO SOLICITUDCPRA (NROSOLICITUD, USUARIO, FECHACARGA, UNEGOCIO) "
                                         "VALUES (?, ?, '2024-12-01', '1')"),
                          QVariantList{nro(serie, s), QStringLiteral("U%1").arg(s)});
            }
            // Series 1 uses article s*20 - l: s = 1 covers 20 down to 1 and s = 50 covers 1000
            // down to 981, so the 1,000 lines hit 1,000 distinct articles.
            for (int l = 0; l < 20; ++l)
                linea(nro(1, s), QStringLiteral("U%1").arg(s), s * 20 - l, 3, 1);
            // Series 2 draws from 1 + (s*7 + l*13) % 400, so articles 1 to 400 recur across users.
            for (int l = 0; l < 20; ++l)
                linea(nro(2, s), QStringLiteral("U%1").arg(s), 1 + (s * 7 + l * 13) % 400, 2, 2);
            // Series 3 draws from 1001 + (s*11 + l*17) % 500, giving articles 1001 to 1500.
            for (int l = 0; l < 40; ++l)
                linea(nro(3, s), QStringLiteral("U%1").arg(s), 1001 + (s * 11 + l * 17) % 500, 1, 3);
        }
        // The stored quote 000900000001X has 1,000 lines, articles 1 to 1000 with quantity 2.
        // soloPendiente never deletes it.
        c.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA) "
                                 "VALUES ('SCOT', '000900000001X', 'P1', 'Uno SA', '2024-12-10')"));
        for (int a = 1; a <= 1000; ++a)
            c.Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION, "
                                     "CANTIDAD) VALUES ('SCOT', '000900000001X', 'P1', ?, ?, 2)"),
                      QVariantList{articulo(a), QStringLiteral("Artículo %1").arg(a)});
        c.CommitTrans();

        // Opens the main connection on the temporary server as user "compras" before the window
        // loads. A failed Form_Load ends the process.
        db::DB_Dll& main = startup::gDB();
        main.gServidor = db.server();
        main.gDBName = QStringLiteral("GESTION");
        main.gUsuario = QStringLiteral("compras");
        main.OpenServerADODB(false, 3, QString(), true, false);
        ventana = std::make_unique<FrmAvrelon>();
        if (!ventana->Form_Load()) {
            std::cerr << "the database did not open\n";
            std::exit(1);
        }
    }

    // articulo(7) gives "B00007".
    static QString articulo(int a) { return QStringLiteral("B%1").arg(a, 5, 10, QLatin1Char('0')); }

    // Only the lines of `serie` pending; no quote of the runs left.
    void soloPendiente(int serie)
    {
        // The LIKE pattern is the padded series followed by "%": series 2 matches "0002%", so only
        // its lines get ESTADO 1. SCOT is cleared, quotes from earlier runs are deleted and the
        // last number is reset to 1, so every iteration starts from the same data.
        ado::Connection& c = db.gestion();
        c.Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = CASE WHEN NROSOLICITUD LIKE ? THEN 1 ELSE 9 END, "
                                 "SCOT = NULL"),
                  QVariantList{QStringLiteral("%1%").arg(serie, 4, 10, QLatin1Char('0'))});
        c.Execute(QStringLiteral("DELETE FROM C_MV_CPTE WHERE IDCOMPROBANTE <> '000900000001X'"));
        c.Execute(QStringLiteral("DELETE FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE <> '000900000001X'"));
        c.Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 1"));
    }

    // The radio button is set before Inicializa, so the view reloads in the chosen mode.
    void vista(bool porArticulos)
    {
        (porArticulos ? ventana->optArticulos : ventana->optUsuarios)->setChecked(true);
        ventana->Inicializa();
    }

    // List items are 1-based. Emitting ItemCheck after setChecked runs the window's own tick
    // handler for each row.
    void tildaTodo(controls::ListView* lista)
    {
        for (int i = 1; i <= lista->ListItems().Count(); ++i) {
            controls::ListItem* f = lista->ListItems().Item(i);
            f->setChecked(true);
            emit lista->ItemCheck(f);
        }
    }
};

Oficina& oficina()
{
    static Oficina o;
    return o;
}

// Runs the recorded statements again, alone, straight on the backend.
double soloSentencias(const QStringList& sentencias, const QList<QVariantList>& valores = {})
{
    // Only SELECT statements are replayed, each with the parameter list at the same index.
    // valores.value(i) yields an empty list when there are fewer lists than statements. The result
    // is in seconds.
    ado::Backend* backend = startup::gDB().gCnn().backend();
    const auto inicio = std::chrono::steady_clock::now();
    for (qsizetype i = 0; i < sentencias.size(); ++i) {
        if (sentencias[i].trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            benchmark::DoNotOptimize(backend->execute(sentencias[i], valores.value(i), 0));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Argument: 1 by articles (1,000 ticked article rows), 0 by users (50
// requests x 20 articles).
void Guardar(benchmark::State& state)
{
    Oficina& o = oficina();
    FrmAvrelon& w = *o.ventana;
    const bool porArticulos = state.range(0) == 1;
    long sentencias = 0;
    long actualizaciones = 0;
    long filas = 0;
    long marcadasCab = 0;
    for (auto _ : state) {
        // Everything up to the save runs with the timer paused: reset, view, ticking and provider
        // choice. Only cmdGuardar_Click is timed.
        state.PauseTiming();
        o.soloPendiente(porArticulos ? 1 : 2);
        o.vista(porArticulos);
        o.tildaTodo(w.LvwCab);
        marcadasCab = w.LvwCab->ListItems().Count();
        // Fills field 4 with provider P1 and picks the first provider in the list before the save.
        w.TxtFields[4]->setText(QStringLiteral("P1"));
        w.LstPro->setCurrentRow(0);
        w.LstPro_Click();
        filas = w.LvwArt->ListItems().Count();
        // The recording is cleared just before the save, so the counts cover the save alone.
        o.grabacion.state().statements.clear();
        o.grabacion.state().parameters.clear();
        state.ResumeTiming();
        w.cmdGuardar_Click();
        state.PauseTiming();
        sentencias = o.grabacion.statements().size();
        // Counts the UPDATE SOLICITUDCPRADET statements, which the request-by-row estimate below
        // replaces.
        actualizaciones = o.grabacion.statements().filter(QStringLiteral("UPDATE SOLICITUDCPRADET")).size();
        // A successful save leaves the article list empty.
        if (w.LvwArt->ListItems().Count() != 0)
            state.SkipWithError("the quote was not saved");
        state.ResumeTiming();
    }
    // Example of the estimate: by articles with 1,000 rows and U updates, it is sentencias - U +
    // 1000. By users it adds rows times ticked requests.
    state.counters["filas"] = filas;
    state.counters["sentencias"] = sentencias;
    // The request-by-row form takes the lines with one update per ticked row
    // by articles, and per ticked row and ticked request by users.
    state.counters["sentencias_fila_x_solicitud"] =
        sentencias - actualizaciones + (porArticulos ? filas : filas * marcadasCab);
}

// Ticking the 50 requests of 40 lines (2,000 detail rows, 500 articles) by
// users, against the statements the ticking ran, alone.
void Tildar(benchmark::State& state)
{
    Oficina& o = oficina();
    FrmAvrelon& w = *o.ventana;
    QStringList sentencias;
    double solas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Series 3 is made pending and the users view is shown untimed. Only the ticking is timed.
        o.soloPendiente(3);
        o.vista(false);
        o.grabacion.state().statements.clear();
        o.grabacion.state().parameters.clear();
        state.ResumeTiming();
        o.tildaTodo(w.LvwCab);
        state.PauseTiming();
        sentencias = o.grabacion.statements();
        solas += soloSentencias(sentencias, o.grabacion.state().parameters);
        state.ResumeTiming();
    }
    state.counters["filas"] = w.LvwArt->ListItems().Count();
    state.counters["sentencias"] = sentencias.size();
    state.counters["sentencias_solas_s"] = solas / static_cast<double>(state.iterations());
}

// Loading the stored 1,000-line quote, against its grouped statement alone.
void Cargar(benchmark::State& state)
{
    Oficina& o = oficina();
    FrmAvrelon& w = *o.ventana;
    QString agrupada;
    double sola = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // After Inicializa, the first pending item is ticked untimed. Only the direct call to
        // LvwPen_ItemCheck is timed.
        w.Inicializa();
        controls::ListItem* f = w.LvwPen->ListItems().Item(1);
        f->setChecked(true);
        o.grabacion.state().statements.clear();
        o.grabacion.state().parameters.clear();
        state.ResumeTiming();
        w.LvwPen_ItemCheck(f);
        state.PauseTiming();
        // Keeps the last recorded statement that contains "C_MV_CPTEINSUMOS I" and replays it
        // alone with the stored quote's id.
        for (const QString& s : o.grabacion.statements()) {
            if (s.contains(QLatin1String("C_MV_CPTEINSUMOS I")))
                agrupada = s;
        }
        sola += soloSentencias({agrupada}, {QVariantList{QStringLiteral("000900000001X")}});
        state.ResumeTiming();
    }
    state.counters["filas"] = w.LvwArt->ListItems().Count();
    state.counters["sentencias"] = o.grabacion.statements().size();
    state.counters["agrupada_sola_s"] = sola / static_cast<double>(state.iterations());
}

// The save runs by articles (1) and then by users (0), five iterations each.
BENCHMARK(Guardar)->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Tildar)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Cargar)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // oficina is passed as the setup, so the office and window are built once for all three
    // benchmarks.
    return runWidgetBenchmarks(argc, argv, oficina);
}
