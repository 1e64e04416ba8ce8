// A row's figure shared over its stock rows.
#include "vouchers/stock_posting/RepartoFila.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vouchers::stock::ItemStock;
using vouchers::stock::RepartoFila;

// Builds one item per quantity, with lot L, no serial, and the same value for quantity and base
// quantity.
std::vector<ItemStock> itemsDe(const std::vector<double>& cantidades)
{
    std::vector<ItemStock> items;
    for (const double q : cantidades)
        items.push_back(ItemStock{QStringLiteral("L"), QString(), q, q});
    return items;
}

// The expected shares weigh the items by their quantity without its sign: {3, -1} over 2 gives 3/4
// of 2 = 1.5 and 1/4 of 2 = 0.5. With all quantities 0 the figure is split evenly. Rounding each
// of the first case alone gives 0.3675, 0.1849, 0.1269 and 0.3208, which add to 1.0001, more than
// the figure 1. The expected fourth share is 0.3207, which leaves 0 for the last item instead of a
// negative one.
TEST(RepartoFilaTest, SharesKeepTheSignAndAddUpExactly)
{
    struct Caso {
        const char* nombre;
        std::vector<double> cantidades;
        double figura;
        std::vector<double> partes;
    };
    const Caso casos[] = {
        {"rounding would take more than the figure", {19825, 9975, 6845, 17305, 1}, 1,
         {0.3675, 0.1849, 0.1269, 0.3207, 0}},
        {"each item by its own quantity", {1, 3}, 1, {0.25, 0.75}},
        {"ties go to the later items", {1, 1, 1}, 1, {0.3333, 0.3333, 0.3334}},
        {"returned lots", {-3, -2}, 1, {0.6, 0.4}},
        {"returned lots of a negative figure", {-3, -2}, -1, {-0.6, -0.4}},
        {"items of both signs", {3, -1}, 2, {1.5, 0.5}},
        {"items adding up to zero", {2, -2}, 1, {0.5, 0.5}},
        {"items all of quantity 0", {0, 0}, 3, {1.5, 1.5}},
        {"one item keeps the figure", {0.5}, 7, {7}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<ItemStock> items = itemsDe(c.cantidades);
        const RepartoFila reparto(items);
        std::vector<double> partes;
        for (std::size_t i = 0; i < items.size(); ++i)
            partes.push_back(reparto.parte(vb::Currency::fromDouble(c.figura), i).toDouble());
        EXPECT_EQ(partes, c.partes);
    }
}

// A quantity of 1e16 is more than the share arithmetic can hold, so parte must raise the VB
// Overflow error and not return a value.
TEST(RepartoFilaTest, AQuantityBeyondTheColumnsRaisesOverflow)
{
    const std::vector<ItemStock> items = itemsDe({1e16, 1});
    const RepartoFila reparto(items);
    try {
        (void)reparto.parte(vb::Currency::fromDouble(1), 1);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::errnum::Overflow);
    }
}

} // namespace
