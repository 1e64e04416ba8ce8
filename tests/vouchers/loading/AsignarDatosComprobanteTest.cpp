/*
 * Loads sales and purchase vouchers into the tasks, articles and notes grids through the fixture's
 * carga and checks what arrives. The cases cover the line limit per destination type and letter
 * with its sheets message, the complement filter, marked and unprepared lines, and the order kept
 * for the next sheet. They also cover the header handed back, the error boxes that leave the grids
 * as before, quoting, and proforma lines rewritten in the database before loading. op carries the
 * caller's options, and cmn holds the common state read after each load.
 */
#include "LoadingFixture.h"

#include "support/RecordingBackend.h"

#include "platform/ado/Recordset.h"
#include "platform/ui/Prompter.h"

using namespace vouchers;

namespace {

class AsignarDatosComprobanteTest : public LoadingTest {
protected:
    // An order of n lines of A1, A2, A3, A4 in turn, quantities 1..n.
    void pedido(const QString& id, int n)
    {
        cabecera(QStringLiteral("NP"), id);
        const QString codigos[] = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")};
        for (int i = 1; i <= n; ++i)
            linea(QStringLiteral("NP"), id, codigos[(i - 1) % 4], i, 10);
    }
    // Cuts all three grids back to a header row and reinitialises them, so each case loads into
    // fresh grids.
    void nuevasGrillas()
    {
        for (controls::FlexGrid* g : {&tareas, &articulos, &otros})
            g->setRows(1);
        cmn.InicializaGrids(&tareas, &articulos, &otros, &txt1, &txt2, &txt3, &medidor, QStringLiteral("FC"));
    }
};

TEST_F(AsignarDatosComprobanteTest, LineLimitOfTheDestinationAndTheSheetsMessage)
{
    limite(QStringLiteral("FC"), QStringLiteral("A"), 10);
    limite(QStringLiteral("NC"), QStringLiteral("A"), 10);
    limite(QStringLiteral("FP"), QStringLiteral("A"), 0);
    struct Caso {
        const char* nombre;
        int lineas;
        QString destino;
        QString letra;
        int hojas;      // 0: no message
        int cargadas;
    };
    // 25 lines at 10 per sheet need 3 sheets (25/10 rounded up), and 20 need 2. The box names that
    // count, and only the first 10 lines load. An NC is cut the same way but without a box.
    const Caso casos[] = {
        {"25 lines on invoices of 10", 25, QStringLiteral("FC"), QStringLiteral("A"), 3, 10},
        {"20 lines on invoices of 10", 20, QStringLiteral("FC"), QStringLiteral("A"), 2, 10},
        {"exactly 10 lines", 10, QStringLiteral("FC"), QStringLiteral("A"), 0, 10},
        {"a credit note is limited without a message", 12, QStringLiteral("NC"), QStringLiteral("A"), 0, 10},
        {"0 lines configured is no limit", 12, QStringLiteral("FP"), QStringLiteral("A"), 0, 12},
        {"no destination", 12, QString(), QString(), 0, 12},
        {"the limit of another letter does not apply", 12, QStringLiteral("FC"), QStringLiteral("B"), 0, 12},
    };
    // Each case gets its own number: 000100000001X, 000100000002X and so on.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString id = QStringLiteral("00010000000%1X").arg(++n);
        pedido(id, c.lineas);
        nuevasGrillas();
        // Preset so the checks show the load overwrote it: it becomes the order's client when a
        // sheets box appeared and is cleared otherwise.
        cmn.NPP_Cliente = QStringLiteral("old");
        op = {};
        op.CpteDestino = c.destino;
        op.LetraDestino = c.letra;
        if (c.hojas)
            m_prompts.expect(QStringLiteral("Recuerde que para facturar este pedido completo necesita %1 Hojas (El sistema "
                                            "tiene configurado 10 por hoja)")
                                 .arg(c.hojas),
                             ui::answer::vbOK);
        ASSERT_TRUE(carga(QStringLiteral("NP"), id));
        EXPECT_EQ(cmn.NPP_Cliente, c.hojas ? QStringLiteral("C001") : QString());
        EXPECT_EQ(cmn.NPP_IDCpte, c.hojas ? id : QString());
        // The lines taken in their order, then exactly one empty row.
        const QStringList filas = tabla(articulos, {ColArticulo, ColCantidad});
        ASSERT_EQ(filas.size(), c.cargadas + 1);
        EXPECT_EQ(filas.front(), QStringLiteral("A1|1"));
        // Line i is A((i-1)%4+1) with quantity i, so at 10 loaded lines the last reads A2|10.
        EXPECT_EQ(filas[c.cargadas - 1], QStringLiteral("A%1|%2").arg((c.cargadas - 1) % 4 + 1).arg(c.cargadas));
        EXPECT_EQ(filas.back(), QStringLiteral("|"));
    }
    // Only the 25- and 20-line cases raised a box.
    ASSERT_EQ(m_prompts.boxes().size(), 2u);
    EXPECT_EQ(m_prompts.boxes()[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(m_prompts.boxes()[0].style, ui::style::vbInformation);
}

// With no CANTLINEAS row the limit reads 9999, which stands for none: a
// voucher longer than that is loaded whole.
TEST_F(AsignarDatosComprobanteTest, NineThousandNineHundredNinetyNineIsNoLimit)
{
    const QString id = QStringLiteral("000100000001X");
    cabecera(QStringLiteral("RM"), id);
    // Inserts 10005 lines of A1 with quantities 1 to 10005, more than 9999.
    run({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10005) "
                        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, CANTIDAD, IDUNIDAD, "
                        "IDUNIDADBASE, IMPORTE, IMPORTE_S_IVA, TOTAL) SELECT 'RM', '000100000001X', 0, 'A1', i, 'UN', 'UN', "
                        "1, 1, i FROM n")});
    limite(QStringLiteral("NC"), QStringLiteral("A"), 9999);
    for (const QString& destino : {QString(), QStringLiteral("NC")}) {
        SCOPED_TRACE(destino.toStdString());
        vaciaArticulos();
        op.CpteDestino = destino;
        op.LetraDestino = QStringLiteral("A");
        ASSERT_TRUE(carga(QStringLiteral("RM"), id));
        // Every line loads, plus the header and one empty row. Toward an NC the quantity is loaded
        // negated.
        ASSERT_EQ(articulos.Rows(), 10005 + 2);
        EXPECT_EQ(articulos.TextMatrix(10005, ColCantidad).toStdString(), destino.isEmpty() ? "10005" : "-10005");
        EXPECT_EQ(articulos.TextMatrix(10006, ColArticulo), QString());
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// The voucher's identity includes its complement: the lines, tasks and
// notes of another complement are not loaded.
TEST_F(AsignarDatosComprobanteTest, AVoucherOfAnotherComplementIsNotLoaded)
{
    const QString id = QStringLiteral("000100000001X");
    // Only complement 1 has a header. The lines, tasks and notes of complement 0 exist to be left
    // out.
    m_db.insert(QStringLiteral("V_MV_CPTE"), {{QStringLiteral("TC"), QStringLiteral("RM")}, {QStringLiteral("IDCOMPROBANTE"), id},
                                              {QStringLiteral("IDCOMPLEMENTO"), 1}, {QStringLiteral("CUENTA"), QStringLiteral("C001")}});
    for (int complemento : {0, 1}) {
        const QString c = QString::number(complemento);
        linea(QStringLiteral("RM"), id, QStringLiteral("A") + QString::number(complemento + 1), 1, 10,
              {{QStringLiteral("IDCOMPLEMENTO"), complemento}});
        m_db.insert(QStringLiteral("V_MV_CPTETAREAS"), {{QStringLiteral("TC"), QStringLiteral("RM")}, {QStringLiteral("IDCOMPROBANTE"), id},
                                                        {QStringLiteral("IDCOMPLEMENTO"), complemento},
                                                        {QStringLiteral("IDTAREA"), QStringLiteral("T") + c}});
        m_db.insert(QStringLiteral("V_MV_CPTE_OBSERV"), {{QStringLiteral("TC"), QStringLiteral("RM")}, {QStringLiteral("IDCOMPROBANTE"), id},
                                                         {QStringLiteral("IDCOMPLEMENTO"), complemento},
                                                         {QStringLiteral("TIPO_OBS"), QStringLiteral("OC")},
                                                         {QStringLiteral("OBSERVACION"), QStringLiteral("Nota ") + c}});
    }
    ASSERT_TRUE(carga(QStringLiteral("RM"), id, QStringLiteral("1")));
    EXPECT_EQ(tabla(articulos, {ColArticulo}), (QStringList{QStringLiteral("A2"), QString()}));
    EXPECT_EQ(tabla(tareas, {0}), (QStringList{QStringLiteral("T1"), QString()}));
    EXPECT_EQ(tabla(otros, {0}), (QStringList{QStringLiteral("Nota 1"), QString()}));
}

// A line received with -999 is left out only while an order is being
// invoiced in sheets; otherwise it is loaded like any other.
TEST_F(AsignarDatosComprobanteTest, ALineMarkedMinus999IsSkippedOnlyWhenTheOrderGoesInSheets)
{
    limite(QStringLiteral("FC"), QStringLiteral("A"), 3);
    const QString id = QStringLiteral("000100000001X");
    cabecera(QStringLiteral("NP"), id);
    linea(QStringLiteral("NP"), id, QStringLiteral("A1"), 1, 10);
    linea(QStringLiteral("NP"), id, QStringLiteral("A2"), 2, 10, {{QStringLiteral("RECEPCION"), -999}});
    for (const char* a : {"A3", "A4", "A1"})
        linea(QStringLiteral("NP"), id, QLatin1String(a), 3, 10);
    struct Caso {
        QString destino;
        QStringList filas;
    };
    const Caso casos[] = {
        // Two sheets: the marked line takes no row and no place of the three.
        {QStringLiteral("FC"), {QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("A4"), QString()}},
        {QStringLiteral("NC"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
                                QStringLiteral("A1"), QString()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino.toStdString());
        vaciaArticulos();
        op.CpteDestino = c.destino;
        op.LetraDestino = QStringLiteral("A");
        // Four countable lines at 3 per sheet round up to 2 sheets. NC has no limit set here, so
        // all five lines load, A2 included.
        if (c.destino == QLatin1String("FC"))
            m_prompts.expect(QStringLiteral("necesita 2 Hojas"), ui::answer::vbOK);
        ASSERT_TRUE(carga(QStringLiteral("NP"), id));
        EXPECT_EQ(tabla(articulos, {ColArticulo}), c.filas);
    }
}

TEST_F(AsignarDatosComprobanteTest, EveryCallClearsTheOrderKeptForTheNextSheet)
{
    // Three lines at 2 per sheet keep the first order for the next sheet. Loading a second order,
    // one without lines, must clear what was kept.
    limite(QStringLiteral("FC"), QStringLiteral("A"), 2);
    pedido(QStringLiteral("000100000001X"), 3);
    cabecera(QStringLiteral("NP"), QStringLiteral("000100000002X"));
    op.CpteDestino = QStringLiteral("FC");
    op.LetraDestino = QStringLiteral("A");
    m_prompts.answer(ui::answer::vbOK);
    ASSERT_TRUE(carga(QStringLiteral("NP"), QStringLiteral("000100000001X")));
    ASSERT_EQ(cmn.NPP_IDCpte, QStringLiteral("000100000001X"));

    nuevasGrillas();
    ASSERT_TRUE(carga(QStringLiteral("NP"), QStringLiteral("000100000002X")));
    EXPECT_EQ(cmn.NPP_Cliente, QString());
    EXPECT_EQ(cmn.NPP_IDCpte, QString());
    EXPECT_EQ(articulos.Rows(), 2) << "a voucher without lines adds no row";
}

TEST_F(AsignarDatosComprobanteTest, AnInvoiceTakesLetterAAndOnlyThePreparedLinesOfAnOrder)
{
    // A2, with 0 to invoice, and A4, with 0 pallets, stay out, and the kept lines arrive A3 before
    // A1.
    ajuste(QStringLiteral("FacturaNPPreparadas"), QStringLiteral("SI"));
    limite(QStringLiteral("FC"), QStringLiteral("A"), 1);
    const QString id = QStringLiteral("000100000001X");
    cabecera(QStringLiteral("NP"), id, {{QStringLiteral("IDREPARTO"), 0}});
    auto prep = [](int pallets, double preparada, double aFacturar) {
        return QVariantMap{{QStringLiteral("PALLETS"), pallets},
                           {QStringLiteral("CANTIDADPREPARADA"), preparada},
                           {QStringLiteral("CANTIDADAFACTURAR"), aFacturar}};
    };
    linea(QStringLiteral("NP"), id, QStringLiteral("A1"), 5, 10, prep(3, 5, 5));
    linea(QStringLiteral("NP"), id, QStringLiteral("A2"), 5, 10, prep(1, 5, 0));
    linea(QStringLiteral("NP"), id, QStringLiteral("A3"), 5, 10, prep(2, 4, 4));
    linea(QStringLiteral("NP"), id, QStringLiteral("A4"), 5, 10, prep(0, 6, 6));
    op.CpteDestino = QStringLiteral("FC");

    ASSERT_TRUE(carga(QStringLiteral("NP"), id));
    // An FC asked for without a letter comes back with letter A.
    EXPECT_EQ(op.LetraDestino, QStringLiteral("A"));
    // Looked up for the letter as passed (empty): A's one line per sheet does not apply.
    EXPECT_EQ(tabla(articulos, {ColArticulo}), (QStringList{QStringLiteral("A3"), QStringLiteral("A1"), QString()}));
}

TEST_F(AsignarDatosComprobanteTest, IdRepartoAndTheHeaderAreHandedBack)
{
    const QString id = QStringLiteral("000100000001X");
    cabecera(QStringLiteral("RM"), id, {{QStringLiteral("IDREPARTO"), 12}, {QStringLiteral("NOMBRE"), QStringLiteral("Cliente")}});
    linea(QStringLiteral("RM"), id, QStringLiteral("A1"), 1, 10);
    std::unique_ptr<ado::Recordset> header;
    // When set, LrcsCpte receives the header recordset, and IdRepartoRM gets the header's
    // IDREPARTO.
    op.LrcsCpte = &header;
    ASSERT_TRUE(carga(QStringLiteral("RM"), id));
    EXPECT_EQ(op.IdRepartoRM, 12);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Cliente"));
}

TEST_F(AsignarDatosComprobanteTest, AMissingVoucherEndsAtTheErrorBoxAndTheCallerIsTold)
{
    // After vbAbort, carga reports false, and each grid keeps its header and a single empty row.
    m_prompts.answer(ui::answer::vbAbort);
    EXPECT_FALSE(carga(QStringLiteral("RM"), QStringLiteral("000199999999X")));
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes()[0].title.endsWith(QStringLiteral(" - AsignarDatosComprobante")));
    EXPECT_EQ(articulos.Rows(), 2);
    EXPECT_EQ(tareas.Rows(), 2);
    EXPECT_EQ(otros.Rows(), 2);
}

TEST_F(AsignarDatosComprobanteTest, AReadRefusedInTheMiddleLeavesTheGridsAsBeforeAfterOneBox)
{
    const QString id = QStringLiteral("000100000001X");
    cabecera(QStringLiteral("RM"), id);
    linea(QStringLiteral("RM"), id, QStringLiteral("A1"), 1, 10);
    // A2 alone carries IDLISTA, and it is the line whose price list read fails.
    linea(QStringLiteral("RM"), id, QStringLiteral("A2"), 2, 10, {{QStringLiteral("IDLISTA"), QStringLiteral("1")}});
    linea(QStringLiteral("RM"), id, QStringLiteral("A3"), 3, 10);
    plan().failuresByText.insert(QStringLiteral("VT_MA_PRECIOS_ARTICULOS"),
                                 {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
    m_prompts.expect(QStringLiteral("Invalid object name"), ui::answer::vbAbort);

    EXPECT_FALSE(carga(QStringLiteral("RM"), id));
    // The second line's price list stops the load: the first line goes too.
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
    const QStringList filas = tabla(articulos, {ColArticulo, ColCantidad, ColTotal, ColListaConIVA, ColNumeroOrigen});
    EXPECT_EQ(filas, QStringList{QStringLiteral("||||")});
}

TEST_F(AsignarDatosComprobanteTest, AComplementThatIsNotAWholeNumberIsRefused)
{
    cabecera(QStringLiteral("RM"), QStringLiteral("000100000001X"));
    // The complement is refused with one box before it reaches any statement, so none of the
    // recorded statements carries its 1=1.
    m_prompts.answer(ui::answer::vbIgnore);
    EXPECT_FALSE(carga(QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("0 OR 1=1")));
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
    for (const QString& s : plan().statements)
        EXPECT_FALSE(s.contains(QStringLiteral("1=1"))) << s.toStdString();
}

TEST_F(AsignarDatosComprobanteTest, QuotesInTheCallersValuesStayInsideTheirLiterals)
{
    const QString id = QStringLiteral("0001'000001X");
    cabecera(QStringLiteral("RM"), id);
    linea(QStringLiteral("RM"), id, QStringLiteral("A1"), 1, 10);
    // The quotes in the id, destination and letter must leave the load intact, with the origin
    // number still holding the quote.
    op.CpteDestino = QStringLiteral("N'C");
    op.LetraDestino = QStringLiteral("'");
    ASSERT_TRUE(carga(QStringLiteral("RM"), id));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColNumeroOrigen}), (QStringList{QStringLiteral("A1|") + id, QStringLiteral("|")}));
}

TEST_F(AsignarDatosComprobanteTest, AProformaOrderRefreshesItsStoredLinesFirst)
{
    // With PreciosFinales and CONDIVA 1, the NP's stored lines are rewritten before loading. A1's
    // 100 becomes 121, which is 100 plus its 21 percent, and its total 3 × 121 = 363. A2 takes
    // IMPUESTOS 5 from the article master, and the RM of the same number stays at 100 and 300.
    ajuste(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    ajuste(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET IMPUESTOS = 5 WHERE IDARTICULO = 'A2'")});
    const QString id = QStringLiteral("999900000001A");
    cabecera(QStringLiteral("NP"), id, {{QStringLiteral("CONDICIONIVA"), QStringLiteral("1")}});
    linea(QStringLiteral("NP"), id, QStringLiteral("A1"), 3, 100,
          {{QStringLiteral("ALICIVA"), 21}, {QStringLiteral("EXENTO"), 0}, {QStringLiteral("TOTALFINAL"), 363}});
    linea(QStringLiteral("NP"), id, QStringLiteral("A2"), 1, 50, {{QStringLiteral("IMPUESTOS"), 0}, {QStringLiteral("TOTALFINAL"), 50}});
    // The same number on a delivery note is not a proforma.
    cabecera(QStringLiteral("RM"), id, {{QStringLiteral("CONDICIONIVA"), QStringLiteral("1")}});
    linea(QStringLiteral("RM"), id, QStringLiteral("A1"), 3, 100, {{QStringLiteral("ALICIVA"), 21}, {QStringLiteral("EXENTO"), 0}});

    ASSERT_TRUE(carga(QStringLiteral("NP"), id));
    EXPECT_EQ(rows(QStringLiteral("SELECT TC, IDARTICULO, IMPORTE, TOTAL, IMPUESTOS FROM V_MV_CPTEINSUMOS ORDER BY ID")),
              (QStringList{QStringLiteral("NP|A1|121|363|"), QStringLiteral("NP|A2|50|50|5"),
                           QStringLiteral("RM|A1|100|300|")}));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColImporte, ColTotal}),
              (QStringList{QStringLiteral("A1|121,00|363"), QStringLiteral("A2|50,00|50"), QStringLiteral("||")}));
}

TEST_F(AsignarDatosComprobanteTest, AProformaPurchaseOrderRefreshesItsOwnLinesOnly)
{
    // The purchase line shares ID 1 with the sales line, and only the C_ row is rewritten. The
    // non-numeric complement is accepted on this purchase load.
    ajuste(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    ajuste(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    const QString id = QStringLiteral("999900000001A");
    // A sales line that shares the purchase line's Id.
    linea(QStringLiteral("RM"), QStringLiteral("000100000009X"), QStringLiteral("A1"), 3, 100,
          {{QStringLiteral("ALICIVA"), 21}, {QStringLiteral("EXENTO"), 0}});
    cabecera(QStringLiteral("NP"), id, {{QStringLiteral("CUENTA"), QStringLiteral("P01")}, {QStringLiteral("CONDICIONIVA"), QStringLiteral("1")}},
             QStringLiteral("C_"));
    linea(QStringLiteral("NP"), id, QStringLiteral("A1"), 3, 100,
          {{QStringLiteral("CUENTA"), QStringLiteral("P01")}, {QStringLiteral("ALICIVA"), 21}, {QStringLiteral("EXENTO"), 0}},
          QStringLiteral("C_"));
    op.Compras = true;
    op.Proveedor = QStringLiteral("P01");

    ASSERT_TRUE(carga(QStringLiteral("NP"), id, QStringLiteral("ignored")));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, IMPORTE, TOTAL FROM V_MV_CPTEINSUMOS")), QStringList{QStringLiteral("1|100|300")});
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, IMPORTE, TOTAL FROM C_MV_CPTEINSUMOS")), QStringList{QStringLiteral("1|121|363")});
}

TEST_F(AsignarDatosComprobanteTest, APurchaseVoucherIsReadFromThePurchaseTablesBySupplier)
{
    ajuste(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    const QString id = QStringLiteral("000100000001A");
    // The voucher is read from the C_ tables by number and supplier, so P02's line of the same
    // number stays out.
    cabecera(QStringLiteral("FCC"), id, {{QStringLiteral("CUENTA"), QStringLiteral("P01")}, {QStringLiteral("IDREPARTO"), 3},
                                         {QStringLiteral("ENCOMODATO"), 1}}, QStringLiteral("C_"));
    linea(QStringLiteral("FCC"), id, QStringLiteral("A1"), 2, 100,
          {{QStringLiteral("CUENTA"), QStringLiteral("P01")}, {QStringLiteral("COSTO"), 99}, {QStringLiteral("PRECIO_LISTA"), 120},
           {QStringLiteral("CODIGOARTPROVEEDOR"), QStringLiteral("PX-1")}, {QStringLiteral("PORCDTO"), 5},
           {QStringLiteral("IDLISTA"), QStringLiteral("1")}, {QStringLiteral("IDDEPOSITO"), QStringLiteral("0001")},
           {QStringLiteral("IMPUESTOS"), 1.5}},
          QStringLiteral("C_"));
    // Another supplier's voucher of the same number.
    linea(QStringLiteral("FCC"), id, QStringLiteral("A2"), 9, 1, {{QStringLiteral("CUENTA"), QStringLiteral("P02")}}, QStringLiteral("C_"));
    m_db.insert(QStringLiteral("C_MV_CPTETAREAS"), {{QStringLiteral("TC"), QStringLiteral("FCC")}, {QStringLiteral("IDCOMPROBANTE"), id},
                                                    {QStringLiteral("CUENTA"), QStringLiteral("P01")}, {QStringLiteral("IDTAREA"), QStringLiteral("T1")},
                                                    {QStringLiteral("DESCRIPCIONADICIONAL"), QStringLiteral("extra")},
                                                    {QStringLiteral("USUARIO"), QStringLiteral("7")}});
    op.Compras = true;
    op.Proveedor = QStringLiteral("P01");
    op.IdRepartoRM = 7;

    ASSERT_TRUE(carga(QStringLiteral("FCC"), id));
    EXPECT_EQ(op.IdRepartoRM, 7) << "a voucher type of the purchases system hands back nothing";
    // Although the line stores a list, discount, deposit and comodato, those grid columns read
    // empty, and so does the list-with-IVA column.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCosto, ColPrecioLista, ColTotalMostrado, ColCodigoProveedorOrigen, ColLista,
                                ColPorcDto, ColDeposito, ColEnComodato, ColListaConIVA}),
              (QStringList{QStringLiteral("A1|10|120|203|PX-1|||||"), QStringLiteral("|||||||||")}));
    // Of the three task columns checked, only the task id arrives.
    EXPECT_EQ(tabla(tareas, {0, 7, 16}), (QStringList{QStringLiteral("T1||"), QStringLiteral("||")}));
}

} // namespace
