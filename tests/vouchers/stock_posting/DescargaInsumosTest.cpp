#include "StockFixture.h"

using vouchers::ParametrosStock;

namespace {

// Posting with the fixture's kits, their entries turned off.
class DescargaInsumosTest : public StockTest {
protected:
    DescargaInsumosTest()
    {
        ajuste(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
        nuevaClase();
    }

    ParametrosStock acumula(const QString& tc, const QStringList& grilla, ParametrosStock p = {})
    {
        filas(grilla);
        p.GeneraSentenciaSQL = true;
        p = postea(tc, p);
        EXPECT_FALSE(p.HayError);
        ejecuta(p.SqlTemp);
        return p;
    }

    QStringList insumos() { return movimientos(QStringLiteral("TC = 'PE'")); }
};

const QString kFila = QStringLiteral(";5=UN;19=0;20=0;61=0");

TEST_F(DescargaInsumosTest, KitInputsGoToOneInputVoucher)
{
    const ParametrosStock p = acumula(QStringLiteral("RM"), {QStringLiteral("0=KA;7=4") + kFila});
    EXPECT_EQ(insumos(), (QStringList{QStringLiteral("PE|000100000001X|1|I4|NULL|NULL|0001|NULL|-8|-8"),
                                      QStringLiteral("PE|000100000001X|2|I2|NULL|NULL|0001|NULL|-2|-2")}));
    // The books are locked before the rows, the rows get their identifier
    // after them, and the number is recorded last.
    const QStringList piezas = p.SqlTemp.split(QLatin1Char('\r'));
    EXPECT_TRUE(piezas.at(2).startsWith(QLatin1String("UPDATE V_TA_CPTE SET FECHAHORA_MODIFICACION")));
    EXPECT_TRUE(piezas.at(5).startsWith(QLatin1String("INSERT INTO V_MV_STOCK")));
    EXPECT_TRUE(piezas.at(6).startsWith(QLatin1String("UPDATE V_MV_STOCK SET IDCOMPROBANTE")));
    EXPECT_TRUE(piezas.at(7).contains(QLatin1String("X_ULTIMO_NRO = 2")));
    EXPECT_EQ(rows(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList{"2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT TC_ORIGEN, IDCOMPROBANTE_ORIGEN, CONTROLADOPOR, IDMOTIVOSTOCK, "
                                  "COALESCE(IDCOMPLEMENTO, 'NULL') FROM V_MV_STOCK WHERE TC = 'PE'")),
              QStringList{QStringLiteral("RM|000100000001X|KA|   9|0")});
}

// Two stations post delivery notes holding the same kit, each building its
// input voucher from the same free number: each voucher gets an identifier
// of its own and holds only its own note's rows, whichever runs first.
TEST_F(DescargaInsumosTest, TwoStationsNeverShareAnInputVoucher)
{
    struct Caso {
        const char* nombre;
        bool otroInmediato;
    };
    for (const Caso& c : {Caso{"both scripts built before either runs", false},
                          Caso{"the other station posts at once in between", true}}) {
        SCOPED_TRACE(c.nombre);
        run({QStringLiteral("DELETE FROM V_MV_STOCK"),
             QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 0 WHERE CODIGO = 'PE'")});
        filas({QStringLiteral("0=KA;7=4") + kFila});
        ParametrosStock nuestro;
        nuestro.GeneraSentenciaSQL = true;
        nuestro = postea(QStringLiteral("RM"), nuestro, QStringLiteral("000100000001X"));
        filas({QStringLiteral("0=KA;7=1") + kFila});
        ParametrosStock otro;
        otro.GeneraSentenciaSQL = !c.otroInmediato;
        otro = postea(QStringLiteral("RM"), otro, QStringLiteral("000100000002X"));
        ASSERT_FALSE(nuestro.HayError || otro.HayError);
        if (!c.otroInmediato)
            ejecuta(otro.SqlTemp);
        // Ours runs on the other station, through a connection of its own.
        run(QStringList{QStringLiteral("BEGIN TRANSACTION")}
            + nuestro.SqlTemp.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)
            + QStringList{QStringLiteral("COMMIT TRANSACTION")});
        EXPECT_EQ(rows(QStringLiteral("SELECT IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDARTICULO, CAST(CANTIDAD AS REAL) "
                                      "FROM V_MV_STOCK WHERE TC = 'PE' ORDER BY IDCOMPROBANTE, ID")),
                  (QStringList{QStringLiteral("000100000001X|000100000002X|I4|-2"),
                               QStringLiteral("000100000001X|000100000002X|I2|-0.5"),
                               QStringLiteral("000100000002X|000100000001X|I4|-8"),
                               QStringLiteral("000100000002X|000100000001X|I2|-2")}));
    }
}

TEST_F(DescargaInsumosTest, InputRows)
{
    struct Caso {
        const char* nombre;
        QString fila;
        QStringList filasPE; // IdArticulo|NroLote|Descripcion|Cantidad|CantidadUD|IdUnidadBase|equiv|Costo|Cuenta
    };
    const Caso casos[] = {
        // The kit comes back in as it is broken into its inputs.
        {"percentages: the article row first", QStringLiteral("0=KB;1=Kit B;7=4;68=-1;76=0;41=UN;38=3") + kFila,
         {QStringLiteral("KB|NULL|Kit B|4|4|UN|0|3|NULL"), QStringLiteral("I4|NULL|Insumo 4|-2.4|-2.4|UN|0|4|NULL"),
          QStringLiteral("I2|NULL|Insumo 2|-1.6|-1.6|UN|0|2|NULL")}},
        {"lots in stock, then what they leave", QStringLiteral("0=KL;7=1") + kFila,
         {QStringLiteral("I1|L1|Insumo 1|-3|-3|UN|0|1|2.1.11"), QStringLiteral("I1|L2|Insumo 1|-1|-1|UN|0|1|2.1.11"),
          QStringLiteral("I1||Insumo 1|-1|-1|UN|0|1|2.1.11")}},
        {"lots covering the input exactly", QStringLiteral("0=KD;7=1") + kFila,
         {QStringLiteral("I7|M1|Insumo 7|-0.7|-0.7|UN|0|7|NULL"), QStringLiteral("I7|M2|Insumo 7|-0.1|-0.1|UN|0|7|NULL")}},
        {"free text input", QStringLiteral("0=KF;7=2") + kFila, {QStringLiteral("*|NULL|Tornillos|-2|-2|UN|0|0|NULL")}},
        {"grams of a kilogram row", QStringLiteral("0=KE;7=2;5=KG;19=0;20=0;61=0"),
         {QStringLiteral("I5|NULL|Harina|-1000|-1|KG|1000|5|NULL")}},
        {"input listed by bar code", QStringLiteral("0=KC;7=1") + kFila,
         {QStringLiteral("I6|NULL|Insumo 6|-1|-1|UN|0|6|2.1.16")}},
        {"made in-house: no discharge", QStringLiteral("0=KP;7=1") + kFila, {}},
        {"no inputs", QStringLiteral("0=A1;7=1") + kFila, {}},
    };
    run({QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES "
                        "('KD', 'Kit D', 'UN', 0), ('I7', 'Insumo 7', 'UN', 7)"),
         QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
                        "('KD', 'I7', 'UN', 0.8)"),
         QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, CANTIDAD) VALUES "
                        "('I7', '0001', 'M1', 0.7), ('I7', '0001', 'M2', 0.1)")});
    int voucher = 0;
    for (const Caso& c : casos) {
        run({QStringLiteral("DELETE FROM V_MV_STOCK")});
        filas({c.fila});
        ParametrosStock p;
        p.GeneraSentenciaSQL = true;
        p = postea(QStringLiteral("RM"), p, QStringLiteral("0001%1X").arg(++voucher, 8, 10, QLatin1Char('0')));
        ejecuta(p.SqlTemp);
        EXPECT_EQ(rows(QStringLiteral("SELECT IDARTICULO, COALESCE(NROLOTE, 'NULL'), DESCRIPCION, CAST(CANTIDAD AS "
                                      "REAL), CAST(CANTIDADUD AS REAL), IDUNIDADBASE, CAST(EQUIV_UDBASE AS REAL), "
                                      "CAST(COSTO AS REAL), COALESCE(CUENTAPROVEEDOR, 'NULL') FROM V_MV_STOCK "
                                      "WHERE TC = 'PE' ORDER BY ID")),
                  c.filasPE)
            << c.nombre;
        if (c.filasPE.isEmpty()) {
            EXPECT_EQ(p.SqlTemp.count(QLatin1String("V_TA_CPTE")), 0) << c.nombre;
        }
    }
}

TEST_F(DescargaInsumosTest, VoucherTypesAndSettingsWithoutDischarge)
{
    const std::pair<const char*, const char*> casos[] = {
        {"AJP", nullptr}, {"OP", nullptr}, {"RM", "DescargaInsumosProduccion"}, {"RM", "CargaInsumosProduccion"}};
    for (const auto& [tc, ajusteSI] : casos) {
        if (ajusteSI)
            ajuste(QString::fromLatin1(ajusteSI), QStringLiteral("si"));
        acumula(QString::fromLatin1(tc), {QStringLiteral("0=KA;7=4;28=-1") + kFila});
        EXPECT_TRUE(insumos().isEmpty()) << tc;
        if (ajusteSI)
            ajuste(QString::fromLatin1(ajusteSI), std::nullopt);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList{"0"});
}

TEST_F(DescargaInsumosTest, TransferDischargesTwiceUnderTwoNumbers)
{
    ParametrosStock p;
    p.EsTransferencia = true;
    p.IdDeposito = QStringLiteral("1");
    p.IdDepositoDestino = QStringLiteral("2");
    acumula(QStringLiteral("TR"), {QStringLiteral("0=KA;7=1") + kFila}, p);
    EXPECT_EQ(insumos(), (QStringList{QStringLiteral("PE|000100000001X|3|I4|NULL|NULL|   2|NULL|2|2"),
                                      QStringLiteral("PE|000100000001X|4|I2|NULL|NULL|   2|NULL|0.5|0.5"),
                                      QStringLiteral("PE|000100000002X|5|I4|NULL|NULL|   2|NULL|-2|-2"),
                                      QStringLiteral("PE|000100000002X|6|I2|NULL|NULL|   2|NULL|-0.5|-0.5")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList{"3"});
}

TEST_F(DescargaInsumosTest, NoInputVoucherNumberStopsThePosting)
{
    run({QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 5, X_ULTIMO_NRO = 5 WHERE CODIGO = 'PE'")});
    filas({QStringLiteral("0=KA;7=4") + kFila});
    m_prompts.expect(QStringLiteral("Todos los talonarios del comprobante PE"), ui::answer::vbOK);
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(movimientos().isEmpty());
}

// The number proposed is taken and the branch has stored its last input
// voucher number: the clerk is told so, in either mode, and nothing is stored.
TEST_F(DescargaInsumosTest, UsedUpInputVoucherNumbersAreSaidSo)
{
    run({QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD) VALUES "
                        "('PE', '000100000001X', 1, 'I4', 1), ('PE', '000199999999X', 1, 'I4', 1)")});
    for (const bool acumula : {false, true}) {
        SCOPED_TRACE(acumula ? "accumulated" : "immediate");
        filas({QStringLiteral("0=KA;7=4") + kFila});
        m_prompts.expect(QStringLiteral("Los números del comprobante PE de la sucursal 0001, letra X, están agotados"),
                         ui::answer::vbAbort);
        ParametrosStock p;
        p.GeneraSentenciaSQL = acumula;
        p = postea(QStringLiteral("RM"), p);
        EXPECT_TRUE(p.HayError);
        EXPECT_EQ(movimientos().size(), 2);
    }
}

TEST_F(DescargaInsumosTest, ImmediateModeRecordsTheNumberToo)
{
    filas({QStringLiteral("0=KA;7=4") + kFila});
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_FALSE(p.HayError);
    EXPECT_EQ(insumos().size(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList{"2"});
    // Run with the rows: the caller has nothing left to run.
    EXPECT_TRUE(p.SqlTemp.isEmpty());
}

// Selling a percentage kit consumes its inputs and leaves the kit's own
// stock where the sale alone would not: the kit is broken, not sold twice.
TEST_F(DescargaInsumosTest, SoldKitNetsToZeroAndItsInputsAreConsumed)
{
    acumula(QStringLiteral("RM"), {QStringLiteral("0=KB;1=Kit B;7=4;68=-1;76=0;41=UN") + kFila});
    EXPECT_EQ(rows(QStringLiteral("SELECT IDARTICULO, CAST(SUM(CANTIDAD) AS REAL), CAST(SUM(CANTIDADUD) AS REAL) "
                                  "FROM V_MV_STOCK GROUP BY IDARTICULO ORDER BY IDARTICULO")),
              (QStringList{QStringLiteral("I2|-1.6|-1.6"), QStringLiteral("I4|-2.4|-2.4"), QStringLiteral("KB|0|0")}));
}

// The discharge reads an article's origin and inputs once per posting,
// however many rows and runs (a transfer discharges twice) it has.
TEST_F(DescargaInsumosTest, EachArticleIsReadOncePerPosting)
{
    ParametrosStock p;
    p.EsTransferencia = true;
    p.IdDeposito = QStringLiteral("1");
    p.IdDepositoDestino = QStringLiteral("2");
    plan().statements.clear();
    acumula(QStringLiteral("TR"),
            {QStringLiteral("0=KA;7=1") + kFila, QStringLiteral("0=KL;7=2") + kFila, QStringLiteral("0=ka;7=3") + kFila,
             QStringLiteral("0=KL;7=1") + kFila, QStringLiteral("0=A1;7=1") + kFila},
            p);
    const auto lecturas = [&](const QString& texto) {
        return plan().statements.filter(texto, Qt::CaseInsensitive).size();
    };
    // KA, KL and A1, each code bound to one statement text.
    const QStringList insumos = plan().statements.filter(QStringLiteral("V_MA_INSUMOS"), Qt::CaseInsensitive);
    EXPECT_EQ(insumos.size(), 3);
    EXPECT_EQ(QSet<QString>(insumos.begin(), insumos.end()).size(), 1);
    // The origin comes with the one read of the grid's articles, not a read
    // of each article by its code.
    EXPECT_EQ(lecturas(QStringLiteral("PROCEDENCIA")), 1);
    EXPECT_EQ(lecturas(QStringLiteral("TOP 1 * FROM V_MA_ARTICULOS")), 0);
}

// A kit whose middle input overflows the amounts while its row is built.
class InsumoDesbordado : public DescargaInsumosTest {
protected:
    InsumoDesbordado()
    {
        run({QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES "
                            "('KX', 'Kit X', 'UN', 0), ('I8', 'Insumo 8', 'UN', 8)"),
             QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
                            "('KX', 'I4', 'UN', 2), ('KX', 'I8', 'UN', 1e12), ('KX', 'I2', 'UN', 0.5)")});
        filas({QStringLiteral("0=KX;7=1000") + kFila});
    }

    // Rows left under an identifier numbering never hands out.
    QStringList provisionales()
    {
        return rows(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                   "SUBSTRING(IDCOMPROBANTE, 5, 1) NOT BETWEEN '0' AND '9'"));
    }
};

// Retry runs the failing statement alone again, Ignore goes on with the next:
// every other input is written once, in sequence, and the rows get the
// voucher's number, which is recorded.
TEST_F(InsumoDesbordado, RetryRunsTheStatementAgainAndIgnoreGoesOnInBothModes)
{
    const std::vector<int> respuestas[] = {{ui::answer::vbRetry, ui::answer::vbIgnore}, {ui::answer::vbIgnore}};
    for (const bool acumula : {false, true})
        for (const std::vector<int>& caso : respuestas) {
            SCOPED_TRACE(testing::Message() << (acumula ? "accumulated" : "immediate") << ", " << caso.size()
                                            << " answers");
            run({QStringLiteral("DELETE FROM V_MV_STOCK"),
                 QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 0 WHERE CODIGO = 'PE'")});
            for (const int respuesta : caso)
                m_prompts.expect(QStringLiteral("Overflow"), respuesta);
            ParametrosStock p;
            p.GeneraSentenciaSQL = acumula;
            p = postea(QStringLiteral("RM"), p);
            ASSERT_FALSE(p.HayError);
            if (acumula) {
                EXPECT_EQ(p.SqlTemp.count(QLatin1String("'Insumo 4'")), 1);
                ejecuta(p.SqlTemp);
            }
            EXPECT_EQ(insumos(), (QStringList{QStringLiteral("PE|000100000001X|1|I4|NULL|NULL|0001|NULL|-2000|-2000"),
                                              QStringLiteral("PE|000100000001X|2|I2|NULL|NULL|0001|NULL|-500|-500")}));
            EXPECT_TRUE(provisionales().isEmpty());
            EXPECT_EQ(rows(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList{"2"});
        }
}

// Left inside the caller's transaction, the posting takes its input rows
// back: a caller that commits all the same stores none under a number
// numbering never hands out.
TEST_F(InsumoDesbordado, AbortInsideTheCallersTransactionLeavesNoProvisionalRow)
{
    ado::Connection& cnn = startup::gDB().gCnn();
    cnn.BeginTrans();
    m_prompts.expect(QStringLiteral("Overflow"), ui::answer::vbAbort);
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    ASSERT_TRUE(cnn.InTransaction());
    cnn.CommitTrans();
    EXPECT_TRUE(insumos().isEmpty());
    EXPECT_EQ(movimientos(QStringLiteral("TC = 'RM'")).size(), 1);
}

// Two stations whose statements interleave where no book of the input
// voucher can be locked: each renaming takes only its own posting's rows.
TEST_F(DescargaInsumosTest, TwoPostingsNeverMeetUnderTheProvisionalIdentifierWithoutBooks)
{
    run({QStringLiteral("DELETE FROM V_TA_CPTE WHERE CODIGO = 'PE'"),
         QStringLiteral("DELETE FROM TA_COMPROBANTES WHERE CODIGO = 'PE'")});
    const auto script = [&](const QString& cantidad, const QString& id) {
        filas({QStringLiteral("0=KA;7=") + cantidad + kFila});
        // Without a book the number is recorded nowhere, which numbering says.
        m_prompts.expect(QStringLiteral("no se ha encontrado el comprobante configurado"), ui::answer::vbOK);
        ParametrosStock p;
        p.GeneraSentenciaSQL = true;
        p = postea(QStringLiteral("RM"), p, id);
        EXPECT_FALSE(p.HayError);
        return p.SqlTemp.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    };
    const QStringList uno = script(QStringLiteral("4"), QStringLiteral("000100000001X"));
    const QStringList dos = script(QStringLiteral("1"), QStringLiteral("000100000002X"));
    // The second station's rows go in, then the first station runs its whole
    // script, then the second ends its own.
    const qsizetype renombra = dos.indexOf(QRegularExpression(QStringLiteral("^UPDATE V_MV_STOCK SET IDCOMPROBANTE.*")));
    ASSERT_GT(renombra, 0);
    run(dos.mid(0, renombra));
    run(uno);
    run(dos.mid(renombra));
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCOMPROBANTE, COUNT(DISTINCT IDCOMPROBANTE_ORIGEN) FROM V_MV_STOCK "
                                  "WHERE TC = 'PE' GROUP BY IDCOMPROBANTE ORDER BY 1")).size(),
              2);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT IDCOMPROBANTE_ORIGEN) FROM V_MV_STOCK WHERE TC = 'PE' "
                                  "GROUP BY IDCOMPROBANTE")),
              (QStringList{"1", "1"}));
}

TEST_F(DescargaInsumosTest, FailedInputRowLeavesNothingOfTheVoucher)
{
    filas({QStringLiteral("0=KA;7=4") + kFila});
    plan().failuresByText.insert(QStringLiteral("'Insumo 2'"),
                                 {testkit::serverError(547, QStringLiteral("23000"), QStringLiteral("Conflicto"))});
    m_prompts.expect(QStringLiteral("Conflicto"), ui::answer::vbOK);
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList{"0"});
}

} // namespace
