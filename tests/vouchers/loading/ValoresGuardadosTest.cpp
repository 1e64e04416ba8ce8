#include "vouchers/loading/FilaGuardada.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "support/RegionalProfile.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using vouchers::Campo;

namespace {

// A stored line of a purchase voucher, read back as a load reads it.
class ValoresGuardados : public ::testing::Test {
protected:
    ado::Recordset guardaYLee(const QString& columna, const QString& valor)
    {
        ado::Connection& cnn = db.gestion();
        cnn.Execute(QStringLiteral("DELETE FROM C_MV_CPTEINSUMOS"));
        cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, %1) VALUES ('FC', 'A0001', %2)")
                        .arg(columna, valor));
        return cnn.Execute(QStringLiteral("SELECT * FROM C_MV_CPTEINSUMOS"));
    }

    testkit::SpanishRegional regional;
    testkit::TempDatabase db;
};

// A stored amount reads as exactly the amount stored, as a number, as an
// amount and as cell text: a binary double a hair below its decimal value
// (0.29, 19.99) is never cut to the digit below.
TEST_F(ValoresGuardados, AmountsReadExactlyAsStored)
{
    const struct {
        const char* guardado;
        double numero;
        qint64 moneda; // in ten-thousandths
        const char* texto;
    } cases[] = {
        {"0.29", 0.29, 2900, "0,29"},
        {"19.99", 19.99, 199900, "19,99"},
        {"-19.99", -19.99, -199900, "-19,99"},
        {"0.57", 0.57, 5700, "0,57"},
        {"4.35", 4.35, 43500, "4,35"},
        {"1234.5678", 1234.5678, 12345678, "1234,5678"},
        {"100", 100, 1000000, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guardado);
        ado::Recordset rs = guardaYLee(QStringLiteral("IMPORTE"), QString::fromLatin1(c.guardado));
        const vouchers::FilaGuardada fila(rs);
        EXPECT_EQ(fila.numero(Campo::Importe), c.numero);
        EXPECT_EQ(fila.moneda(Campo::Importe).scaled(), c.moneda);
        EXPECT_EQ(fila.texto(Campo::Importe).toStdString(), c.texto);
    }
}

// A stored flag is true for any number but 0: -1, as the suite stores True,
// whether kept as a bit or as a number; no value is false.
TEST_F(ValoresGuardados, AFlagOfMinusOneIsTrue)
{
    const struct {
        const char* columna;
        const char* guardado;
        bool marca;
    } cases[] = {
        {"EXENTO", "-1", true},
        {"EXENTO", "1", true},
        {"EXENTO", "0", false},
        {"EXENTO", "NULL", false},
        {"SECUENCIA", "-1", true},
        {"SECUENCIA", "0", false},
        {"COSTO", "-1", true},
        {"COSTO", "-0.0001", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.columna) + " = " + c.guardado);
        const QString columna = QString::fromLatin1(c.columna);
        ado::Recordset rs = guardaYLee(columna, QString::fromLatin1(c.guardado));
        EXPECT_EQ(vouchers::FilaGuardada(rs).marca(columna), c.marca);
    }
}

} // namespace
