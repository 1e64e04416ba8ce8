/*
 * Tests the dravont2 windows and dialogs: the error box, the date picker, form centring, the
 * read-only sheet that shows a table, the field and key helpers, and the file dialog. No prompt
 * waits for a user. ScriptedPrompter hands out queued answers and records each box. PlayedDialogs
 * runs a callback on the dialog being shown and uses its return as the result. The sheet tests
 * create tables in a temporary database and open them through Planilla::MuestraTabla. They then
 * check the cell texts under a chosen regional profile; FixedClock sets today for the date picker.
 */
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/DialogoArchivo.h"
#include "platform/dravont2/Planilla.h"
#include "platform/dravont2/Util.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/ModalRunner.h"
#include "platform/vb/VbError.h"
#include "support/FixedClock.h"
#include "support/PlayedDialogs.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testkit::PlayedDialogs;

TEST(LibraryWindows, ErrorBoxShowsTheErrorWithAbortRetryIgnore)
{
    testkit::ScriptedPrompter prompts;
    // Answers come out in the order queued: the first box returns retry and the second abort.
    prompts.answer(ui::answer::vbRetry).answer(ui::answer::vbAbort);
    const dravont2::Util util;
    const vb::VbError error(3021, QStringLiteral("Either BOF or EOF is True"), QStringLiteral("ADODB.Recordset"));
    // With a caller name, the title is the error source, a dash and the caller; without one it is
    // the source alone. The prompt joins a fixed lead-in, the error number in parentheses and the
    // description.
    EXPECT_EQ(util.MuestraError(error, {}, QStringLiteral("Inicializa")), ui::answer::vbRetry);
    EXPECT_EQ(util.MuestraError(error), ui::answer::vbAbort);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (3021) Either BOF or EOF is True"));
    EXPECT_EQ(prompts.boxes()[0].style, 18);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("ADODB.Recordset - Inicializa"));
    EXPECT_EQ(prompts.boxes()[1].title, QStringLiteral("ADODB.Recordset"));
}

TEST(LibraryWindows, PideFechaStartsAtTheGivenDateAndHandsBackTheChoice)
{
    // Today is fixed, so the empty-date case opens on a known day.
    testkit::FixedClock clock(QDateTime(QDate(2025, 7, 9), QTime(10, 0)));
    QDate shown;
    QDate pick;
    bool accept = true;
    // The callback records the date the calendar opened on, may pick another, and then accepts or
    // rejects.
    PlayedDialogs played([&](QDialog& d) {
        auto* calendar = d.findChild<QCalendarWidget*>();
        shown = calendar->selectedDate();
        if (pick.isValid())
            calendar->setSelectedDate(pick);
        return accept ? QDialog::Accepted : QDialog::Rejected;
    });
    const dravont2::Util util;

    // The typed text is read day first, so 01/02/24 opens on 1 February 2024. The picked date is
    // written back into the same string as dd/MM/yyyy.
    QString fecha = QStringLiteral("01/02/24");
    pick = QDate(2024, 3, 5);
    util.PideFecha(fecha);
    EXPECT_EQ(shown, QDate(2024, 2, 1));
    EXPECT_EQ(fecha, QStringLiteral("05/03/2024"));

    // Empty text opens on today; accepted with no new pick, it gives back today.
    fecha.clear();
    pick = {};
    util.PideFecha(fecha);
    EXPECT_EQ(shown, QDate(2025, 7, 9));
    EXPECT_EQ(fecha, QStringLiteral("09/07/2025"));

    // Cancelling clears the string rather than keeping the previous date.
    accept = false;
    util.PideFecha(fecha);
    EXPECT_EQ(fecha, QString());
}

// The calendar opens on the typed date; the two-digit-year window moves
// two-digit years only.
TEST(LibraryWindows, PideFechaReadsFourDigitYearsAsWritten)
{
    QDate shown;
    PlayedDialogs played([&](QDialog& d) {
        shown = d.findChild<QCalendarWidget*>()->selectedDate();
        // Rejected, so only the date the calendar opened on matters.
        return QDialog::Rejected;
    });
    const dravont2::Util util;
    // Four-digit years are kept as written, even 1850. Two-digit years are placed in a century: 25
    // lands in 2025, while 30 and 99 land in the 1900s.
    const std::pair<const char*, QDate> cases[] = {
        {"15/06/1925", QDate(1925, 6, 15)}, {"1/2/1850", QDate(1850, 2, 1)},  {"15/06/2025", QDate(2025, 6, 15)},
        {"15/06/25", QDate(2025, 6, 15)},   {"15/06/30", QDate(1930, 6, 15)}, {"15/06/99", QDate(1999, 6, 15)},
    };
    for (const auto& [typed, date] : cases) {
        QString fecha = QString::fromLatin1(typed);
        util.PideFecha(fecha);
        EXPECT_EQ(shown, date) << typed;
    }
}

TEST(LibraryWindows, PreparaFormularioCentresAWindowOfItsOwn)
{
    QWidget window;
    window.resize(200, 100);
    // The window must end up centred on its screen's available area, to within 2 pixels.
    dravont2::Util().PreparaFormulario(&window, 0);
    const QPoint centre = window.screen()->availableGeometry().center();
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 2);
}

// The sheet writes each value as a list does: numbers as CStr, dates in the
// regional order, flags as words.
TEST(LibraryWindows, MuestraTablaShowsValuesAsAListDoes)
{
    // With month-first order and a dash separator, the date cell shows which order and separator
    // the sheet used.
    win::Regional mesPrimero = win::Regional::spanish();
    mesPrimero.shortDateOrder = QStringLiteral("mdy");
    mesPrimero.dateSeparator = QLatin1Char('-');
    const testkit::RegionalProfile regional(mesPrimero);
    testkit::TempDatabase database;
    ado::Connection& cnn = database.gestion();
    cnn.Execute(QStringLiteral("CREATE TABLE PLANILLA_VALORES (CANTIDAD FLOAT, FECHA DATETIME, ANULADA BIT)"));
    // The values are written three ways: the FLOAT 0.00005 in exponent form as 5E-05, the BIT 1 as
    // True, and the datetime month first with its time.
    cnn.Execute(QStringLiteral("INSERT INTO PLANILLA_VALORES VALUES (0.00005, '2024-03-05 14:05:09', 1)"));

    std::unique_ptr<QTableWidget> window(dravont2::Planilla().MuestraTabla(
        QStringLiteral("PLANILLA_VALORES"), database.connectionString(), QStringLiteral("Valores")));
    ASSERT_TRUE(window);
    // Deletion on close is turned off so that only the unique_ptr deletes the sheet, even when it
    // is closed.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(window->rowCount(), 1);
    EXPECT_EQ(window->item(0, 0)->text(), QStringLiteral("5E-05"));
    EXPECT_EQ(window->item(0, 1)->text(), QStringLiteral("03-05-2024 14:05:09"));
    EXPECT_EQ(window->item(0, 2)->text(), QStringLiteral("True"));
}

TEST(LibraryWindows, MuestraTablaShowsEveryRowReadOnly)
{
    testkit::TempDatabase database;
    ado::Connection& cnn = database.gestion();
    cnn.Execute(QStringLiteral("CREATE TABLE PLANILLA_PRUEBA (CODIGO VARCHAR(4), CANTIDAD INT)"));
    cnn.Execute(QStringLiteral("INSERT INTO PLANILLA_PRUEBA VALUES ('A1', 3)"));
    cnn.Execute(QStringLiteral("INSERT INTO PLANILLA_PRUEBA VALUES ('B2', 7)"));

    std::unique_ptr<QTableWidget> window(dravont2::Planilla().MuestraTabla(
        QStringLiteral("PLANILLA_PRUEBA"), database.connectionString(), QStringLiteral("Reporte Solicitudes")));
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reporte Solicitudes"));
    // With no edit triggers, no cell can be edited.
    EXPECT_EQ(window->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_EQ(window->rowCount(), 2);
    ASSERT_EQ(window->columnCount(), 2);
    // The column headers carry the table's column names.
    EXPECT_EQ(window->horizontalHeaderItem(1)->text(), QStringLiteral("CANTIDAD"));
    EXPECT_EQ(window->item(0, 0)->text(), QStringLiteral("A1"));
    EXPECT_EQ(window->item(1, 1)->text(), QStringLiteral("7"));

    // A table that cannot be opened comes out as a thrown vb::VbError, so no window is returned.
    EXPECT_THROW(dravont2::Planilla().MuestraTabla(QStringLiteral("NO_EXISTE"), database.connectionString(),
                                                   QStringLiteral("x")),
                 vb::VbError);
}

// The sheet opens as large as what it shows, centred, and writes numbers
// and dates in the regional form.
TEST(LibraryWindows, MuestraTablaFitsItsContentAndWritesRegionalValues)
{
    testkit::SpanishRegional regional;
    testkit::TempDatabase database;
    ado::Connection& cnn = database.gestion();
    cnn.Execute(QStringLiteral("CREATE TABLE PLANILLA_PRUEBA (DESCRIPCION VARCHAR(80), CANTIDAD DECIMAL(18,4), "
                               "ENTERO INT, FECHA DATETIME)"));
    // A long description tests the width fitting. A date with no time tests that it shows as a
    // date alone.
    cnn.Execute(QStringLiteral("INSERT INTO PLANILLA_PRUEBA VALUES ('Lámpara de pie con pantalla de tela y "
                               "base de hierro', 16.5, 1234, '2024-12-15')"));

    std::unique_ptr<QTableWidget> window(dravont2::Planilla().MuestraTabla(
        QStringLiteral("PLANILLA_PRUEBA"), database.connectionString(), QStringLiteral("Reporte")));
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Under the Spanish profile the decimal uses a comma, the integer has no grouping, and the
    // date is day first.
    EXPECT_EQ(window->item(0, 1)->text(), QStringLiteral("16,5"));
    EXPECT_EQ(window->item(0, 2)->text(), QStringLiteral("1234"));
    EXPECT_EQ(window->item(0, 3)->text(), QStringLiteral("15/12/2024"));

    // Layout and scrollbar ranges are measured only after the window is exposed; a maximum of 0
    // means everything fits.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(window->verticalScrollBar()->maximum(), 0);
    const QRect libre = window->screen()->availableGeometry();
    // Centred: off by no more than the platform's window frame.
    EXPECT_LE((window->frameGeometry().center() - libre.center()).manhattanLength(), 6);
}

// With more rows than the screen holds, the sheet opens as tall as it may
// and wide enough for its row numbers, its columns and the vertical bar: no
// horizontal bar. Esc closes it.
TEST(LibraryWindows, MuestraTablaWithManyRowsOpensWithoutAHorizontalBarAndEscClosesIt)
{
    testkit::TempDatabase database;
    ado::Connection& cnn = database.gestion();
    cnn.Execute(QStringLiteral("CREATE TABLE PLANILLA_PRUEBA (CODIGO VARCHAR(12), DESCRIPCION VARCHAR(40))"));
    QStringList filas;
    for (int fila = 1; fila <= 200; ++fila)
        filas << QStringLiteral("('A%1', 'Descripción de la fila')").arg(fila);
    // All 200 rows go in with one statement.
    cnn.Execute(QStringLiteral("INSERT INTO PLANILLA_PRUEBA VALUES ") + filas.join(QLatin1Char(',')));

    std::unique_ptr<QTableWidget> window(dravont2::Planilla().MuestraTabla(
        QStringLiteral("PLANILLA_PRUEBA"), database.connectionString(), QStringLiteral("Reporte")));
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // 200 rows need the vertical bar. The width already allows for it, so no horizontal bar
    // appears and its range stays 0.
    EXPECT_TRUE(window->verticalScrollBar()->isVisible());
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    EXPECT_EQ(window->horizontalScrollBar()->maximum(), 0);

    // Esc sent straight to the sheet must close it.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Esc left the sheet open";
}

TEST(LibraryWindows, FieldsByColumnNameKeysAndTypedLetters)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QList<QWidget*> fields;
    for (const char* column : {"SUCURSAL", "NUMERO", "LETRA"}) {
        auto* edit = new QLineEdit(&window);
        // The kDataField property names the column a field is bound to, and IndiceCampo searches
        // that property.
        edit->setProperty(dravont2::Controles::kDataField, QString::fromUtf8(column));
        layout->addWidget(edit);
        fields << edit;
    }
    const dravont2::Controles controles;
    // Matching ignores case and surrounding spaces, and a name bound to no field gives -1.
    EXPECT_EQ(controles.IndiceCampo(QStringLiteral("numero"), fields), 1);
    EXPECT_EQ(controles.IndiceCampo(QStringLiteral(" Letra "), fields), 2);
    EXPECT_EQ(controles.IndiceCampo(QStringLiteral("CUENTA"), fields), -1);

    EXPECT_TRUE(controles.EsTeclaAceptar(13));
    EXPECT_FALSE(controles.EsTeclaAceptar(9));

    // FiltraTecla changes the key in place and also returns it. Lower-case letters become
    // capitals; capitals and digits pass through unchanged.
    for (auto [typed, taken] : {std::pair{'a', 'A'}, {'Z', 'Z'}, {'5', '5'}}) {
        int key = typed;
        EXPECT_EQ(controles.FiltraTecla(fields[0], key), taken);
        EXPECT_EQ(key, taken);
    }
    int enye = 0xF1; // n with tilde
    controles.FiltraTecla(fields[0], enye);
    // The key is raised to its capital outside ASCII as well.
    EXPECT_EQ(enye, 0xD1);

    // Field 1 is disabled, so the focus step must pass over it.
    fields[1]->setEnabled(false);
    window.show();
    window.activateWindow();
    // Focus only takes hold in an active window, so the test waits for activation before it checks
    // hasFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    fields[0]->setFocus();
    // Key 9 leaves the focus where it is; key 13 moves it past the disabled field to field 2.
    controles.PasaFoco(9);
    EXPECT_TRUE(fields[0]->hasFocus());
    controles.PasaFoco(13);
    EXPECT_TRUE(fields[2]->hasFocus());
}

TEST(LibraryWindows, FileDialogFilterAndChoice)
{
    // FiltroQt turns each description|pattern pair into a Qt name filter. The description is
    // trimmed, and the ;-separated patterns are joined by spaces. Each extension gains lower- and
    // upper-case forms next to the one written, *.* stays as it is, and the pairs are joined with
    // ;;.
    EXPECT_EQ(dravont2::DialogoArchivo::FiltroQt(QStringLiteral("Base de Datos de Microsoft Access |*.MDB")),
              QStringLiteral("Base de Datos de Microsoft Access (*.MDB *.mdb)"));
    EXPECT_EQ(dravont2::DialogoArchivo::FiltroQt(QStringLiteral("Texto|*.txt;*.Log|Todos|*.*")),
              QStringLiteral("Texto (*.txt *.TXT *.Log *.log *.LOG);;Todos (*.*)"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gestion.mdb"));
    // The file is created so that selecting it names a file that exists.
    QFile(path).open(QIODevice::WriteOnly);
    QString title;
    bool accept = true;
    PlayedDialogs played([&](QDialog& d) {
        auto& files = static_cast<QFileDialog&>(d);
        title = files.windowTitle();
        if (!accept)
            return QDialog::Rejected;
        // The file selected on the played dialog is what the dialog gives back as the choice.
        files.selectFile(path);
        return QDialog::Accepted;
    });
    dravont2::DialogoArchivo dialogo;
    dialogo.Titulo = QStringLiteral("Buscar Base de Datos");
    dialogo.Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
    dialogo.MuestraAbrir();
    EXPECT_EQ(title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_FALSE(dialogo.Cancelado);
    EXPECT_EQ(dialogo.Archivo, path);

    // Rejecting sets Cancelado and leaves Archivo holding the earlier choice.
    accept = false;
    dialogo.MuestraAbrir();
    EXPECT_TRUE(dialogo.Cancelado);
    EXPECT_EQ(dialogo.Archivo, path);
}

} // namespace
