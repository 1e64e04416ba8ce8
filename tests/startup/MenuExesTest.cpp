/*
 * Checks MenuExes, which starts a sibling program with the logged-in launch line. Programs are
 * played by a recording launcher that is copied into the test folder under each program's name.
 * The fixture logs in, points TMPDIR at the folder and sets AVRELON_LAUNCH_LOG so the launcher
 * writes the arguments it received. argumentos waits until the child is reaped, then reads and
 * deletes that log. Tests cover the line and payload sent, the boxes for a missing program and
 * each answer, Retry after the program appears, and a payload refused before anything starts.
 */
#include "SesionFixture.h"

#include "startup/MenuExes.h"

#include "platform/win/Process.h"
#include "support/ChildProcesses.h"
#include "support/LoggedIn.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace startup;

namespace {

// Sibling programs played by the recording launcher, which writes the
// arguments it got to a log file.
class MenuExesTest : public SesionTest {
protected:
    MenuExesTest()
    {
        // The previous TMPDIR is kept so the destructor can restore it for later tests.
        previoTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", base.folder().toLocal8Bit()); // the error box's log goes here
        qputenv("AVRELON_LAUNCH_LOG", registro().toLocal8Bit());
        testkit::logIn(QStringLiteral("SRV"), QStringLiteral("compras"), QStringLiteral("p=w"), QStringLiteral("1"));
    }
    ~MenuExesTest() override
    {
        qunsetenv("AVRELON_LAUNCH_LOG");
        qputenv("TMPDIR", previoTmp);
    }

    QString registro() const { return base.folder() + QStringLiteral("/launch.log"); }

    void instala(const QString& ruta)
    {
        QDir().mkpath(QFileInfo(ruta).path());
        // Copies the test launcher into place. The copy fails, failing the test, if the target
        // already exists.
        ASSERT_TRUE(QFile::copy(QStringLiteral(AVRELON_RECORDING_LAUNCHER), ruta));
    }

    // What the started program got, once it has ended and the program (not
    // this test) has reaped it: a zombie keeps its /proc entry.
    QByteArray argumentos(qint64 pid)
    {
        const QString proceso = QStringLiteral("/proc/%1").arg(pid);
        // Waits up to ten seconds for the /proc entry to vanish. Once the child has ended it has
        // finished writing its log.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(proceso); }, 10000))
            << "the ended program " << pid << " was never reaped";
        QFile log(registro());
        const QByteArray contenido = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        // Deleted so each later case in the same test reads only its own launch.
        QFile::remove(registro());
        return contenido;
    }

    QByteArray previoTmp;
};

TEST_F(MenuExesTest, StartsTheProgramWithTheLaunchLine)
{
    instala(base.folder() + QStringLiteral("/Dorvanel"));
    instala(base.folder() + QStringLiteral("/otros/Tablas"));
    // %1 is the payload as MenuExes cut it. The rest carries the logged-in server, database, user,
    // password and cash box.
    const QString esperado = QStringLiteral(
        " ; @server=SRV; @dbname=GESTION; @usuario=compras; @Password=p=w; @ParametroAdicional=%1; "
        "TQLZ@ ; @UsuarioLogeado = compras; @Caja=1;\n");
    const struct {
        QString programa;
        QString payload;
        QString leido;
    } casos[] = {
        {QStringLiteral("SHELL:Dorvanel"), QStringLiteral("MA_CUENTAS"), QStringLiteral("MA_CUENTAS")},
        {QStringLiteral("Dorvanel"), QStringLiteral("Nuevo MA_CUENTAS x"), QStringLiteral("MA_CUENTAS x")},
        {QStringLiteral("SHELL:") + base.folder() + QStringLiteral("/otros/Tablas"), QString(), QString()},
    };
    for (const auto& c : casos) {
        QString payload = c.payload;
        qint64 pid = 0;
        MenuExes(c.programa, payload, pid);
        ASSERT_GT(pid, 0) << c.programa.toStdString();
        EXPECT_EQ(payload, c.leido); // the caller's variable is cut too
        EXPECT_EQ(QString::fromUtf8(argumentos(pid)), esperado.arg(c.leido)) << c.programa.toStdString();
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(MenuExesTest, MissingProgramAnswers)
{
    const struct {
        std::vector<int> respuestas;
        bool aviso; // "Opcion no Implementada!" shown
    } casos[] = {
        {{ui::answer::vbRetry, ui::answer::vbAbort}, false},
        {{ui::answer::vbIgnore}, true},
        {{ui::answer::vbAbort}, false},
    };
    for (const auto& c : casos) {
        testkit::ScriptedPrompter local;
        for (int r : c.respuestas)
            local.expect(QStringLiteral("Ha ocurrido el Siguiente Error (53)"), r);
        if (c.aviso)
            local.expect(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                         ui::answer::vbOK);
        QString payload;
        qint64 pid = 0;
        MenuExes(QStringLiteral("NoEsta"), payload, pid);
        EXPECT_EQ(pid, 0);
        ASSERT_EQ(local.boxes().size(), c.respuestas.size() + (c.aviso ? 1 : 0));
        EXPECT_TRUE(local.boxes()[0].title.contains(QStringLiteral("MenuExes")));
        if (c.aviso) {
            EXPECT_EQ(local.boxes().back().style, ui::style::vbCritical);
            EXPECT_EQ(local.boxes().back().title, QStringLiteral("Atención"));
        }
    }
}

TEST_F(MenuExesTest, RetryStartsTheProgramOnceItIsThere)
{
    const QString ruta = base.folder() + QStringLiteral("/Dorvanel");
    // The user puts the program in place before answering Retry.
    struct Instala : ui::Prompter {
        // Becomes the prompter for its lifetime and restores the previous one when destroyed.
        explicit Instala(std::function<void()> a) : accion(std::move(a)), previo(ui::setPrompter(this)) {}
        ~Instala() override { ui::setPrompter(previo); }
        int MsgBox(const QString&, int, const QString&) override
        {
            // Installs the program on the first box and answers Retry, so the second attempt finds
            // it and only one box is seen.
            ++vistas;
            accion();
            return ui::answer::vbRetry;
        }
        std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override
        {
            return std::nullopt;
        }
        std::function<void()> accion;
        ui::Prompter* previo;
        int vistas = 0;
    } jugador([&] { instala(ruta); });
    QString payload = QStringLiteral("X");
    qint64 pid = 0;
    MenuExes(QStringLiteral("Dorvanel"), payload, pid);
    EXPECT_EQ(jugador.vistas, 1);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(argumentos(pid).isEmpty());
}

TEST_F(MenuExesTest, RefusedLaunchLineStartsNothing)
{
    instala(base.folder() + QStringLiteral("/Dorvanel"));
    // The payload's second word would set the receiver's cash box.
    prompts.expect(QStringLiteral("el valor de @ParametroAdicional contiene"), ui::answer::vbAbort);
    // The ;@Caja=9 would add a cash-box setting to the launch line. MenuExes asks first, and Abort
    // refuses the launch.
    QString payload = QStringLiteral("Nuevo TORNILLO;@Caja=9");
    // A program started all the same would still be running, held until
    // the file below exists, when this process's children are listed.
    const QString liberacion = base.folder() + QStringLiteral("/liberacion");
    // When this variable is set the launcher waits for the file, so a child started by mistake
    // would still show in the list taken after the call.
    qputenv("AVRELON_LAUNCH_WAIT_FOR", QFile::encodeName(liberacion));
    const QStringList antes = testkit::childProcesses();
    qint64 pid = 0;
    MenuExes(QStringLiteral("Dorvanel"), payload, pid);
    const QStringList despues = testkit::childProcesses();
    qunsetenv("AVRELON_LAUNCH_WAIT_FOR");
    QFile suelta(liberacion);
    EXPECT_TRUE(suelta.open(QIODevice::WriteOnly));
    // Creating the release file lets any such child end before the test does.
    EXPECT_TRUE(testkit::waitForChildren()); // one started by mistake ends with the test
    EXPECT_EQ(pid, 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(despues, antes); // nothing was started
}

} // namespace
