/*
 * Tests of stock entry generation: each test fills the fixture grid with "column=value" rows
 * through filas, then calls GeneraAsientoStock directly or the fixture's whole posting through
 * postea. It runs the returned SQL with ejecuta and reads MV_ASIENTOS back as
 * "entry|sequence|account|side|amount" lines from asientos(). The asiento helper passes the
 * voucher type, motive, debit flag and sequence as variables the generator may rewrite, so tests
 * check those too. A script reaches the database only through ejecuta, yet the held entry in
 * cmn->AsientoRetenido carries numbering between calls, so some tests reset it or set PideNuevo
 * first.
 */
#include "StockFixture.h"

#include "vouchers/stock_posting/GeneraAsientoStock.h"

#include <QRegularExpression>

using vouchers::ParametrosStock;

namespace {

class AsientoStockTest : public StockTest {
protected:
    // Output plus the arguments GeneraAsientoStock may change: the tests below see tc become CMV,
    // a quoted motive lose its quotes, esDebito turn true and secuencia go from 1 to 4 after three
    // lines.
    struct Resultado {
        QString texto;
        QString tc, suc, nro, letra, motivo;
        bool esDebito = false;
        short secuencia = 1;
    };

    Resultado asiento(const QString& tc, short tipoMov, long soloRegistro = 0,
                      const QString& fecha = QStringLiteral("09/03/2024"), const QString& motivo = QStringLiteral("1"),
                      const QString& id = QStringLiteral("000100000001X"))
    {
        Resultado r;
        r.tc = tc;
        // The default id "000100000001X" splits into branch "0001", number "00000001" and letter
        // "X", so every id must keep this 4+8+1 layout.
        r.suc = id.mid(0, 4);
        r.nro = id.mid(4, 8);
        r.letra = id.mid(12, 1);
        r.motivo = motivo;
        r.texto = vouchers::GeneraAsientoStock(*cmn, grid, r.motivo, r.tc, r.suc, r.nro, r.letra, fecha, r.esDebito,
                                               tipoMov, soloRegistro, r.secuencia);
        return r;
    }
};

// Voucher types with no entry come back empty with tc untouched; once AsientosXStock is NO, even
// RM gives nothing and leaves the quoted motive and the sequence as they were.
TEST_F(AsientoStockTest, SettingOffOrVoucherTypesWithoutEntry)
{
    filas({QStringLiteral("0=A1;7=2;38=10")});
    struct Caso {
        const char* tc;
        short tipo;
    };
    for (const Caso c : {Caso{"FC", 1}, Caso{"FCC", 5}, Caso{"TKFC", 0}, Caso{"NCC", 99}, Caso{"RM", 99}}) {
        const Resultado r = asiento(QString::fromLatin1(c.tc), c.tipo);
        EXPECT_TRUE(r.texto.isEmpty()) << c.tc;
        EXPECT_EQ(r.tc, QString::fromLatin1(c.tc));
    }
    ajuste(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
    nuevaClase();
    const Resultado r = asiento(QStringLiteral("RM"), 1, 0, QStringLiteral("09/03/2024"), QStringLiteral("'1'"));
    EXPECT_TRUE(r.texto.isEmpty());
    EXPECT_EQ(r.motivo, QStringLiteral("'1'"));
    EXPECT_EQ(r.secuencia, 1);
}

TEST_F(AsientoStockTest, WholeGridGroupsArticlesByInventoryAccount)
{
    // A2 has no grid cost and is valued at its article cost (4); A4 has no account.
    filas({QStringLiteral("0=A1;7=2;38=10"), QStringLiteral("0=A1;7=3;38=10"), QStringLiteral("0=A2;7=1"),
           QStringLiteral("0=A3;7=1;38=100"), QStringLiteral("0=A4;7=8;38=1"), QStringLiteral("")});
    const Resultado r = asiento(QStringLiteral("RM"), 1);
    EXPECT_TRUE(r.esDebito);
    EXPECT_EQ(r.secuencia, 4);
    // Worked numbers: 1.1.01 gets A1's 2×10 + 3×10 = 50 plus A2's 1×4 = 4, so 54, and 1.1.02 gets
    // A3's 100. The counter line on 5.1.01 takes 154 on the other side, hence three INSERTs and a
    // next sequence of 4.
    EXPECT_EQ(r.texto.count(QStringLiteral("\r\nINSERT INTO MV_ASIENTOS ")), 3);
    ejecuta(r.texto);
    EXPECT_EQ(asientos(), (QStringList{QStringLiteral("1|1|5.1.01|D|154"), QStringLiteral("1|2|1.1.01|H|54"),
                                     QStringLiteral("1|3|1.1.02|H|100")}));
    // DISTINCT collapses to one row, so every line carries the same header; 09/03/2024 is read day
    // first, giving month 3 and period 2024.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, PERIODO, TIPO_REG, "
                                  "DETALLE, CABCUENTA, CAST(CABIMPORTE AS REAL), CABNOMBRE, UNEGOCIO, IDCAJAS, "
                                  "USUARIO_LOGEADO, MONEDA, FECHA FROM MV_ASIENTOS")),
              QStringList{QStringLiteral("RM|0001|00000001|X|3|2024|    |Remitos|5.1.01|154|1|   1|   1|ANA|   1|"
                                         "2024-03-09T00:00:00.000")});
}

// Negative quantities swap the sides: -3×10 puts 30 on the debit of 1.1.01 and the counter on
// credit. With mixed signs the counter takes the net 30 − 10 = 20, and when the total nets to zero
// no counter line is written, so sequence 1 is absent.
TEST_F(AsientoStockTest, EveryEntryBalances)
{
    struct Caso {
        const char* nombre;
        QStringList grilla;
        QStringList lineas;
    };
    const Caso casos[] = {
        {"one negative account", {QStringLiteral("0=A1;7=-3;38=10")},
         {QStringLiteral("1|1|5.1.01|H|30"), QStringLiteral("1|2|1.1.01|D|30")}},
        {"mixed signs", {QStringLiteral("0=A1;7=-3;38=10"), QStringLiteral("0=A3;7=1;38=10")},
         {QStringLiteral("1|1|5.1.01|H|20"), QStringLiteral("1|2|1.1.01|D|30"), QStringLiteral("1|3|1.1.02|H|10")}},
        {"total zero", {QStringLiteral("0=A1;7=-1;38=10"), QStringLiteral("0=A3;7=1;38=10")},
         {QStringLiteral("1|2|1.1.01|D|10"), QStringLiteral("1|3|1.1.02|H|10")}},
    };
    for (const Caso& c : casos) {
        // Each case clears the lines and the held entry, so its lines start again at entry 1, as
        // every expected list assumes.
        run({QStringLiteral("DELETE FROM MV_ASIENTOS")});
        cmn->AsientoRetenido = {};
        filas(c.grilla);
        ejecuta(asiento(QStringLiteral("RM"), 1).texto);
        EXPECT_EQ(asientos(), c.lineas) << c.nombre;
        balancea();
    }
}

TEST_F(AsientoStockTest, VoucherWithAnEntryIsNotPostedAgain)
{
    filas({QStringLiteral("0=A1;7=2;38=10")});
    ejecuta(asiento(QStringLiteral("RM"), 1).texto);
    // Running the first script is what lets the second call find the voucher already posted; the
    // prompt with this text is answered OK and no text comes back.
    m_prompts.expect(QStringLiteral("El comprobante ya ha Sido Cargado. Asiento 03 - 000001"), ui::answer::vbOK);
    EXPECT_TRUE(asiento(QStringLiteral("RM"), 1).texto.isEmpty());
    EXPECT_EQ(m_prompts.boxes().at(0).title, QStringLiteral("Aviso al Operador"));
}

TEST_F(AsientoStockTest, MissingRegistrationTypeIsReported)
{
    // A subdiary with an empty code, bound to RM, leaves the entry without a registration type:
    // the generator reports it and returns nothing.
    run({QStringLiteral("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('', 'Sin codigo')"),
         QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('RM', '')")});
    filas({QStringLiteral("0=A1;7=2;38=10")});
    m_prompts.expect(QStringLiteral("No se ha informado El Tipo de Registro"), ui::answer::vbOK);
    EXPECT_TRUE(asiento(QStringLiteral("RM"), 1).texto.isEmpty());
}

TEST_F(AsientoStockTest, RowByRowAddsIntoTheLinesOfTheFirstRow)
{
    filas({QStringLiteral("0=A1;7=2;38=10"), QStringLiteral("0=A1;7=3;38=10")});
    // PideNuevo before row 1 opens a new entry; row 2 (3×10 = 30) then comes back as an UPDATE
    // adding 30 to the lines row 1 wrote, so each side ends at 20 + 30 = 50.
    cmn->AsientoRetenido.PideNuevo = true;
    ejecuta(asiento(QStringLiteral("RM"), 1, 1).texto);
    const Resultado fila2 = asiento(QStringLiteral("RM"), 1, 2);
    EXPECT_TRUE(fila2.texto.startsWith(QStringLiteral("\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 30 WHERE")));
    ejecuta(fila2.texto);
    EXPECT_EQ(asientos(), (QStringList{QStringLiteral("1|1|5.1.01|D|50"), QStringLiteral("1|2|1.1.01|H|50")}));

    // Another posting whose first row is row 2 opens the next number.
    cmn->AsientoRetenido.PideNuevo = true;
    ejecuta(asiento(QStringLiteral("RM"), 1, 2, QStringLiteral("09/03/2024"), QStringLiteral("1"),
                    QStringLiteral("000100000002X"))
                .texto);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE NUMERO = '00000002'")),
              QStringList{QStringLiteral("2")});
}

TEST_F(AsientoStockTest, ImmediatePostingKeepsOneEntryNumberWhateverTheRowOrder)
{
    // The production order posts row 2 (produced) before row 1 (its input).
    filas({QStringLiteral("0=A3;7=1;38=100;19=0;20=0;61=0"), QStringLiteral("0=A1;7=2;38=10;28=-1;19=0;20=0;61=0")});
    ParametrosStock p;
    p = postea(QStringLiteral("OP"), p);
    EXPECT_FALSE(p.HayError);
    // Although row 2 is posted before row 1, every line shares entry number 1 and the entry still
    // balances.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [NUMERO ASIENTO] FROM MV_ASIENTOS")), QStringList{"1"});
    balancea();
}

TEST_F(AsientoStockTest, WholeGridNumbersFollowTheHeldEntryOfTheSameMonth)
{
    filas({QStringLiteral("0=A1;7=2;38=10")});
    // Takes the text after the first "VALUES (" and returns its fourth comma-separated value with
    // its quotes, such as "'1'".
    auto nro = [](const QString& texto) {
        // [Numero Asiento] is the fourth value.
        const QString valores = texto.section(QStringLiteral("VALUES ("), 1, 1);
        return valores.section(QLatin1Char(','), 3, 3);
    };
    EXPECT_EQ(nro(asiento(QStringLiteral("RM"), 1).texto), QStringLiteral("'1'"));
    // Not run yet: the next voucher still follows it.
    EXPECT_EQ(nro(asiento(QStringLiteral("RM"), 1, 0, QStringLiteral("10/03/2024"), QStringLiteral("1"),
                          QStringLiteral("000100000002X"))
                      .texto),
              QStringLiteral("'2'"));
    // Another month has its own series.
    EXPECT_EQ(nro(asiento(QStringLiteral("RM"), 1, 0, QStringLiteral("02/04/2024"), QStringLiteral("1"),
                          QStringLiteral("000100000003X"))
                      .texto),
              QStringLiteral("'1'"));
}

TEST_F(AsientoStockTest, ManyArticlesPostInOneLine)
{
    QStringList articulos, grilla;
    // 1500 articles, all costing 1 on account 1.1.05 and moved one unit each, must collapse into
    // one stock line of 1500 and one counter line.
    for (int i = 0; i < 1500; ++i) {
        articulos << QStringLiteral("('M%1', 'x', 1, '1.1.05')").arg(i);
        grilla << QStringLiteral("0=M%1;7=1").arg(i);
    }
    run({QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, CUENTACONTABLEC) VALUES ")
         + articulos.join(QLatin1Char(','))});
    filas(grilla);
    ejecuta(asiento(QStringLiteral("RM"), 1).texto);
    EXPECT_EQ(asientos(), (QStringList{QStringLiteral("1|1|5.1.01|D|1500"), QStringLiteral("1|2|1.1.05|H|1500")}));
}

TEST_F(AsientoStockTest, CostOfGoodsSoldOfACreditNote)
{
    // Motive 7 maps to cost-of-goods account 4.1.01, and a CMV voucher type with its own numbering
    // is set up in the STOCK system.
    run({QStringLiteral("INSERT INTO V_TA_MOTIVOVTA (IDMOTIVOVTA, DESCRIPCION) VALUES ('   7', 'Ventas')"),
         QStringLiteral("INSERT INTO V_TA_INPUT_VENTAS (IDMOTIVOVTA, COSTO_MERCADERIA) VALUES ('   7', '4.1.01')"),
         QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, X_SUC_DEFAULT, X_NRO_DESDE, "
                        "X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('CMV', 1, 'STOCK', 'X', 1, 1, 99999999, 4)")});
    filas({QStringLiteral("0=A1;7=2;38=10")});
    const Resultado r = asiento(QStringLiteral("NC"), 99, 0, QStringLiteral("09/03/2024"), QStringLiteral("7"),
                                QStringLiteral("000300000021A"));
    // The credit note is written under CMV and turned to credit: 2×10 = 20 goes to credit on
    // 4.1.01 and to debit on stock 1.1.01. The rows keep NC and its id as origin and the motive's
    // description as detail.
    EXPECT_EQ(r.tc, QStringLiteral("CMV"));
    EXPECT_FALSE(r.esDebito);
    ejecuta(r.texto);
    EXPECT_EQ(asientos(), (QStringList{QStringLiteral("1|1|4.1.01|H|20"), QStringLiteral("1|2|1.1.01|D|20")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT TC, TC_ORIGEN, CPTE_ORIGEN, DETALLE FROM MV_ASIENTOS")),
              QStringList{QStringLiteral("CMV|NC|000300000021A|Ventas")});

    // With the account emptied, an FC under type 99 reports the missing account and returns no
    // text.
    run({QStringLiteral("UPDATE V_TA_INPUT_VENTAS SET COSTO_MERCADERIA = ''")});
    m_prompts.expect(QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la "
                                    "cuenta"),
                     ui::answer::vbOK);
    EXPECT_TRUE(asiento(QStringLiteral("FC"), 99, 0, QStringLiteral("09/03/2024"), QStringLiteral("7")).texto.isEmpty());
}

TEST_F(AsientoStockTest, DifferenceGridKeepsTheMotiveAndTurnsTheSide)
{
    // The grid's object name alone switches behaviour: the quoted motive '3' comes back as 3, the
    // side turns to credit and the counter goes to 5.1.03.
    grid.setObjectName(QStringLiteral("msflexgriddif"));
    filas({QStringLiteral("0=A1;7=2;38=10")});
    const Resultado r = asiento(QStringLiteral("RM"), 1, 0, QStringLiteral("09/03/2024"), QStringLiteral("'3'"));
    EXPECT_FALSE(r.esDebito);
    EXPECT_EQ(r.motivo, QStringLiteral("3"));
    ejecuta(r.texto);
    EXPECT_EQ(asientos(), (QStringList{QStringLiteral("1|1|5.1.03|H|20"), QStringLiteral("1|2|1.1.01|D|20")}));
}

// The movement kind of a posting, seen through the counter line of its entry.
TEST_F(AsientoStockTest, MovementKindChoosesTheCounterMotive)
{
    ajuste(QStringLiteral("CuentaCtroDist"), QStringLiteral("CTRO"));
    struct Caso {
        const char* nombre;
        QString tc;
        QString fila;
        std::function<void(ParametrosStock&)> args;
        QString contrapartida;
    };
    // Where a counter amount is 24, it is 2 × the 12 in column 17; elsewhere it is 2 × the cost of
    // 10 in column 38.
    const QString fila = QStringLiteral("0=A1;7=2;38=10;17=12;19=0;20=0;61=0");
    const Caso casos[] = {
        {"reception of a purchase order", QStringLiteral("IR"), fila,
         [](ParametrosStock& p) { p.TcOrigen = QStringLiteral("oc"); }, QStringLiteral("2.1.09|H|24")},
        {"purchase delivery", QStringLiteral("RMC"), fila, {}, QStringLiteral("2.1.09|H|24")},
        {"return of a delivery", QStringLiteral("IR"), fila,
         [](ParametrosStock& p) { p.TcOrigen = QStringLiteral("RM"); }, QStringLiteral("5.1.04|H|20")},
        {"loan", QStringLiteral("RM"), fila + QStringLiteral(";88=1"), {}, QStringLiteral("5.1.03|D|20")},
        {"distribution account", QStringLiteral("RM"), fila,
         [](ParametrosStock& p) { p.Cuenta = QStringLiteral("CTRO"); }, QStringLiteral("5.1.04|D|20")},
        {"delivery", QStringLiteral("RM"), fila, {}, QStringLiteral("5.1.01|D|20")},
        {"adjustment keeps the voucher's motive", QStringLiteral("AJP"), fila,
         [](ParametrosStock& p) { p.IdMotivoStock = QStringLiteral("3"); }, QStringLiteral("5.1.03|H|20")},
    };
    int voucher = 0;
    for (const Caso& c : casos) {
        filas({c.fila});
        ParametrosStock p;
        if (c.args)
            c.args(p);
        p.GeneraSentenciaSQL = true;
        // Ids run "000100000001X", "000100000002X" and so on, so no case meets a voucher an
        // earlier case already posted.
        p = postea(c.tc, p, QStringLiteral("0001%1X").arg(++voucher, 8, 10, QLatin1Char('0')));
        // The table is emptied after postea and before the script runs, so sequence 1 is this
        // case's own counter line.
        run({QStringLiteral("DELETE FROM MV_ASIENTOS")});
        ejecuta(p.SqlTemp);
        EXPECT_EQ(rows(QStringLiteral("SELECT CUENTA, [DEBE-HABER], CAST(IMPORTE AS REAL) FROM MV_ASIENTOS "
                                      "WHERE SECUENCIA = 1")),
                  QStringList{c.contrapartida})
            << c.nombre;
    }
    // A sales invoice has no stock entry: the script ends with a lone CR.
    filas({fila});
    ParametrosStock p;
    p.GeneraSentenciaSQL = true;
    p = postea(QStringLiteral("FC"), p, QStringLiteral("000100000099X"));
    EXPECT_TRUE(p.SqlTemp.endsWith(QLatin1Char('\r')));
}

TEST_F(AsientoStockTest, StatementsOfAnAccumulatedPosting)
{
    // Three serials in column 22 for a quantity of 3 give one stock row per serial.
    filas({QStringLiteral("0=A3;7=3;38=100;19=-1;20=0;61=0;22=|S1|S2|S3|")});
    ParametrosStock p;
    p.GeneraSentenciaSQL = true;
    p = postea(QStringLiteral("AJP"), p);
    // CR + row statement for each serial, then CR + the entry (CR LF before each of its lines).
    const QStringList piezas = p.SqlTemp.split(QLatin1Char('\r'));
    ASSERT_EQ(piezas.size(), 7);
    EXPECT_TRUE(piezas.at(0).isEmpty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(piezas.at(i).startsWith(QLatin1String("INSERT INTO V_MV_STOCK(TC,"))) << i;
    EXPECT_TRUE(piezas.at(4).isEmpty());
    EXPECT_TRUE(piezas.at(5).startsWith(QLatin1String("\nINSERT INTO MV_ASIENTOS ")));
    EXPECT_TRUE(piezas.at(6).startsWith(QLatin1String("\nINSERT INTO MV_ASIENTOS ")));
}

} // namespace
