/*
 * Exercises the Lib_FrmCons3 lookup window: loading a statement into ListView1 and sizing its
 * columns from declared sizes, captions and the stored widths file CONSULTASLEN.TQF. It also
 * covers how cells, checks and stock colours show, and the keys, search boxes, header clicks and
 * buttons that act on the loaded rows. The ListaTest fixture gives its window a MedidorFijo, so
 * every text measures 120 twips a letter and expected widths are exact sums. carga sets the
 * statement and calls Cargar, which must run before any row, column or width is read. TextoCelda
 * counts rows from 1, rows() from 0.
 */
#include "ConsultaFixture.h"

#include "platform/ui/TextMeasure.h"

#include "lookups/AnchosConsulta.h"
#include "lookups/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"
#include "platform/win/ProgramFolder.h"
#include "startup/GlobalModule.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <QThread>

using namespace lookups;

namespace {

using ui::answer::vbNo;
using ui::answer::vbYes;

// Rows of a statement that needs no table: "SELECT 'a' AS C UNION ALL ...".
QString filas(const QString& columnas, const QStringList& valores, const QString& alias = QStringLiteral("T"))
{
    // Only the first SELECT needs aliases, since a UNION ALL takes its column names from it. For
    // instance, filas("C", {"'a' AS C", "'b'"}) gives SELECT C FROM (SELECT 'a' AS C UNION ALL
    // SELECT 'b') AS T.
    QStringList partes;
    for (const QString& v : valores)
        partes.append(QStringLiteral("SELECT ") + v);
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM (") + partes.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(") AS ") + alias;
}

// Every letter 120 twips (8 pixels) wide, so widths are exact numbers.
class MedidorFijo : public ui::TextMeasure {
public:
    // Counts the QString's size, so a four-letter code measures 480 twips.
    int TextWidth(const QString& texto) const override { return 120 * static_cast<int>(texto.size()); }
};

class ListaTest : public ConsultaTest {
protected:
    // medidor is declared before w, so it is built first and outlives the window that points to
    // it.
    ListaTest() { w.Medidor = &medidor; }

    void carga(const QString& sql)
    {
        w.sql = sql;
        w.Cargar();
    }
    QStringList primeraColumna() const
    {
        QStringList v;
        // TextoCelda counts rows and columns from 1, hence the loop from 1 to the row count.
        for (int r = 1; r <= w.ListView1->rows().rows(); ++r)
            v.append(w.TextoCelda(r, 1));
        return v;
    }
    // For example, letras(25) is 3000 twips; columna adds the list's text margins on top.
    static int letras(int n) { return 120 * n; }
    // A column sized by `n` letters: their width plus the room the list
    // keeps around a cell's text.
    int columna(int n) const { return letras(n) + w.ListView1->TextMargins(); }
    void tecla(QWidget* destino, int key, Qt::KeyboardModifiers mods, const QString& texto = {})
    {
        // Only a key press is sent, delivered at once through sendEvent, so its effect is visible
        // on the next line.
        QKeyEvent e(QEvent::KeyPress, key, mods, texto);
        QCoreApplication::sendEvent(destino, &e);
    }

    MedidorFijo medidor;
    Lib_FrmCons3 w;
};

TEST_F(ListaTest, ColumnWidthsFollowTheDeclaredSizes)
{
    carga(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PRECIO, IDUNIDAD || 'x' AS CALCULADA FROM V_MA_ARTICULOS"));
    ASSERT_EQ(w.ListView1->rows().columns(), 4);
    EXPECT_EQ(w.ListView1->columnWidthTwips(0), columna(25));
    EXPECT_EQ(w.ListView1->columnWidthTwips(1), columna(60));  // VARCHAR(100) capped at 60 letters
    EXPECT_EQ(w.ListView1->columnWidthTwips(2), columna(12));  // a decimal column
    // An expression has no declared size: the database layer measures its
    // values, and the column is never invisible.
    EXPECT_GT(w.ListView1->columnWidthTwips(3), 0);
    // TablaConsulta is the table named in the statement's FROM.
    EXPECT_EQ(w.TablaConsulta(), QStringLiteral("V_MA_ARTICULOS"));
    EXPECT_EQ(w.ListView1->rows().rows(), 40);
}

TEST_F(ListaTest, ArobaTenWidensOtherLookupsAndPriceColumnsTakeTheirClassName)
{
    // With "@10" the CODIGO column comes out 14 letters wide, where the unreadable-widths test
    // finds it 6. The article list keeps IDARTICULO at its 25.
    w.ValoresDefault = QStringLiteral("@10");
    carga(QStringLiteral("SELECT CODIGO FROM TA_CCOSTO"));
    EXPECT_EQ(w.ListView1->columnWidthTwips(0), columna(14));

    Lib_FrmCons3 articulos;
    articulos.Medidor = &medidor;
    articulos.ValoresDefault = QStringLiteral("@10");
    articulos.sql = QStringLiteral("SELECT IDARTICULO, PRECIO AS PRECIO3 FROM V_MA_ARTICULOS");
    articulos.Cargar();
    EXPECT_EQ(articulos.ListView1->columnWidthTwips(0), columna(25));
    EXPECT_EQ(articulos.ListView1->rows().caption(1), QStringLiteral(" ")); // NOM_PCLASE3 is not configured
    EXPECT_EQ(articulos.IndiceColumna(QStringLiteral("PRECIO3")), 0);
}

// Each statement of an article list's load refused once (the list, the
// name of its price class): one box. Retry loads as the clean run; Ignore
// and Abort fail the load, never a column left without its name.
TEST_F(ListaTest, EveryRefusedStatementOfALoadEndsInOneBox)
{
    insert(QStringLiteral("TA_CONFIGURACION"), {{"CLAVE", "NOM_PCLASE3"}, {"VALOR", "Mayorista"}});
    std::unique_ptr<Lib_FrmCons3> articulos;
    // run builds a fresh window on each pass, so nothing of a refused pass carries into the next,
    // and it reports success when the load did not fail. checkClean expects the caption from the
    // NOM_PCLASE3 row inserted above and all 40 rows.
    testkit::runRefusalTable({
        .state = recorder.state(),
        .run = [&] {
            articulos = std::make_unique<Lib_FrmCons3>();
            articulos->Medidor = &medidor;
            articulos->sql = QStringLiteral("SELECT IDARTICULO, PRECIO AS PRECIO3 FROM V_MA_ARTICULOS");
            articulos->Cargar();
            return !articulos->CargaFallida();
        },
        .checkClean = [&] {
            EXPECT_EQ(articulos->ListView1->rows().caption(1), QStringLiteral("Mayorista"));
            EXPECT_EQ(articulos->ListView1->rows().rows(), 40);
        },
    });
}

// Texts as they come (the first column trimmed), digit codes right-aligned
// in four places, numbers in fifteen digits at most with the regional
// decimal comma, Null as nothing.
TEST_F(ListaTest, CellsShowEachValueAsTheListShowsIt)
{
    // Each pair is an SQL expression and the text its cell must show. All of them become columns
    // C0, C1, ... of one row, so one load checks every case. 0.00001 and a sixteen-digit whole
    // part switch to exponent form.
    const std::vector<std::pair<const char*, const char*>> casos{
        {"' X1 '", "X1"},
        {"2.5", "2,5"},
        {"10.0", "  10"},
        {"1234", "1234"},
        {"-5", "-5"},
        {"12345.67", "12345,67"},
        {"0.1", "0,1"},
        {"0.1 + 0.2", "0,3"},
        {"0.00001", "1E-05"},
        {"-0.5", "-0,5"},
        {"0.0001", "0,0001"},
        {"-1234.0625", "-1234,0625"},
        {"1.00005", "1,00005"},
        {"99999999.9999", "99999999,9999"},
        {"123456789012.5", "123456789012,5"},
        {"1000000000000000.5", "1E+15"},
        {"NULL", ""},
        {"' 12 '", "  12"},
        {"'007'", " 007"},
        {"'1 2'", "1 2"},
        {"'Ñandú 5'", "Ñandú 5"},
    };
    QStringList columnas;
    QStringList esperado;
    for (std::size_t i = 0; i < casos.size(); ++i) {
        columnas.append(QString::fromUtf8(casos[i].first) + QStringLiteral(" AS C") + QString::number(i));
        esperado.append(QString::fromUtf8(casos[i].second));
    }
    // The one value list makes a single inner SELECT, which filas wraps with * as the outer column
    // list.
    carga(filas(QStringLiteral("*"), {columnas.join(QStringLiteral(", "))}));
    ASSERT_EQ(w.ListView1->rows().rows(), 1);
    QStringList vistos;
    for (int c = 1; c <= w.ListView1->rows().columns(); ++c)
        vistos.append(w.TextoCelda(1, c));
    EXPECT_EQ(vistos, esperado);
}

// Dates follow the regional order and separators, not a fixed day-first form.
TEST_F(ListaTest, DatesShowInTheRegionalShortDateOrder)
{
    win::Regional otro = win::Regional::spanish();
    otro.shortDateOrder = QStringLiteral("mdy");
    otro.dateSeparator = QLatin1Char('-');
    // The profile is held in a named object for the whole test. The date-only value shows no time;
    // the other shows its time in full.
    const testkit::RegionalProfile mesPrimero(otro);
    insert(QStringLiteral("SOLICITUDCPRA"), {{QStringLiteral("NROSOLICITUD"), QStringLiteral("S1")},
                                             {QStringLiteral("FECHACARGA"), QStringLiteral("2024-03-05 00:00:00")},
                                             {QStringLiteral("FECHACOMPROMETIDO"), QStringLiteral("2024-03-05 14:05:09")}});
    carga(QStringLiteral("SELECT NROSOLICITUD, FECHACARGA, FECHACOMPROMETIDO FROM SOLICITUDCPRA WHERE NROSOLICITUD = 'S1'"));
    ASSERT_EQ(w.ListView1->rows().rows(), 1);
    EXPECT_EQ(w.TextoCelda(1, 2), QStringLiteral("03-05-2024"));
    EXPECT_EQ(w.TextoCelda(1, 3), QStringLiteral("03-05-2024 14:05:09"));
}

TEST_F(ListaTest, ChecksStartFromTheDefaultValues)
{
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("CODIGO");
    w.ValoresDefault = QStringLiteral("1234,5678");
    // The checked codes, '1234', '123', '5678' and the empty one, each occur within "1234,5678";
    // '99' does not, and stays unchecked.
    carga(filas(QStringLiteral("CODIGO"), {"'1234' AS CODIGO", "'123'", "'5678'", "'99'", "''"}));
    std::vector<bool> marcadas;
    for (int r = 0; r < w.ListView1->rows().rows(); ++r)
        marcadas.push_back(w.ListView1->rows().checked(r));
    EXPECT_EQ(marcadas, (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(ListaTest, StockColoursArticleRowsInBold)
{
    w.MuestraStock = QStringLiteral("si");
    // The four levels are set to 1 to 4, so each row's colour number names its level.
    w.StkNivel1 = 1;
    w.StkNivel2 = 2;
    w.StkNivel3 = 3;
    w.StkNivel4 = 4;
    // The alias articulos is what EsArticulos sees. In these rows, a positive stock with no
    // reorder point gives 1. Stock above the point gives 2 (b, g), and above zero but below it 3
    // (c, h). Equal to it or not above zero gives 4 (d, e, f).
    carga(filas(QStringLiteral("ID, PUNTOPEDIDO, Stock"),
                {"'a' AS ID, 0 AS PUNTOPEDIDO, 5 AS Stock", "'b', 10, 15", "'c', 10, 4", "'d', 10, 10", "'e', 0, 0",
                 "'f', 0, -3", "'g', 2.5, 2.75", "'h', 2.5, 2.25"},
                QStringLiteral("articulos")));
    ASSERT_TRUE(w.EsArticulos());
    std::vector<long> colores;
    for (int r = 0; r < w.ListView1->rows().rows(); ++r) {
        colores.push_back(w.ListView1->rows().rowColor(r));
        EXPECT_TRUE(w.ListView1->rows().rowBold(r));
    }
    EXPECT_EQ(colores, (std::vector<long>{1, 2, 3, 4, 4, 4, 2, 3}));
    const QModelIndex celda = w.ListView1->rows().index(2, 1);
    // The colour number 3 shows as red 3, green 0, blue 0, the low byte being the red part.
    EXPECT_EQ(w.ListView1->rows().data(celda, Qt::ForegroundRole).value<QBrush>().color(), QColor(3, 0, 0));
}

// In a real font a code as long as its declared size shows whole in the
// bold rows, and a caption longer than the size shows whole in the header.
// In a fixed-pitch font a code of four letters is exactly as wide as four
// letters X, so the column has no slack to hide a wrong font or a missing
// margin.
TEST_F(ListaTest, ColumnsSizedByLettersShowTheirTextsWhole)
{
    // Without the measurer, widths come from the window's real font.
    w.Medidor = nullptr;
    // The system's fixed font may be one whose metrics do not say so (Noto
    // Sans Mono); any installed family that is truly fixed-pitch will do.
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Stops as soon as the font in hand really is fixed-pitch. Otherwise each family flagged fixed
    // is tried in turn and checked on the next pass.
    for (const QString& familia : QFontDatabase::families()) {
        if (QFontInfo(fija).fixedPitch())
            break;
        if (QFontDatabase::isFixedPitch(familia))
            fija = QFont(familia);
    }
    ASSERT_TRUE(QFontInfo(fija).fixedPitch());
    w.setFont(fija);
    carga(QStringLiteral("SELECT DESCRIPCION, CODIGO AS C, CODIGO FROM TA_CCOSTO"));
    controls::RowListView& lista = *w.ListView1;
    ASSERT_EQ(lista.rows().rows(), 12);
    const QModelIndex doce = lista.rows().index(11, 1);
    ASSERT_EQ(doce.data().toString(), QStringLiteral("  12"));
    ASSERT_TRUE(lista.font().bold());
    // Shown before measuring, so the delegate and header work on a visible list.
    w.show();
    const int columna = controls::twipsToPixels(lista.columnWidthTwips(1));
    QStyleOptionViewItem celda;
    celda.initFrom(&lista);
    celda.widget = &lista;
    celda.font = lista.font();
    // The column must hold what the delegate asks for the bold cell, and be strictly wider than
    // the bare text, since the margin comes on top.
    EXPECT_GE(columna, lista.itemDelegateForIndex(doce)->sizeHint(celda, doce).width());
    EXPECT_GT(columna, QFontMetrics(lista.font()).horizontalAdvance(QStringLiteral("  12")));
    // Column 2 is headed CODIGO, six letters against a declared size of four, so its header's hint
    // is what has to fit.
    EXPECT_GE(controls::twipsToPixels(lista.columnWidthTwips(2)), lista.header()->sectionSizeHint(2));
}

TEST_F(ListaTest, StoredWidthsLastLineWinsAndShortTextsLeaveTheRest)
{
    GrabaAnchosConsulta(QStringLiteral("TA_CCOSTO"), QStringLiteral("900|900|900|"));
    GrabaAnchosConsulta(QStringLiteral("VT_MA_ARTICULOS"), QStringLiteral("1500|"));
    QFile archivo(win::programFolder() + QStringLiteral("/CONSULTASLEN.TQF"));
    ASSERT_TRUE(archivo.open(QIODevice::Append));
    // A later line for the same table, in lower case, sets only the first width. The expected
    // 1200, 900, 900 show it replaces that column while the earlier line's other widths stay.
    archivo.write("\"ta_ccosto\",\"1200|\"\r\n");
    archivo.close();
    carga(QStringLiteral("SELECT CODIGO, DESCRIPCION, CODIGO AS OTRO FROM TA_CCOSTO"));
    EXPECT_EQ(w.ListView1->columnWidthTwips(0), 1200);
    EXPECT_EQ(w.ListView1->columnWidthTwips(1), 900);
    EXPECT_EQ(w.ListView1->columnWidthTwips(2), 900);

    Lib_FrmCons3 stock;
    stock.Medidor = &medidor;
    // Stk_ma_articulos is stored under VT_MA_ARTICULOS, whose one width covers the first column;
    // the second keeps its computed 60 letters.
    stock.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM Stk_ma_articulos");
    stock.Cargar();
    EXPECT_EQ(stock.TablaConsulta(), QStringLiteral("VT_MA_ARTICULOS"));
    EXPECT_EQ(stock.ListView1->columnWidthTwips(0), 1500);
    EXPECT_EQ(stock.ListView1->columnWidthTwips(1), columna(60));
}

TEST_F(ListaTest, UnreadableWidthFileLeavesTheComputedWidths)
{
    QFile::remove(win::programFolder() + QStringLiteral("/CONSULTASLEN.TQF"));
    // A folder with the file's name makes the widths file impossible to open as a file.
    ASSERT_TRUE(QDir(win::programFolder()).mkdir(QStringLiteral("CONSULTASLEN.TQF")));
    carga(QStringLiteral("SELECT CODIGO FROM TA_CCOSTO"));
    // CODIGO is 4 letters long, its caption 6.
    EXPECT_EQ(w.ListView1->columnWidthTwips(0), columna(6));
    EXPECT_EQ(w.ListView1->rows().rows(), 12);
}

TEST_F(ListaTest, InitialFilterSelectsTheFirstMatchIgnoringCase)
{
    w.FiltroInicial = QStringLiteral("ab");
    // AB1 is chosen over ab2 because it comes first, the filter's case not counting.
    carga(filas(QStringLiteral("C"), {"'xy' AS C", "'AB1'", "'ab2'"}));
    EXPECT_EQ(w.ListView1->selectedRow(), 1);
    EXPECT_EQ(w.Busqueda(0, QString()), 1);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("zz")), 0);
}

// A typed text finds the first row whose column begins with it, not one
// that only holds it further in.
TEST_F(ListaTest, TypingFindsTheRowThatBeginsWithTheText)
{
    carga(filas(QStringLiteral("C, D"), {"'Cabo' AS C, 'lab' AS D", "'abeto', 'Lab2'", "' Abierto', 'x'"}));
    // A text that begins no row leaves the selection where it was.
    const struct {
        int caja;
        const char* texto;
        int desde;
        int fila;
    } casos[] = {{0, "ab", 0, 1}, {0, "abi", 0, 2}, {1, "lab", 2, 0}, {1, "ab", 2, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        w.ListView1->setSelectedRow(c.desde);
        w.CmbSearch[c.caja]->setEditText(QString::fromLatin1(c.texto));
        EXPECT_EQ(w.ListView1->selectedRow(), c.fila);
        // Clearing the box between cases makes each text a fresh search.
        w.CmbSearch[c.caja]->setEditText(QString());
    }
}

// The widths file keeps "." for decimals whatever the regional settings:
// under a decimal comma "1530.188" is still 1530 twips (102 pixels).
TEST_F(ListaTest, StoredWidthsAreReadInOneFixedForm)
{
    GrabaAnchosConsulta(QStringLiteral("TA_CCOSTO"), QStringLiteral("1530.188|660.4944|"));
    carga(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO"));
    EXPECT_EQ(w.ListView1->columnWidthTwips(0), 1530);
    EXPECT_EQ(w.ListView1->columnWidthTwips(1), 660);
}

// With the focus in the list, Enter accepts the selected row, Esc cancels
// and Tab moves the focus on, as from any other control.
TEST_F(ListaTest, EnterEscAndTabInTheList)
{
    const QString sentencia = filas(QStringLiteral("C"), {"'a1' AS C", "'b2'"});
    {
        Lib_FrmCons3 lista;
        lista.sql = sentencia;
        // Enter on row 1 accepts and returns its C value, b2.
        lista.CampoDevuelto = QStringLiteral("C");
        lista.Cargar();
        lista.ListView1->setSelectedRow(1);
        tecla(lista.ListView1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(lista.result(), QDialog::Accepted);
        EXPECT_EQ(lista.ValorDevuelto.toString(), QStringLiteral("b2"));
    }
    {
        Lib_FrmCons3 lista;
        lista.sql = sentencia;
        lista.Cargar();
        lista.ListView1->setSelectedRow(1);
        // Set to Accepted first, so a Rejected result can only come from Esc. Esc also leaves no
        // values and an empty returned value.
        lista.setResult(QDialog::Accepted);
        tecla(lista.ListView1, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        EXPECT_EQ(lista.result(), QDialog::Rejected);
        EXPECT_FALSE(lista.Valores.has_value());
        EXPECT_EQ(lista.ValorDevuelto.toString(), QString());
    }
    carga(sentencia);
    w.show();
    w.ListView1->setFocus();
    ASSERT_EQ(w.focusWidget(), w.ListView1);
    tecla(w.ListView1, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_NE(w.focusWidget(), w.ListView1);
    // The Tab did not reach the search box as text.
    EXPECT_EQ(w.CmbSearch[0]->currentText(), QString());
}

TEST_F(ListaTest, BlankStatementLoadsNothing)
{
    carga(QStringLiteral("  "));
    EXPECT_EQ(w.ListView1->rows().columns(), 0);
    EXPECT_EQ(w.ListView1->rows().rows(), 0);
    EXPECT_EQ(w.Valores, QStringList());
}

// Loaded or left blank, the window stands centred on the window that opens it.
TEST_F(ListaTest, TheWindowIsCentredOnItsParent)
{
    for (const QString& sql : {QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS"), QStringLiteral(" ")}) {
        SCOPED_TRACE(sql.toStdString());
        QWidget padre;
        // Parent and window differ in size, so the two centres meet only if the window is truly
        // centred.
        padre.setGeometry(200, 150, 900, 700);
        Lib_FrmCons3 ventana(&padre);
        ventana.Medidor = &medidor;
        ventana.resize(400, 300);
        ventana.sql = sql;
        ventana.Cargar();
        EXPECT_EQ(ventana.frameGeometry().center(), padre.frameGeometry().center());
    }
}

TEST_F(ListaTest, QuantityKeys)
{
    struct Caso {
        const char* nombre;
        const char* inicial;
        int tecla;
        Qt::KeyboardModifiers mods;
        std::optional<QString> respuesta; // the input box's answer (Shift+Insert)
        bool marcadaAntes;
        const char* muestra;
        bool marcada;
    };
    // Shift+Insert asks for a quantity, shows it with two decimals and reads 3,5 with the comma.
    // It checks the row even when the answer is empty or the box is cancelled, both of which give
    // 0,00. Insert adds one and Delete takes one off, keeping the fraction; reaching 0 shows 0,00
    // and unchecks the row.
    const std::vector<Caso> casos{
        {"typed 3", "0,00", Qt::Key_Insert, Qt::ShiftModifier, QStringLiteral("3"), false, "3,00", true},
        {"typed with a decimal comma", "0,00", Qt::Key_Insert, Qt::ShiftModifier, QStringLiteral("3,5"), false, "3,50", true},
        {"empty answer", "2,00", Qt::Key_Insert, Qt::ShiftModifier, QStringLiteral(""), false, "0,00", true},
        {"cancelled box", "2,00", Qt::Key_Insert, Qt::ShiftModifier, std::nullopt, false, "0,00", true},
        {"plus one on 0", "0,00", Qt::Key_Insert, Qt::NoModifier, {}, false, "1,0", true},
        {"plus one keeps the fraction", "2,3", Qt::Key_Insert, Qt::NoModifier, {}, true, "3,3", true},
        {"minus one on 1", "1,0", Qt::Key_Delete, Qt::NoModifier, {}, true, "0,00", false},
        {"minus one on 2", "2,0", Qt::Key_Delete, Qt::NoModifier, {}, true, "1,0", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Lib_FrmCons3 lista;
        lista.UsaCantidades = true;
        lista.CheckBoxes = true;
        // The bracketed [**Cantidad**] column is cell 2, the one these keys change.
        lista.sql = filas(QStringLiteral("IdArticulo, [**Cantidad**]"),
                          {QStringLiteral("'A1' AS IdArticulo, '%1' AS [**Cantidad**]").arg(QLatin1String(caso.inicial))});
        lista.Cargar();
        lista.ListView1->setSelectedRow(0);
        lista.ListView1->rows().setChecked(0, caso.marcadaAntes);
        // Only the Shift cases open the input box, so only they queue an answer; std::nullopt
        // answers as a cancelled box.
        if (caso.mods == Qt::ShiftModifier)
            prompts.input(caso.respuesta);
        tecla(lista.ListView1, caso.tecla, caso.mods);
        EXPECT_EQ(lista.TextoCelda(1, 2), QString::fromUtf8(caso.muestra));
        EXPECT_EQ(lista.ListView1->rows().checked(0), caso.marcada);
    }
    ASSERT_FALSE(prompts.inputs().empty());
    // The first recorded box comes from the first case, whose cell started at 0,00.
    EXPECT_EQ(prompts.inputs()[0].prompt, QStringLiteral("Ingrese la Cantidad del Articulo..."));
    EXPECT_EQ(prompts.inputs()[0].title, QStringLiteral("Carga de Datos"));
    EXPECT_EQ(prompts.inputs()[0].defaultText, QStringLiteral("0,00"));
}

TEST_F(ListaTest, TypedKeysReachTheSearchBoxAsTheirText)
{
    carga(QStringLiteral("SELECT DESCRIPCION, CODIGO FROM TA_CCOSTO ORDER BY DESCRIPCION"));
    tecla(w.ListView1, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    // Keypad digits arrive with KeypadModifier and only their text counts. F1, which has no text,
    // adds nothing, so the box reads c105.
    for (const auto& [tecla_, texto] : {std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_0, "0"}, std::pair{Qt::Key_5, "5"}})
        tecla(w.ListView1, tecla_, Qt::KeypadModifier, QString::fromLatin1(texto));
    tecla(w.ListView1, Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(w.CmbSearch[0]->currentText(), QStringLiteral("c105"));
    for (int i = 0; i < 3; ++i)
        tecla(w.ListView1, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(w.CmbSearch[0]->currentText(), QStringLiteral("c"));
    // Three backspaces take 105 off, and the selection is on Calidad, the first description to
    // begin with c. selectedRow counts from 0, TextoCelda from 1.
    EXPECT_EQ(w.TextoCelda(w.ListView1->selectedRow() + 1, 1), QStringLiteral("Calidad"));
}

TEST_F(ListaTest, NewSearchesNarrowTheStatementAndNuevaBusquedaGoesBack)
{
    const QString inicial = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY IDARTICULO");
    carga(inicial);
    const QString primero = w.TextoCelda(1, 1);
    const QString prefijo = primero.left(3);
    // The prefix's middle letter becomes a *, which the new statement turns into %. A trailing %
    // is added, the where goes before ORDER BY, and the box is emptied. A first code starting ABC
    // gives the text A*C and like 'A%C%'.
    w.CmbSearch[0]->setEditText(prefijo.left(1) + QLatin1Char('*') + prefijo.mid(2, 1));
    w.NuevaBusqueda(0);
    EXPECT_EQ(w.sql, QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS  where IDARTICULO like '")
                         + prefijo.left(1) + QLatin1Char('%') + prefijo.mid(2, 1)
                         + QStringLiteral("%' ORDER BY IDARTICULO  "));
    EXPECT_TRUE(w.CmbSearch[0]->currentText().isEmpty());
    const int tras1 = w.ListView1->rows().rows();
    EXPECT_GT(tras1, 0);

    w.CfgUsaConsultaLIKE = true;
    // With CfgUsaConsultaLIKE, the apostrophe is doubled, spaces become %, and the text is wrapped
    // in %. The condition joins the earlier one with and, inside parentheses, and no article
    // matches both.
    w.CmbSearch[1]->setEditText(QStringLiteral("O'Brien x"));
    w.NuevaBusqueda(1);
    EXPECT_TRUE(w.sql.contains(QStringLiteral("and (DESCRIPCION like '%O''Brien%x%')")));
    EXPECT_TRUE(w.sql.contains(QStringLiteral("WHERE (IDARTICULO like")) || w.sql.contains(QStringLiteral("where (IDARTICULO like")));
    EXPECT_EQ(w.ListView1->rows().rows(), 0);

    // CmdNueva_Click goes back to the first statement and its 40 rows.
    w.CmdNueva_Click();
    EXPECT_TRUE(w.sql.startsWith(inicial)) << w.sql.toStdString();
    EXPECT_EQ(w.ListView1->rows().rows(), 40);
}

// F5 over a union narrows each of its SELECTs and keeps its ordering.
TEST_F(ListaTest, NewSearchNarrowsEachSelectOfAUnion)
{
    carga(QStringLiteral("SELECT DESCRIPCION, CODIGO FROM TA_CCOSTO WHERE DESCRIPCION LIKE 'C%' UNION "
                         "SELECT DESCRIPCION, CODIGO FROM TA_CCOSTO WHERE DESCRIPCION LIKE 'S%' ORDER BY DESCRIPCION"));
    EXPECT_EQ(primeraColumna(), (QStringList{"Calidad", "Compras", "Seguridad e Higiene", "Sistemas"}));
    w.CmbSearch[0]->setEditText(QStringLiteral("s"));
    // s keeps only the rows of the second SELECT, still in the union's order.
    w.NuevaBusqueda(0);
    EXPECT_EQ(primeraColumna(), (QStringList{"Seguridad e Higiene", "Sistemas"}));
}

// A NUL typed in the search box never reaches the database.
TEST_F(ListaTest, ATypedNulIsNotSearched)
{
    carga(QStringLiteral("SELECT DESCRIPCION, CODIGO FROM TA_CCOSTO ORDER BY DESCRIPCION"));
    w.CmbSearch[0]->setEditText(QStringLiteral("Ca") + QChar(u'\0') + QStringLiteral("l"));
    w.NuevaBusqueda(0);
    // The search runs and finds Calidad alone.
    EXPECT_EQ(primeraColumna(), QStringList{QStringLiteral("Calidad")});
}

TEST_F(ListaTest, ApostropheIsSearchedLiterally)
{
    insert(QStringLiteral("TA_CCOSTO"), {{"CODIGO", "  99"}, {"DESCRIPCION", "Taller O'Brien"}});
    carga(QStringLiteral("SELECT DESCRIPCION, CODIGO FROM TA_CCOSTO"));
    w.CmbSearch[0]->setEditText(QStringLiteral("Taller O'B"));
    // The typed apostrophe matches the one stored in the description.
    w.NuevaBusqueda(0);
    EXPECT_EQ(primeraColumna(), QStringList{QStringLiteral("Taller O'Brien")});
}

TEST_F(ListaTest, HeaderClicksSortDescendingThenAscending)
{
    carga(filas(QStringLiteral("C, D"), {"'b' AS C, '2' AS D", "'A', '3'", "'c', '1'"}));
    // Clicks alternate the direction whatever the column, so the third click reverses the second.
    w.ListView1_ColumnClick(1);
    EXPECT_EQ(primeraColumna(), (QStringList{"A", "b", "c"}));  // by D descending: 3, 2, 1
    w.ListView1_ColumnClick(0);
    EXPECT_EQ(primeraColumna(), (QStringList{"A", "b", "c"}));  // by C ascending, case ignored
    w.ListView1_ColumnClick(0);
    EXPECT_EQ(primeraColumna(), (QStringList{"c", "b", "A"}));
}

// The list sorts as the Spanish collation orders: accented initials with
// their letter and "Ñ" after "N", whether it keeps itself sorted or a
// header is clicked.
TEST_F(ListaTest, RowsSortInTheSpanishOrder)
{
    w.OrdenarPorLwv = true;
    carga(filas(QStringLiteral("C"), {"'Barra' AS C", "'nube'", "'Oso'", "'ZÓCALO'", "'ángulo'", "'Éter'", "'Ñandú'"}));
    const QStringList orden{"ángulo", "Barra", "Éter", "nube", "Ñandú", "Oso", "ZÓCALO"};
    // OrdenarPorLwv keeps the loaded rows sorted, and a first click on that column gives the exact
    // reverse.
    EXPECT_EQ(primeraColumna(), orden);
    w.ListView1_ColumnClick(0);
    QStringList inverso = orden;
    std::reverse(inverso.begin(), inverso.end());
    EXPECT_EQ(primeraColumna(), inverso);
}

TEST_F(ListaTest, F12ReportsTheSelectedArticleAsAShortage)
{
    const QDateTime ahora(QDate(2024, 5, 17), QTime(10, 30, 0));
    // setClock returns the clock it replaced. It is put back before the assertions, so a failing
    // one leaves the real clock in place.
    auto previo = win::setClock([ahora] { return ahora; });
    carga(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY IDARTICULO"));
    tecla(w.ListView1, Qt::Key_F12, Qt::NoModifier); // nothing selected: nothing asked
    w.ListView1->setSelectedRow(0);
    const QString codigo = w.TextoCelda(1, 1);
    // Each expect matches part of the box text. The first box, answered Yes, records the shortage;
    // the second, answered No, records nothing, so one row is expected.
    prompts.expect(QStringLiteral("Desea informar el articulo ") + codigo, vbYes);
    tecla(w.ListView1, Qt::Key_F12, Qt::NoModifier);
    prompts.expect(QStringLiteral("como un faltante de stock?"), vbNo);
    tecla(w.ListView1, Qt::Key_F12, Qt::NoModifier);
    win::setClock(previo);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Atención!"));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT FECHAHORA, IDARTICULO, DESCRIPCION, USUARIO FROM V_MV_FALTANTES"), database.gestion());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[0].Value().toDateTime(), ahora);
    EXPECT_EQ(rs[1].Value().toString(), codigo);
    EXPECT_EQ(rs[2].Value().toString(), w.TextoCelda(1, 2));
    EXPECT_EQ(rs[3].Value().toString(), QStringLiteral("ANA"));
}

// A shortage the server refuses to record is told in the window's error
// box, never dropped in silence.
TEST_F(ListaTest, F12ShowsAShortageThatCouldNotBeRecorded)
{
    carga(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY IDARTICULO"));
    w.ListView1->setSelectedRow(0);
    // Renaming the table makes the insert fail. The error box that follows is answered Abort and
    // must name the table.
    database.gestion().Execute(QStringLiteral("ALTER TABLE V_MV_FALTANTES RENAME TO OTROS_FALTANTES"));
    prompts.expect(QStringLiteral("como un faltante de stock?"), vbYes)
        .expect(QStringLiteral("Ha ocurrido el Siguiente Error"), ui::answer::vbAbort);
    tecla(w.ListView1, Qt::Key_F12, Qt::NoModifier);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_TRUE(prompts.boxes()[1].prompt.contains(QStringLiteral("V_MV_FALTANTES"), Qt::CaseInsensitive));
    database.gestion().Execute(QStringLiteral("ALTER TABLE OTROS_FALTANTES RENAME TO V_MV_FALTANTES"));
}

// A list without a "Descripcion" column reports the shortage with an empty
// description, not with the value of another column.
TEST_F(ListaTest, F12WithoutADescriptionColumnReportsAnEmptyDescription)
{
    carga(QStringLiteral("SELECT IDARTICULO, PRESENTACION FROM V_MA_ARTICULOS ORDER BY IDARTICULO"));
    w.ListView1->setSelectedRow(0);
    const QString codigo = vb::Trim(w.TextoCelda(1, 1));
    // Only a space stands between the code and the line break, so no other column's value was used
    // as a description.
    prompts.expect(QStringLiteral("Desea informar el articulo ") + codigo + QStringLiteral(" \r\ncomo"), vbYes);
    tecla(w.ListView1, Qt::Key_F12, Qt::NoModifier);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT DESCRIPCION FROM V_MV_FALTANTES"), database.gestion());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[0].Value().toString(), QString());
}

TEST_F(ListaTest, NuevoStartsTheTablesMaintenanceProgram)
{
    const QString log = database.folder() + QStringLiteral("/launch.log");
    qputenv("AVRELON_LAUNCH_LOG", log.toLocal8Bit());
    // The recording launcher, copied in as tablas, writes the arguments it gets to the file named
    // by AVRELON_LAUNCH_LOG. The [Mantenimiento] entry points the New button at it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(AVRELON_RECORDING_LAUNCHER), database.folder() + QStringLiteral("/tablas")));
    agregaIni("[Mantenimiento]\r\nTablasGenerales=tablas");
    carga(QStringLiteral("SELECT DESCRIPCION, IDRUBRO FROM V_TA_RUBROS"));
    w.CmdNuevo_Click();
    QByteArray argumentos;
    // The program runs on its own, so the log is polled up to 500 times 10 ms, five seconds, until
    // it holds something.
    for (int i = 0; i < 500 && argumentos.isEmpty(); ++i) {
        QThread::msleep(10);
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            argumentos = f.readAll();
    }
    qunsetenv("AVRELON_LAUNCH_LOG");
    // The argument names the statement's table.
    EXPECT_TRUE(argumentos.contains("@ParametroAdicional=V_TA_RUBROS;")) << argumentos.toStdString();
}

TEST_F(ListaTest, AcceptWithChecksAndABlankReturnColumnTakesTheFirstColumn)
{
    w.CheckBoxes = true;
    carga(filas(QStringLiteral("C, D"), {"'x' AS C, '1' AS D", "'y', '2'", "'z', '3'"}));
    // All rows are checked, then row 1 unchecked. With no return column set, accepting fills
    // CampoDevuelto with the first column, C, and returns x and z.
    w.CmdTodos_Click();
    w.ListView1->rows().setChecked(1, false);
    w.CmdAceptar_Click();
    EXPECT_EQ(w.CampoDevuelto, QStringLiteral("C"));
    EXPECT_EQ(w.Valores, (QStringList{"x", "z"}));
}

} // namespace
