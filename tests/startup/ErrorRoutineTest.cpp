/*
 * Checks AvisoError, which shows an error box for a VbError and appends one line per call to a
 * log, and ArchivoAvisoError, which names that log. The fixture points XDG_STATE_HOME and TMPDIR
 * at temporary folders of its own, fixes the clock and scripts the box answers. This lets the
 * log's bytes be compared whole after each call. Each test reads the log back from disk at the
 * path the fixture expects.
 */
#include "StartupFixture.h"

#include "startup/ErrorRoutine.h"

#include "platform/vb/VbError.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <sys/stat.h>

using namespace startup;

namespace {

// Points the user's state folder and the temporary folder at folders of the
// test's own.
class ErrorRoutineTest : public StartupTest {
protected:
    // Both variables are saved before they are changed, so the destructor can restore them for the
    // rest of the process.
    ErrorRoutineTest()
        : m_previousState(qgetenv("XDG_STATE_HOME")), m_previousTmp(qgetenv("TMPDIR")),
          m_clock(QDateTime(QDate(2024, 3, 9), QTime(17, 5, 9)))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.path()));
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }
    ~ErrorRoutineTest() override
    {
        restore("XDG_STATE_HOME", m_previousState);
        restore("TMPDIR", m_previousTmp);
    }
    static void restore(const char* name, const QByteArray& previous)
    {
        // A variable that was empty or unset before the test ends up unset.
        if (previous.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, previous);
    }

    // The expected log: TQERR.LOG in an avrelon folder under the state folder.
    QString logPath() const { return m_dir.filePath(QStringLiteral("avrelon/TQERR.LOG")); }
    QByteArray logBytes() const
    {
        QFile f(logPath());
        // A log that is missing reads as empty bytes, so the zero-number test checks that the file
        // exists separately.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    QByteArray m_previousState;
    QByteArray m_previousTmp;
    testkit::FixedClock m_clock;
    testkit::ScriptedPrompter m_prompts;
};

// In the shared temporary folder the first user's log would refuse every
// other user's lines: each user writes to a folder of their own.
TEST_F(ErrorRoutineTest, LogLivesInTheUsersOwnFolder)
{
    // Ignore lets the call return at once; the log's last line records the answer's name.
    m_prompts.answer(ui::answer::vbIgnore);
    AvisoError(vb::VbError(5, QStringLiteral("x")), std::nullopt, QStringLiteral("Cfg"));
    EXPECT_EQ(ArchivoAvisoError(), logPath());
    EXPECT_TRUE(logBytes().endsWith("Respondi\xF3 : Ignorar\r\n"));
    // Nothing is written to the temporary folder, which other users share.
    EXPECT_TRUE(QDir(m_tmp.path()).isEmpty());
}

TEST_F(ErrorRoutineTest, BoxTitleAndLogLinePerRoutineNumberAndAnswer)
{
    struct Case {
        std::optional<QString> rutina;
        long numero;
        QString descripcion;
        std::optional<int> botones;
        int respuesta;
        QString texto;
        QString titulo;
        int estilo;
        QByteArray linea;
    };
    // The box text is this prefix, the number, a closing parenthesis, a space and the trimmed
    // description; for example, "  Conexion cerrada  " loses its outer spaces.
    const QString base = QStringLiteral("Ha ocurrido el Siguiente Error (");
    // With no buttons given the style is 18, while given ones (0, 4) pass through unchanged. A
    // routine name adds " - name" to the title and the log; with no routine it is dropped, and an
    // empty one keeps the dash. Answers 4, 5, 3 and 6 log Reintentar, Ignorar, Abortar and Sí, and
    // answer 1 logs no name.
    const Case cases[] = {
        {QStringLiteral("Cfg"), 3709, QStringLiteral("  Conexion cerrada  "), std::nullopt, 4,
         base + QStringLiteral("3709) Conexion cerrada"),
         QStringLiteral("ADODB - Cfg Aviso al operador!!! - 2 "), 18,
         "03-09-2024 17:05:09 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (3709) "
         "Conexion cerrada Respondi\xF3 : Reintentar\r\n"},
        {std::nullopt, -2147467259, QStringLiteral("Falla"), std::nullopt, 5,
         base + QStringLiteral("-2147467259) Falla"), QStringLiteral("ADODB Aviso al operador!!! - 2 "),
         18,
         "03-09-2024 17:05:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147467259) Falla "
         "Respondi\xF3 : Ignorar\r\n"},
        {QStringLiteral("MenuExes"), 53, QStringLiteral("Año sin archivo"), std::nullopt, 3,
         base + QStringLiteral("53) Año sin archivo"),
         QStringLiteral("ADODB - MenuExes Aviso al operador!!! - 2 "), 18,
         "03-09-2024 17:05:09 Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53) "
         "A\xF1o sin archivo Respondi\xF3 : Abortar\r\n"},
        {QString(), 13, QStringLiteral("Tipos"), 0, 1, base + QStringLiteral("13) Tipos"),
         QStringLiteral("ADODB -  Aviso al operador!!! - 2 "), 0,
         "03-09-2024 17:05:09 Rutina: - Mensaje Ha ocurrido el Siguiente Error (13) Tipos "
         "Respondi\xF3 : \r\n"},
        {QStringLiteral("X"), 7, QStringLiteral("Memoria"), 4, 6, base + QStringLiteral("7) Memoria"),
         QStringLiteral("ADODB - X Aviso al operador!!! - 2 "), 4,
         "03-09-2024 17:05:09 Rutina: - X Mensaje Ha ocurrido el Siguiente Error (7) Memoria "
         "Respondi\xF3 : S\xED\r\n"},
    };
    // Each call adds one line, so after each case the file must equal all lines so far. The stamp
    // puts the fixed clock's month first, and the text is stored one byte per character, so Año
    // becomes A\xF1o.
    QByteArray expectedLog;
    for (const Case& c : cases) {
        m_prompts.answer(c.respuesta);
        // The error's source, ADODB, starts each box title.
        const vb::VbError error(c.numero, c.descripcion, QStringLiteral("ADODB"));
        EXPECT_EQ(AvisoError(error, c.botones, c.rutina), c.respuesta);
        const testkit::ShownBox& box = m_prompts.boxes().back();
        EXPECT_EQ(box.prompt, c.texto);
        EXPECT_EQ(box.title, c.titulo);
        EXPECT_EQ(box.style, c.estilo);
        expectedLog += c.linea;
        EXPECT_EQ(logBytes(), expectedLog);
    }
    // Exactly one box is shown per case.
    EXPECT_EQ(m_prompts.boxes().size(), std::size(cases));
}

TEST_F(ErrorRoutineTest, NumberZeroShowsNothingButCreatesAnEmptyLog)
{
    // Error number 0 returns 0 with no box, but still creates the log, empty.
    EXPECT_EQ(AvisoError(vb::VbError(0, QStringLiteral("nada")), std::nullopt, QStringLiteral("Cfg")), 0);
    EXPECT_TRUE(m_prompts.boxes().empty());
    ASSERT_TRUE(QFileInfo::exists(logPath()));
    EXPECT_TRUE(logBytes().isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(logPath()).constData(), &st), 0);
    // The log is readable and writable by its owner only, mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ErrorRoutineTest, LogThatIsASymbolicLinkOrAFolderIsNotWritten)
{
    const QString target = m_dir.filePath(QStringLiteral("elsewhere.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logPath()).path()));
    // The log path becomes a symbolic link to another file. After the call that file must still be
    // empty, yet the scripted answer 5 comes back.
    ASSERT_TRUE(QFile::link(target, logPath()));
    m_prompts.answer(5);
    EXPECT_EQ(AvisoError(vb::VbError(1, QStringLiteral("uno")), std::nullopt, QStringLiteral("A")), 5);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());

    QFile::remove(logPath());
    // A folder now sits where the log would be; nothing can be written there, but the box's answer
    // is still returned.
    ASSERT_TRUE(QDir().mkpath(logPath()));
    m_prompts.answer(4);
    EXPECT_EQ(AvisoError(vb::VbError(1, QStringLiteral("uno"))), 4); // the box still answers
}

} // namespace
