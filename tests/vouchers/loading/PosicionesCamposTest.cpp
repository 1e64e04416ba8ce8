#include "vouchers/loading/PosicionesCampos.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/RecordsetData.h"
#include "platform/vb/VbError.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using vouchers::Campo;
using vouchers::PosicionesCampos;

namespace {

class PosicionesCamposTest : public ::testing::Test {
protected:
    ado::Recordset lee(const char* sql) { return db.gestion().Execute(QString::fromLatin1(sql)); }

    testkit::TempDatabase db;
    PosicionesCampos posiciones;
};

// A position is looked up by the name, case ignored, and kept until cleared,
// whatever recordset it is asked of.
TEST_F(PosicionesCamposTest, APositionIsKeptUntilCleared)
{
    const ado::Recordset primero = lee("SELECT 1 AS CANTIDAD, 'x' AS tc");
    const ado::Recordset segundo = lee("SELECT 'x' AS TC, 1 AS cantidad");
    EXPECT_EQ(posiciones.en(primero, Campo::Cantidad), 0);
    EXPECT_EQ(posiciones.en(primero, Campo::TC), 1);
    EXPECT_EQ(posiciones.en(segundo, Campo::TC), 1);
    posiciones.clear();
    EXPECT_EQ(posiciones.en(segundo, Campo::TC), 0);
    EXPECT_EQ(posiciones.en(segundo, Campo::Cantidad), 1);
}

// A checked position follows the name into a recordset of other columns,
// shorter ones included.
TEST_F(PosicionesCamposTest, ACheckedPositionFollowsTheName)
{
    const ado::Recordset primero = lee("SELECT 1 AS COSTO, 'x' AS TasaIva");
    const ado::Recordset segundo = lee("SELECT 'x' AS TASAIVA, 1 AS Costo");
    const ado::Recordset corto = lee("SELECT 'x' AS tasaiva");
    EXPECT_EQ(posiciones.comprobadaEn(primero, Campo::TasaIva), 1);
    EXPECT_EQ(posiciones.comprobadaEn(primero, Campo::Costo), 0);
    EXPECT_EQ(posiciones.comprobadaEn(segundo, Campo::TasaIva), 0);
    EXPECT_EQ(posiciones.comprobadaEn(segundo, Campo::Costo), 1);
    EXPECT_EQ(posiciones.comprobadaEn(primero, Campo::TasaIva), 1);
    EXPECT_EQ(posiciones.comprobadaEn(corto, Campo::TasaIva), 0);
}

// Recordsets made from one column list, as the article of every line is,
// keep the checked positions; a clear, or another list, looks them up again.
TEST_F(PosicionesCamposTest, RecordsetsOfOneColumnListKeepTheCheckedPositions)
{
    const QVector<ado::ColumnInfo> lista = lee("SELECT 1 AS Otro, 'x' AS TasaIva").takeResult().columns;
    auto deLista = [&] {
        ado::ResultSet resultado;
        resultado.hasRows = true;
        resultado.columns = lista;
        resultado.rows = ado::ResultRows(int(lista.size()));
        auto rs = std::make_unique<ado::Recordset>();
        rs->attach(nullptr, {}, new ado::RecordsetData(std::move(resultado), ado::adLockReadOnly));
        return rs;
    };
    const auto primero = deLista();
    const auto segundo = deLista();
    const ado::Recordset otro = lee("SELECT 'x' AS TASAIVA, 1 AS Otro");
    EXPECT_EQ(posiciones.comprobadaEn(*primero, Campo::TasaIva), 1);
    EXPECT_EQ(posiciones.comprobadaEn(*segundo, Campo::TasaIva), 1);
    posiciones.clear();
    EXPECT_EQ(posiciones.comprobadaEn(*segundo, Campo::TasaIva), 1);
    EXPECT_EQ(posiciones.comprobadaEn(otro, Campo::TasaIva), 0);
    EXPECT_EQ(posiciones.comprobadaEn(*primero, Campo::TasaIva), 1);
    EXPECT_THROW(posiciones.comprobadaEn(*primero, Campo::Costo), vb::VbError);
}

// A field the recordset lacks raises as the recordset does, and leaves no
// position behind.
TEST_F(PosicionesCamposTest, AMissingFieldRaisesAndKeepsNothing)
{
    const ado::Recordset sin = lee("SELECT 1 AS Otro");
    const ado::Recordset con = lee("SELECT 1 AS Otro, 2 AS Total");
    for (auto busca : {&PosicionesCampos::en, &PosicionesCampos::comprobadaEn}) {
        try {
            (posiciones.*busca)(sin, Campo::Total);
            ADD_FAILURE() << "no error for a missing field";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::errnum::ItemNotFound);
        }
        EXPECT_EQ((posiciones.*busca)(con, Campo::Total), 1);
        posiciones.clear();
    }
}

} // namespace
