/*
 * Checks ItemsDeFila, which splits one grid row into stock items of lot, serial and quantity. The
 * sign argument chooses ingress (1) or egress (-1), and the fixed lot is used only where a case
 * expects it. Each case loads one row with filas and prints the items as "lot/serial/quantity"
 * through texto. Further tests check the cells that ItemsDeFila writes back into the grid and the
 * base quantity of each item.
 */
#include "StockFixture.h"

#include "vouchers/stock_posting/ItemsFila.h"

#include "platform/vb/Strings.h"

using vouchers::stock::ItemsDeFila;
using vouchers::stock::ItemStock;

namespace {

// Marks the end of a lot in egress cells. When text follows it, as in L1 k255 S1, the expected
// items read that text as the serial.
const QString k255 = QString(QChar(0xFF));

QString pad25(const QString& codigo)
{
    // Right-aligns a code to width 25, the width the expected items show for a fixed lot and for a
    // numeric lot.
    return QString(25 - codigo.size(), QLatin1Char(' ')) + codigo;
}

// Items as "lot/serial/quantity"; lots and serials as stored (at width).
QString texto(const std::vector<ItemStock>& items)
{
    // Joins items with spaces; quantities come from QString::number, so 1.5 prints as "1.5" and 2
    // as "2".
    QStringList out;
    for (const ItemStock& i : items)
        out << i.Lote + QLatin1Char('/') + i.Serie + QLatin1Char('/') + QString::number(i.Cantidad);
    return out.join(QLatin1Char(' '));
}

using ItemsFilaTest = StockTest;

// Cells 19, 20 and 61 pick serials, lots and sizes. The "empty flags" case shows that when they
// are absent, the row is read as sizes and the fixed lot is dropped.
TEST_F(ItemsFilaTest, RowSplitIntoItems)
{
    struct Caso {
        const char* nombre;
        QString fila;
        int signo;
        QString loteFijo;
        QString items;
    };
    // Worked case: quantity 2,5 over lots |L1|L2| with no quantity list gives L1 1 and L2 1.5, so
    // each listed lot takes one unit and the last takes what is left.
    const Caso casos[] = {
        {"plain row", QStringLiteral("0=A1;7=3;19=0;20=0;61=0"), 1, {}, QStringLiteral("//3")},
        {"plain row, fixed lot", QStringLiteral("0=A1;7=3;19=0;20=0;61=0"), 1, QStringLiteral("7"),
         pad25(QStringLiteral("7")) + QStringLiteral("//3")},
        {"plain egress ignores the fixed lot", QStringLiteral("0=A1;7=3;19=0;20=0;61=0"), -1, QStringLiteral("7"),
         QStringLiteral("//3")},
        {"empty flags read as sizes", QStringLiteral("0=A1;7=3"), 1, QStringLiteral("7"), QStringLiteral("//3")},
        {"ingress serials", QStringLiteral("0=A1;7=3;19=-1;20=0;61=0;22=|S1|S2|S3|"), 1, {},
         QStringLiteral("/S1/1 /S2/1 /S3/1")},
        {"lot per unit groups by lot", QStringLiteral("0=A1;7=3;19=0;20=-1;61=0;21=|L1|L1|L2|"), 1, {},
         QStringLiteral("L1//2 L2//1")},
        {"lot list short of the row: the last lot takes the rest",
         QStringLiteral("0=A1;7=2,5;19=0;20=-1;61=0;21=|L1|L2|"), 1, {}, QStringLiteral("L1//1 L2//1.5")},
        {"lots with quantities", QStringLiteral("0=A1;7=5;19=0;20=-1;61=0;21=|L1|L2|;22=|3|2|"), 1, {},
         QStringLiteral("L1//3 L2//2")},
        {"egress lots", QStringLiteral("0=A1;7=5;19=0;20=-1;61=0;21=|L1") + k255 + QStringLiteral("|L2") + k255
                            + QStringLiteral("|;22=|3|2|"),
         -1, {}, QStringLiteral("L1//3 L2//2")},
        {"egress repeated lot keeps both quantities",
         QStringLiteral("0=A1;7=5;19=0;20=-1;61=0;21=|L1|L1|;22=|3|2|"), -1, {}, QStringLiteral("L1//3 L1//2")},
        {"egress lot and serial", QStringLiteral("0=A1;7=2;19=-1;20=-1;61=0;21=|L1") + k255
                                      + QStringLiteral("S1|L1") + k255 + QStringLiteral("S2|;22=|1|1|"),
         -1, {}, QStringLiteral("L1/S1/1 L1/S2/1")},
        {"numeric egress lot keeps its digits", QStringLiteral("0=A1;7=2;19=0;20=-1;61=0;21=|123") + k255
                                                    + QStringLiteral("|;22=|2|"),
         -1, {}, pad25(QStringLiteral("123")) + QStringLiteral("//2")},
        {"negative row moves its lots the other way", QStringLiteral("0=A1;7=-5;19=0;20=-1;61=0;21=|L1|L2|;22=|3|2|"),
         1, {}, QStringLiteral("L1//-3 L2//-2")},
        {"listed quantity 0 gives no item", QStringLiteral("0=A1;7=3;19=0;20=-1;61=0;21=|L1|L2|;22=|3|0|"), -1, {},
         QStringLiteral("L1//3")},
        {"ingress sizes", QStringLiteral("0=A1;7=3;61=-1;21=|T1|T2|;22=|1|2|"), 1, {},
         QStringLiteral("T1//1 T2//2")},
        {"perishable: the whole cell is the lot", QStringLiteral("0=A1;7=3;46=-1;19=0;20=-1;61=0;21=V24"), 1, {},
         QStringLiteral("V24//3")},
        {"perishable without lot takes the fixed one", QStringLiteral("0=A1;7=3;46=-1;19=0;20=-1;61=0"), 1,
         QStringLiteral("F1"), QStringLiteral("F1//3")},
    };
    // The same row 1 is reloaded for every case, so a cell that one case leaves unset does not
    // carry over to the next case.
    for (const Caso& c : casos) {
        filas({c.fila});
        EXPECT_EQ(texto(ItemsDeFila(grid, 1, c.signo, c.loteFijo)), c.items) << c.nombre;
    }
}

TEST_F(ItemsFilaTest, EgressWritesBackSizeFlagAndBaseQuantity)
{
    // An egress row of 5 taken from lots of 3 and 2.
    filas({QStringLiteral("0=A1;5=UN;41=UN;7=5;74=5;19=0;20=-1;21=|L1|L2|;22=|3|2|")});
    ItemsDeFila(grid, 1, -1, {});
    // After an egress the size flag in cell 61 is written as "0".
    EXPECT_EQ(grid.TextMatrix(1, 61), QStringLiteral("0"));
    // The row's base quantity stays the row's, not the last lot's.
    EXPECT_EQ(grid.TextMatrix(1, 74), QStringLiteral("5"));

    // Ingress leaves an empty size flag alone.
    filas({QStringLiteral("0=A1;7=5")});
    // On ingress cell 61 stays empty, so writing the flag only happens on egress.
    ItemsDeFila(grid, 1, 1, {});
    EXPECT_TRUE(grid.TextMatrix(1, 61).isEmpty());
}

TEST_F(ItemsFilaTest, EgressInAnotherUnitPostsEachLotsShareOfTheRow)
{
    // 2 boxes of 12 taken from two lots of 18 and 6 units.
    filas({QStringLiteral("0=A1;5=CJ;41=UN;8=12;7=2;74=24;19=0;20=-1;61=0;21=|L1|L2|;22=|18|6|")});
    // Cell 8=12 units per CJ: the lot quantities 18 and 6 become 18/12 = 1.5 and 6/12 = 0.5 boxes.
    // CantidadBase keeps 18 base units, and cell 74 keeps the row's 24.
    const std::vector<ItemStock> items = ItemsDeFila(grid, 1, -1, {});
    EXPECT_EQ(texto(items), QStringLiteral("L1//1.5 L2//0.5"));
    EXPECT_EQ(items.at(0).CantidadBase, 18);
    EXPECT_EQ(grid.TextMatrix(1, 74), QStringLiteral("24"));
}

} // namespace
