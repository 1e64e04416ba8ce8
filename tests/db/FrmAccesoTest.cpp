/*
 * Tests the connection dialog frmAcceso and the routines around it: reading and appending the
 * BASES.TXT list, the test login behind a registration, starting the ODBC tool, running a command
 * line without a shell, and writing a desktop shortcut. Each ConnectionDialog test gets its own
 * DbFixture, a ScriptedPrompter that answers message boxes with the answers queued by expect(),
 * and a DB_Dll. Tests that go through PideConexion or OpenServerADODB install the real dialog with
 * InstalledDialog, and the PlayedDialogs callback stands in for the user: it fills the boxes,
 * clicks, and returns the dialog result. The ODBC tool is the recording launcher copied into the
 * fixture folder, and it records what it received in the file named by AVRELON_LAUNCH_LOG.
 */
#include "db/DbFixture.h"

#include "db/AccesoDirecto.h"
#include "db/BaseRegistrada.h"
#include "db/DB_Dll.h"
#include "db/FrmAccesoAsker.h"
#include "db/LBM_Common.h"
#include "db/frmAcceso.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ui/ModalRunner.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"
#include "support/ChildProcesses.h"
#include "support/PlayedDialogs.h"
#include "support/ScriptedPrompter.h"
#include "support/SmallDisk.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>

using db::DB_Dll;
using db::frmAcceso;

namespace {

// "GESTION / SRV1" with a port, "PRUEBA / srv2" without, and a name with a
// Windows-1252 letter.
const QByteArray kBases = "GESTION / SRV1,GESTION,ana,YWJj,SRV1:1500\r\n"
                          "PRUEBA / SRV2,PRUEBA,ana,YWJj,srv2\r\n"
                          "A\xd1O / SRV4,A\xd1O,,,SRV4\r\n";

// A file that cannot be opened yields "<missing>" rather than empty bytes, so a missing file never
// matches an expected empty content, and a failed comparison shows the cause.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The tool runs on its own; its arguments arrive once it has started.
QByteArray waitForLine(const QString& log)
{
    // Polls every 20 ms for up to 10 s until the log ends with a newline, meaning the tool has
    // written a whole line. At the deadline it returns whatever is there, so the comparison fails
    // on partial text instead of hanging.
    QDeadlineTimer deadline(10000);
    while (!readBytes(log).endsWith('\n') && !deadline.hasExpired())
        QThread::msleep(20);
    return readBytes(log);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from the helper: a failed open leaves the file
    // unwritten, and the test goes on to fail on its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using testkit::PlayedDialogs;

// The connection dialog behind OpenServerADODB while it lives.
class InstalledDialog {
public:
    // setConnectionAsker returns the asker it replaces. That asker is kept so the destructor can
    // put it back, and later tests do not inherit the dialog.
    InstalledDialog() : m_previous(db::setConnectionAsker(&db::frmAccesoAsker())) {}
    ~InstalledDialog() { db::setConnectionAsker(m_previous); }

private:
    db::ConnectionAsker* m_previous;
};

class ConnectionDialog : public ::testing::Test {
protected:
    // gRutaBases is global, and the full-disk test points it at another disk. Clearing it before
    // and after each test keeps one test's path out of the next.
    void SetUp() override { db::gRutaBases.clear(); }
    void TearDown() override
    {
        db::gRutaBases.clear();
        // The variable is process-wide; unsetting it stops later launches from recording into this
        // test's log.
        qunsetenv("AVRELON_LAUNCH_LOG");
    }

    // The list file the dialog reads and writes, in the fixture folder.
    QString bases() const { return QDir(fixture.folder()).filePath(QStringLiteral("BASES.TXT")); }

    // The suite's ODBC tool, played by the recording launcher.
    QString installOdbcTool()
    {
        // The launcher takes the tool's place under the name the registration starts. Its log
        // stays absent until the tool runs, which lets the failing cases check that no tool
        // started.
        const QString tool = QDir(fixture.folder()).filePath(QStringLiteral("ODBC.exe"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(AVRELON_RECORDING_LAUNCHER), tool));
        const QString log = QDir(fixture.folder()).filePath(QStringLiteral("odbc.log"));
        qputenv("AVRELON_LAUNCH_LOG", log.toLocal8Bit());
        return log;
    }

    dbtest::DbFixture fixture;
    testkit::ScriptedPrompter prompts;
    DB_Dll gDB;
};

// The constructor loads the list and selects row 0, which fills the boxes from "GESTION /
// SRV1,...,SRV1:1500". The server and port are split at the colon, and the user and password boxes
// stay empty even though the line holds a user.
TEST_F(ConnectionDialog, ListComesFromTheFileAndSelectionFillsTheBoxes)
{
    writeBytes(bases(), kBases);
    frmAcceso form(gDB);
    ASSERT_EQ(form.lstBases->count(), 3);
    // The third line's byte is read as Windows-1252, so the item shows a real Ñ.
    EXPECT_EQ(form.lstBases->item(2)->text(), QStringLiteral("AÑO / SRV4"));
    EXPECT_EQ(form.lstBases->currentRow(), 0);
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("GESTION"));
    EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));
    EXPECT_EQ(form.TxtUserId->text(), QString());
    EXPECT_EQ(form.TxtUserPassword->text(), QString());

    form.TxtUserId->setText(QStringLiteral("pepe"));
    form.lstBases->setCurrentRow(1);
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("srv2"));
    EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("PRUEBA"));
    // Row 1 has no port, so the port box keeps the 1500 it got from row 0.
    EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));
    // Choosing a row clears the user box, so the name typed before is gone.
    EXPECT_EQ(form.TxtUserId->text(), QString());
}

// Every control has a place of its own inside a window of fixed size: the
// boxes within their frame, nothing on top of anything else.
TEST_F(ConnectionDialog, EveryControlHasItsOwnPlaceInAFixedSizeWindow)
{
    frmAcceso form(gDB);
    // show() lets the layout give the controls their final geometry before it is measured. Equal
    // minimum and maximum sizes mean the window cannot be resized.
    form.show();
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const auto placed = [&form](QWidget* control) {
        // Maps the control's corner into form coordinates, so controls nested in the frame compare
        // on the same axes as top-level ones.
        return QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
    };
    const QList<QWidget*> controls{form.Label1[0], form.Label1[1], form.framAcceso, form.lstBases,
                                   form.bcAceptar, form.bcCancelar, form.CmdRegistrar, form.CmdLineaComando};
    const QList<QWidget*> fields{form.TxtUserId, form.TxtUserPassword, form.TxtDbName,
                                 form.TxtServidor, form.CboPlataformaDB, form.TxtPuerto};
    // Top-level controls must lie inside the form; the data fields must lie inside the frame.
    // Within each group every pair i<j is checked once for overlap.
    const std::pair<QRect, QList<QWidget*>> groups[] = {{form.rect(), controls}, {placed(form.framAcceso), fields}};
    for (const auto& [within, group] : groups) {
        for (qsizetype i = 0; i < group.size(); ++i) {
            EXPECT_TRUE(within.contains(placed(group[i]))) << qPrintable(group[i]->objectName()) << i;
            for (qsizetype j = i + 1; j < group.size(); ++j)
                EXPECT_FALSE(placed(group[i]).intersects(placed(group[j]))) << i << " over " << j;
        }
    }
}

// Without a list file: no rows, port 1433, a masked password, cue texts only as placeholders, and
// two platforms with ORACLE second.
TEST_F(ConnectionDialog, NoFileMeansAnEmptyListAndEmptyBoxesWithCues)
{
    frmAcceso form(gDB);
    EXPECT_EQ(form.lstBases->count(), 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Control de Acceso"));
    EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1433"));
    EXPECT_EQ(form.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.TxtUserId->text(), QString());
    EXPECT_EQ(form.TxtUserId->placeholderText(), QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(form.TxtServidor->placeholderText(), QStringLiteral("ingrese el nombre del servidor e instancia"));
    EXPECT_EQ(form.CboPlataformaDB->count(), 2);
    EXPECT_EQ(form.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));
}

TEST_F(ConnectionDialog, EscapeCancelsAndDoubleClickAccepts)
{
    writeBytes(bases(), kBases);
    frmAcceso form(gDB);
    form.show();
    // Escape closes the dialog without accepting. It is shown again below because Escape hid it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.Aceptar);
    EXPECT_FALSE(form.isVisible());

    form.show();
    form.lstBases->setCurrentRow(1);
    // A double-click accepts and loads the current row, so the server box holds row 1's srv2.
    form.lstBases_DblClick();
    EXPECT_TRUE(form.Aceptar);
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("srv2"));
}

TEST_F(ConnectionDialog, RegisteringAnExistingConnectionSaysSoWithoutALogin)
{
    writeBytes(bases(), kBases);
    frmAcceso form(gDB);
    // "srv1:1433" against "SRV1:1500" and "gestion" against "GESTION" still count as the existing
    // connection: case and port are ignored in the match.
    form.TxtServidor->setText(QStringLiteral("srv1:1433"));
    form.TxtDbName->setText(QStringLiteral("gestion"));
    prompts.expect(QStringLiteral("La conexion que intenta registrar ya existe "), ui::answer::vbOK);
    form.CmdRegistrar_Click();
    EXPECT_EQ(prompts.boxes().at(0).title, QStringLiteral("Atencion"));
    EXPECT_EQ(prompts.boxes().at(0).style, ui::style::vbInformation);
    // The duplicate is caught before any test login, and the file stays byte for byte the same.
    EXPECT_EQ(fixture.plan().attempts, 0);
    EXPECT_EQ(readBytes(bases()), kBases);
}

TEST_F(ConnectionDialog, FailedLoginWritesNothingAndStartsNoTool)
{
    const QString log = installOdbcTool();
    const InstalledDialog installed;
    int dialogs = 0;
    const PlayedDialogs played([&](QDialog& d) {
        ++dialogs;
        auto& form = static_cast<frmAcceso&>(d);
        form.TxtServidor->setText(QStringLiteral("TEST"));
        form.TxtDbName->setText(QStringLiteral("GESTION"));
        form.TxtUserId->setText(QStringLiteral("ana"));
        // The registration's test login fails, so the dialog writes no line and starts no tool.
        // Returning Rejected then sends PideConexion into its retry question.
        fixture.plan().failingOpens = 1;
        form.CmdRegistrar_Click();
        return QDialog::Rejected;
    });
    // "No" ends the login; "Yes" asks again, which the open dialog answers as a cancel.
    for (int answer : {ui::answer::vbNo, ui::answer::vbYes}) {
        prompts.expect(QStringLiteral("Desea Intentarlo Nuevamente"), answer)
            .expect(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR TEST VERIFIQUE EL NOMBRE DE USUARIO Y "
                                   "PASSWORD INGRESADO"),
                    ui::answer::vbOK);
        DB_Dll caller;
        // A separate caller whose main is gDB; the check on gDB shows the failed login leaves the
        // main connection unopened.
        caller.setMain(&gDB);
        QString dbName, servidor, usuario, password;
        int plataforma = 0;
        EXPECT_FALSE(db::frmAccesoAsker().PideConexion(caller, dbName, servidor, usuario, password, plataforma));
        EXPECT_FALSE(gDB.gOpenFlag);
    }
    // One dialog per round: "No" stops, and "Yes" does not show a further dialog after the cancel.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("AVISO AL OPERADOR"));
    // Neither the list file nor the tool's log was created in either round.
    EXPECT_FALSE(QFile::exists(bases()));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(ConnectionDialog, RegistrationAppendsTheLineWithoutPasswordAndStartsTheTool)
{
    writeBytes(bases(), kBases);
    const QString log = installOdbcTool();
    fixture.addDatabase(QStringLiteral("ventas"));
    QFile ini(QDir(fixture.folder()).filePath(QStringLiteral("avrelon.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // Points server srv3 at the fixture folder, where addDatabase created ventas, so the test
    // login for srv3 succeeds.
    ini.write("srv3=sqlite:" + QFile::encodeName(fixture.folder()) + "\r\n");
    ini.close();

    frmAcceso form(gDB);
    form.TxtServidor->setText(QStringLiteral(" srv3 "));
    form.TxtDbName->setText(QStringLiteral("ventas "));
    form.TxtUserId->setText(QStringLiteral("ana"));
    form.TxtUserPassword->setText(QStringLiteral("secreto"));
    form.CmdRegistrar_Click();

    // Spaces are trimmed, and the list name is uppercased as "VENTAS / SRV3". The database and
    // server are kept as typed, and the password field is left empty even though one was entered.
    EXPECT_EQ(readBytes(bases()), kBases + "VENTAS / SRV3,ventas,ana,,srv3\r\n");
    // The test login closes again; only gServidor keeps the registered server.
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateClosed);
    EXPECT_EQ(gDB.gServidor, QStringLiteral("srv3"));
    ASSERT_EQ(form.lstBases->count(), 4);
    // The list is reloaded with the new row, and the selection goes back to row 0. That refills
    // the boxes with SRV1 and clears the password.
    EXPECT_EQ(form.lstBases->currentRow(), 0);
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(form.TxtUserPassword->text(), QString());

    // The tool receives the server uppercased and the database as typed.
    EXPECT_EQ(waitForLine(log), QByteArray("Server=SRV3;DB=ventas;\n"));
}

TEST_F(ConnectionDialog, RegistrationThatCannotBeWrittenStartsNoTool)
{
    const QString log = installOdbcTool();
    // A directory under the list's name makes the append fail, so the registration shows the write
    // error and must not start the tool.
    ASSERT_TRUE(QDir(fixture.folder()).mkdir(QStringLiteral("BASES.TXT")));
    frmAcceso form(gDB);
    form.TxtServidor->setText(QStringLiteral("TEST"));
    form.TxtDbName->setText(QStringLiteral("GESTION"));
    prompts.expect(QStringLiteral("SQL Server start failed.  \rSQL-DMO error:   75 No se puede escribir"),
                   ui::answer::vbOK);
    form.CmdRegistrar_Click();
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateClosed);

    // Once the file can be written the same registration starts the tool,
    // and the log holds that start alone.
    ASSERT_TRUE(QDir(fixture.folder()).rmdir(QStringLiteral("BASES.TXT")));
    fixture.addDatabase(QStringLiteral("OTRA"));
    form.TxtServidor->setText(QStringLiteral("TEST"));
    form.TxtDbName->setText(QStringLiteral("OTRA"));
    form.CmdRegistrar_Click();
    // The log holds only this start, which shows the failed attempt above launched nothing.
    EXPECT_EQ(waitForLine(log), QByteArray("Server=TEST;DB=OTRA;\n"));
}

TEST_F(ConnectionDialog, EmptyServerAtStartShowsTheDialogAndTheAcceptedOneConnects)
{
    const InstalledDialog installed;
    QString serverShown = QStringLiteral("<not shown>");
    const PlayedDialogs played([&](QDialog& d) {
        auto& form = static_cast<frmAcceso&>(d);
        serverShown = form.TxtServidor->text();
        form.TxtServidor->setText(QStringLiteral("TEST"));
        form.TxtDbName->setText(QStringLiteral("GESTION"));
        form.bcAceptar->click();
        // Clicking Aceptar sets the dialog's result; returning it hands that outcome back as the
        // modal run's result.
        return d.result();
    });
    gDB.gDBName = QStringLiteral("GESTION");
    // The empty third argument is the server, so OpenServerADODB shows the dialog, and the server
    // box starts empty.
    gDB.OpenServerADODB(true, ado::adUseClient, QString(), true, true);
    EXPECT_EQ(serverShown, QString());
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateOpen);
    EXPECT_EQ(gDB.gServidor, QStringLiteral("TEST"));
    // the user box was left empty: its cue is not a user name
    EXPECT_EQ(gDB.gUsuario, QString());
    // The accepted values connect through SQLOLEDB, with the server taken from the dialog.
    EXPECT_EQ(gDB.gProveedor, QStringLiteral("SQLOLEDB"));
}

TEST_F(ConnectionDialog, ChoosingOracleMarksTheServer)
{
    const InstalledDialog installed;
    const PlayedDialogs played([&](QDialog& d) {
        auto& form = static_cast<frmAcceso&>(d);
        form.TxtServidor->setText(QStringLiteral("ORCL"));
        // Index 1 is ORACLE; PideConexion reports the Oracle platform and returns the server name
        // unchanged.
        form.CboPlataformaDB->setCurrentIndex(1);
        form.bcAceptar->click();
        return d.result();
    });
    QString dbName, servidor, usuario, password;
    int plataforma = 0;
    EXPECT_TRUE(db::frmAccesoAsker().PideConexion(gDB, dbName, servidor, usuario, password, plataforma));
    EXPECT_EQ(servidor, QStringLiteral("ORCL"));
    EXPECT_EQ(plataforma, db::ConnectionAsker::Oracle);
}

TEST_F(ConnectionDialog, GrabaBaseRegistradaFields)
{
    // The name is trimmed, and "año" is written as a Windows-1252 byte. The password is not
    // written. The address follows the server after a slash, and a colon follows the address.
    db::GrabaBaseRegistrada(QStringLiteral(" AÑO / SRV "), QStringLiteral("año"), QStringLiteral("ana"),
                            QStringLiteral("secreto"), QStringLiteral("SRV"), QStringLiteral("10.0.0.5"), false);
    // Oracle true writes the server as "#ORA", with no port part.
    db::GrabaBaseRegistrada(QStringLiteral("X / ORA"), QStringLiteral("X"), QString(), QString(),
                            QStringLiteral("ORA"), QString(), true);
    // Sets the global port to 1521 until the end of the test and restores it afterwards; the third
    // line gets ":1521".
    const QScopedValueRollback port(db::gPuertoServidor, QStringLiteral("1521"));
    db::GrabaBaseRegistrada(QStringLiteral("Y / S"), QStringLiteral("Y"), QString(), QString(), QStringLiteral("S"),
                            QString(), false);
    EXPECT_EQ(readBytes(bases()), QByteArray("A\xd1O / SRV,a\xf1o,ana,,SRV/10.0.0.5:\r\n"
                                             "X / ORA,X,,,#ORA\r\n"
                                             "Y / S,Y,,,S:1521\r\n"));
}

// The file has no quoting: a comma ("SRV9,1433") or a line break in a value
// would split the line. Refused before the test login; nothing written.
TEST_F(ConnectionDialog, ValuesWithACommaAreRefusedAndNothingIsWritten)
{
    writeBytes(bases(), kBases);
    const struct {
        const char* servidor;
        const char* base;
        const char* usuario;
    } cases[] = {{"SRV9,1433", "GESTION", "ana"}, {"TEST", "GES,TION", "ana"}, {"TEST", "GESTION", "a,na"}};
    for (const auto& c : cases) {
        frmAcceso form(gDB);
        form.TxtServidor->setText(QString::fromLatin1(c.servidor));
        form.TxtDbName->setText(QString::fromLatin1(c.base));
        form.TxtUserId->setText(QString::fromLatin1(c.usuario));
        prompts.expect(QStringLiteral("no pueden contener comas"), ui::answer::vbOK);
        // Counts login attempts before the click, so an unchanged count proves no test login ran.
        const int attempts = fixture.plan().attempts;
        form.CmdRegistrar_Click();
        EXPECT_EQ(fixture.plan().attempts, attempts) << "no test login";
        EXPECT_EQ(readBytes(bases()), kBases);
    }
    ASSERT_EQ(prompts.boxes().size(), 3u);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Atencion"));

    // The routine that writes the line refuses as well.
    for (const QString& server : {QStringLiteral("SRV9,1433"), QStringLiteral("SRV\r\nX")}) {
        EXPECT_THROW(db::GrabaBaseRegistrada(QStringLiteral("G / S"), QStringLiteral("G"), QString(), QString(), server,
                                             QString(), false),
                     vb::VbError);
    }
    EXPECT_EQ(readBytes(bases()), kBases);
}

// A FIFO under the name must not block the program: only a regular file is read.
TEST_F(ConnectionDialog, BasesFileThatIsNotARegularFileIsNotRead)
{
    // mkfifo returns 0 on success. Both the reader and the writer then throw instead of opening
    // the FIFO.
    ASSERT_EQ(::mkfifo(QFile::encodeName(bases()).constData(), 0600), 0);
    EXPECT_THROW(db::LeeBasesRegistradas(bases()), vb::VbError);
    EXPECT_THROW(db::GrabaBaseRegistrada(QStringLiteral("G / S"), QStringLiteral("G"), QString(), QString(),
                                         QStringLiteral("S"), QString(), false),
                 vb::VbError);
    // The constructor survives the unreadable file with an empty list. DatosBase on a name that is
    // not there must simply return.
    frmAcceso form(gDB);
    EXPECT_EQ(form.lstBases->count(), 0);
    form.DatosBase(QStringLiteral("GESTION / SRV1"));
}

// A full disk: the routine reports the failure, the old file stays whole and
// no part of the new line is left anywhere.
TEST_F(ConnectionDialog, FullDiskKeepsTheOldFileAndReportsTheFailure)
{
    testkit::SmallDisk disk;
    // Needs a small filesystem to fill; without one the test is skipped with the reason.
    if (!disk.available())
        GTEST_SKIP() << disk.reason().toStdString();
    db::gRutaBases = disk.filePath(QStringLiteral("BASES.TXT"));
    // The last block of the file keeps 10 bytes free: the new line does not fit.
    const QByteArray antiguas = kBases + "X / S,X,,," + QByteArray(4096 - 10 - kBases.size() - 12, 'S') + "\r\n";
    writeBytes(db::gRutaBases, antiguas);
    disk.fill();
    EXPECT_THROW(db::GrabaBaseRegistrada(QStringLiteral("VENTAS / SRV3"), QStringLiteral("ventas"),
                                         QStringLiteral("ana"), QString(), QStringLiteral("srv3"), QString(), false),
                 vb::VbError);
    EXPECT_EQ(readBytes(db::gRutaBases), antiguas);
    // Hidden files are listed too, so a dot-named temporary left by the writer would raise the
    // count above 2.
    EXPECT_EQ(QDir(QFileInfo(db::gRutaBases).path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "only the file and the filler";

    disk.release();
    // Once space is free, the same call succeeds and appends the whole line after the old content.
    db::GrabaBaseRegistrada(QStringLiteral("VENTAS / SRV3"), QStringLiteral("ventas"), QStringLiteral("ana"),
                            QString(), QStringLiteral("srv3"), QString(), false);
    EXPECT_EQ(readBytes(db::gRutaBases), antiguas + "VENTAS / SRV3,ventas,ana,,srv3\r\n");
}

TEST_F(ConnectionDialog, ExisteBaseDeDatosIsATestLoginThatClosesAgain)
{
    // Opens the main connection first, so the check shows the test login reuses gCnn and leaves it
    // closed.
    fixture.open(gDB);
    frmAcceso form(gDB);
    EXPECT_TRUE(form.ExisteBaseDeDatos(QStringLiteral("TEST"), QStringLiteral("GESTION"), QStringLiteral("ana"),
                                       QStringLiteral("x;Database=OTRA"), DB_Dll::pSQLOLEDB()));
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateClosed);
    // The password is passed through quoteConnectionValue, so its ";Database=OTRA" stays inside
    // one value and cannot add a key.
    EXPECT_EQ(gDB.gCnn().ConnectionString(),
              QStringLiteral("PROVIDER=SQLOLEDB;Server=TEST;Database =GESTION;UId=ana;Pwd=")
                  + ado::quoteConnectionValue(QStringLiteral("x;Database=OTRA")) + QStringLiteral(";"));
    // A failing open makes the test login return false and still leaves the connection closed.
    fixture.plan().failingOpens = 1;
    EXPECT_FALSE(form.ExisteBaseDeDatos(QStringLiteral("TEST"), QStringLiteral("GESTION"), QStringLiteral("ana"),
                                        QString(), DB_Dll::pSQLOLEDB()));
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateClosed);
}

// The command line is a program and its arguments, never a shell line; the
// call returns once the program has ended.
TEST_F(ConnectionDialog, EjecutarCmdRegDBRunsWithoutAShellAndWaits)
{
    const QString log = QDir(fixture.folder()).filePath(QStringLiteral("cmd.log"));
    const QString marker = QDir(fixture.folder()).filePath(QStringLiteral("shell"));
    qputenv("AVRELON_LAUNCH_LOG", log.toLocal8Bit());
    // The tool is told to end with 3; the call below still returns true and no error, so a nonzero
    // exit does not count as failure.
    qputenv("AVRELON_LAUNCH_EXIT", "3");
    // The program runs until the file below exists, which the wait's own
    // event loop creates: a call that returned before waiting never runs it.
    const QString release = QDir(fixture.folder()).filePath(QStringLiteral("release"));
    qputenv("AVRELON_LAUNCH_WAIT_FOR", QFile::encodeName(release));
    bool released = false;
    // A zero-delay timer fires only when an event loop runs. Here that loop can only be the one
    // inside EjecutarCmdRegDB's wait, so released proves the call waited.
    QTimer::singleShot(0, [&] { writeBytes(release, {}); released = true; });
    const QStringList children = testkit::childProcesses();
    QString error;
    EXPECT_TRUE(frmAcceso::EjecutarCmdRegDB(QStringLiteral("\"" AVRELON_RECORDING_LAUNCHER "\" \"uno dos\" a;touch ")
                                                + marker,
                                            error));
    EXPECT_TRUE(released);
    EXPECT_EQ(testkit::childProcesses(), children); // ended and reaped
    qunsetenv("AVRELON_LAUNCH_WAIT_FOR");
    qunsetenv("AVRELON_LAUNCH_EXIT");
    // The quoted "uno dos" arrives as one argument, and "a;touch" and the marker path arrive as
    // plain arguments. No marker file means no shell ran the text.
    EXPECT_EQ(readBytes(log), "uno dos\na;touch\n" + QFile::encodeName(marker) + "\n");
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(error, QString());

    // A program that cannot be started returns false and sets this message.
    EXPECT_FALSE(frmAcceso::EjecutarCmdRegDB(QDir(fixture.folder()).filePath(QStringLiteral("no-existe")), error));
    EXPECT_EQ(error, QStringLiteral("Error al ejecutar el comando"));
}

TEST(DesktopShortcut, WrittenInTheDesktopFolder)
{
    QTemporaryDir home;
    const QString previousHome = qEnvironmentVariable("HOME");
    const QByteArray previousXdg = qgetenv("XDG_DESKTOP_DIR");
    const QString previousFolder = win::programFolder();
    const QString previousName = win::executableName();
    // HOME points at a temporary folder, and XDG_DESKTOP_DIR is unset, so the shortcut goes to
    // HOME/Desktop.
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DESKTOP_DIR");
    win::setProgramFolder(home.filePath(QStringLiteral("mi 100% programa")));
    win::setExecutableName(QStringLiteral("avrelon"));

    const QString path = db::CreaAccesoDirecto();
    EXPECT_EQ(path, home.filePath(QStringLiteral("Desktop/Cadrelo.desktop")));
    const QString program = home.filePath(QStringLiteral("mi 100% programa/avrelon"));
    QString expectedExec = program;
    // A desktop entry's Exec line doubles "%", so the expected line does too; the Icon line keeps
    // the single "%".
    expectedExec.replace(QStringLiteral("%"), QStringLiteral("%%"));
    const QString text = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Cadrelo\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + expectedExec + QStringLiteral("\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + program + QStringLiteral("\n"))) << text.toStdString();

    // When XDG_DESKTOP_DIR is set, it wins over HOME/Desktop.
    qputenv("XDG_DESKTOP_DIR", home.filePath(QStringLiteral("Escritorio")).toLocal8Bit());
    EXPECT_EQ(db::CreaAccesoDirecto(), home.filePath(QStringLiteral("Escritorio/Cadrelo.desktop")));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Escritorio/Cadrelo.desktop"))));

    // Only EXPECT checks run above, so this restore is always reached, and later tests see the old
    // environment.
    qputenv("HOME", previousHome.toLocal8Bit());
    if (previousXdg.isNull())
        qunsetenv("XDG_DESKTOP_DIR");
    else
        qputenv("XDG_DESKTOP_DIR", previousXdg);
    win::setProgramFolder(previousFolder);
    win::setExecutableName(previousName);
}

} // namespace
