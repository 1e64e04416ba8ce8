#include "ResolucionFixture.h"

#include "support/FaultTableRunner.h"
#include "support/Lecturas.h"

#include "lookups/BuscaCuenta.h"

#include "platform/ado/Recordset.h"
#include "platform/ui/Prompter.h"

using namespace lookups;

namespace {

// "CJ" is one account's code and another's optional code.
class BuscaCuentaTest : public ResolucionTest {
protected:
    BuscaCuentaTest()
    {
        cuenta("1101", "CJ", "Caja");
        cuenta("CJ", "X1", "Cuenta CJ");
        cuenta("1102", "BN", "Banco");
        cuenta("O'H", QVariant(), "Con apostrofo");
    }
    void cuenta(const QString& codigo, const QVariant& opcional, const QString& descripcion)
    {
        insert(QStringLiteral("MA_CUENTAS"), {{QStringLiteral("CODIGO"), codigo},
                                              {QStringLiteral("CODIGOOPCIONAL"), opcional},
                                              {QStringLiteral("DESCRIPCION"), descripcion}});
    }
};

struct CasoCuenta {
    const char* tecleado;
    bool opcionalPrimero;
    bool hallada;
    const char* codigo;       // CodCuenta on return
    bool opcionalDespues;     // PorCodigoOpcional on return
    const char* descripcion;  // of the row left in the recordset ("" when none)
};

TEST_F(BuscaCuentaTest, ResolvesByCodeOrOptionalCodeInTheAskedOrder)
{
    const CasoCuenta casos[] = {
        {"CJ", false, true, "CJ", false, "Cuenta CJ"},
        {"CJ", true, true, "1101", true, "Caja"},
        {"BN", false, true, "1102", true, "Banco"},       // found on the second try
        {"1102  ", true, true, "1102  ", true, "Banco"},  // code matched second: typed text kept
        {"o'h", false, true, "O'H", false, "Con apostrofo"},
        {"ZZ", false, false, "ZZ", false, ""},
        {"", false, false, "", false, ""},
    };
    for (const CasoCuenta& c : casos) {
        SCOPED_TRACE(c.tecleado);
        QString codigo = QString::fromLatin1(c.tecleado);
        bool opcional = c.opcionalPrimero;
        std::unique_ptr<ado::Recordset> rs = std::make_unique<ado::Recordset>();
        ado::Recordset* delLlamador = rs.get();

        EXPECT_EQ(BuscaCuenta(codigo, rs, true, opcional), testkit::hallada(c.hallada));
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(opcional, c.opcionalDespues);
        ASSERT_EQ(rs.get(), delLlamador);
        ASSERT_EQ(rs->State(), ado::adStateOpen);
        EXPECT_EQ(rs->Eof(), !c.hallada);
        if (c.hallada) {
            EXPECT_EQ(rs->value(QStringLiteral("Descripcion")).toString(), QString::fromLatin1(c.descripcion));
        }
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

// A NUL typed into the field cannot end the statement early: the code is
// looked up without it, and no technical box comes before the answer.
TEST_F(BuscaCuentaTest, TypedNulIsLeftOutOfTheLookUp)
{
    for (const bool opcionalPrimero : {false, true}) {
        QString codigo = QStringLiteral("11") + QChar(u'\0') + QStringLiteral("02");
        bool opcional = opcionalPrimero;
        std::unique_ptr<ado::Recordset> rs;
        EXPECT_EQ(BuscaCuenta(codigo, rs, true, opcional), db::Lectura::ConFilas) << opcionalPrimero;
        EXPECT_EQ(rs->value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Banco"));
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(BuscaCuentaTest, CreatesTheRecordsetWhenTheCallerHasNone)
{
    QString codigo = QStringLiteral("1101");
    bool opcional = false;
    std::unique_ptr<ado::Recordset> rs;
    ASSERT_EQ(BuscaCuenta(codigo, rs, false, opcional), db::Lectura::ConFilas);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(QStringLiteral("Codigo")).toString(), QStringLiteral("1101"));
    EXPECT_EQ(rs->LockType(), ado::adLockOptimistic);

    // Not found: handed back open and empty.
    std::unique_ptr<ado::Recordset> vacio;
    codigo = QStringLiteral("NADA");
    EXPECT_EQ(BuscaCuenta(codigo, vacio, true, opcional), db::Lectura::SinFilas);
    ASSERT_TRUE(vacio);
    EXPECT_EQ(vacio->State(), ado::adStateOpen);
    EXPECT_TRUE(vacio->BOF() && vacio->Eof());
}

TEST_F(BuscaCuentaTest, TriesTheCodeThenTheOptionalCodeWithQuotesDoubled)
{
    QString codigo = QStringLiteral("A'B");
    bool opcional = false;
    std::unique_ptr<ado::Recordset> rs;
    EXPECT_EQ(BuscaCuenta(codigo, rs, true, opcional), db::Lectura::SinFilas);
    ASSERT_GE(recorder.statements().size(), 2);
    const QStringList ultimas = recorder.statements().mid(recorder.statements().size() - 2);
    EXPECT_EQ(ultimas[0], QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  'A''B'"));
    EXPECT_EQ(ultimas[1], QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  'A''B'"));
}

// The second statement fails: the database object's own box is the only
// one, and Ignore ends the look-up as Abort does, before the hand-over.
TEST_F(BuscaCuentaTest, AFailedStatementEndsInTheErrorBox)
{
    recorder.state().failuresByText.insert(
        QStringLiteral("CodigoOpcional"),
        {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        QString codigo = QStringLiteral("BN");
        bool opcional = false;
        std::unique_ptr<ado::Recordset> rs;
        prompts.expect(QStringLiteral("Invalid object name"), respuesta);
        EXPECT_EQ(BuscaCuenta(codigo, rs, true, opcional), db::Lectura::Fallida);
        EXPECT_FALSE(rs) << "a look-up left before the hand-over leaves the caller without a recordset";
        EXPECT_EQ(codigo, QStringLiteral("BN"));
        EXPECT_FALSE(opcional);
    }
}

// Each statement of a look-up refused once: one box. Retry ends as the
// clean run (the account found by its optional code); Ignore and Abort
// answer Fallida with the caller's code, flag and recordset as they were.
TEST_F(BuscaCuentaTest, EveryRefusedStatementEndsInOneBox)
{
    QString codigo;
    bool opcional = false;
    std::unique_ptr<ado::Recordset> rs;
    db::Lectura lectura = db::Lectura::Fallida;
    testkit::runRefusalTable({
        .state = recorder.state(),
        .run = [&] {
            lectura = BuscaCuenta(codigo, rs, true, opcional);
            if (lectura == db::Lectura::Fallida) {
                EXPECT_EQ(codigo, QStringLiteral("BN"));
                EXPECT_FALSE(opcional);
                EXPECT_FALSE(rs);
            }
            return lectura != db::Lectura::Fallida;
        },
        .reset = [&] {
            codigo = QStringLiteral("BN");
            opcional = false;
            rs.reset();
        },
        .checkClean = [&] {
            EXPECT_EQ(lectura, db::Lectura::ConFilas);
            EXPECT_EQ(codigo, QStringLiteral("1102"));
            EXPECT_TRUE(opcional);
            ASSERT_TRUE(rs);
            EXPECT_EQ(rs->value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Banco"));
        },
    });
}

} // namespace
