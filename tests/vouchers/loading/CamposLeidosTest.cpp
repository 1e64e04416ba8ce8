#include "vouchers/loading/CamposLeidos.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using vouchers::Campo;
using vouchers::CamposLeidos;

namespace {

class CamposLeidosTest : public ::testing::Test {
protected:
    ado::Recordset lee(const char* sql) { return db.gestion().Execute(QString::fromLatin1(sql)); }

    testkit::TempDatabase db;
    CamposLeidos campos;
};

// What was made of a field stays with it until the cursor moves; then the
// field is read from the new row, Null included.
TEST_F(CamposLeidosTest, AFieldIsReadAgainOnlyOnAnotherRow)
{
    ado::Recordset rs = lee("SELECT 'UN' AS IdUnidad, 2 AS Cantidad UNION ALL SELECT NULL, 3");
    CamposLeidos::Leido& primero = campos.de(rs, Campo::IdUnidad);
    EXPECT_EQ(primero.valor.toString(), QStringLiteral("UN"));
    primero.texto = QStringLiteral("made once");
    EXPECT_EQ(campos.de(rs, Campo::IdUnidad).texto, QStringLiteral("made once"));
    EXPECT_EQ(campos.de(rs, Campo::Cantidad).valor.toInt(), 2);
    rs.MoveNext();
    EXPECT_EQ(campos.de(rs, Campo::Cantidad).valor.toInt(), 2) << "the cursor's move is told, not watched";
    campos.otraFila();
    EXPECT_TRUE(campos.de(rs, Campo::IdUnidad).valor.isNull());
    EXPECT_FALSE(campos.de(rs, Campo::IdUnidad).texto);
    EXPECT_EQ(campos.de(rs, Campo::Cantidad).valor.toInt(), 3);
}

// A recordset opened again with its fields elsewhere is read at the new
// positions.
TEST_F(CamposLeidosTest, ARecordsetOpenedAgainIsReadAtItsNewPositions)
{
    const ado::Recordset primero = lee("SELECT 'RM' AS TC, 5 AS Total");
    EXPECT_EQ(campos.de(primero, Campo::Total).valor.toInt(), 5);
    const ado::Recordset segundo = lee("SELECT 7 AS TOTAL, 'NP' AS tc");
    campos.abierto();
    EXPECT_EQ(campos.de(segundo, Campo::Total).valor.toInt(), 7);
    EXPECT_EQ(campos.de(segundo, Campo::TC).valor.toString(), QStringLiteral("NP"));
}

} // namespace
