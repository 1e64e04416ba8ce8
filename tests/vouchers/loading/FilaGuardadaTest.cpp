#include "vouchers/loading/FilaGuardada.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

using vouchers::Campo;

// A stored number reads as the number, amount, text and flag that its value
// gives through Util.ValorDoble, Util.ValorMoneda, the regional text and a
// flag's reading, whatever the recordset keeps it as: more than ten decimals
// are cut to ten and more than four rounded in the amount, as the value's
// text would have them.
TEST(FilaGuardadaTest, StoredNumbersReadAsTheirValueWouldRead)
{
    testkit::SpanishRegional regional;
    testkit::TempDatabase db;
    const QStringList valores = {
        QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("-7"), QStringLiteral("123456789012"),
        QStringLiteral("9007199254740993"), QStringLiteral("2.5"), QStringLiteral("0.1"),
        QStringLiteral("-1234.56785"), QStringLiteral("0.12345678905"), QStringLiteral("1.00000000004"),
        QStringLiteral("987654321.123456789"), QStringLiteral("1e20"), QStringLiteral("'12,5'"),
        QStringLiteral("'abc'"),
    };
    const dravont2::Util& util = startup::gUtil();
    // An amount, or the error that reading it raises.
    const auto importe = [](const auto& lee) {
        try {
            return QString::number(lee().scaled());
        } catch (const vb::VbError& error) {
            return QStringLiteral("error %1").arg(error.number());
        }
    };
    for (const QString& valor : valores) {
        ado::Recordset rs = db.gestion().Execute(QStringLiteral("SELECT ") + valor + QStringLiteral(" AS Cantidad"));
        const vouchers::FilaGuardada fila(rs);
        const QVariant leido = rs[0].Value();
        EXPECT_EQ(fila.numero(Campo::Cantidad), util.ValorDoble(leido)) << qPrintable(valor);
        EXPECT_EQ(importe([&] { return fila.moneda(Campo::Cantidad); }), importe([&] { return util.ValorMoneda(leido); }))
            << qPrintable(valor);
        EXPECT_EQ(fila.texto(Campo::Cantidad), vouchers::textoDe(leido)) << qPrintable(valor);
        EXPECT_EQ(fila.marca(Campo::Cantidad), vouchers::marcaDe(leido)) << qPrintable(valor);
    }
}

// An amount found from a number alone is the one its regional text and its
// value both read as, and a number whose texts could read otherwise (more
// than four decimals, too large) gets none: random numbers of zero to six
// decimals and sizes up to 1e12, and the edges.
TEST(FilaGuardadaTest, AnAmountFromTheNumberIsTheOneItsTextsReadAs)
{
    testkit::SpanishRegional regional;
    const dravont2::Util& util = startup::gUtil();
    std::vector<double> numeros = {0, -0.0, 0.0001, -0.0001, 0.00005, 0.1 + 0.2, 1.0005, 999999999.9999,
                                   1e9, -1e9 + 0.5, 123456789.12345, 0.30000000000000004};
    std::mt19937_64 azar(20261216);
    for (int i = 0; i < 200000; ++i) {
        const int decimales = int(azar() % 7);
        const qint64 entero = qint64(azar() % 1000000000000000ULL) * (azar() % 2 ? 1 : -1);
        numeros.push_back(double(entero / qint64(std::pow(10, int(azar() % 12)))) / std::pow(10, decimales));
    }
    int exactas = 0;
    for (const double numero : numeros) {
        const std::optional<vb::Currency> exacta = vouchers::monedaExacta(numero);
        if (!exacta)
            continue;
        ++exactas;
        ASSERT_EQ(exacta->scaled(), util.ValorMoneda(vb::CStr(numero)).scaled()) << numero;
        ASSERT_EQ(exacta->scaled(), util.ValorMoneda(numero).scaled()) << numero;
    }
    EXPECT_GT(exactas, int(numeros.size()) / 4) << "numbers of four decimals or fewer are exact";
    for (const double otro : {0.00005, 1.00001, 123456789.12345, 1e9, 1e300})
        EXPECT_EQ(vouchers::monedaExacta(otro), std::nullopt) << otro;
    EXPECT_EQ(vouchers::monedaExacta(0.1 + 0.2), std::nullopt) << "not the number nearest to 0.3";
}

// Rows of one result read through one reader keep the positions found in
// the first; a row of other columns has its fields found again.
TEST(FilaGuardadaTest, AnotherRecordsetIsReadByItsOwnColumns)
{
    testkit::TempDatabase db;
    ado::Recordset primero = db.gestion().Execute(QStringLiteral("SELECT 'A1' AS IdArticulo, 3 AS Costo"));
    ado::Recordset segundo = db.gestion().Execute(QStringLiteral("SELECT 4 AS Costo, 'B2' AS IdArticulo"));
    vouchers::FilaGuardada fila;
    fila.lee(primero);
    EXPECT_EQ(fila.texto(Campo::IdArticulo), QStringLiteral("A1"));
    EXPECT_EQ(fila.numero(Campo::Costo), 3);
    fila.lee(segundo);
    EXPECT_EQ(fila.texto(Campo::IdArticulo), QStringLiteral("B2"));
    EXPECT_EQ(fila.numero(Campo::Costo), 4);
}
