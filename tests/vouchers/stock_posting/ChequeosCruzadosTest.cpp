/*
 * Runs each case of grid and voucher type twice: once building the accumulated script and running
 * it, once posting immediately. It then compares the stock rows of both runs, requires each entry
 * to balance and checks the moved quantities against the grid. postaEnModo empties the stock and
 * entries and resets PE's last number before each run, so both modes start from the same state and
 * number the input voucher alike.
 */
#include "StockFixture.h"

#include "numbering/TipoEnLista.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include <QHash>

using vouchers::ParametrosStock;
using numbering::TipoEnLista;

namespace {

// A one-character string of U+00FF, placed after each lot code in the "egress lots" grid cell.
const QString k255 = QString(QChar(0xFF));

// Invariants every posting keeps, whatever the grid: both statement modes
// leave the same stock rows, every entry balances, and the movements of a
// grid row add up to its quantity (twice for a transfer).
class ChequeosCruzadosTest : public StockTest {
protected:
    struct Caso {
        const char* nombre;
        QString tc;
        QStringList grilla;
        std::function<void(ParametrosStock&)> args;
    };

    struct Resultado {
        QStringList stock;
        QStringList asiento; // Cuenta|Lado|Importe summed per account and side
    };

    // Immediate mode writes as it posts, so the script is run only when accumulating; balancea
    // gets the case name to label a failure.
    Resultado postaEnModo(const Caso& c, bool acumula)
    {
        run({QStringLiteral("DELETE FROM V_MV_STOCK"), QStringLiteral("DELETE FROM MV_ASIENTOS"),
             QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 0 WHERE CODIGO = 'PE'")});
        nuevaClase();
        filas(c.grilla);
        ParametrosStock p;
        if (c.args)
            c.args(p);
        p.GeneraSentenciaSQL = acumula;
        p = postea(c.tc, p);
        EXPECT_FALSE(p.HayError) << c.nombre;
        if (acumula)
            ejecuta(p.SqlTemp);
        balancea(c.nombre);
        Resultado r;
        // Every column quoted: a number stored as text or as a real instead
        // of a whole number shows.
        QStringList columnas;
        for (const QString& columna : rows(QStringLiteral("PRAGMA table_info(V_MV_STOCK)")))
            if (columna.section(QLatin1Char('|'), 1, 1) != QLatin1String("ID"))
                columnas << QStringLiteral("quote(%1)").arg(columna.section(QLatin1Char('|'), 1, 1));
        r.stock = rows(QStringLiteral("SELECT %1 FROM V_MV_STOCK ORDER BY ID").arg(columnas.join(QLatin1Char(','))));
        // Lines are summed per account and side, so an entry split into different lines in each
        // mode can still compare equal.
        r.asiento = rows(QStringLiteral("SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOS GROUP BY CUENTA, "
                                        "[DEBE-HABER] ORDER BY CUENTA, [DEBE-HABER]"));
        return r;
    }

    // Per article: the moved quantity against the grid's.
    void sumaCantidades(const Caso& c)
    {
        // A transfer moves each quantity out of one deposit and into the other, so its grid
        // quantity counts twice: 4 units of A1 expect 8.
        const int veces = c.tc == QLatin1String("TR") ? 2 : 1;
        QHash<QString, double> grilla;
        for (const QString& fila : c.grilla) {
            QString articulo, cantidad;
            for (const QString& celda : fila.split(QLatin1Char(';'))) {
                if (celda.startsWith(QLatin1String("0=")))
                    articulo = celda.mid(2);
                if (celda.startsWith(QLatin1String("7=")))
                    cantidad = celda.mid(2);
            }
            // Signs are dropped and a decimal comma is turned into a point before parsing, so "-3"
            // counts 3; rows of the same article add up.
            grilla[articulo] += veces * std::abs(QString(cantidad).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        }
        for (auto it = grilla.cbegin(); it != grilla.cend(); ++it)
            EXPECT_NEAR(rows(QStringLiteral("SELECT SUM(ABS(CANTIDAD)) FROM V_MV_STOCK WHERE TC = '%1' AND "
                                            "IDARTICULO = '%2'")
                                 .arg(c.tc, it.key()))
                            .value(0)
                            .toDouble(),
                        it.value(), 1e-4)
                << c.nombre << " " << it.key().toStdString();
    }
};

TEST_F(ChequeosCruzadosTest, ModesAgreeEntriesBalanceQuantitiesAddUp)
{
    const QString sinListas = QStringLiteral(";19=0;20=0;61=0");
    const Caso casos[] = {
        {"delivery", QStringLiteral("RM"),
         {QStringLiteral("0=A1;7=2;38=10") + sinListas, QStringLiteral("0=A3;7=1;38=100") + sinListas}},
        {"serial ingress", QStringLiteral("AJP"),
         {QStringLiteral("0=A3;7=3;38=100;19=-1;20=0;61=0;22=|S1|S2|S3|")}},
        {"lots one per unit", QStringLiteral("AJP"), {QStringLiteral("0=A1;7=3;19=0;20=-1;61=0;21=|L1|L1|L2|")}},
        {"egress lots", QStringLiteral("RM"),
         {QStringLiteral("0=A1;5=UN;41=UN;7=5;19=0;20=-1;21=|L1") + k255 + QStringLiteral("|L2") + k255
          + QStringLiteral("|;22=|3|2|")}},
        {"egress lots in another unit", QStringLiteral("RM"),
         {QStringLiteral("0=A1;5=CJ;41=UN;8=12;7=2;74=24;19=0;20=-1;61=0;21=|L1|L2|;22=|18|6|")}},
        {"transfer of lots", QStringLiteral("TR"),
         {QStringLiteral("0=A1;7=4;19=0;20=-1;61=0;21=|L1|L2|;22=|1|3|"), QStringLiteral("0=A2;7=1") + sinListas},
         [](ParametrosStock& p) {
             // A transfer needs the flag and both deposits; the kit transfer below sets the same
             // three values.
             p.EsTransferencia = true;
             p.IdDeposito = QStringLiteral("1");
             p.IdDepositoDestino = QStringLiteral("2");
         }},
        {"production order", QStringLiteral("OP"),
         {QStringLiteral("0=A1;7=2;28=-1") + sinListas, QStringLiteral("0=A2;7=3") + sinListas}},
        {"purchase reception", QStringLiteral("FCC"),
         {QStringLiteral("0=A1;7=2;17=12") + sinListas},
         [](ParametrosStock& p) {
             p.TcOrigen = QStringLiteral("OC");
             p.ComprobanteOrigen = QStringLiteral("000100000007X");
         }},
        {"automatic lot", QStringLiteral("AJP"), {QStringLiteral("0=A1;7=2") + sinListas},
         [](ParametrosStock& p) { p.LoteFijo = QStringLiteral("F7"); }},
        {"kits with lots and percentages", QStringLiteral("RM"),
         {QStringLiteral("0=KA;7=4;38=5") + sinListas, QStringLiteral("0=KL;7=1") + sinListas,
          QStringLiteral("0=KB;7=4;68=-1;76=0;41=UN") + sinListas}},
        {"transfer of a kit", QStringLiteral("TR"), {QStringLiteral("0=KA;7=2;38=5") + sinListas},
         [](ParametrosStock& p) {
             p.EsTransferencia = true;
             p.IdDeposito = QStringLiteral("1");
             p.IdDepositoDestino = QStringLiteral("2");
         }},
    };
    // Accumulated runs first, then immediate from the reset state; quantities are checked after
    // each run because each run clears the rows before it.
    for (const Caso& c : casos) {
        const Resultado acumulado = postaEnModo(c, true);
        sumaCantidades(c);
        const Resultado inmediato = postaEnModo(c, false);
        sumaCantidades(c);
        // A case that wrote no stock rows would pass the comparison, so an empty accumulated
        // result fails on its own.
        EXPECT_FALSE(acumulado.stock.isEmpty()) << c.nombre;
        EXPECT_EQ(acumulado.stock, inmediato.stock) << c.nombre;
        // Row by row, the entry adds up to the whole voucher's, where both
        // modes choose the same motive.
        if (!TipoEnLista(c.tc, {u"RM", u"IR", u"RMC"})) {
            EXPECT_EQ(acumulado.asiento, inmediato.asiento) << c.nombre;
        }
    }
}

} // namespace
