// A voucher type passed with blanks after it (as a CHAR column hands it
// back) keeps every rule of its type: the numbering compares types trimmed.
#include "numbering/fixture/NumberingFixture.h"

#include "platform/vb/Strings.h"

#include <vector>

namespace {

struct Propuesta {
    const char* name;
    QString tc;          // as the caller passes it
    QString libro;       // the type of the book and the stored rows
    QString letra;
    int proxima;         // the book's proposal
    QString tabla;       // where the type's vouchers are stored
    QStringList ids;     // the stored identifiers
    QStringList asientos; // accounting entries of the type, as numbers of letter `letra`
    QString want;
};

void PrintTo(const Propuesta& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Propuesta> propuestas()
{
    const QStringList viajes = {"000100000100A", "000100000150A", "000200000999A"};
    return {
        {"TripMovesPastItsStoredTrips", "VJ  ", "VJ", "A", 100, "MV_VIAJES", viajes, {}, "00000151"},
        {"StockVoucherMovesPastItsMovements", "IR ", "IR", "A", 100, "V_MV_STOCK", viajes, {}, "00000151"},
        // A purchase order never has an entry: one of its type is not looked at.
        {"PurchaseOrderTakesTheNumberAfterItsOrders", "OC ", "OC", "X", 5, "C_MV_CPTE",
         {"000100000005X", "000100000007X"}, {"00000005", "00000030"}, "00000008"},
        {"PostedCbfpMovesPastItsStoredVouchers", "CBFP  ", "CBFP", "A", 10, "V_MV_CPTE", {"000100000042A"},
         {"00000010", "00000041"}, "00000043"},
        {"InvoiceProposalIsFinal", "FC ", "FC", "A", 9, "", {}, {}, "00000009"},
        {"DeliveryNoteProposalIsFinal", "rm   ", "RM", "X", 9, "", {}, {}, "00000009"},
    };
}

class PropuestaTest : public NumberingTest, public ::testing::WithParamInterface<Propuesta> {};

// A control row left for the proposal stays for the types that never remove
// it (a final proposal, trips, stock vouchers, purchase orders, posted ones).
TEST_P(PropuestaTest, ThePaddedTypeIsCheckedAsItsType)
{
    const Propuesta& c = GetParam();
    book(c.libro, 1, c.letra, 1, 1, 99999999, c.proxima);
    for (const QString& id : c.ids)
        stored(c.tabla, c.libro, id);
    for (const QString& numero : c.asientos)
        insert(QStringLiteral("MV_ASIENTOS"), {{"TC", c.libro}, {"SUCURSAL", "0001"}, {"NUMERO", numero},
                                               {"LETRA", c.letra}, {"MES_OPERATIVO", 1}, {"[NUMERO ASIENTO]", 1}});
    const QString propuesto = QStringLiteral("%1").arg(c.proxima, 8, 10, QLatin1Char('0'));
    insert(QStringLiteral("V_MV_CTROL_CPTE"),
           {{"TC", c.libro}, {"SUCURSAL", "0001"}, {"NUMERO", propuesto}, {"LETRA", c.letra}});

    const Proposal p = propose(c.tc, {}, c.letra);
    EXPECT_EQ(p.resultado, numbering::ResultadoPropuesta::Propuesto);
    EXPECT_EQ(p.sucursal + p.numero + p.letra, QStringLiteral("0001") + c.want + c.letra);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tipos, PropuestaTest, ::testing::ValuesIn(propuestas()),
                         [](const auto& info) { return std::string(info.param.name); });

// Recording a used number: the purchase order's control row is written
// whatever its system, and the type's book in use is the one its proposal
// chose.
TEST_F(NumberingTest, APaddedPurchaseOrderWritesItsControlRow)
{
    book(QStringLiteral("OC"), 1, QStringLiteral("A"), 2, 1, 99999999, 1);
    QString letra = QStringLiteral("A"), sentencias;
    numbering::ActualizaNumeracion(QStringLiteral("OC "), QStringLiteral("COMPRAS"), QStringLiteral("0002"),
                                   QStringLiteral("2"), letra, true, sentencias, false, true);
    EXPECT_EQ(sentencias, QStringLiteral("\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                                         "('OC','0002','00000001','A')\r\n"));
}

TEST_F(NumberingTest, APaddedTypeRecordsOnTheBookItsProposalChose)
{
    book(QStringLiteral("FC"), 1, QStringLiteral("A"), 1, 1, 1000, 10);
    book(QStringLiteral("FC"), 2, QStringLiteral("A"), 1, 5001, 6000, 5001);
    ASSERT_EQ(propose(QStringLiteral("FC")).numero, QStringLiteral("00000010"));
    // Typed by hand, in no book's range.
    QString letra = QStringLiteral("A"), sentencias;
    EXPECT_TRUE(numbering::ActualizaNumeracion(QStringLiteral("FC  "), QStringLiteral("COMPRAS"),
                                               QStringLiteral("0001"), QStringLiteral("7001"), letra, false,
                                               sentencias, false, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE TALONARIO = 1")).toInt(), 7001);
    EXPECT_EQ(scalar(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE TALONARIO = 2")).toInt(), 5001);
}

// The book selection's rules by type: the user's branch for invoices, the
// wanted letter for work orders, the caller's branch for FC, OT and PR.
TEST_F(NumberingTest, APaddedTypeChoosesItsBookByItsTypesRules)
{
    struct Caso {
        const char* name;
        QString tc, sucursal, letra;
        bool usuario; // the logged user's branch 0002, letter B
        QString want; // branch + number + letter
    };
    const Caso casos[] = {
        {"UserDefaults", "FC  ", "", "", true, "000200000010B"},
        {"WantedLetterKept", "OT ", "", "C", false, "000100000031C"},
        {"CallersBranch", "PR ", "0002", "A", false, "000200000007A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM V_TA_CPTE"));
        run(QStringLiteral("DELETE FROM TA_USUARIOS"));
        const QString libro = vb::Trim(c.tc);
        insert(QStringLiteral("V_TA_CPTE"), with(with(group("A", 1, 1, 100, 5), group("C", 1, 1, 100, 31)),
                                                 {{"CODIGO", libro}, {"TALONARIO", 1}, {"LETRAS", "AB"}}));
        insert(QStringLiteral("V_TA_CPTE"), with(with(group("A", 2, 1, 100, 7), group("B", 2, 1, 100, 10)),
                                                 {{"CODIGO", libro}, {"TALONARIO", 2}, {"LETRAS", "AB"}}));
        if (c.usuario)
            insert(QStringLiteral("TA_USUARIOS"), {{"NOMBRE", "JUAN"}, {"SUCOT", "0002"}, {"LETOT", "B"}});
        QString sucursal = c.sucursal, numero, letra = c.letra, hasta;
        short modifica = 0;
        numbering::Obtener_Nro_Comprobante_Contable(c.tc, sucursal, numero, letra, modifica, {}, {}, hasta);
        EXPECT_EQ(sucursal + numero + letra, c.want);
    }
}

} // namespace
