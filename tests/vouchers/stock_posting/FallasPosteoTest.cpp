// The stock posting under faults: a link that dies at any of its statements,
// a refused or lost commit, a read the operator leaves, a full disk. Whatever
// fails and whatever the operator answers, the posting ends with HayError,
// after a box, with the database as it was, and the next posting works.
#include "StockFixture.h"

#include "support/FaultTableRunner.h"
#include "support/LinkFaults.h"
#include "support/SmallDisk.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Connection.h"

#include <QDir>
#include <QFile>

using vouchers::ParametrosStock;

namespace {

// The boxes shown, one a line, for a failure's message.
std::string cajas(const testkit::ScriptedPrompter& operador)
{
    QString texto;
    for (const auto& caja : operador.boxes())
        texto += caja.title + QStringLiteral(": ") + caja.prompt + QLatin1Char('\n');
    return texto.toStdString();
}

// Every table an immediate posting of the fixture's voucher writes.
const QStringList kTablas = {QStringLiteral("V_MV_STOCK"), QStringLiteral("MV_ASIENTOS"),
                             QStringLiteral("V_TA_CPTE"), QStringLiteral("C_MV_CPTE"),
                             QStringLiteral("V_MV_CTROL_CPTE")};

class FallasPosteoTest : public StockTest {
protected:
    // A delivery note of a row of two serials, a row of two lots, a kit whose
    // inputs are discharged (one of them from its lots) and its entry.
    FallasPosteoTest()
    {
        const QChar y(0xFF);
        filas({QStringLiteral("0=A3;1=Taladro;7=2;38=100;19=-1;20=0;61=0;21=|") + y + QStringLiteral("S1|") + y
                   + QStringLiteral("S2|;22=|1|1|"),
               QStringLiteral("0=A2;1=Pintura;7=3;38=4;19=0;20=-1;61=0;21=|L1|L2|;22=|1|2|"),
               QStringLiteral("0=KL;1=Kit L;7=1;5=UN;19=0;20=0;61=0")});
    }

    ParametrosStock postea(bool acumula = false)
    {
        ParametrosStock p;
        p.GeneraSentenciaSQL = acumula;
        vouchers::ActualizaStock(*cmn, grid, QStringLiteral("RM"), QStringLiteral("000100000001X"),
                                 QStringLiteral("0"), QStringLiteral("09/03/2024"), p);
        return p;
    }

    testkit::TableSnapshot foto() const { return testkit::TableSnapshot(m_db.connectionString(), kTablas); }

    // Takes the voucher's posting back, so the same voucher can be posted again.
    void deshazPosteo()
    {
        run({QStringLiteral("DELETE FROM V_MV_STOCK"), QStringLiteral("DELETE FROM MV_ASIENTOS"),
             QStringLiteral("DELETE FROM V_MV_CTROL_CPTE"),
             // The posting locks the input voucher's book by touching its time.
             QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 0, FECHAHORA_MODIFICACION = NULL WHERE CODIGO = 'PE'")});
    }

    // The statements of a clean posting, counted; the posting is then taken back.
    int sentenciasDelPosteo()
    {
        int n = 0;
        const ParametrosStock p = [&] {
            ParametrosStock r;
            n = testkit::countCalls(plan(), [&] { r = postea(); });
            return r;
        }();
        EXPECT_FALSE(p.HayError);
        EXPECT_FALSE(movimientos(QStringLiteral("TC = 'PE'")).isEmpty());
        EXPECT_FALSE(asientos().isEmpty());
        m_filasDelPosteo = movimientos().size();
        m_lineasDelPosteo = asientos().size();
        deshazPosteo();
        return n;
    }

    qsizetype m_filasDelPosteo = 0;
    qsizetype m_lineasDelPosteo = 0;

    // A posting that stood wrote what a clean one writes.
    void posteoEntero()
    {
        EXPECT_EQ(movimientos().size(), m_filasDelPosteo);
        EXPECT_EQ(asientos().size(), m_lineasDelPosteo);
    }

    void tabla(int respuesta)
    {
        const int n = sentenciasDelPosteo();
        ASSERT_GT(n, 10);
        testkit::runFaultTable({plan(), startup::gDB().gCnn(), [&] { return !postea().HayError; },
                                [&] { deshazPosteo(); }, [&] { return foto(); }, [&] { posteoEntero(); }},
                               testkit::faultTable(n, {respuesta}));
    }
};

TEST_F(FallasPosteoTest, LinkDiesAtEveryStatementAnsweredRetry)
{
    tabla(ui::answer::vbRetry);
}

TEST_F(FallasPosteoTest, LinkDiesAtEveryStatementAnsweredAbort)
{
    tabla(ui::answer::vbAbort);
}

TEST_F(FallasPosteoTest, LinkDiesAtEveryStatementAnsweredIgnore)
{
    tabla(ui::answer::vbIgnore);
}

// The link dies at the immediate posting's commit. The server may have
// committed first: asked on the mended link, the posting reports what is
// stored, and a box says so when the server cannot be asked.
TEST_F(FallasPosteoTest, LinkLostAtTheCommitReportsWhatIsStored)
{
    struct Caso {
        const char* corte;
        bool tras; // the commit ran before the link died
        int aperturasFallidas;
        bool posteado;
        const char* caja; // none when empty
    };
    const Caso casos[] = {
        {"the server committed and its answer was lost", true, 0, true, ""},
        {"the link died before the commit reached the server", false, 0, false, "Communication link failure"},
        {"the answer was lost and the server cannot be reached again", true, 100, false,
         "no se pudo comprobar si quedó grabada"},
    };
    const testkit::TableSnapshot antes = foto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte);
        {
            testkit::ScriptedPrompter operador;
            if (*c.caja)
                operador.expect(QString::fromUtf8(c.caja), ui::answer::vbOK);
            (c.tras ? plan().cutAfterText : plan().cutAtText) = QStringLiteral("COMMIT TRANSACTION");
            plan().failingOpens = c.aperturasFallidas;
            EXPECT_EQ(postea().HayError, !c.posteado);
            plan().failingOpens = 0;
            EXPECT_EQ(operador.boxes().size(), *c.caja ? 1u : 0u) << cajas(operador);
        }
        EXPECT_EQ(movimientos(QStringLiteral("TC = 'RM'")).isEmpty(), !c.tras);
        deshazPosteo();
        EXPECT_EQ(foto().differenceFrom(antes), QString());
    }
    EXPECT_FALSE(postea().HayError);
}

// The commit never reached the server, while a movement row of the same
// voucher stands that is not this posting's: an older posting's, or one
// another station writes while the link is down. Only this posting's own
// rows may answer the question, so it is told it did not stand.
TEST_F(FallasPosteoTest, AnotherPostingsRowDoesNotAnswerForALostCommit)
{
    const QString otraFila = QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) "
                                            "VALUES ('RM', '000100000001X', 'OTRO', 1)");
    for (const bool mientras : {false, true}) {
        SCOPED_TRACE(mientras ? "written while the link is down" : "written before the posting");
        run({QStringLiteral("DELETE FROM V_MV_STOCK")});
        if (mientras)
            plan().onCut = [&] { run({otraFila}); };
        else
            run({otraFila});
        plan().cutAtText = QStringLiteral("COMMIT TRANSACTION");
        testkit::ScriptedPrompter operador;
        operador.expect(QStringLiteral("Communication link failure"), ui::answer::vbOK);
        EXPECT_TRUE(postea().HayError);
        EXPECT_EQ(operador.boxes().size(), 1u) << cajas(operador);
        EXPECT_EQ(movimientos(QStringLiteral("TC = 'RM'")).size(), 1);
        EXPECT_EQ(movimientos(QStringLiteral("IDARTICULO <> 'OTRO'")).size(), 0);
    }
}

// A read the server refuses (a lock time-out, a deadlock victim), left with
// Abort: the posting stops there and nothing of it stays.
TEST_F(FallasPosteoTest, ReadLeftWithAbortStopsThePosting)
{
    const std::pair<const char*, const char*> lecturas[] = {
        {"a setting (the discharge's)", "'DescargaInsumosProduccion'"},
        {"the default stock motive", "'MotivoStockDefault'"},
        {"the entry's counter account", "FROM V_TA_MOTIVOSTOCK"},
        {"the entry's accounts", "CUENTACONTABLEC"},
        {"the entry's registration type", "MA_SUBDIARIOSCOMPROBANTES"},
        {"the entry number", "MAX([NUMERO ASIENTO])"},
        {"the input voucher's book", "FROM V_TA_CPTE"},
        {"the inputs of the kit", "V_MA_INSUMOS"},
        {"the lots of an input", "STK_SERIES_Y_LOTES"},
    };
    const testkit::TableSnapshot antes = foto();
    for (const auto& [nombre, texto] : lecturas) {
        plan().failuresByText.insert(QString::fromLatin1(texto), {testkit::serverError(1222, QStringLiteral("HYT00"),
                                                                                       QStringLiteral("Lock request time out period exceeded."))});
        {
            testkit::ScriptedPrompter operador;
            operador.answerEvery(ui::answer::vbAbort);
            const ParametrosStock p = postea();
            EXPECT_TRUE(p.HayError) << nombre;
            EXPECT_FALSE(operador.boxes().empty()) << nombre;
        }
        plan().failuresByText.clear();
        EXPECT_EQ(foto().differenceFrom(antes), QString()) << nombre;
    }
    const ParametrosStock p = postea();
    EXPECT_FALSE(p.HayError);
}

// Every read of a posting, refused once by the server (a lock time-out, a
// deadlock victim), in both modes. Retry reads it again and the posting
// stands as a clean one; Ignore ends it as Abort does. Either way the clerk
// sees that one box, and a failed posting leaves nothing and says so.
class LecturasRechazadas : public FallasPosteoTest, public ::testing::WithParamInterface<bool> {
protected:
    // The distinct reads of a clean posting, in order; the posting is taken back.
    QStringList lecturas(bool acumula, ParametrosStock& limpio)
    {
        plan().statements.clear();
        limpio = postea(acumula);
        EXPECT_FALSE(limpio.HayError);
        QStringList leidas;
        for (const QString& sentencia : plan().statements)
            if (sentencia.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) && !leidas.contains(sentencia))
                leidas << sentencia;
        m_filasDelPosteo = movimientos().size();
        m_lineasDelPosteo = asientos().size();
        deshazPosteo();
        return leidas;
    }
};

TEST_P(LecturasRechazadas, ReadRefusedOnceRetriedStandsIgnoredOrAbortedFails)
{
    const bool acumula = GetParam();
    ParametrosStock limpio;
    const QStringList leidas = lecturas(acumula, limpio);
    ASSERT_GT(leidas.size(), 10);
    const testkit::TableSnapshot antes = foto();
    for (const int respuesta : {ui::answer::vbIgnore, ui::answer::vbRetry, ui::answer::vbAbort}) {
        for (const QString& lectura : leidas) {
            const std::string caso = lectura.toStdString() + ", answered " + std::to_string(respuesta);
            SCOPED_TRACE(caso);
            ParametrosStock p;
            testkit::ScriptedPrompter operador;
            operador.answerEvery(respuesta);
            plan().refusedOnce = {lectura};
            p = postea(acumula);
            EXPECT_TRUE(plan().refusedOnce.isEmpty());
            EXPECT_EQ(operador.boxes().size(), 1u) << cajas(operador);
            if (respuesta == ui::answer::vbRetry) {
                EXPECT_FALSE(p.HayError);
                // The same statements (an accumulated entry takes the next number).
                EXPECT_EQ(p.SqlTemp.count(QStringLiteral("INSERT INTO")), limpio.SqlTemp.count(QStringLiteral("INSERT INTO")));
                EXPECT_EQ(p.SqlTemp.count(QLatin1Char('\r')), limpio.SqlTemp.count(QLatin1Char('\r')));
                EXPECT_EQ(movimientos().size(), m_filasDelPosteo);
                EXPECT_EQ(asientos().size(), m_lineasDelPosteo);
                deshazPosteo();
            } else {
                EXPECT_TRUE(p.HayError);
            }
            EXPECT_EQ(foto().differenceFrom(antes), QString());
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modos, LecturasRechazadas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& modo) {
                             return modo.param ? std::string("Accumulating") : std::string("Immediate");
                         });

// A setting that cannot be read is not taken as blank (here it would turn
// the discharge on): whatever the answer, the posting stops.
TEST_F(FallasPosteoTest, UnreadableSettingIsAnErrorOfThePosting)
{
    ajuste(QStringLiteral("DescargaInsumosProduccion"), QStringLiteral("SI"));
    const testkit::TableSnapshot antes = foto();
    plan().failuresByText.insert(QStringLiteral("'DescargaInsumosProduccion'"),
                                 {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock time out"))});
    {
        testkit::ScriptedPrompter operador;
        operador.answerEvery(ui::answer::vbIgnore);
        const ParametrosStock p = postea();
        EXPECT_TRUE(p.HayError);
        EXPECT_FALSE(operador.boxes().empty());
    }
    plan().failuresByText.clear();
    EXPECT_EQ(foto().differenceFrom(antes), QString());
}

// The disk is full with a few blocks left, more at each stage, until the
// posting finds room: each posting short of room fails whole (wherever its
// writes met the full disk), and once there is room the posting stands.
TEST_F(FallasPosteoTest, FullDiskAtEveryStage)
{
    testkit::SmallDisk disco(8 * 1024 * 1024);
    if (!disco.available())
        GTEST_SKIP() << disco.reason().toStdString();
    // The voucher's database lives on the small disk.
    startup::gDB().gCnn().Close();
    const QString base = QDir(m_db.folder()).filePath(QStringLiteral("GESTION.sqlite"));
    const QString enDisco = disco.filePath(QStringLiteral("GESTION.sqlite"));
    ASSERT_TRUE(QFile::copy(base, enDisco));
    ASSERT_TRUE(QFile::remove(base));
    ASSERT_TRUE(QFile::link(enDisco, base));
    testkit::openGestion(startup::gDB(), m_db, QStringLiteral("ANA"));
    ASSERT_TRUE(startup::gDB().gOpenFlag);

    const testkit::TableSnapshot antes = foto();
    constexpr int kBloque = 4096;
    bool posteado = false;
    int etapas = 0;
    for (int libres = 0; libres <= 64 && !posteado; ++libres, ++etapas) {
        QFile reserva(disco.filePath(QStringLiteral("reserva")));
        ASSERT_TRUE(reserva.open(QIODevice::WriteOnly));
        reserva.write(QByteArray(libres * kBloque, 'r'));
        reserva.close();
        disco.fill();
        reserva.remove();
        {
            testkit::ScriptedPrompter operador;
            operador.answerEvery(ui::answer::vbAbort);
            posteado = !postea().HayError;
            EXPECT_EQ(operador.boxes().empty(), posteado) << libres << " blocks free";
        }
        disco.release();
        if (!posteado)
            EXPECT_EQ(foto().differenceFrom(antes), QString()) << libres << " blocks free";
    }
    EXPECT_TRUE(posteado);
    EXPECT_GT(etapas, 1);
    EXPECT_FALSE(foto().rows(QStringLiteral("V_MV_STOCK")).isEmpty());
}

// Accumulation mode inside the caller's transaction: the link dies in the
// middle of the posting's reads. The posting does not reconnect under the
// caller's transaction, the caller's rollback leaves nothing, and the next
// transaction works.
TEST_F(FallasPosteoTest, LostLinkInsideTheCallersTransaction)
{
    ado::Connection& cnn = startup::gDB().gCnn();
    const testkit::TableSnapshot antes = foto();
    const int aperturas = plan().opens;
    cnn.BeginTrans();
    {
        testkit::ScriptedPrompter operador;
        operador.answerEvery(ui::answer::vbRetry);
        plan().cutAtText = QStringLiteral("V_MA_INSUMOS");
        const ParametrosStock p = postea(true);
        EXPECT_TRUE(p.HayError);
        EXPECT_FALSE(operador.boxes().empty());
    }
    EXPECT_EQ(plan().opens, aperturas);
    EXPECT_TRUE(cnn.TransactionLost());
    cnn.RollbackTrans();
    EXPECT_EQ(foto().differenceFrom(antes), QString());

    // The caller's next save mends the link as it begins.
    db::Transaccion siguiente(startup::gDB(), QStringLiteral("Guardar"));
    const ParametrosStock p = postea(true);
    ASSERT_FALSE(p.HayError);
    ejecuta(p.SqlTemp);
    EXPECT_TRUE(siguiente.confirma());
    EXPECT_FALSE(movimientos(QStringLiteral("TC = 'RM'")).isEmpty());
}

} // namespace
