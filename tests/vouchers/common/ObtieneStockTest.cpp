/*
 * Exercises the stock-balance queries of ClsCmnCptes against a seeded database: ObtieneStockLOTE
 * for one lot in one deposit, ObtieneStock on its lot/serial/position path and on its
 * balance-by-unit path, and ObtieneStockxEquiv for a unit equivalence. The fixture inserts stock
 * rows, article flags, per-unit balances and one equivalence coefficient before every test, and
 * sets the default deposit. Deposit codes are stored right-aligned in four characters, so inputs
 * such as "1" or " 1" must reach the rows stored as '   1'. Message boxes are answered through
 * m_prompts, and most tests end by checking that none was raised.
 */
#include "VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"

#include "support/RecordingBackend.h"

using vouchers::ClsCmnCptes;

namespace {

class ObtieneStockTest : public VoucherTest {
protected:
    // The seed is chosen so each case isolates one rule: ART1 mixes lots, serials, blank and NULL
    // lots over two deposits and positions; ART3 tracks serials only and ART4 lots only, each with
    // one row its flags must exclude; ART1 also has balances in two units.
    ObtieneStockTest()
    {
        run({QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION, CANTIDAD) VALUES "
                            "('ART1', '   1', 'L1', NULL, 'P1', 5),"
                            "('ART1', '   1', 'L1', 'S1', 'P2', 2.5),"
                            "('ART1', '   1', NULL, 'S2', 'P1', 3),"
                            "('ART1', '   1', '', NULL, 'P1', 4),"
                            "('ART1', '   1', 'L2', NULL, 'P2', 7),"
                            "('ART1', '   2', 'L1', NULL, 'P9', 100),"
                            "('ART2', '   1', 'L1', NULL, 'P1', 1000),"
                            "('ART3', '   1', NULL, 'S1', 'P1', 1),"
                            "('ART3', '   1', 'LX', 'S1', 'P1', 50),"
                            "('ART4', '   1', 'L1', NULL, 'P1', 2),"
                            "('ART4', '   1', 'L1', 'SX', 'P1', 30)"),
             // ART2 has stock rows but no article row.
             QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD, USASERIE, USALOTE) VALUES "
                            "('ART1', 'UN', 1, 1), ('ART3', 'UN', 1, 0), ('ART4', 'KG', 0, 1)"),
             QStringLiteral("INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK) VALUES "
                            "('ART1', 'UN', '   1', 12), ('ART1', 'CJ', '   1', 1), ('ART1', 'UN', '   2', 30)"),
             QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES "
                            "('ART1', 'UN', 'MED', 2)")});
        // The default deposit is given with one blank; the unit path still has to pad it to the
        // stored '   1' (see BalanceByUnitResolvesDepositAndUnit).
        ajuste(QStringLiteral("DepositoDefault"), QStringLiteral(" 1"));
    }

    // gtest builds a new fixture for each TEST_F, so every test gets its own instance and a
    // freshly seeded database.
    ClsCmnCptes cmn;
};

TEST_F(ObtieneStockTest, LotBalanceInOneDeposit)
{
    struct Caso {
        QString articulo, deposito, lote;
        double saldo;
    };
    // Sums from the seed: L1 in deposit '   1' is 5 + 2.5 = 7.5; no lot sums the NULL and '' rows,
    // 3 + 4 = 7; the second row shows article, deposit and lot are trimmed and compared regardless
    // of case; the lot holding quotes is matched as a literal and finds nothing.
    const Caso casos[] = {
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1"), 7.5},
        {QStringLiteral(" art1 "), QStringLiteral("   1"), QStringLiteral(" l1 "), 7.5},
        {QStringLiteral("ART1"), QStringLiteral("1"), QString(), 7},  // the stock without a lot
        {QStringLiteral("ART1"), QStringLiteral("2"), QStringLiteral("L1"), 100},
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L9"), 0},
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1' OR '1'='1"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.articulo + QLatin1Char('/') + c.deposito + QLatin1Char('/') + c.lote).toStdString());
        // Deposit "1" and "   1" reach the same rows because the deposit is padded before the
        // comparison.
        EXPECT_DOUBLE_EQ(cmn.ObtieneStockLOTE(c.articulo, c.deposito, c.lote), c.saldo);
    }
    // A zero balance is an ordinary result: no case raises a box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ObtieneStockTest, LotBalanceErrorsAreReported)
{
    // The planned failure hits only the next open; later queries in the test run normally.
    const ado::Error rechazo = testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("sin tabla"));
    // Retry at the open's own box: the balance is read after all.
    plan().nextFailure = {rechazo};
    m_prompts.answer(ui::answer::vbRetry);
    EXPECT_DOUBLE_EQ(cmn.ObtieneStockLOTE(QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1")), 7.5);
    // One failure, one box: the retry itself opened no further box.
    ASSERT_EQ(m_prompts.boxes().size(), 1u);

    // Abort or Ignore there: the routine leaves with nothing, after that one
    // box (the closed result is not read again).
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore}) {
        // Counted before each answer, so the check holds whatever boxes earlier iterations left.
        const std::size_t antes = m_prompts.boxes().size();
        plan().nextFailure = {rechazo};
        m_prompts.answer(respuesta);
        EXPECT_DOUBLE_EQ(cmn.ObtieneStockLOTE(QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1")), 0);
        EXPECT_EQ(m_prompts.boxes().size(), antes + 1);
    }
}

TEST_F(ObtieneStockTest, LotAndSerialBalance)
{
    struct Caso {
        QString articulo, deposito, lote, serie, posicion;
        double saldo;
    };
    const QString ign = ClsCmnCptes::Ignorar;
    // Traced from the seed: 107.5 is L1 over both deposits, 5 + 2.5 + 100; 5 is the only L1 row at
    // P1 in deposit 1; a blank deposit and a blank lot filter nothing, leaving the S2 row's 3; the
    // word "IGNORAR" acts as Ignorar and "s1" matches S1 regardless of case, 2.5; 121.5 is every
    // ART1 row. ART3 leaves out the LX row's 50 and ART4 the SX row's 30.
    const Caso casos[] = {
        // A lot alone: every deposit and position.
        {QStringLiteral("ART1"), ign, QStringLiteral("L1"), ign, ign, 107.5},
        // The storage-position call: an empty serial adds nothing, the position does.
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1"), QString(), QStringLiteral("P1"), 5},
        {QStringLiteral("ART1"), QStringLiteral("   "), QStringLiteral(" "), QStringLiteral("S2"), ign, 3},
        {QStringLiteral("ART1"), ign, QStringLiteral("IGNORAR"), QStringLiteral("s1"), ign, 2.5},
        // Empty lot and serial still take this path: the article's whole stock.
        {QStringLiteral("ART1"), ign, QString(), QString(), ign, 121.5},
        // Tracked by serials only: rows with a lot do not count; by lots only, rows with a serial.
        {QStringLiteral("ART3"), ign, ign, QStringLiteral("S1"), ign, 1},
        {QStringLiteral("ART4"), ign, QStringLiteral("L1"), ign, ign, 2},
        {QStringLiteral("ART1"), ign, QStringLiteral("L1' OR '1'='1"), ign, ign, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.articulo + QLatin1Char('/') + c.deposito + QLatin1Char('/') + c.lote + QLatin1Char('/')
                      + c.serie + QLatin1Char('/') + c.posicion).toStdString());
        // Copies, because ObtieneStock takes deposit and unit by reference and may write them; on
        // this path both must come back as given.
        QString deposito = c.deposito;
        QString unidad = ign;
        EXPECT_DOUBLE_EQ(cmn.ObtieneStock(c.articulo, deposito, c.lote, c.serie, c.posicion, unidad), c.saldo);
        EXPECT_EQ(deposito, c.deposito);
        EXPECT_EQ(unidad, ign);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// Position codes begin with their deposit's code, blanks included: the
// position asked for is the one stored, never its trimmed form (which may be
// another position). A code of digits alone is stored right-aligned.
TEST_F(ObtieneStockTest, APositionIsComparedAsItIsStored)
{
    // ART5 has three positions differing only in blanks: '   1A01' and '1A01' are distinct codes,
    // and the all-digit '1001' is stored right-aligned as '           1001'.
    run({QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD, USASERIE, USALOTE) VALUES ('ART5', 'UN', 0, 1)"),
         QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION, CANTIDAD) "
                        "VALUES ('ART5', '   1', '', NULL, '   1A01', 6), ('ART5', '   1', '', NULL, '1A01', 1), "
                        "('ART5', '   1', '', NULL, '           1001', 2)")});
    struct Caso {
        QString posicion;
        double saldo;
    };
    // Trailing blanks are dropped ("   1A01   " finds 6) but leading ones kept ("1A01" finds 1,
    // not 6); "1001" is padded to its stored form, and the already padded form finds the same row.
    const Caso casos[] = {
        {QStringLiteral("   1A01"), 6},
        {QStringLiteral("   1A01   "), 6},
        {QStringLiteral("1A01"), 1},
        {QStringLiteral("1001"), 2},
        {QStringLiteral("           1001"), 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicion.toStdString());
        QString deposito = QStringLiteral("1");
        QString unidad = ClsCmnCptes::Ignorar;
        EXPECT_DOUBLE_EQ(cmn.ObtieneStock(QStringLiteral("ART5"), deposito, QString(), QString(), c.posicion, unidad),
                         c.saldo);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ObtieneStockTest, BalanceByUnitResolvesDepositAndUnit)
{
    // The article alone: the default deposit and the article's own unit.
    EXPECT_DOUBLE_EQ(cmn.ObtieneStock(QStringLiteral("ART1")), 12);

    // The unit path is reached with lot and serial both Ignorar, in either case; it reads the
    // per-unit balance table, fills an Ignorar deposit with the padded default and an Ignorar unit
    // with the article's unit, and writes both back. Deposit "2" in UN gives 30 and stays "2"; an
    // Ignorar deposit becomes '   1' and CJ gives 1; deposit "7" has no row and gives 0.
    const QString ign = ClsCmnCptes::Ignorar;
    struct Caso {
        QString deposito, lote, unidad;
        double saldo;
        QString depositoDespues, unidadDespues;
    };
    const Caso casos[] = {
        {QStringLiteral("2"), ign, ign, 30, QStringLiteral("2"), QStringLiteral("UN")},
        {ign, QStringLiteral("IGNORAR"), QStringLiteral("CJ"), 1, QStringLiteral("   1"), QStringLiteral("CJ")},
        {QStringLiteral("7"), ign, ign, 0, QStringLiteral("7"), QStringLiteral("UN")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.deposito + QLatin1Char('/') + c.unidad).toStdString());
        QString deposito = c.deposito;
        QString unidad = c.unidad;
        // A position plays no part on this path.
        EXPECT_DOUBLE_EQ(cmn.ObtieneStock(QStringLiteral("ART1"), deposito, c.lote, QStringLiteral("ignorar"),
                                          QStringLiteral("P9"), unidad),
                         c.saldo);
        EXPECT_EQ(deposito, c.depositoDespues);
        EXPECT_EQ(unidad, c.unidadDespues);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ObtieneStockTest, BalanceInAnEquivalentUnit)
{
    // Seeded with -1 so the checks prove both outputs are written.
    double base = -1;
    double equivalente = -1;
    cmn.ObtieneStockxEquiv(QStringLiteral("1"), QStringLiteral("ART1"), QStringLiteral("UN"), QStringLiteral("MED"),
                           base, equivalente);
    EXPECT_DOUBLE_EQ(base, 12);
    // 24 is the base balance 12 times the UN to MED coefficient 2.
    EXPECT_DOUBLE_EQ(equivalente, 24);

    cmn.ObtieneStockxEquiv(QStringLiteral("1"), QStringLiteral("ART1"), QStringLiteral("UN"), QString(), base,
                           equivalente);
    EXPECT_DOUBLE_EQ(base, 12);
    // With no equivalent unit the base is still read, and the equivalent output is set to 0 rather
    // than left at 24.
    EXPECT_DOUBLE_EQ(equivalente, 0);
}

TEST_F(ObtieneStockTest, ArticleMissingFromTheMasterStillSumsAfterIgnore)
{
    // ART2 has no article row: the routine raises one box naming itself, and after Ignore it still
    // sums the single L1 row's 1000 over all deposits.
    m_prompts.answer(ui::answer::vbIgnore);
    QString deposito = ClsCmnCptes::Ignorar;
    QString unidad = ClsCmnCptes::Ignorar;
    EXPECT_DOUBLE_EQ(cmn.ObtieneStock(QStringLiteral("ART2"), deposito, QStringLiteral("L1"), ClsCmnCptes::Ignorar,
                                      ClsCmnCptes::Ignorar, unidad),
                     1000);
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes()[0].title.contains(QLatin1String(" - ObtieneStock ")));
}

} // namespace
