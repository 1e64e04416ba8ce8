#include "LoadingFixture.h"

#include "support/Lecturas.h"
#include "support/RecordingBackend.h"
#include "support/ScriptedPrompter.h"

#include "platform/ui/Prompter.h"
#include "platform/win/ProgramFolder.h"

#include "lookups/BuscaArticulo.h"
#include "platform/ado/Recordset.h"

#include <QCoreApplication>
#include <QFile>

#include <functional>

using namespace vouchers;

namespace {

// Answers as the scripted prompter does, then runs `despues`: what changes
// once the clerk has seen the box.
class PrompterQueRepara : public testkit::ScriptedPrompter {
public:
    explicit PrompterQueRepara(std::function<void()> despues) : m_despues(std::move(despues)) {}
    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        const int respuesta = ScriptedPrompter::MsgBox(prompt, buttons, title);
        m_despues();
        return respuesta;
    }

private:
    std::function<void()> m_despues;
};

class CargaArticulosTest : public LoadingTest {
protected:
    void reparto(const QString& TC, const QString& id, const QString& art, double distribuido, double entregado)
    {
        m_db.insert(QStringLiteral("V_MV_REPARTO"), {{QStringLiteral("TC"), TC}, {QStringLiteral("IDCOMPROBANTE"), id},
                                                     {QStringLiteral("IDARTICULO"), art}, {QStringLiteral("CANTIDAD"), distribuido}});
        m_db.insert(QStringLiteral("V_MV_REPARTO_ENTREGAS"), {{QStringLiteral("TC"), TC}, {QStringLiteral("IDCOMPROBANTE"), id},
                                                              {QStringLiteral("IDARTICULO"), art}, {QStringLiteral("CANTIDAD"), entregado}});
    }
    void aplicado(const QString& id, const QString& art, double cantidad)
    {
        m_db.insert(QStringLiteral("V_MV_INSUMOS_APLICACION"), {{QStringLiteral("TCO_ORIGEN"), QStringLiteral("RM")},
                                                                {QStringLiteral("IDCOMPROBANTEORIGEN"), id},
                                                                {QStringLiteral("IDARTICULO"), art},
                                                                {QStringLiteral("CANTIDADAPLICADA"), cantidad}});
    }
    const QString kId = QStringLiteral("000100000001X");
};

TEST_F(CargaArticulosTest, PendingQuantitiesOfADistributionVoucher)
{
    cabecera(QStringLiteral("RM"), kId, {{QStringLiteral("IDREPARTO"), -1}});
    reparto(QStringLiteral("RM"), kId, QStringLiteral("A1"), 7, 0);
    reparto(QStringLiteral("RM"), kId, QStringLiteral("a2  "), 2, 0); // compared as the database compares codes
    reparto(QStringLiteral("RM"), kId, QStringLiteral("A4"), 3, 5);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 5, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 5, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A3"), -3, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 9, 10); // listed again: not loaded
    linea(QStringLiteral("RM"), kId, QStringLiteral("A4"), 4, 10);

    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColRestoPorAplicar}),
              (QStringList{QStringLiteral("A1|5|5"), QStringLiteral("A2|2|2"), QStringLiteral("A3|-3|-3"),
                           QStringLiteral("A4|0|0"), QStringLiteral("||")}));

    // The repeated line still takes a place of the limit.
    limite(QStringLiteral("NCFP"), QStringLiteral("A"), 4);
    vaciaArticulos();
    op.CpteDestino = QStringLiteral("NCFP");
    op.LetraDestino = QStringLiteral("A");
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo}),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QString()}));
}

// The distribution view may list an article more than once: its first row
// is the quantity distributed, for the load and for CantRepartoPend alike.
TEST_F(CargaArticulosTest, TheFirstDistributionRowOfAnArticleIsItsDistributedQuantity)
{
    cabecera(QStringLiteral("RM"), kId, {{QStringLiteral("IDREPARTO"), -1}});
    reparto(QStringLiteral("RM"), kId, QStringLiteral("A1"), 6, 1);
    reparto(QStringLiteral("RM"), kId, QStringLiteral("A1"), 3, 1);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 10, 10);
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // 6 distributed, 2 delivered: 4 still to deliver of the line's 10.
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColRestoPorAplicar}),
              (QStringList{QStringLiteral("A1|4|4"), QStringLiteral("||")}));
    double entregado = 0;
    EXPECT_EQ(CantRepartoPend(QStringLiteral("RM"), kId, QStringLiteral("A1"), entregado), 4);
    EXPECT_EQ(entregado, 2);
}

TEST_F(CargaArticulosTest, CantRepartoPendNeverGoesBelowZero)
{
    reparto(QStringLiteral("RM"), kId, QStringLiteral("A1"), 5, 8);
    double aplicadoRep = -1;
    EXPECT_EQ(CantRepartoPend(QStringLiteral("RM"), kId, QStringLiteral(" A1 "), aplicadoRep), 0);
    EXPECT_EQ(aplicadoRep, 8);
    EXPECT_EQ(CantRepartoPend(QStringLiteral("RM"), kId, QStringLiteral("A2"), aplicadoRep), 0);
    EXPECT_EQ(aplicadoRep, 0);
}

TEST_F(CargaArticulosTest, AppliedQuantitiesOfDeliveryNotesPreparationsAndInvoices)
{
    struct Caso {
        const char* nombre;
        QString TC;
        int reparto;
        QString destino;
        QVariantMap extra;
        QString esperado; // quantity | still to apply
        QList<double> repartido = {}; // distributed, delivered
    };
    ajuste(QStringLiteral("DescargaStockRemitos"), QStringLiteral("SI"));
    const QVariantMap preparada{{QStringLiteral("CANTIDADPREPARADA"), 4}};
    const QVariantMap aFacturar{{QStringLiteral("CANTIDADPREPARADA"), 4}, {QStringLiteral("CANTIDADAFACTURAR"), 3}};
    const Caso casos[] = {
        {"preparation: 4 of 10 prepared", QStringLiteral("PR"), -1, {}, preparada, QStringLiteral("6|6")},
        {"distribution with 3 still to invoice", QStringLiteral("OT"), -1, {}, aFacturar, QStringLiteral("3|3")},
        {"distribution with nothing prepared", QStringLiteral("OT"), -1, {}, {}, QStringLiteral("10|10")},
        {"an invoice keeps its quantity", QStringLiteral("FC"), 0, {}, {}, QStringLiteral("10|10")},
        {"an invoice by distribution: 7 distributed, 3 delivered", QStringLiteral("FC"), -1, {}, {},
         QStringLiteral("4|4"), {7, 3}},
        {"another voucher type applies nothing", QStringLiteral("OT"), 0, {}, preparada, QStringLiteral("10|10")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString id = QStringLiteral("00010000000%1X").arg(++n);
        cabecera(c.TC, id, {{QStringLiteral("IDREPARTO"), c.reparto}});
        linea(c.TC, id, QStringLiteral("A1"), 10, 10, c.extra);
        if (!c.repartido.isEmpty())
            reparto(c.TC, id, QStringLiteral("A1"), c.repartido[0], c.repartido[1]);
        vaciaArticulos();
        op.CpteDestino = c.destino;
        ASSERT_TRUE(carga(c.TC, id));
        EXPECT_EQ(tabla(articulos, {ColCantidad, ColRestoPorAplicar}).front(), c.esperado);
    }
}

TEST_F(CargaArticulosTest, ADeliveryNoteLoadsWhatIsNotYetApplied)
{
    cabecera(QStringLiteral("RM"), kId);
    aplicado(kId, QStringLiteral("A1"), 4);
    aplicado(kId, QStringLiteral("a2  "), 12); // compared as the database compares codes
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 10, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 10, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A3"), 10, 10); // nothing applied: no box
    linea(QStringLiteral("RM"), kId, QStringLiteral("A4"), -5, 10);
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColRestoPorAplicar}),
              (QStringList{QStringLiteral("A1|6|6"), QStringLiteral("A2|0|-2"), QStringLiteral("A3|10|10"),
                           QStringLiteral("A4|-5|-5"), QStringLiteral("||")}));

    // Made into a credit note the quantity is shown negated. The applied
    // quantity stays negated for the rest of the row, so the quantity still
    // to apply is the stored one plus what was applied (10 + 4).
    vaciaArticulos();
    op.CpteDestino = QStringLiteral("NC");
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColCantidad, ColRestoPorAplicar}),
              (QStringList{QStringLiteral("-6|14"), QStringLiteral("2|22"), QStringLiteral("-10|10"),
                           QStringLiteral("5|-5"), QStringLiteral("|")}));
}

// The delivery note's own lines may hold a code in small letters or with
// trailing blanks; what was applied of them is found all the same when the
// note is made into an invoice.
TEST_F(CargaArticulosTest, AnInvoiceFromADeliveryNoteFindsWhatItsLinesApplied)
{
    cabecera(QStringLiteral("RM"), kId);
    aplicado(kId, QStringLiteral("A1"), 4);
    aplicado(kId, QStringLiteral("A2"), 3);
    linea(QStringLiteral("RM"), kId, QStringLiteral("a1"), 10, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2   "), 10, 10);
    op.CpteDestino = QStringLiteral("FC");
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColCantidad, ColRestoPorAplicar}),
              (QStringList{QStringLiteral("6|6"), QStringLiteral("7|7"), QStringLiteral("|")}));
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// A read of a type's description that fails leaves that line's type blank;
// the next line of the same type reads it again.
TEST_F(CargaArticulosTest, AFailedTypeReadEndsTheLoadAfterItsOneBox)
{
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET IDTIPO = '1' WHERE IDARTICULO IN ('A2', 'A3')")});
    cabecera(QStringLiteral("RM"), kId);
    for (const char* a : {"A1", "A2", "A3"})
        linea(QStringLiteral("RM"), kId, QLatin1String(a), 1, 10);
    const QString lecturaTipo = QStringLiteral("V_TA_TipoArticulo");
    plan().failuresByText.insert(lecturaTipo, {testkit::serverError(1205, QStringLiteral("40001"), QStringLiteral("deadlock"))});
    // The clerk answers the box; the server would answer the next read.
    PrompterQueRepara prompts([&] { plan().failuresByText.remove(lecturaTipo); });
    prompts.answerEvery(ui::answer::vbIgnore, 1);
    EXPECT_FALSE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColIdTipo}), QStringList{QStringLiteral("|")});
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

TEST_F(CargaArticulosTest, QuenzalSkipsArticlesAlreadyInTheGridWithoutCountingThem)
{
    win::setExecutableName(QStringLiteral("quenzal"));
    limite(QStringLiteral("NC"), QStringLiteral("A"), 3);
    cabecera(QStringLiteral("FC"), kId);
    for (const char* a : {"A1", "A2", "A1", "A2", "A3", "A4"})
        linea(QStringLiteral("FC"), kId, QLatin1String(a), 2, 10);
    op.CpteDestino = QStringLiteral("NC");
    op.LetraDestino = QStringLiteral("A");
    ASSERT_TRUE(carga(QStringLiteral("FC"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColCantidad, ColCantidadEquiv}),
              (QStringList{QStringLiteral("A1|2|2"), QStringLiteral("A2|2|2"), QStringLiteral("A3|2|2"), QStringLiteral("||")}));
}

TEST_F(CargaArticulosTest, ALineOfAnotherBusinessUnitIsDroppedAndFreesItsPlace)
{
    QFile ini(m_db.folder() + QStringLiteral("/avrelon.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\r\n[ProgramasVentas]\r\nAVRELON=\r\n");
    ini.close();
    startup::gRazonSocialPorUneg = true;
    startup::gUNegocio = QStringLiteral("9");
    limite(QStringLiteral("FC"), QStringLiteral("A"), 2);
    limite(QStringLiteral("FP"), QStringLiteral("A"), 3);
    cabecera(QStringLiteral("RM"), kId);
    for (const char* a : {"A2", "A1", "A3"}) // A1 belongs to business unit 1
        linea(QStringLiteral("RM"), kId, QLatin1String(a), 2, 10);
    struct Caso {
        QString destino;
        QStringList filas;
    };
    const Caso casos[] = {
        {QStringLiteral("FC"), {QStringLiteral("A2"), QStringLiteral("A3"), QString()}},
        {QStringLiteral("FP"), {QStringLiteral("A2"), QStringLiteral("A1"), QStringLiteral("A3"), QString()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino.toStdString());
        vaciaArticulos();
        op.CpteDestino = c.destino;
        op.LetraDestino = QStringLiteral("A");
        ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
        EXPECT_EQ(tabla(articulos, {ColArticulo}), c.filas);
    }
}

// The program sections of the settings file are read once per load, not
// once per line, and a change between two loads is seen by the second. In
// the article-master program a stored "2*A1" is a code of its own (no such
// article); in any other program it is A1 with a quantity prefix.
TEST_F(CargaArticulosTest, AProgramSectionChangedBetweenLoadsIsSeenByTheNextLoad)
{
    cabecera(QStringLiteral("RM"), kId);
    linea(QStringLiteral("RM"), kId, QStringLiteral("2*A1"), 2, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 3, 10);
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColPresentacion}),
              (QStringList{QStringLiteral("2*A1|Caja"), QStringLiteral("A2|"), QStringLiteral("|")}));

    QFile ini(m_db.folder() + QStringLiteral("/avrelon.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\r\n[ProgramasMaestroArticulos]\r\nAVRELON=\r\n");
    ini.close();
    vaciaArticulos();
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColPresentacion}),
              (QStringList{QStringLiteral("2*A1|"), QStringLiteral("A2|"), QStringLiteral("|")}));
}

// The load reads its articles ahead for its own searches only: a search
// made by another handler while the load lets pending events run gets the
// article's whole row, as it would at any other time.
TEST_F(CargaArticulosTest, ASearchOfAnotherHandlerDuringALoadGetsTheWholeRow)
{
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET PRECIO = 55, RUTAIMAGEN = 'a1.png' WHERE IDARTICULO = 'A1'")});
    cabecera(QStringLiteral("RM"), kId);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 1, 10);
    linea(QStringLiteral("RM"), kId, QStringLiteral("A2"), 1, 10);
    QString vista;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            QString codigo = QStringLiteral("A1");
            std::unique_ptr<ado::Recordset> rs;
            bool porBarra = false;
            QString descripcion, unidad, lote;
            double cantidad = 0;
            vb::Currency importe;
            short aviso = 0;
            if (lookups::BuscaArticulo(codigo, rs, true, porBarra, descripcion, {}, unidad, {}, cantidad, importe, lote,
                                       {}, aviso)
                != db::Lectura::ConFilas)
                return;
            const int precio = rs->fields().indexOf(QStringLiteral("PRECIO"));
            const int ruta = rs->fields().indexOf(QStringLiteral("RUTAIMAGEN"));
            vista = (precio < 0 ? QStringLiteral("-") : rs->fields().Item(precio).Value().toString()) + QLatin1Char('|')
                    + (ruta < 0 ? QStringLiteral("-") : rs->fields().Item(ruta).Value().toString());
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    EXPECT_EQ(vista, QStringLiteral("55|a1.png"));
    EXPECT_EQ(tabla(articulos, {ColArticulo, ColPresentacion}),
              (QStringList{QStringLiteral("A1|Caja"), QStringLiteral("A2|"), QStringLiteral("|")}));
}

// Every cell of the grid's rows, row by row.
QStringList celdas(const controls::FlexGrid& grid)
{
    QStringList filas;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList fila;
        for (int c = 0; c < grid.Cols(); ++c)
            fila << grid.TextMatrix(r, c);
        filas << fila.join(QLatin1Char('|'));
    }
    return filas;
}

// The load reads the voucher's articles, unit equivalences and price lists
// ahead; with those reads refused it reads them line by line. Both must fill
// the same grid and show the same boxes: codes in another case or with
// trailing blanks, digit codes stored aligned or as typed, two rows for one
// code, an article, equivalence or list price that is not there, a Null
// coefficient.
TEST_F(CargaArticulosTest, ArticlesAndEquivalencesReadAheadAnswerAsTheLineByLineReads)
{
    const QString unidades[] = {startup::gUnidadBL, startup::gUnidadM3, startup::gUnidadKG};
    startup::gUnidadBL = QStringLiteral("BL");
    startup::gUnidadM3 = QStringLiteral("M3");
    startup::gUnidadKG = QStringLiteral("KG");
    const QString alineado7 = QString(24, QLatin1Char(' ')) + QLatin1Char('7');
    const QString alineado8 = QString(24, QLatin1Char(' ')) + QLatin1Char('8');
    articulo(alineado7, {{"COSTO", 1}});
    articulo(alineado8, {{"COSTO", 2}, {"PRESENTACION", "alineado"}});
    articulo(QStringLiteral("8"), {{"COSTO", 3}, {"PRESENTACION", "tal cual"}});
    auto equiv = [&](const QString& art, const char* de, const char* a, const QVariant& coeficiente) {
        m_db.insert(QStringLiteral("S_TA_EQUIV"), {{QStringLiteral("IDARTICULO"), art}, {QStringLiteral("IDUNIDAD"), QLatin1String(de)},
                                                   {QStringLiteral("IDUNIDAD_EQUIV"), QLatin1String(a)},
                                                   {QStringLiteral("COEFICIENTE"), coeficiente}});
    };
    equiv(QStringLiteral("A1"), "UN", "bl", 12);
    equiv(QStringLiteral("A1"), "KG", "UN", 4);
    equiv(QStringLiteral("A2"), "UN", "M3", QVariant());
    equiv(alineado7, "UN", "KG", 0.5);
    equiv(QStringLiteral("7"), "UN", "BL", 6); // the routine looks for the aligned code only
    equiv(QStringLiteral("ZZ"), "UN", "KG", 2);
    cabecera(QStringLiteral("RM"), kId);
    auto precio = [&](const char* lista, const QString& art, const char* tipo, int conIva) {
        m_db.insert(QStringLiteral("V_MA_PRECIOS"), {{QStringLiteral("IDLISTA"), QLatin1String(lista)}, {QStringLiteral("TIPOLISTA"), QLatin1String(tipo)},
                                                     {QStringLiteral("IDARTICULO"), art}, {QStringLiteral("CONIVA"), conIva}});
    };
    precio("   1", QStringLiteral("A1"), "V", 1);
    precio("   2", QStringLiteral("A1"), "v", 1);
    precio("   1", QStringLiteral("A2"), "C", 1); // a purchase list does not count
    precio("   1", alineado8, "V", 1);
    const auto lista = [](const char* l) { return QVariantMap{{QStringLiteral("IDLISTA"), QLatin1String(l)}}; };
    const QList<std::pair<QString, QVariantMap>> lineas = {
        {QStringLiteral("A1"), lista("1")},
        {QStringLiteral("a1  "), {{QStringLiteral("IDUNIDAD"), QStringLiteral("un")}, {QStringLiteral("IDLISTA"), QStringLiteral("2")}}},
        {QStringLiteral("A2"), lista("1")},
        {QStringLiteral("7"), lista("3")},
        {QStringLiteral("8"), lista("1")},
        {QStringLiteral("ZZ"), {}},
        {QStringLiteral("A3"), {{QStringLiteral("IDUNIDAD"), QStringLiteral("KG")}}},
    };
    for (const auto& [art, extra] : lineas)
        linea(QStringLiteral("RM"), kId, art, 24, 10, extra);

    auto carga = [&] {
        vaciaArticulos();
        m_prompts.expect(QStringLiteral("Invalid use of Null"), ui::answer::vbIgnore);
        const qsizetype antes = plan().statements.size();
        EXPECT_TRUE(CargaArticulosTest::carga(QStringLiteral("RM"), kId));
        const QStringList hechas = plan().statements.mid(antes);
        const qsizetype porLinea = hechas.filter(QStringLiteral("S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ")).size()
                                   + hechas.filter(QStringLiteral("VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = ")).size();
        return std::pair{celdas(articulos), porLinea};
    };
    const auto [previas, lecturasConPrevia] = carga();
    const QString equivPrevia = QStringLiteral("COEFICIENTE FROM  S_TA_EQUIV  with(nolock)"); // whole or by lists
    const QString articulosPrevia = QStringLiteral("UDBASE FROM V_MA_ARTICULOS WHERE IDARTICULO IN");
    const QString listasPrevia = QStringLiteral("TIPOLISTA = 'V' AND IDARTICULO IN");
    for (const QString& texto : {equivPrevia, articulosPrevia, listasPrevia})
        plan().failuresByText.insert(texto, {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
    const auto [porLinea, lecturasPorLinea] = carga();

    EXPECT_EQ(previas, porLinea);
    EXPECT_EQ(lecturasConPrevia, 0) << "ZZ, which has no article row, is read ahead too";
    EXPECT_EQ(tabla(articulos, {ColListaConIVA}),
              (QStringList{QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QString(), QString(), QString()}));
    EXPECT_GT(lecturasPorLinea, 0);
    ASSERT_EQ(m_prompts.boxes().size(), 2u) << "the Null coefficient once per load, nothing for the refused reads";
    EXPECT_EQ(m_prompts.boxes()[0].title, m_prompts.boxes()[1].title);
    startup::gUnidadBL = unidades[0];
    startup::gUnidadM3 = unidades[1];
    startup::gUnidadKG = unidades[2];
}

} // namespace
