// Stock of an article per deposit and unit, or in every deposit.
#include "numbering/fixture/NumberingFixture.h"

#include "articles/Stock.h"
#include "startup/AjustesCargados.h"

#include <vector>

namespace {

TEST_F(NumberingTest, StockPerDepositOrSummedOverDeposits)
{
    // Deposit codes are stored padded to four characters, as "   1", while the cases pass them
    // unpadded.
    const auto saldo = [&](const char* art, const char* ud, const char* dep, double stock) {
        insert(QStringLiteral("STK_SALDOS_UNIDADES"),
               {{"IDARTICULO", art}, {"EQUIVALENCIA", ud}, {"IDDEPOSITO", dep}, {"STOCK", stock}});
    };
    saldo("A", "UN", "   1", 10);
    saldo("A", "UN", "   2", 5);
    saldo("A", "KG", "   1", 99);
    saldo("B", "UN", "   1", 3);
    // STK_STOCK_UDKG rows exist only for article A: 7 in deposit 1 and 4 in deposit 2.
    for (const auto& [dep, cant] : {std::pair{"   1", 7.0}, std::pair{"   2", 4.0}})
        insert(QStringLiteral("STK_STOCK_UDKG"), {{"IDARTICULO", "A"}, {"IDDEPOSITO", dep}, {"CANTIDADUD", cant}});

    struct Case {
        bool udKg;
        QString deposito, articulo, unidad;
        double want;
    };
    // Traced: deposit "1", unit UN gives 10, with the KG row of 99 not counted; an empty deposit
    // sums 10 + 5 = 15. With udKg the unit is ignored: 7, or 7 + 4 = 11.
    const std::vector<Case> cases = {
        {false, "1", "A", "UN", 10},  {false, "", "A", "UN", 15},  {false, "3", "A", "UN", 0},
        {false, " ", "C", "UN", 0},   {false, "1", " ", "UN", 42}, {false, "1", "A'", "UN", 0},
        {true, "1", "A", "XX", 7},    {true, "", "A", "XX", 11},   {true, "", "C", "UN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.deposito + "/" + c.articulo + "/" + c.unidad + (c.udKg ? " udkg" : "")).toStdString());
        // The global flag chooses which table is read.
        startup::gUsaStkStockUdKg = c.udKg;
        // Starting at 42 shows which case leaves the value untouched (the blank article) and which
        // ones overwrite it with 0.
        double stock = 42;
        articles::ControlStock(c.deposito, c.articulo, c.unidad, stock);
        EXPECT_DOUBLE_EQ(stock, c.want);
    }
}

} // namespace
