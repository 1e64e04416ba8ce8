#include "vouchers/loading/PosicionesCampos.h"

#include <gtest/gtest.h>

using vouchers::PosicionesCampos;

namespace {

// A literal and a built text of the same name answer alike.
TEST(PosicionesCampos, LiteralsAndBuiltNamesAnswerAlike)
{
    PosicionesCampos posiciones;
    EXPECT_EQ(posiciones.busca(QStringLiteral("Cantidad")), -1);
    posiciones.guarda(QStringLiteral("Cantidad"), 4);
    posiciones.guarda(QString::fromLatin1("Importe"), 7);
    EXPECT_EQ(posiciones.busca(QStringLiteral("Cantidad")), 4);
    EXPECT_EQ(posiciones.busca(QString::fromLatin1("Cantidad")), 4);
    EXPECT_EQ(posiciones.busca(QStringLiteral("Importe")), 7);
    EXPECT_EQ(posiciones.busca(QStringLiteral("Importe")), 7);
    posiciones.clear();
    EXPECT_EQ(posiciones.busca(QStringLiteral("Cantidad")), -1);
    EXPECT_EQ(posiciones.busca(QStringLiteral("Importe")), -1);
}

// A text nobody owns whose address came to hold another name is not taken
// for the name it held before.
TEST(PosicionesCampos, AnAddressHoldingAnotherNameIsNotTakenForTheFirst)
{
    PosicionesCampos posiciones;
    QChar texto[] = {QLatin1Char('T'), QLatin1Char('C')};
    posiciones.guarda(QString::fromRawData(texto, 2), 3);
    EXPECT_EQ(posiciones.busca(QString::fromRawData(texto, 2)), 3);
    texto[1] = QLatin1Char('X');
    EXPECT_EQ(posiciones.busca(QString::fromRawData(texto, 2)), -1);
    posiciones.guarda(QString::fromRawData(texto, 2), 5);
    EXPECT_EQ(posiciones.busca(QString::fromRawData(texto, 1)), -1) << "the same address, a shorter name";
    EXPECT_EQ(posiciones.busca(QStringLiteral("TC")), 3);
}

} // namespace
