// Each numbering routine with every statement it sends refused once by the
// server (a lock time-out) and the box answered Retry, Ignore or Abort: one
// box, the routine answers its failure (or, under Retry, what the clean run
// gives) and nothing is stored half or wrong.
#include "numbering/fixture/NumberingFixture.h"

#include "numbering/NumberingText.h"

#include "support/FaultTableRunner.h"
#include "support/RecordingBackend.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <functional>
#include <vector>

namespace {

// Tables that the reset empties before each run and that the snapshot captures after it; V_MV_CPTE
// is also emptied by the reset but is left out of the snapshot.
const QStringList kTablas = {QStringLiteral("V_TA_CPTE"),   QStringLiteral("TA_USUARIOS"),
                             QStringLiteral("V_MV_CTROL_CPTE"), QStringLiteral("MV_ASIENTOS"),
                             QStringLiteral("MV_ASIENTOSCCOSTO"), QStringLiteral("C_MV_CPTE"),
                             QStringLiteral("MV_VIAJES"),   QStringLiteral("V_MV_STOCK"),
                             QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), QStringLiteral("MA_SUBDIARIOS")};

// Declared ahead so that Ruta's callables can take the fixture by reference before the class is
// defined, even though the fixture is parameterised on Ruta.
class RechazoTest;

// A routine's path: the rows it starts from, the run (true when it answered
// success) and what a run that succeeded leaves.
struct Ruta {
    // Test name for PrintTo and for the suite's name generator, so it must stay a valid gtest name
    // with no blanks or punctuation.
    const char* nombre;
    // Seeds the rows a route starts from; it runs after every table has been emptied.
    std::function<void(RechazoTest&)> prepara;
    // The routine under test. It returns true only when the routine answered success, so each
    // route decides what counts as failure (an empty identifier, a zero, an empty optional).
    std::function<bool(RechazoTest&)> corre;
    // Expectations checked on what a successful run left in the fixture's members or tables.
    std::function<void(RechazoTest&)> limpio;
};

void PrintTo(const Ruta& r, std::ostream* os)
{
    *os << r.nombre;
}

class RechazoTest : public NumberingTest, public ::testing::WithParamInterface<Ruta> {
public:
    // Members are built before this body runs, so this second connect happens with `grabador`
    // alive. The base constructor's connect ran before the recorder existed.
    RechazoTest() { connect(); } // again, now through the recorder

    using NumberingTest::book;
    using NumberingTest::insert;
    using NumberingTest::Proposal;
    using NumberingTest::propose;
    using NumberingTest::scalar;
    using NumberingTest::stored;

    // An entry at branch 0001, month 7, number 123. The ExisteAsientoComprobante route expects
    // these two values back as "07 - 000123".
    QVariantMap asiento(const QString& tc, const QString& numero, const QString& letra)
    {
        return {{"TC", tc}, {"SUCURSAL", "0001"}, {"NUMERO", numero}, {"LETRA", letra}, {"MES_OPERATIVO", 7},
                {"[NUMERO ASIENTO]", 123}};
    }

    // The books of a user whose defaults (branch 0002, letter B) choose the
    // third one: "0001/00000005/A" without them.
    void librosConDefaults()
    {
        // Each tuple is (book, branch for A, branch for B), and the next numbers are 3+2t for A
        // and 4+2t for B. Book 3 therefore has B at branch 2 proposing 10, which gives the user's
        // 0002/00000010/B, while book 1's A at branch 1 proposing 5 gives the 0001/00000005/A.
        for (const auto& [talonario, a, b] : {std::tuple{1, 1, 1}, std::tuple{2, 2, 3}, std::tuple{3, 2, 2}})
            insert(QStringLiteral("V_TA_CPTE"),
                   with(with(group("A", a, 1, 100, 3 + 2 * talonario), group("B", b, 1, 100, 4 + 2 * talonario)),
                        {{"CODIGO", "FC"}, {"TALONARIO", talonario}, {"LETRAS", "AB"}}));
        // Defaults for JUAN, the user that connect logs in: branch in SUCOT and letter in LETOT.
        insert(QStringLiteral("TA_USUARIOS"), {{"NOMBRE", "JUAN"}, {"SUCOT", "0002"}, {"LETOT", "B"}});
    }

    // A book of the type proposing `siguiente`, and vouchers of the type stored in `tabla`.
    void guardados(const char* tc, const char* letra, int siguiente, const char* tabla, const QStringList& ids)
    {
        // The range covers every eight-digit number, so only `siguiente` and the stored
        // identifiers decide the proposal.
        book(QString::fromLatin1(tc), 1, QString::fromLatin1(letra), 1, 1, 99999999, siguiente);
        for (const QString& id : ids)
            stored(QString::fromLatin1(tabla), QString::fromLatin1(tc), id);
    }

    // System COMPRAS matches the SISTEMA column that book() writes, and the branch and letter
    // match the books the routes create. With `devuelveSQL` true the routine's statements are
    // gathered into `sentencias` instead of the stored book being checked.
    bool registra(const QString& tc, const QString& numero, bool devuelveSQL)
    {
        QString letra = QStringLiteral("X");
        return numbering::ActualizaNumeracion(tc, QStringLiteral("COMPRAS"), QStringLiteral("0001"), numero, letra,
                                              devuelveSQL, sentencias, false, false);
    }

    // Its state is handed to the refusal table, which refuses the statements it records.
    testkit::RecordingOpener grabador;
    // Results kept between a route's run and its clean check. `propuesta` is reset by the table's
    // reset step; `sentencias` and `texto` are cleared by the routes that need them empty.
    Proposal propuesta;
    QString sentencias, texto;
};

// TalonariosAgotados and NoObtenido both count as the routine's failure.
bool propuesto(const RechazoTest::Proposal& p)
{
    return p.resultado == numbering::ResultadoPropuesta::Propuesto;
}

// Joins the three parts with slashes so the result reads like "0002/00000010/B".
void esPropuesta(const RechazoTest::Proposal& p, const QString& identificador)
{
    EXPECT_EQ(p.sucursal + QLatin1Char('/') + p.numero + QLatin1Char('/') + p.letra, identificador);
}

std::vector<Ruta> rutas()
{
    return {
        {"VoucherProposalWithTheUsersDefaults", [](RechazoTest& t) { t.librosConDefaults(); },
         [](RechazoTest& t) { return propuesto(t.propuesta = t.propose(QStringLiteral("FC"))); },
         [](RechazoTest& t) { esPropuesta(t.propuesta, QStringLiteral("0002/00000010/B")); }},
        {"AccountingProposalWithTheUsersDefaults", [](RechazoTest& t) { t.librosConDefaults(); },
         [](RechazoTest& t) {
             // Fills the shared proposal in place so that the clean check can compare it the same
             // way as the voucher route; `modifica` and `hasta` are left unused.
             RechazoTest::Proposal& p = t.propuesta;
             QString hasta;
             short modifica = 0;
             p.resultado = numbering::Obtener_Nro_Comprobante_Contable(QStringLiteral("FC"), p.sucursal, p.numero,
                                                                       p.letra, modifica, QString(), QString(), hasta);
             return propuesto(p);
         },
         [](RechazoTest& t) { esPropuesta(t.propuesta, QStringLiteral("0002/00000010/B")); }},
        {"ProposalRemovesItsControlRow",
         [](RechazoTest& t) {
             // The book proposes 4, and a control row exists for that very number; the clean run
             // proposes 4 and leaves no control row.
             t.book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 4);
             t.insert(QStringLiteral("V_MV_CTROL_CPTE"),
                      {{"TC", "SCOT"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000004"}, {"LETRA", "X"}});
         },
         [](RechazoTest& t) { return propuesto(t.propuesta = t.propose(QStringLiteral("SCOT"))); },
         [](RechazoTest& t) {
             esPropuesta(t.propuesta, QStringLiteral("0001/00000004/X"));
             EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt(), 0);
         }},
        {"PostedVoucherProposal",
         [](RechazoTest& t) {
             // The entries put the highest at 41, so the next number would be 42. Voucher
             // 000100000042A is stored, so the clean run has to give 43.
             t.book(QStringLiteral("CBFP"), 1, QStringLiteral("A"), 1, 1, 99999999, 10);
             t.insert(QStringLiteral("MV_ASIENTOS"), t.asiento("CBFP", "00000010", "A"));
             t.insert(QStringLiteral("MV_ASIENTOS"), t.asiento("CBFP", "00000041", "A"));
             t.insert(QStringLiteral("V_MV_CPTE"), {{"TC", "CBFP"}, {"IDCOMPROBANTE", "000100000042A"}});
         },
         [](RechazoTest& t) { return propuesto(t.propuesta = t.propose(QStringLiteral("CBFP"))); },
         [](RechazoTest& t) { esPropuesta(t.propuesta, QStringLiteral("0001/00000043/A")); }},
        {"PurchaseOrderProposal",
         [](RechazoTest& t) { t.guardados("OC", "X", 5, "C_MV_CPTE", {"000100000005X", "000100000007X"}); },
         [](RechazoTest& t) { return propuesto(t.propuesta = t.propose(QStringLiteral("OC"))); },
         [](RechazoTest& t) { esPropuesta(t.propuesta, QStringLiteral("0001/00000008/X")); }},
        {"TripProposal",
         [](RechazoTest& t) { t.guardados("VJ", "A", 100, "MV_VIAJES", {"000100000100A", "000100000150A"}); },
         [](RechazoTest& t) { return propuesto(t.propuesta = t.propose(QStringLiteral("VJ"), {}, QStringLiteral("A"))); },
         [](RechazoTest& t) { esPropuesta(t.propuesta, QStringLiteral("0001/00000151/A")); }},
        {"StockIdentifier",
         [](RechazoTest& t) {
             // The book's 7 is already in stock, and the highest stock identifier is 41, so the
             // clean run gives 000100000042X.
             t.book(QStringLiteral("TR"), 1, QStringLiteral("X"), 1, 1, 99999999, 7);
             t.insert(QStringLiteral("V_MV_STOCK"), {{"TC", "TR"}, {"IDCOMPROBANTE", "000100000007X"}});
             t.insert(QStringLiteral("V_MV_STOCK"), {{"TC", "TR"}, {"IDCOMPROBANTE", "000100000041X"}});
         },
         [](RechazoTest& t) {
             // Branch and letter start empty, so the routine chooses them. An empty identifier is
             // the failure.
             QString sucursal, letra;
             t.texto = numbering::AsignarNumeroComprobante(QStringLiteral("TR"), sucursal, letra);
             return !t.texto.isEmpty();
         },
         [](RechazoTest& t) { EXPECT_EQ(t.texto, QStringLiteral("000100000042X")); }},
        {"RecordOnTheBook", [](RechazoTest& t) { t.book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 10); },
         [](RechazoTest& t) { return t.registra(QStringLiteral("SCOT"), QStringLiteral("11"), false); },
         [](RechazoTest& t) { EXPECT_EQ(t.scalar(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 11); }},
        {"RecordAsStatementsChoosingTheBook",
         [](RechazoTest& t) { t.book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 100, 10); },
         [](RechazoTest& t) {
             // The statements accumulate in a member, so they are cleared first; otherwise
             // startsWith would see text from an earlier run of the table.
             t.sentencias.clear();
             // 150 lies past the only book's last number, 100, yet the clean run's first statement
             // still sets the book's last number to 150.
             return t.registra(QStringLiteral("SCOT"), QStringLiteral("150"), true);
         },
         [](RechazoTest& t) {
             EXPECT_TRUE(t.sentencias.startsWith(QStringLiteral(" UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 150")))
                 << t.sentencias.toStdString();
         }},
        {"ValidaTalonario", [](RechazoTest& t) { t.book(QStringLiteral("FC"), 1, QStringLiteral("A"), 1, 1, 1000, 5); },
         [](RechazoTest& t) {
             QString letra = QStringLiteral("A");
             // The routine can also fail by throwing. A thrown failed-read error counts as the
             // routine's failure, and any other error fails the expectation.
             try {
                 return numbering::ValidaTalonario(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("9"),
                                                   letra, t.texto, QString());
             } catch (const vb::VbError& error) {
                 EXPECT_TRUE(numbering::EsLecturaFallida(error)) << error.description().toStdString();
                 return false;
             }
         },
         [](RechazoTest&) { EXPECT_EQ(numbering::gTalonario.De(QStringLiteral("FC"), QStringLiteral("1")), 1); }},
        {"ObtieneTipoRegCont",
         [](RechazoTest& t) {
             // Links FC to subdiary VT, and VT exists in the subdiary table; the clean run answers
             // "VT".
             t.insert(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), {{"TC", "FC"}, {"SUBDIARIO", "VT"}});
             t.insert(QStringLiteral("MA_SUBDIARIOS"), {{"CODIGO", "VT"}});
         },
         [](RechazoTest& t) {
             // An empty optional is the failure.
             const std::optional<QString> tipo = numbering::ObtieneTipoRegCont(QStringLiteral("FC"));
             t.texto = tipo.value_or(QString());
             return tipo.has_value();
         },
         [](RechazoTest& t) { EXPECT_EQ(t.texto, QStringLiteral("VT")); }},
        {"ExisteAsientoComprobante",
         [](RechazoTest& t) { t.insert(QStringLiteral("MV_ASIENTOS"), t.asiento("FC", "00000009", "A")); },
         [](RechazoTest& t) {
             // Cleared so that a value left by an earlier run of the table cannot satisfy the
             // clean check.
             t.texto.clear();
             // Both true and false count as an answer; only an empty optional counts as failure.
             return numbering::ExisteAsientoComprobante(QStringLiteral("FC"), QStringLiteral("0001"),
                                                        QStringLiteral("00000009"), QStringLiteral("A"), t.texto,
                                                        QString(), true)
                 .has_value();
         },
         [](RechazoTest& t) { EXPECT_EQ(t.texto, QStringLiteral("07 - 000123")); }},
        {"ValidaTCRegistraciones",
         [](RechazoTest& t) {
             // Entry numbers 57, 58 and 60 for month 5 of 2024, type CV, spread over both tables.
             // The clean run answers 61, one above the highest across the two.
             for (const auto& [tabla, numero] : {std::pair{"MV_ASIENTOS", 57}, std::pair{"MV_ASIENTOSCCOSTO", 58},
                                                 std::pair{"MV_ASIENTOSCCOSTO", 60}})
                 t.insert(QString::fromLatin1(tabla), {{"MES_OPERATIVO", 5}, {"PERIODO", 2024}, {"TIPO_REG", "CV"},
                                                       {"[NUMERO ASIENTO]", numero}});
         },
         [](RechazoTest& t) {
             // A zero is treated as the routine's failure.
             t.texto = QString::number(numbering::ValidaTCRegistraciones(5, 2024, QStringLiteral("CV")));
             return t.texto != QLatin1String("0");
         },
         [](RechazoTest& t) { EXPECT_EQ(t.texto, QStringLiteral("61")); }},
    };
}

TEST_P(RechazoTest, EachRefusedStatementGivesOneBoxAndTheRoutinesFailure)
{
    const Ruta& ruta = GetParam();
    // Gives the table the recorder's state, the routine's run, a reset for before each run, a
    // snapshot of kTablas and the clean run's checks.
    testkit::runRefusalTable({grabador.state(),
                              [&] { return ruta.corre(*this); },
                              [&] {
                                  // The remembered book and the last proposal are dropped first,
                                  // so that no run sees state left by the previous one.
                                  numbering::gTalonario.Olvida();
                                  propuesta = {};
                                  for (const QString& tabla : kTablas + QStringList{QStringLiteral("V_MV_CPTE")})
                                      run(QStringLiteral("DELETE FROM ") + tabla);
                                  // Rows are seeded only after every table is emptied, so each run
                                  // starts from the same rows.
                                  ruta.prepara(*this);
                              },
                              [&] { return testkit::TableSnapshot(database.connectionString(), kTablas); },
                              [&] { ruta.limpio(*this); }});
}

// Each instance takes the route's name.
INSTANTIATE_TEST_SUITE_P(Numeracion, RechazoTest, ::testing::ValuesIn(rutas()),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
