/*
 * Opens the lots-and-series dialog and the position-and-lot dialog through ClsCmnCptes requests
 * over demo data. A PlayedDialogs callback plays the operator: it reads the grid, saves a capture
 * and accepts. The requests' out parameters are then checked against the demo stock.
 */
#include "Captura.h"
#include "LotesFixture.h"

#include "vouchers/dialogs/FrmCargaLotesySeries.h"
#include "vouchers/dialogs/FrmLoteyPosicion.h"

#include "data/DemoCatalog.h"
#include "support/PlayedDialogs.h"


// The two dialogs over the demo database, opened through the common voucher
// class's requests with the real dialogs registered. With AVRELON_CAPTURA
// naming a folder, each shown dialog is saved there as a PNG for a look
// under Xvfb.
namespace {

class LotesDemoTest : public LotesTest {
protected:
    LotesDemoTest()
    {
        m_db.withDemoData(data::DemoScale{.articles = 5, .providers = 2, .pendingRequestLines = 2,
                                          .accountingEntries = 1});
        vouchers::dialogs::RegistraCargaLotesySeries();
        vouchers::dialogs::RegistraLoteyPosicion();
    }
    // Registers empty entries in place of the real dialogs the constructor registered.
    ~LotesDemoTest() override
    {
        vouchers::RegistraCargaLotesySeries({});
        vouchers::RegistraLoteyPosicion({});
    }

    // Gives the i-th demo article in insertion order; QStringList::value returns an empty string
    // past the end.
    QString articulo(int i)
    {
        return rows(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS ORDER BY rowid")).value(i);
    }
    vouchers::ClsCmnCptes cmn;
    controls::FlexGrid grilla;
};

TEST_F(LotesDemoTest, OutflowOfADemoLotArticle)
{
    QStringList stock;
    testkit::PlayedDialogs jugadas([&](QDialog& d) {
        auto& f = dynamic_cast<vouchers::dialogs::FrmCargaLotesySeries&>(d);
        stock = columna(*f.MSFlexGrid1, 2);
        captura(f, QStringLiteral("lotes-y-series.png"));
        f.CmdAceptar_Click();
        return f.result();
    });
    double cantidad = 20;
    QString lotes, cantidades;
    // Twenty units are taken in listed order: 12 from the first lot, 8 from the second, and none
    // from the third lot or the empty row.
    cmn.PideSerieLote_Salidas(grilla, articulo(0), QStringLiteral("DEMO"), cantidad, {}, {}, lotes, cantidades,
                              true, false, false);
    EXPECT_EQ(stock, (QStringList{"12", "30", "8", ""}));
    const QString Y(QChar(0x00FF));
    // Each lot, the empty row's included, is followed by the Y character.
    EXPECT_EQ(lotes, "|L24-001" + Y + "|L24-002" + Y + "|L24-003" + Y + "|" + Y + "|");
    EXPECT_EQ(cantidades, QStringLiteral("|12|8|0|0|"));
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(LotesDemoTest, SerialsWithoutShowingTheDialog)
{
    m_prompts.expect(QStringLiteral("El Stock es Menor"), 1);
    // For serials the stock box is answered 1. With the dialog not shown, the quantity stays as
    // passed.
    double cantidad = 3;
    QString lotes = QStringLiteral("antes"), cantidades = QStringLiteral("antes");
    cmn.PideSerieLote_Salidas(grilla, articulo(1), QStringLiteral("DEMO"), cantidad, QStringLiteral("antes"),
                              QStringLiteral("antes"), lotes, cantidades, false, true, false, nullptr, false);
    // Serial rows carry no stock, so nothing is proposed and the lists stay.
    EXPECT_EQ(lotes, QStringLiteral("antes"));
    EXPECT_DOUBLE_EQ(cantidad, 3);
}

TEST_F(LotesDemoTest, PositionsAndLotsOfADemoArticle)
{
    QStringList posiciones;
    testkit::PlayedDialogs jugadas([&](QDialog& d) {
        auto& f = dynamic_cast<vouchers::dialogs::FrmLoteyPosicion&>(d);
        posiciones = columna(*f.MSFlexGrid1, 0);
        captura(f, QStringLiteral("lote-y-posicion.png"));
        f.CmdAceptar_Click();
        return f.result();
    });
    const QString unidad = rows("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + articulo(2) + "'").value(0);
    QString posicion, lote;
    // Twenty split as 10 at 1A01 and 6 at 1A under L24-001, then 4 at 1A under L24-002. 1B and the
    // depot row get nothing.
    cmn.PidePosicionLote(articulo(2), unidad, 20, QStringLiteral("1"), {}, {}, posicion, lote, true, true);
    EXPECT_EQ(posiciones, (QStringList{"1A01", "1A", "1A", "1B", "DEPOSITO 1"}));
    EXPECT_EQ(posicion, QStringLiteral("|1A01*10|1A*6|1A*4|"));
    EXPECT_EQ(lote, QStringLiteral("|L24-001|L24-001|L24-002|"));
    EXPECT_TRUE(m_prompts.boxes().empty());
}

} // namespace
