#include "vouchers/loading/CamposLeidos.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Field.h"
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
    EXPECT_EQ(primero.valor().toString(), QStringLiteral("UN"));
    primero.texto = QStringLiteral("made once");
    EXPECT_EQ(campos.de(rs, Campo::IdUnidad).texto, QStringLiteral("made once"));
    EXPECT_EQ(campos.de(rs, Campo::Cantidad).valor().toInt(), 2);
    rs.MoveNext();
    EXPECT_EQ(campos.de(rs, Campo::Cantidad).valor().toInt(), 2) << "the cursor's move is told, not watched";
    campos.otraFila();
    EXPECT_TRUE(campos.de(rs, Campo::IdUnidad).valor().isNull());
    EXPECT_FALSE(campos.de(rs, Campo::IdUnidad).texto);
    EXPECT_EQ(campos.de(rs, Campo::Cantidad).valor().toInt(), 3);
}

// A recordset opened again with its fields elsewhere is read at the new
// positions.
TEST_F(CamposLeidosTest, ARecordsetOpenedAgainIsReadAtItsNewPositions)
{
    const ado::Recordset primero = lee("SELECT 'RM' AS TC, 5 AS Total");
    EXPECT_EQ(campos.de(primero, Campo::Total).valor().toInt(), 5);
    const ado::Recordset segundo = lee("SELECT 7 AS TOTAL, 'NP' AS tc");
    campos.abierto();
    EXPECT_EQ(campos.de(segundo, Campo::Total).valor().toInt(), 7);
    EXPECT_EQ(campos.de(segundo, Campo::TC).valor().toString(), QStringLiteral("NP"));
}

// Read from the cell as kept, a field answers Null and number as its
// QVariant does, for every kind a column can hold.
TEST_F(CamposLeidosTest, AFieldReadsAsItsValueWould)
{
    ado::Connection& c = db.gestion();
    c.Execute(QStringLiteral("CREATE TABLE CELDAS (V VARCHAR(10), I INT, G BIGINT, F FLOAT, M MONEY, B BIT, "
                             "D DATETIME, N NUMERIC(10, 2))"));
    c.Execute(QStringLiteral("INSERT INTO CELDAS VALUES ('UN', -7, 5000000000, -2.5, 10.25, 1, '2024-02-29 13:45:10', 3)"));
    c.Execute(QStringLiteral("INSERT INTO CELDAS VALUES ('', 0, -1, 0, 0, 0, 'not a date', 0.5)"));
    c.Execute(QStringLiteral("INSERT INTO CELDAS VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    ado::Recordset rs = c.Execute(QStringLiteral("SELECT *, 'x' || V AS T, 1.5 * I AS R FROM CELDAS"));
    for (int fila = 0; !rs.Eof(); rs.MoveNext(), ++fila) {
        const ado::Fields campos = rs.fields();
        for (int i = 0; i < campos.Count(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << fila << " " << campos[i].Name().toStdString());
            const QVariant esperado = campos[i].Value();
            CamposLeidos::Leido leido(campos[i]);
            EXPECT_EQ(leido.nulo(), esperado.isNull());
            const int tipo = esperado.typeId();
            const bool numero = tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Double;
            EXPECT_EQ(leido.real(), numero ? std::optional<double>(esperado.toDouble()) : std::nullopt);
            EXPECT_EQ(leido.esBit(), tipo == QMetaType::Bool);
            if (leido.esBit()) {
                EXPECT_EQ(leido.celda.integer != 0, esperado.toBool());
            }
            EXPECT_EQ(leido.valor(), esperado);
        }
    }
}

// One Leido read again over fields of other kinds and rows drops what was
// made of the one before: value, text, trimmed text and number alike.
TEST_F(CamposLeidosTest, AFieldReadAgainInPlaceKeepsNothingOfTheOneBefore)
{
    ado::Recordset rs = lee("SELECT ' UN ' AS A, 2.5 AS B, NULL AS C UNION ALL SELECT 7, NULL, 'KG'");
    CamposLeidos::Leido leido(rs.fields()[0]);
    for (int fila = 0; !rs.Eof(); rs.MoveNext(), ++fila) {
        const ado::Fields campos = rs.fields();
        for (int i = 0; i < campos.Count(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << fila << " column " << i);
            leido.valor();
            leido.texto = QStringLiteral("before");
            leido.recortado = QStringLiteral("before");
            leido.numero = -1;
            leido.relee(campos[i]);
            EXPECT_FALSE(leido.texto || leido.recortado || leido.numero);
            EXPECT_EQ(leido.campo.index(), i);
            EXPECT_EQ(leido.valor(), campos[i].Value());
            EXPECT_EQ(leido.nulo(), campos[i].Value().isNull());
        }
    }
}

} // namespace
