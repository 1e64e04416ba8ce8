/*
 * Tests the voucher lookups of ClsCmnCptes: the voucher-query dialog, the real-charges balance and
 * dialog, and whether a voucher has others derived from it and what they total. ConsultaGrabada
 * and CargosGrabados stand in for the dialogs, recording what the class set on them before Mostrar
 * and writing a choice back. The fixture registers a query-dialog factory that copies the current
 * eleccion into each new dialog and restores the earlier factory afterwards; cpte inserts one
 * voucher row pointing at an origin voucher. A second group checks the lot and position dialog
 * hooks: nothing registered raises error 429, and each request gets a new dialog.
 */
#include "VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/DialogosComprobante.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <memory>
#include <vector>

using vouchers::ClsCmnCptes;

namespace {

// Records what the class set on each dialog it opened and plays a choice.
struct ConsultaGrabada : vouchers::ConsultaComprobantes {
    // The dialog's fields as Mostrar found them.
    struct Visto {
        QString TC, Filtro, NroComprobante, IdComplemento, Proveedor;
    };
    // Points at the fixture's vector, which outlives every dialog.
    std::vector<Visto>* vistos = nullptr;
    QString eleccion;
    // Returns the choice in NroComprobante and, when non-empty, a provider; TC is then overwritten
    // so the next request shows whether it got a new dialog carrying its own type.
    void Mostrar() override
    {
        vistos->push_back({TC, Filtro, NroComprobante, IdComplemento, Proveedor});
        NroComprobante = eleccion;
        if (!eleccion.isEmpty())
            Proveedor = QStringLiteral("PROV1");
        TC = QStringLiteral("reescrito");
    }
};

struct CargosGrabados : vouchers::ControlCargosReales {
    int mostrado = 0;
    size_t cargosAlMostrar = 0;
    void Mostrar() override
    {
        ++mostrado;
        // Size of gCargosReales as the dialog sees it, to show what the class left there before
        // showing.
        cargosAlMostrar = vouchers::gCargosReales().size();
    }
};

class RelacionadosTest : public VoucherTest {
protected:
    RelacionadosTest()
    {
        // eleccion is read each time the factory runs, so a test can change it between requests.
        previa = vouchers::RegistraConsultaComprobantes([this] {
            auto d = std::make_unique<ConsultaGrabada>();
            d->vistos = &vistos;
            d->eleccion = eleccion;
            return d;
        });
    }
    ~RelacionadosTest() override { vouchers::RegistraConsultaComprobantes(previa); }

    // importe goes in unquoted, so "NULL" stores a Null amount.
    void cpte(const QString& tc, const QString& id, const QString& tcOrigen, const QString& origen,
              const QString& complemento, int anulada, const QString& importe)
    {
        run({QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, TCORIGEN, COMPROBANTEORIGEN, "
                            "COMPLEMENTOORIGEN, ANULADA, IMPORTE) VALUES ('%1', '%2', '%3', '%4', '%5', %6, %7)")
                 .arg(tc, id, tcOrigen, origen, complemento)
                 .arg(anulada)
                 .arg(importe)});
    }

    vouchers::FabricaConsultaComprobantes previa;
    std::vector<ConsultaGrabada::Visto> vistos;
    QString eleccion;
};

TEST_F(RelacionadosTest, QueryHandsBackTheChoiceAndEachCallGetsAFreshDialog)
{
    ClsCmnCptes cls;
    QString respuesta = QStringLiteral("viejo");
    QString complemento = QStringLiteral("0");
    QString proveedor = QStringLiteral("X");
    eleccion = QStringLiteral("0001-00000012");
    cls.ConsultaComprobante(QStringLiteral("SCOT"), respuesta, {}, &complemento, &proveedor);
    EXPECT_EQ(respuesta, QStringLiteral("0001-00000012"));
    EXPECT_EQ(complemento, QString()); // the dialog's value replaces the caller's "0"
    EXPECT_EQ(proveedor, QStringLiteral("PROV1"));

    eleccion.clear(); // cancelled
    cls.ConsultaComprobante(QStringLiteral("OC"), respuesta, QStringLiteral("CUENTA = 'A'"), &complemento, &proveedor);
    // A blank choice empties the answer and the provider, overwriting their prior values.
    EXPECT_EQ(respuesta, QString());
    EXPECT_EQ(proveedor, QString());

    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].TC, QStringLiteral("SCOT"));
    EXPECT_EQ(vistos[0].Filtro, QString());
    EXPECT_EQ(vistos[1].TC, QStringLiteral("OC")); // not the first dialog's rewritten type
    EXPECT_EQ(vistos[1].Filtro, QStringLiteral("CUENTA = 'A'"));
    // The second dialog starts blank although the first ended with a number and a provider.
    EXPECT_EQ(vistos[1].NroComprobante, QString());
    EXPECT_EQ(vistos[1].Proveedor, QString());
}

TEST_F(RelacionadosTest, QueryWithoutARegisteredDialogIsReported)
{
    // An empty factory leaves no dialog to build; the call reports it in one box and leaves the
    // answer untouched.
    vouchers::RegistraConsultaComprobantes({});
    ClsCmnCptes cls;
    QString respuesta = QStringLiteral("antes");
    m_prompts.expect(QStringLiteral("consulta de comprobantes"), ui::answer::vbAbort);
    cls.ConsultaComprobante(QStringLiteral("SCOT"), respuesta);
    EXPECT_EQ(respuesta, QStringLiteral("antes"));
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes()[0].title.contains(QStringLiteral("ConsultaComprobante"))
                || m_prompts.boxes()[0].prompt.contains(QStringLiteral("ConsultaComprobante")));
}

TEST_F(RelacionadosTest, RealChargesSumTheOpenBalanceOfTheTrimmedAccount)
{
    run({QStringLiteral("INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES "
                        "('C1', 100.25), ('C1', 20), ('C2', 7), ('O''B', 3)")});
    ClsCmnCptes cls;
    // Sums SALDO for the trimmed account, 100.25 + 20 = 120.25; an account with no rows gives a
    // zero Currency; an apostrophe in the account still matches the stored O'B row.
    EXPECT_EQ(cls.ImporteCargosReales(QStringLiteral(" C1 ")), vb::Currency::fromDouble(120.25));
    EXPECT_EQ(cls.ImporteCargosReales(QStringLiteral("SIN")), vb::Currency());
    EXPECT_EQ(cls.ImporteCargosReales(QStringLiteral("O'B")), vb::Currency::fromDouble(3));
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(RelacionadosTest, RealChargesOnAMissingViewAreReportedAndAbortGivesZero)
{
    // Dropping the view makes the query fail; after Abort the result is zero.
    run({QStringLiteral("DROP TABLE V_MV_CargosAplicados")});
    m_prompts.answer(ui::answer::vbAbort);
    EXPECT_EQ(ClsCmnCptes().ImporteCargosReales(QStringLiteral("C1")), vb::Currency());
    // One failure, one box: the closed result is not read again.
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
}

TEST_F(RelacionadosTest, RelatedVouchers)
{
    cpte(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("RM"), QStringLiteral("A0001"), QStringLiteral("0"), 0,
         QStringLiteral("100.50"));
    cpte(QStringLiteral("FC"), QStringLiteral("2"), QStringLiteral("RM"), QStringLiteral("A0001"), QStringLiteral("0"), 0,
         QStringLiteral("20.25"));
    cpte(QStringLiteral("FC"), QStringLiteral("3"), QStringLiteral("RM"), QStringLiteral("A0001"), QStringLiteral("0"), 1,
         QStringLiteral("5"));
    cpte(QStringLiteral("FC"), QStringLiteral("4"), QStringLiteral("RM"), QStringLiteral("B0002"), QStringLiteral("0"), 1,
         QStringLiteral("9"));
    cpte(QStringLiteral("FC"), QStringLiteral("5"), QStringLiteral("RM"), QStringLiteral("C0003"), QStringLiteral("2"), 0,
         QStringLiteral("NULL"));
    ClsCmnCptes cls;
    struct Caso {
        const char* tc;
        const char* id;
        const char* complemento;
        bool anulados;
        bool relacionado;
    };
    // Type and number are trimmed; B0002 has only a cancelled voucher and counts only when
    // anulados is true; C0003's voucher carries complement 2, so complement "0" misses it.
    const Caso casos[] = {
        {"RM", "A0001", "0", false, true},
        {" RM ", " A0001 ", "0", false, true}, // both trimmed
        {"RM", "B0002", "0", false, false},    // only a cancelled one
        {"RM", "B0002", "0", true, true},
        {"RM", "C0003", "0", false, false},    // another complement
        {"RM", "C0003", "2", false, true},
        {"RM", "O'X", "0", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + "/" + c.id + "/" + c.complemento);
        EXPECT_EQ(cls.EstaRelacionadoAOtroComprobante(QString::fromUtf8(c.tc), QString::fromUtf8(c.id),
                                                      QString::fromUtf8(c.complemento), c.anulados),
                  c.relacionado);
    }
    // Only non-cancelled vouchers are summed, 100.50 + 20.25 = 120.75, leaving out the cancelled
    // 5; B0002's only voucher is cancelled.
    EXPECT_EQ(cls.ObtieneImporteCptesAsociados(QStringLiteral("RM"), QStringLiteral("A0001")), vb::Currency::fromDouble(120.75));
    EXPECT_EQ(cls.ObtieneImporteCptesAsociados(QStringLiteral("RM"), QStringLiteral("B0002")), vb::Currency());
    // A Null amount counts as 0.
    EXPECT_EQ(cls.ObtieneImporteCptesAsociados(QStringLiteral("RM"), QStringLiteral("C0003")), vb::Currency());
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(RelacionadosTest, RealChargesDialogGetsTheClientAndStartsFromABlankResult)
{
    // Two entries are preset; at show time the dialog sees one, so the class cuts the list to a
    // single blank entry before Mostrar.
    vouchers::gCargosReales() = {{7, vb::Currency::fromDouble(10)}, {}};
    CargosGrabados dialogo;
    ClsCmnCptes().ControlDeCargosReales(dialogo, QStringLiteral("CLI"), QStringLiteral("AB123"));
    EXPECT_EQ(dialogo.mostrado, 1);
    EXPECT_EQ(dialogo.Cliente, QStringLiteral("CLI"));
    EXPECT_EQ(dialogo.Matricula, QStringLiteral("AB123"));
    EXPECT_EQ(dialogo.cargosAlMostrar, 1u);
    ASSERT_EQ(vouchers::gCargosReales().size(), 1u); // a closed dialog hands back nothing
    // The single remaining entry is the blank one, Id 0.
    EXPECT_EQ(vouchers::gCargosReales()[0].Id, 0);
}

} // namespace

namespace {

// Minimal doubles whose overrides do nothing: enough to create dialogs through the hooks.
struct LotesFalso : vouchers::CargaLotesySeries {
    void CargaDatos() override {}
    void PoneArticulo(const QString&) override {}
    void Mostrar() override {}
    void CmdAceptar_Click() override {}
};

struct PosicionesFalso : vouchers::LoteyPosicion {
    void CargaDatos() override {}
    void PoneArticulo(const QString&) override {}
    void Mostrar() override {}
    void CmdAceptar_Click() override {}
};

// Each hook: nothing registered raises 429; a registered factory gives a new
// dialog per request, and registering hands back the previous factory.
template <class Dialogo, class Falso, class Registra, class Nuevo>
void pruebaGancho(Registra registra, Nuevo nuevo)
{
    // Clears the hook and keeps what it held, to be put back at the end.
    auto previa = registra({});
    try {
        nuevo();
        ADD_FAILURE() << "no error without a registered dialog";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 429);
    }
    registra([] { return std::make_unique<Falso>(); });
    std::unique_ptr<Dialogo> primero = nuevo();
    // Articulo set on the first dialog and found empty on the second shows the two are separate
    // objects.
    primero->Articulo = QStringLiteral("A1");
    std::unique_ptr<Dialogo> segundo = nuevo();
    EXPECT_NE(primero.get(), segundo.get());
    EXPECT_EQ(segundo->Articulo, QString());
    // Registering the saved factory hands back the Falso factory, proving registration returns the
    // one it replaces.
    EXPECT_TRUE(static_cast<bool>(registra(previa)));
}

TEST(DialogHooks, LotDialogsAreNewPerRequestAndMissingOnesRaise)
{
    pruebaGancho<vouchers::CargaLotesySeries, LotesFalso>(&vouchers::RegistraCargaLotesySeries,
                                                           &vouchers::NuevaCargaLotesySeries);
    pruebaGancho<vouchers::LoteyPosicion, PosicionesFalso>(&vouchers::RegistraLoteyPosicion,
                                                            &vouchers::NuevaLoteyPosicion);
}

} // namespace
