/*
 * Tests how ClsCmnCptes::InicializaGrids lays out the tasks, articles, other-concepts and totals
 * grids and their edit boxes for a voucher type. The layout depends on the system the type has in
 * V_TA_CPTE, on settings and on the global gMaderera flag. Widths are checked in twips through
 * FakeMeasure, where X(n) is n characters of 120 twips. LayoutByVoucherType is table-driven: each
 * Escenario clears the settings it may touch, applies its own, lays out, and compares only the
 * columns it lists. Other tests cover repeated layout, missing grids or edit boxes, a failing type
 * lookup, and the edit-box properties set by TextPropiedades.
 */
#include "GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "support/RecordingBackend.h"

#include "startup/AjustesCargados.h"

#include "platform/dravont2/Controles.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <QLineEdit>

#include <optional>

using namespace vouchers;

namespace {

// One expected column: header (nullopt: not checked) and width in twips.
struct Columna {
    int col;
    std::optional<QString> titulo;
    int ancho;
};

// An empty column list for a grid means that grid is not compared in the scenario.
struct Escenario {
    const char* nombre;
    QString TC;
    std::vector<std::pair<QString, QString>> ajustes;
    bool maderera = false;
    std::vector<Columna> tareas, articulos, otros;
};

class InicializaGridsTest : public GridTest {
protected:
    InicializaGridsTest()
    {
        // REM's system is stored as ' stock ' with blanks and lower case, yet lays out as the
        // stock system. ZZ has no row at all.
        run({QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES "
                            "('OP', 1, 'COMPRAS'), ('OT', 1, 'COMPRAS'), ('PR', 1, 'COMPRAS'), ('REM', 1, ' stock '), "
                            "('FAC', 1, 'VENTAS'), ('DVPE', 1, 'VENTAS'), ('FCC', 1, 'COMPRAS')")});
        // Made visible, and txt3 given text, so the test can see the layout hide the first two
        // boxes and empty the third.
        for (QLineEdit* e : {&txt1, &txt2, &txt3})
            e->setVisible(true);
        txt3.setText(QStringLiteral("left over"));
    }
    // gMaderera is global, so it is reset to keep the measures mode from leaking into later tests.
    ~InicializaGridsTest() override { startup::gMaderera = false; }

    // Full layout with every grid, edit box, the measurer and the totals grid.
    void dispone(const QString& TC)
    {
        cmn.InicializaGrids(&tareas, &articulos, &otros, &txt1, &txt2, &txt3, &medidor, TC, &totales);
    }

    static void compara(const controls::FlexGrid& grid, const std::vector<Columna>& columnas, const char* grilla)
    {
        for (const Columna& c : columnas) {
            SCOPED_TRACE(std::string(grilla) + " column " + std::to_string(c.col));
            if (c.titulo) {
                EXPECT_EQ(grid.TextMatrix(0, c.col), *c.titulo);
            }
            EXPECT_EQ(grid.ColWidth(c.col), c.ancho);
        }
    }

    controls::FlexGrid tareas, articulos, otros, totales;
    QLineEdit txt1, txt2, txt3;
};

const QString kCodigo = QStringLiteral("Código");
const QString kDescripcion = QStringLiteral("Descripción");

TEST_F(InicializaGridsTest, LayoutByVoucherType)
{
    // For REM, the description width is X(39) + X(11) − 480 = 4680 + 1320 − 480 = 5520 twips.
    const Escenario escenarios[] = {
        {"OP: purchases with the amounts hidden",
         QStringLiteral("OP"),
         {{QStringLiteral("PideDepositoEnCptes"), QStringLiteral("si")}},
         false,
         {{0, kCodigo, X(7)}, {1, kDescripcion, X(59)}, {2, QStringLiteral("Cantidad"), X(7)},
          {3, QStringLiteral("Importe"), 0}, {4, QStringLiteral("Total"), 0}, {6, QStringLiteral("ImporteSinIVA"), 0},
          {20, QStringLiteral("AuxFhEntrega"), 0}},
         {{ColArticulo, kCodigo, X(15)}, {ColDescripcion, kDescripcion, X(50)}, {ColImporte, QStringLiteral("Importe"), 0},
          {ColTotal, QStringLiteral("Total"), 0}, {ColTotalMostrado, QStringLiteral("TOTAL"), 0},
          {ColDeposito, QStringLiteral("Dep."), X(4)}, {ColPorcDto, QStringLiteral("% Dto."), 0},
          {ColUnidad, QStringLiteral("UD"), X(4)}, {ColCantidad, QStringLiteral("Cant."), X(6)},
          {ColImpuestos, QStringLiteral("Impuestos"), X(10)}, {ColITC, QStringLiteral("ITC"), 0},
          {ColIVA, QStringLiteral("IVA"), X(10)}, {ColBultos, QStringLiteral("Bl/Pq"), X(5)},
          {ColCodigoProveedor, QStringLiteral("Cod.Proveedor"), X(11)}, {ColPideSerie, QStringLiteral("AuxPideSerie"), 0},
          {ColPerecedero, QString(), 0}, {ColTipoArticulo, QStringLiteral("AuxTipoArticulo"), 0},
          {ColCoeficiente, QStringLiteral("AuxCoeficiente"), 0}, {ColNroLote, QStringLiteral("AuxNroLote"), 0},
          {ColControladoPor, QString(), 0}, {ColEspesor, QString(), 0}, {82, QString(), 0}, {ColCodigoPercepcion, QStringLiteral("AuxCodigoPercepcion"), 0}},
         {{0, QStringLiteral("Detalle"), X(71)}, {1, QStringLiteral("Importe S/Iva"), 0}, {2, QStringLiteral("Importe"), 0},
          {3, QStringLiteral("Cuenta"), 0}, {4, QString(), 0}, {5, QString(), 0}}},
        {"OT: work orders hide the hours too when asked",
         QStringLiteral("OT"),
         {{QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI")},
          {QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("SI")}},
         false,
         {{1, kDescripcion, X(66)}, {2, QStringLiteral("Cantidad"), 0}, {3, QStringLiteral("Importe"), 0}},
         {{ColDescripcion, kDescripcion, X(50)}, {ColDeposito, QStringLiteral("Dep."), 0}},
         {{0, QStringLiteral("Detalle"), X(71)}}},
        {"PR: amounts shown, no deposit",
         QStringLiteral("PR"),
         {{QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI")}},
         false,
         {{1, kDescripcion, X(37)}, {3, QStringLiteral("Importe"), X(11)}},
         {{ColDescripcion, kDescripcion, X(29)}, {ColImporte, QStringLiteral("Importe"), X(11)},
          {ColTotalMostrado, QStringLiteral("TOTAL"), X(10)}, {ColDeposito, QStringLiteral("Dep."), 0}},
         {{0, QStringLiteral("Detalle"), X(49)}, {1, QStringLiteral("Importe S/Iva"), X(11)}}},
        {"stock system",
         QStringLiteral("REM"),
         {{QStringLiteral("NombreArticulos"), QStringLiteral("ARTICULO")},
          {QStringLiteral("TransporteCombustibles"), QStringLiteral("SI")}},
         false,
         {},
         {{ColArticulo, QStringLiteral("Articulo"), X(15)}, {ColDescripcion, kDescripcion, X(39) + X(11) - 480},
          {ColUnidad, QStringLiteral("UD"), X(8)}, {ColCantidad, QStringLiteral("Cant."), X(13)},
          {ColImporte, QStringLiteral("Importe"), 0}, {ColTotal, QStringLiteral("Total"), 0},
          {ColPorcDto, QString(), 0}, {ColTotalMostrado, QString(), 0}, {ColImpuestos, QString(), 0},
          {ColITC, QString(), 777}},
         {}},
        {"sales with price list and discount per line",
         QStringLiteral("FAC"),
         {{QStringLiteral("V_ListaPreciosPorItemArticulos"), QStringLiteral("SI")},
          {QStringLiteral("V_DescuentoPorArticulos"), QStringLiteral("SI")},
          {QStringLiteral("ConfirmaUDEquiv"), QStringLiteral("SI")},
          {QStringLiteral("TransporteCombustibles"), QStringLiteral("SI")}},
         false,
         {},
         {{ColArticulo, kCodigo, X(13)}, {ColDescripcion, kDescripcion, X(23)}, {ColLista, QStringLiteral("Lista"), X(4)},
          {ColPorcDto, QStringLiteral("% Dto."), X(5)}, {ColImporte, QStringLiteral("Importe"), X(10)},
          {ColUnidadEquiv, QStringLiteral("UDEquiv"), X(7)}, {ColCantidadEquiv, QStringLiteral("Cant. Equiv"), X(9)},
          {ColITC, QStringLiteral("ITC"), X(10)}, {ColControladoPor, QString(), 0},
          {ColCoeficiente, QStringLiteral("AuxCoeficiente"), 0}, {ColEspesor, QString(), 0}},
         {}},
        {"purchases with the discount per line",
         QStringLiteral("FCC"),
         {{QStringLiteral("ComprasDescuentoPorArticulo"), QStringLiteral(" si ")},
          {QStringLiteral("V_ListaPreciosPorItemArticulos"), QStringLiteral("SI")}},
         false,
         {},
         {{ColArticulo, kCodigo, X(14)}, {ColDescripcion, kDescripcion, X(26)}, {ColLista, QStringLiteral("Lista"), 0},
          {ColPorcDto, QStringLiteral("% Dto."), X(5)}, {ColImporte, QStringLiteral("Importe"), X(10)},
          {ColUnidadEquiv, QString(), 0}},
         {}},
        {"measures mode",
         QStringLiteral("FAC"),
         {},
         true,
         {},
         {{ColEspesor, QStringLiteral("Espesor"), X(7)}, {ColAncho, QStringLiteral("Ancho"), X(7)},
          {ColCoeficiente, QStringLiteral("Largo"), X(7)}, {ColUnidadPrecio, QStringLiteral("UD"), X(4)},
          {ColImporteUd, QStringLiteral("Importe"), X(9)}, {ColImporte, QStringLiteral("Importe"), 0},
          {ColControladoPor, QStringLiteral("ML/M2"), X(10)}},
         {}},
        {"DVPE shows its lots and serials",
         QStringLiteral("DVPE"),
         {},
         false,
         {},
         {{ColNroSerie, QStringLiteral("Nro. Serie"), X(13)}, {ColNroLote, QStringLiteral("Nro. Lote"), X(12)}},
         {}},
        {"OP with trailing blanks matches no type rule",
         QStringLiteral("OP  "),
         {{QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI")}},
         false,
         {{1, kDescripcion, X(37)}},
         {{ColDescripcion, kDescripcion, X(29)}, {ColImporte, QStringLiteral("Importe"), X(11)},
          {ColDeposito, QStringLiteral("Dep."), X(4)}},
         {}},
        {"a type without a row lays out as no system",
         QStringLiteral("ZZ"),
         {{QStringLiteral("NombreArticulos"), QStringLiteral(" ")}},
         false,
         {},
         {{ColArticulo, kCodigo, X(15)}, {ColDescripcion, kDescripcion, X(29)}, {ColPorcDto, QStringLiteral("% Dto."), 0}},
         {}},
    };
    // Each scenario starts from the same state, because settings and grids are shared across
    // iterations.
    for (const Escenario& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        // All eight settings the layout may read are removed first, so a scenario sees only its
        // own.
        for (const char* clave : {"PideDepositoEnCptes", "NoMostrarImportesEnOT", "NombreArticulos",
                                  "V_ListaPreciosPorItemArticulos", "ConfirmaUDEquiv", "V_DescuentoPorArticulos",
                                  "ComprasDescuentoPorArticulo", "TransporteCombustibles"})
            ajuste(QLatin1String(clave), std::nullopt);
        for (const auto& [clave, valor] : e.ajustes)
            ajuste(clave, valor);
        startup::gMaderera = e.maderera;
        // Before each layout, ColITC gets the sentinel width 777. The stock scenario expects 777
        // back, which shows its layout leaves that column untouched, while FAC sets it to X(10).
        articulos.setCols(ColumnasArticulos);
        articulos.setColWidth(ColITC, 777);

        dispone(e.TC);

        // Column counts come from the ColumnasGrilla constants whatever the type. The tasks grid
        // gets 2 rows and totals gets 5.
        EXPECT_EQ(tareas.Cols(), ColumnasTareas);
        EXPECT_EQ(articulos.Cols(), ColumnasArticulos);
        EXPECT_EQ(otros.Cols(), ColumnasOtrosConceptos);
        EXPECT_EQ(totales.Cols(), ColumnasTotales);
        EXPECT_EQ(tareas.Rows(), 2);
        EXPECT_EQ(totales.Rows(), 5);
        compara(tareas, e.tareas, "tasks");
        compara(articulos, e.articulos, "articles");
        compara(otros, e.otros, "other concepts");
    }
    // The totals grid is checked once, after the last scenario. Its layout does not depend on the
    // type.
    compara(totales, {{0, QStringLiteral("Descripcion"), X(50)}, {1, QStringLiteral("Cantidad ITEM'S"), X(15)},
                      {2, QStringLiteral("Cantidad"), X(10)}},
            "totals");
    EXPECT_EQ(articulos.ColAlignment(ColDescripcion), 1);
    EXPECT_TRUE(txt1.isHidden());
    EXPECT_TRUE(txt2.isHidden());
    EXPECT_EQ(txt3.text(), QString());
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(InicializaGridsTest, ASecondLayoutEmptiesTheCells)
{
    // The OP layout, then data typed in, then a PR layout: the second layout must clear the cells.
    dispone(QStringLiteral("OP"));
    articulos.setTextMatrix(1, ColArticulo, QStringLiteral("ART1"));
    tareas.setTextMatrix(1, 0, QStringLiteral("T1"));
    dispone(QStringLiteral("PR"));
    EXPECT_EQ(articulos.TextMatrix(1, ColArticulo), QString());
    EXPECT_EQ(tareas.TextMatrix(1, 0), QString());
}

TEST_F(InicializaGridsTest, WithoutGridsOnlyTheConditionsAreRead)
{
    ajuste(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    plan().statements.clear();
    // With no grids, only the conditions are read: the type's system and three settings, but none
    // of the article-column settings.
    cmn.InicializaGrids(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, QStringLiteral("OT"));
    const QString hechas = plan().statements.join(QLatin1Char('\n'));
    for (const char* leida : {"V_TA_CPTE", "PideDepositoEnCptes", "NoMostrarImportesEnOT", "NombreArticulos"})
        EXPECT_TRUE(hechas.contains(QLatin1String(leida))) << leida;
    for (const char* no : {"ConfirmaUDEquiv", "V_ListaPreciosPorItemArticulos", "TransporteCombustibles"})
        EXPECT_FALSE(hechas.contains(QLatin1String(no))) << no;
}

TEST_F(InicializaGridsTest, ATasksGridWithoutItsEditBoxFailsAfterItsLayout)
{
    try {
        // The tasks grid is laid out first, then the missing tasks edit box fails with VB error
        // 91. The articles grid is never reached and keeps its 2 default columns.
        cmn.InicializaGrids(&tareas, &articulos, nullptr, nullptr, nullptr, nullptr, &medidor, QStringLiteral("PR"));
        ADD_FAILURE() << "the missing edit box must fail";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_EQ(tareas.Cols(), ColumnasTareas);
    EXPECT_EQ(articulos.Cols(), 2); // never reached

    // The articles' edit box may be missing.
    cmn.InicializaGrids(nullptr, &articulos, nullptr, nullptr, nullptr, nullptr, &medidor, QStringLiteral("PR"));
    EXPECT_EQ(articulos.Cols(), ColumnasArticulos);
}

TEST_F(InicializaGridsTest, AVoucherTypeThatCannotBeReadLeavesTheGridsAlone)
{
    dispone(QStringLiteral("OP"));
    articulos.setTextMatrix(1, ColArticulo, QStringLiteral("ART1"));
    // The system lookup fails with a lock timeout, and the box is answered Ignore.
    plan().failuresByText.insert(QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE"),
                                 {testkit::serverError(1222, QStringLiteral("HY000"), QStringLiteral("Lock request time out"))});
    m_prompts.answer(ui::answer::vbIgnore);
    // The call returns false after one box and lays nothing out, so ART1 survives.
    EXPECT_FALSE(cmn.InicializaGrids(&tareas, &articulos, &otros, &txt1, &txt2, &txt3, &medidor,
                                     QStringLiteral("FAC"), &totales));
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
    // A layout would have emptied the cells.
    EXPECT_EQ(articulos.TextMatrix(1, ColArticulo), QStringLiteral("ART1"));
}

TEST_F(InicializaGridsTest, EditBoxPropertiesByNameAndColumn)
{
    struct Caso {
        const char* nombre;
        int col;
        const char* dataField;
        const char* tag;
        int maxLength; // 0: no limit
    };
    // Box names match after trimming and without regard to case, and the column picks DataField,
    // Tag and length. Unknown names or columns clear both properties, and a length of 0 means no
    // limit.
    const Caso casos[] = {
        {"TxtEdit", 0, "IdTarea", "v_ta_tareas", 4},
        {"txtedit", 4, "Total", "", 0},
        {"TxtEdit2", 0, "IdArticulo", "v_ma_articulos", 35},
        {"TXTAUX1", 1, "Descripcion", "", 50},
        {"txtaux3", 6, "IdDepositoArt", "V_TA_DEPOSITO", 4},
        {" TxtEdit2 ", 12, "Ud_Pr", "V_TA_UNIDAD", 4},
        {"TxtEdit2", 93, "ITC", "", 0},
        {"txtedit2", 20, "", "", 0},
        {"TxtEdit3", 0, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
        {"TxtEdit3", 3, "", "", 0},
        {"OtroTexto", 0, "", "", 0},
    };
    QLineEdit caja;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(c.col));
        caja.setObjectName(QLatin1String(c.nombre));
        // Stale values are planted first, to show every call overwrites both properties and the
        // length.
        caja.setProperty(dravont2::Controles::kTag, QStringLiteral("stale"));
        caja.setMaxLength(9);
        cmn.TextPropiedades(&caja, c.col);
        EXPECT_EQ(caja.property(dravont2::Controles::kDataField).toString(), QLatin1String(c.dataField));
        EXPECT_EQ(caja.property(dravont2::Controles::kTag).toString(), QLatin1String(c.tag));
        // 32767 is QLineEdit's default maximum length, which the method restores when there is no
        // limit.
        EXPECT_EQ(caja.maxLength(), c.maxLength == 0 ? 32767 : c.maxLength);
    }
}

} // namespace
