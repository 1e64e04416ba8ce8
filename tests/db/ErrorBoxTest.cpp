#include "db/DbFixture.h"

#include "db/DB_Dll.h"
#include "db/ErrorLog.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::DB_Dll;
using testkit::ScriptedPrompter;

namespace {

class DbErrorBox : public ::testing::Test {
protected:
    // The program folder and the user's state folder, each a folder of the
    // test's own.
    void SetUp() override
    {
        m_previousFolder = win::programFolder();
        win::setProgramFolder(dir.path());
        m_previousState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(estado.path()));
    }
    void TearDown() override
    {
        win::setProgramFolder(m_previousFolder);
        if (m_previousState.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", m_previousState);
    }

    // The user's log, or a file of the test's folder by its name.
    QByteArray log(const QString& name = {}) const
    {
        QFile file(name.isEmpty() ? logDelUsuario() : dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString logDelUsuario() const { return estado.filePath(QStringLiteral("avrelon/TQERR.LOG")); }

    QTemporaryDir dir;
    QTemporaryDir estado;
    testkit::FixedClock clock{QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9))};
    DB_Dll db;

private:
    QString m_previousFolder;
    QByteArray m_previousState;
};

TEST_F(DbErrorBox, ShowsTheErrorAndAppendsWindows1252Lines)
{
    ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbRetry).answer(ui::answer::vbYes).answer(ui::answer::vbOK);
    const vb::VbError closed(3709, QStringLiteral(" Conexion cerrada "), QStringLiteral("ADODB.Recordset"));

    EXPECT_EQ(db.TratamientoErrores(closed, std::nullopt, QStringLiteral("CierraRecordset")), 4);
    EXPECT_EQ(db.TratamientoErrores(vb::VbError(vb::errnum::E_FAIL, QStringLiteral("Fallo"), QStringLiteral("SRC")),
                                    ui::style::vbYesNo),
              6);
    EXPECT_EQ(db.TratamientoErrores(closed, ui::style::vbOKOnly, QString()), 1);

    ASSERT_EQ(prompts.boxes().size(), 3u);
    EXPECT_EQ(prompts.boxes()[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (3709) Conexion cerrada"));
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("ADODB.Recordset - CierraRecordset Aviso al operador!!! - 5 "));
    EXPECT_EQ(prompts.boxes()[0].style, 18);
    EXPECT_EQ(prompts.boxes()[1].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259) Fallo"));
    EXPECT_EQ(prompts.boxes()[1].title, QStringLiteral("SRC Aviso al operador!!! - 5 "));
    EXPECT_EQ(log(), QByteArray("03-07-2024 14:05:09 Rutina: - CierraRecordset Mensaje Ha ocurrido el Siguiente Error "
                                "(3709) Conexion cerrada Respondi\xF3 : Reintentar\r\n"
                                "03-07-2024 14:05:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147467259) "
                                "Fallo Respondi\xF3 : S\xED\r\n"
                                "03-07-2024 14:05:09 Rutina: - Mensaje Ha ocurrido el Siguiente Error (3709) "
                                "Conexion cerrada Respondi\xF3 : \r\n"));
}

TEST_F(DbErrorBox, NumberZeroShowsAndWritesNothing)
{
    ScriptedPrompter prompts;
    EXPECT_EQ(db.TratamientoErrores(vb::VbError(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_FALSE(QFile::exists(logDelUsuario()));
}

TEST_F(DbErrorBox, ConfiguredLogFileIsUsed)
{
    ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbIgnore);
    db.setArchivoErrores(dir.filePath(QStringLiteral("otro.log")));
    EXPECT_EQ(db.ArchivoErrores().toString(), db.gLogErr);
    db.TratamientoErrores(vb::VbError(5, QStringLiteral("x")));
    EXPECT_TRUE(log(QStringLiteral("otro.log")).endsWith("Respondi\xF3 : Ignorar\r\n"));
    EXPECT_FALSE(QFile::exists(logDelUsuario()));
}

TEST_F(DbErrorBox, FailingLogWriteIsSwallowedAndLinksAreNotFollowed)
{
    ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbAbort).answer(ui::answer::vbRetry);
    db.gLogErr = dir.path();   // a folder cannot take a line
    EXPECT_EQ(db.TratamientoErrores(vb::VbError(5, QStringLiteral("x"))), 3);

    const QString target = dir.filePath(QStringLiteral("target.txt"));
    QFile(target).open(QIODevice::WriteOnly);
    db.gLogErr = dir.filePath(QStringLiteral("link.log"));
    ASSERT_TRUE(QFile::link(target, db.gLogErr));
    EXPECT_EQ(db.TratamientoErrores(vb::VbError(5, QStringLiteral("x"))), 4);
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

// One error, one line: line breaks inside the description and the routine
// name become blanks.
TEST_F(DbErrorBox, LineBreaksInsideValuesStayOnOneLine)
{
    ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbIgnore);
    db.TratamientoErrores(vb::VbError(5, QStringLiteral("primera\r\nsegunda\rtercera\ncuarta")), std::nullopt,
                          QStringLiteral("Rutina\r\nDos"));
    EXPECT_EQ(log(), QByteArray("03-07-2024 14:05:09 Rutina: - Rutina Dos Mensaje Ha ocurrido el Siguiente Error "
                                "(5) primera segunda tercera cuarta Respondi\xF3 : Ignorar\r\n"));
}

// A full disk takes part of a line: the file is cut back to where it was, so
// the next error starts on a line of its own.
TEST_F(DbErrorBox, ShortWriteOnAFullDiskLeavesNoFragment)
{
    testkit::SmallDisk disk;
    if (!disk.available())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.filePath(QStringLiteral("TQERR.LOG"));
    const QByteArray before = QByteArray(4096 - 20 - 2, 'a') + "\r\n";   // 20 bytes left in its block
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    disk.fill();
    EXPECT_FALSE(db::ErrorLogFile(path).append(QString(100, QLatin1Char('b'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    disk.release();
    EXPECT_TRUE(db::ErrorLogFile(path).append(QStringLiteral("siguiente")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before + "siguiente\r\n");
}

// The gate every box passes, over a connection whose link the test kit cuts.
class ErrorBoxGate : public ::testing::Test {
protected:
    void SetUp() override { fixture.open(db); }

    // Begins a transaction the server has answered; then the link dies under
    // a statement whose failure is only noted, so no box has told the loss.
    void pierdeTransaccion()
    {
        db.gCnn().BeginTrans();
        db.gCnn().Execute(QStringLiteral("SELECT 1"));
        fixture.plan().failingExecutes = 1;
        db.EjecutaConsultaSQL(QStringLiteral("SELECT 2"));
        ASSERT_TRUE(db.gCnn().TransactionLost());
    }

    // What the connection answers a statement while the transaction is lost.
    vb::VbError rechazo()
    {
        try {
            db.gCnn().Execute(QStringLiteral("SELECT 3"));
        } catch (const vb::VbError& e) {
            return e;
        }
        ADD_FAILURE() << "the statement ran";
        return vb::VbError(0, QString());
    }

    dbtest::DbFixture fixture;
    DB_Dll db;
};

// A failure inside a transaction that still stands keeps the clerk's answer;
// once the link lost the transaction, Retry and Ignore can mend nothing.
TEST_F(ErrorBoxGate, OnlyALostTransactionTurnsRetryAndIgnoreIntoAbort)
{
    const vb::VbError fallo(vb::errnum::E_FAIL, QStringLiteral("Lock request time out period exceeded."));
    for (const bool perdida : {false, true}) {
        for (const int respuesta : {ui::answer::vbRetry, ui::answer::vbIgnore, ui::answer::vbAbort}) {
            SCOPED_TRACE(std::string(perdida ? "lost, " : "standing, ") + std::to_string(respuesta));
            if (perdida) {
                pierdeTransaccion();
            } else {
                db.gCnn().BeginTrans();
                db.gCnn().Execute(QStringLiteral("SELECT 1"));
            }
            ScriptedPrompter prompts;
            prompts.answerEvery(respuesta);
            EXPECT_EQ(db.TratamientoErrores(fallo), perdida ? ui::answer::vbAbort : respuesta);
            EXPECT_EQ(prompts.boxes().size(), 1u);
            db.gCnn().RollbackTrans();
        }
    }
}

// Each lost transaction is told once: its first refusal has a box, the
// refusals after it none, an unrelated box between them changes nothing;
// the next transaction lost is told again though no box came between.
TEST_F(ErrorBoxGate, EachLostTransactionIsToldOnce)
{
    ScriptedPrompter prompts;
    prompts.answerEvery(ui::answer::vbRetry);
    const vb::VbError otro(vb::errnum::TypeMismatch);
    EXPECT_EQ(db.TratamientoErrores(otro), ui::answer::vbRetry);
    for (std::size_t perdida = 1; perdida <= 2; ++perdida) {
        SCOPED_TRACE(perdida);
        const std::size_t antes = prompts.boxes().size();
        pierdeTransaccion();
        EXPECT_EQ(db.TratamientoErrores(rechazo()), ui::answer::vbAbort);
        ASSERT_EQ(prompts.boxes().size(), antes + 1);
        EXPECT_EQ(db.TratamientoErrores(rechazo()), ui::answer::vbAbort);
        EXPECT_EQ(db.TratamientoErrores(otro), ui::answer::vbAbort);
        EXPECT_EQ(db.TratamientoErrores(rechazo()), ui::answer::vbAbort);
        EXPECT_EQ(prompts.boxes().size(), antes + 2);
        db.gCnn().RollbackTrans();
    }
}

} // namespace
