#include "db/DbFixture.h"

#include "db/AccesoDirecto.h"
#include "db/DB_Dll.h"
#include "db/FrmAccesoAsker.h"
#include "db/LBM_Common.h"
#include "db/frmAcceso.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/ProgramFolder.h"
#include "support/PlayedDialogs.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using db::DB_Dll;
using db::frmAcceso;

namespace {

// "GESTION / SRV1" with a port, "PRUEBA / srv2" without, and a name with a
// Windows-1252 letter.
const QByteArray kBases = "GESTION / SRV1,GESTION,ana,YWJj,SRV1:1500\r\n"
                          "PRUEBA / SRV2,PRUEBA,ana,YWJj,srv2\r\n"
                          "A\xd1O / SRV4,A\xd1O,,,SRV4\r\n";

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The tool runs on its own; its arguments arrive once it has started.
QByteArray waitForLine(const QString& log)
{
    QDeadlineTimer deadline(10000);
    while (!readBytes(log).endsWith('\n') && !deadline.hasExpired())
        QThread::msleep(20);
    return readBytes(log);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using testkit::PlayedDialogs;

// The connection dialog behind OpenServerADODB while it lives.
class InstalledDialog {
public:
    InstalledDialog() : m_previous(db::setConnectionAsker(&db::frmAccesoAsker())) {}
    ~InstalledDialog() { db::setConnectionAsker(m_previous); }

private:
    db::ConnectionAsker* m_previous;
};

class ConnectionDialog : public ::testing::Test {
protected:
    void SetUp() override { db::gRutaBases.clear(); }
    void TearDown() override
    {
        db::gRutaBases.clear();
        qunsetenv("AVRELON_LAUNCH_LOG");
    }

    QString bases() const { return QDir(fixture.folder()).filePath(QStringLiteral("BASES.TXT")); }

    // The suite's ODBC tool, played by the recording launcher.
    QString installOdbcTool()
    {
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

TEST_F(ConnectionDialog, ListComesFromTheFileAndSelectionFillsTheBoxes)
{
    writeBytes(bases(), kBases);
    frmAcceso form(gDB);
    ASSERT_EQ(form.lstBases->count(), 3);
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
    EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));
    EXPECT_EQ(form.TxtUserId->text(), QString());
}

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
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.Aceptar);
    EXPECT_FALSE(form.isVisible());

    form.show();
    form.lstBases->setCurrentRow(1);
    form.lstBases_DblClick();
    EXPECT_TRUE(form.Aceptar);
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("srv2"));
}

TEST_F(ConnectionDialog, RegisteringAnExistingConnectionSaysSoWithoutALogin)
{
    writeBytes(bases(), kBases);
    frmAcceso form(gDB);
    form.TxtServidor->setText(QStringLiteral("srv1:1433"));
    form.TxtDbName->setText(QStringLiteral("gestion"));
    prompts.expect(QStringLiteral("La conexion que intenta registrar ya existe "), ui::answer::vbOK);
    form.CmdRegistrar_Click();
    EXPECT_EQ(prompts.boxes().at(0).title, QStringLiteral("Atencion"));
    EXPECT_EQ(prompts.boxes().at(0).style, ui::style::vbInformation);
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
        caller.setMain(&gDB);
        QString dbName, servidor, usuario, password;
        int plataforma = 0;
        EXPECT_FALSE(db::frmAccesoAsker().PideConexion(caller, dbName, servidor, usuario, password, plataforma));
        EXPECT_FALSE(gDB.gOpenFlag);
    }
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("AVISO AL OPERADOR"));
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
    ini.write("srv3=sqlite:" + QFile::encodeName(fixture.folder()) + "\r\n");
    ini.close();

    frmAcceso form(gDB);
    form.TxtServidor->setText(QStringLiteral(" srv3 "));
    form.TxtDbName->setText(QStringLiteral("ventas "));
    form.TxtUserId->setText(QStringLiteral("ana"));
    form.TxtUserPassword->setText(QStringLiteral("secreto"));
    form.CmdRegistrar_Click();

    EXPECT_EQ(readBytes(bases()), kBases + "VENTAS / SRV3,ventas,ana,,srv3\r\n");
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateClosed);
    EXPECT_EQ(gDB.gServidor, QStringLiteral("srv3"));
    ASSERT_EQ(form.lstBases->count(), 4);
    EXPECT_EQ(form.lstBases->currentRow(), 0);
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(form.TxtUserPassword->text(), QString());

    EXPECT_EQ(waitForLine(log), QByteArray("Server=SRV3;DB=ventas;\n"));
}

TEST_F(ConnectionDialog, RegistrationThatCannotBeWrittenStartsNoTool)
{
    const QString log = installOdbcTool();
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
        return d.result();
    });
    gDB.gDBName = QStringLiteral("GESTION");
    gDB.OpenServerADODB(true, ado::adUseClient, QString(), true, true);
    EXPECT_EQ(serverShown, QString());
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gCnn().State(), ado::adStateOpen);
    EXPECT_EQ(gDB.gServidor, QStringLiteral("TEST"));
    // the user box was left empty: its cue is not a user name
    EXPECT_EQ(gDB.gUsuario, QString());
    EXPECT_EQ(gDB.gProveedor, QStringLiteral("SQLOLEDB"));
}

TEST_F(ConnectionDialog, ChoosingOracleMarksTheServer)
{
    const InstalledDialog installed;
    const PlayedDialogs played([&](QDialog& d) {
        auto& form = static_cast<frmAcceso&>(d);
        form.TxtServidor->setText(QStringLiteral("ORCL"));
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
    db::GrabaBaseRegistrada(QStringLiteral(" AÑO / SRV "), QStringLiteral("año"), QStringLiteral("ana"),
                            QStringLiteral("secreto"), QStringLiteral("SRV"), QStringLiteral("10.0.0.5"), false);
    db::GrabaBaseRegistrada(QStringLiteral("X / ORA"), QStringLiteral("X"), QString(), QString(),
                            QStringLiteral("ORA"), QString(), true);
    const QScopedValueRollback port(db::gPuertoServidor, QStringLiteral("1521"));
    db::GrabaBaseRegistrada(QStringLiteral("Y / S"), QStringLiteral("Y"), QString(), QString(), QStringLiteral("S"),
                            QString(), false);
    EXPECT_EQ(readBytes(bases()), QByteArray("A\xd1O / SRV,a\xf1o,ana,,SRV/10.0.0.5:\r\n"
                                             "X / ORA,X,,,#ORA\r\n"
                                             "Y / S,Y,,,S:1521\r\n"));
}

TEST(DesktopShortcut, WrittenInTheDesktopFolder)
{
    QTemporaryDir home;
    const QString previousHome = qEnvironmentVariable("HOME");
    const QByteArray previousXdg = qgetenv("XDG_DESKTOP_DIR");
    const QString previousFolder = win::programFolder();
    const QString previousName = win::executableName();
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DESKTOP_DIR");
    win::setProgramFolder(home.filePath(QStringLiteral("mi 100% programa")));
    win::setExecutableName(QStringLiteral("avrelon"));

    const QString path = db::CreaAccesoDirecto();
    EXPECT_EQ(path, home.filePath(QStringLiteral("Desktop/Cadrelo.desktop")));
    const QString program = home.filePath(QStringLiteral("mi 100% programa/avrelon"));
    QString expectedExec = program;
    expectedExec.replace(QStringLiteral("%"), QStringLiteral("%%"));
    const QString text = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Cadrelo\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + expectedExec + QStringLiteral("\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + program + QStringLiteral("\n"))) << text.toStdString();

    qputenv("XDG_DESKTOP_DIR", home.filePath(QStringLiteral("Escritorio")).toLocal8Bit());
    EXPECT_EQ(db::CreaAccesoDirecto(), home.filePath(QStringLiteral("Escritorio/Cadrelo.desktop")));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Escritorio/Cadrelo.desktop"))));

    qputenv("HOME", previousHome.toLocal8Bit());
    if (previousXdg.isNull())
        qunsetenv("XDG_DESKTOP_DIR");
    else
        qputenv("XDG_DESKTOP_DIR", previousXdg);
    win::setProgramFolder(previousFolder);
    win::setExecutableName(previousName);
}

} // namespace
