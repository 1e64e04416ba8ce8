/*
 * Drives DB_Dll's connection opening against the fixture's SQLite-backed server and records what
 * the user would have seen. ScriptedAsker installs itself as the connection dialog for its
 * lifetime. ScriptedPrompter captures message and input boxes, and the fixture's plan() both
 * injects failed opens and counts attempts. The server tests cover the strings
 * ArmaConnectionString builds, when a given string is kept, how the administrator flag is settled
 * against TA_USUARIOS, and the retry box. The local-file tests cover the password prompt, its
 * retry limit and the file chooser.
 */
#include "db/DbFixture.h"

#include "db/ConnectionAsker.h"
#include "db/DB_Dll.h"
#include "platform/ado/ConnectionString.h"
#include "platform/win/ProgramFolder.h"
#include "support/PlayedDialogs.h"
#include "support/ScriptedPrompter.h"

#include <QFileDialog>

#include <gtest/gtest.h>

using db::DB_Dll;
using testkit::ScriptedPrompter;

namespace {

// The connection dialog, played: accepts with the texts it was given
// (or hands back those of `accepted`), or cancels.
class ScriptedAsker : public db::ConnectionAsker {
public:
    // Installs itself as the global asker and keeps the one it replaced, so the destructor can put
    // it back; nested askers therefore restore correctly only when destroyed in reverse order of
    // construction.
    ScriptedAsker() { m_previous = db::setConnectionAsker(this); }
    ~ScriptedAsker() override { db::setConnectionAsker(m_previous); }

    // Counts each showing. On accept, every field whose replacement is unset keeps what the caller
    // passed in, while the platform is always overwritten. Example: with only newServer = TEST, a
    // caller's OTHER/GESTION/sa becomes TEST/GESTION/sa.
    bool PideConexion(DB_Dll&, QString& dbName, QString& servidor, QString& usuario, QString& password,
                      int& plataforma) override
    {
        ++shown;
        if (!accept)
            return false;
        dbName = newDb.value_or(dbName);
        servidor = newServer.value_or(servidor);
        usuario = newUser.value_or(usuario);
        password = newPassword.value_or(password);
        plataforma = platform;
        return true;
    }
    // Counted so a test can check the dialog was hidden again after a retry.
    void Oculta() override { ++hidden; }

    bool accept = true;
    std::optional<QString> newDb, newServer, newUser, newPassword;
    // Defaults to SQL Server, so a plain accept does not switch the platform.
    int platform = SqlServer;
    int shown = 0;
    int hidden = 0;

private:
    db::ConnectionAsker* m_previous;
};

// Fills the connection values every case shares; only the server and the extended text vary
// between callers.
void setValues(DB_Dll& db, const QString& server, const QString& extended = {})
{
    db.gServidor = server;
    db.gDBName = QStringLiteral("GESTION");
    db.gUsuario = QStringLiteral("sa");
    db.gUserPassWord = QStringLiteral("secreto");
    db.gExtended = extended;
}

// The cases show that the server text chooses the format. A '#' at the start or in the middle of
// the name gives the Oracle form, which uses the database name as Data Source and drops the
// extended text. Otherwise the SQL Server form appends the extended text verbatim, and a provider
// of MSDASQL leaves the PROVIDER keyword unchanged.
TEST(DbConnection, BuiltConnectionStrings)
{
    struct Case {
        QString server, extended, provider, expected;
    } cases[] = {
        {"SRV1", "", "", "PROVIDER=SQLOLEDB;Server=SRV1;Database =GESTION;UId=sa;Pwd=secreto;"},
        {"SRV1", "Application Name=Avrelon;", "",
         "PROVIDER=SQLOLEDB;Server=SRV1;Database =GESTION;UId=sa;Pwd=secreto;Application Name=Avrelon;"},
        {"SRV1", "", "MSDASQL", "PROVIDER=SQLOLEDB;Server=SRV1;Database =GESTION;UId=sa;Pwd=secreto;"},
        {"#ORA", "X=1;", "", "Provider=OraOLEDB.Oracle.1;Data Source=GESTION;User Id=sa;Password=secreto;"},
        {"SRV#2", "", "", "Provider=OraOLEDB.Oracle.1;Data Source=GESTION;User Id=sa;Password=secreto;"},
    };
    for (const Case& c : cases) {
        DB_Dll db;
        setValues(db, c.server, c.extended);
        db.gProveedor = c.provider;
        // The server is streamed into the failure message so a failing row can be told apart from
        // the others.
        EXPECT_EQ(db.ArmaConnectionString(), c.expected) << c.server.toStdString();
    }
}

TEST(DbConnection, PasswordWithSemicolonCannotAddKeywords)
{
    DB_Dll db;
    setValues(db, QStringLiteral("SRV1"));
    db.gUserPassWord = QStringLiteral("a;Server=EVIL");
    // Parsing the built string back shows the semicolon stays inside the Pwd value and no second
    // Server keyword replaces SRV1.
    const auto parsed = ado::ConnectionString::parse(db.ArmaConnectionString());
    EXPECT_EQ(parsed.value(QStringLiteral("Pwd")), QStringLiteral("a;Server=EVIL"));
    EXPECT_EQ(parsed.value(QStringLiteral("Server")), QStringLiteral("SRV1"));
}

TEST(DbConnection, GivenConnectionStringIsKeptUnlessTheDialogIsAsked)
{
    dbtest::DbFixture fixture;
    const QString given = QStringLiteral("PROVIDER=SQLOLEDB;Server=TEST;Database =GESTION;UId=x;Pwd=y;App=1;");
    {
        DB_Dll db;
        setValues(db, QStringLiteral("OTHER"));
        // Without the dialog, a non-empty given string is used as is, overriding the OTHER server,
        // and its PROVIDER value is copied into gProveedor.
        db.OpenServerADODB(false, 3, given, false, false);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(db.gConnString, given);
        EXPECT_EQ(db.gProveedor, QStringLiteral("SQLOLEDB"));
    }
    {
        DB_Dll db;
        setValues(db, QStringLiteral("OTHER"));
        ScriptedAsker asker;
        asker.newServer = QStringLiteral("TEST");
        // Asking the dialog discards the given string: the texts returned by the asker rebuild it,
        // so UId and Pwd come from setValues and App=1 is lost.
        db.OpenServerADODB(true, 3, given, false, false);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(db.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=TEST;Database =GESTION;UId=sa;Pwd=secreto;"));
    }
    {
        DB_Dll db;
        setValues(db, QStringLiteral("TEST"));
        // A string of blanks counts as no string, so the built one is used.
        db.OpenServerADODB(false, 3, QStringLiteral("   "), false, false);
        EXPECT_EQ(db.gConnString, db.ArmaConnectionString());
    }
}

TEST(DbConnection, DialogChoosingOracleMarksTheServer)
{
    dbtest::DbFixture fixture;
    fixture.plan().failingOpens = 1;  // no Oracle here: only the values matter
    DB_Dll db;
    setValues(db, QStringLiteral("ORA1"));
    ScriptedAsker asker;
    asker.platform = db::ConnectionAsker::Oracle;
    // Choosing Oracle in the dialog prefixes the server with '#', which selects the Oracle
    // provider and string; the injected failure keeps gOpenFlag false.
    db.OpenServerADODB(true, 3, QString(), false, false);
    EXPECT_EQ(db.gServidor, QStringLiteral("#ORA1"));
    EXPECT_EQ(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_TRUE(db.gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;")));
    EXPECT_FALSE(db.gOpenFlag);
}

TEST(DbConnection, NoDialogInstalledOrCancelledLeavesTheFlagFalseWithoutABox)
{
    dbtest::DbFixture fixture;
    ScriptedPrompter prompts;
    DB_Dll db;
    setValues(db, QStringLiteral("TEST"));
    // No asker is installed yet, so asking for the dialog leaves the flag false with no box.
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    ScriptedAsker asker;
    asker.accept = false;
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    // The cancelled dialog was shown once, and with attempts still zero neither call reached an
    // open.
    EXPECT_EQ(asker.shown, 1);
    EXPECT_EQ(fixture.plan().attempts, 0);
}

class DbAdminFlag : public ::testing::Test {
protected:
    // Seeds GESTION through a separate DB_Dll. PEDRO is stored with trailing blanks, and
    // SINUSUARIOS is a second database with no TA_USUARIOS table.
    void SetUp() override
    {
        DB_Dll setup;
        fixture.open(setup);
        fixture.run(setup, {QStringLiteral("CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50) COLLATE SQLSERVER NOT NULL "
                                           "PRIMARY KEY, ADMINISTRADOR SMALLINT NOT NULL DEFAULT 0)"),
                            QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('JUAN', 1)"),
                            QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('PEDRO  ', 0)")});
        fixture.addDatabase(QStringLiteral("SINUSUARIOS"));
    }

    // Opens with only server, database, user and a starting gEsAdmin, then returns the flag the
    // open settled; the open itself is expected to succeed in every row.
    bool adminAfterOpen(const QString& user, bool validaAdmin, bool muestraError, bool before,
                        const QString& database = QStringLiteral("GESTION"))
    {
        DB_Dll db;
        db.gServidor = QStringLiteral("TEST");
        db.gDBName = database;
        db.gUsuario = user;
        db.gEsAdmin = before;
        db.OpenServerADODB(false, 3, QString(), validaAdmin, muestraError);
        EXPECT_TRUE(db.gOpenFlag);
        return db.gEsAdmin;
    }

    dbtest::DbFixture fixture;
};

// The flag is forced true when validation is off, or when it is on but errors are not shown. Only
// with both on is the user's ADMINISTRADOR value looked up. A database without the table keeps the
// starting flag, whether true or false.
TEST_F(DbAdminFlag, Combinations)
{
    EXPECT_TRUE(adminAfterOpen("PEDRO", false, true, false));       // not validated: administrator
    EXPECT_TRUE(adminAfterOpen("PEDRO", true, false, false));       // table found, no look-up
    EXPECT_TRUE(adminAfterOpen("JUAN", true, true, false));
    EXPECT_FALSE(adminAfterOpen("PEDRO", true, true, true));        // trailing blanks of the row ignored
    EXPECT_FALSE(adminAfterOpen("NADIE", true, true, true));        // no row
    EXPECT_TRUE(adminAfterOpen("PEDRO", true, true, true, "SINUSUARIOS"));   // no table: kept
    EXPECT_FALSE(adminAfterOpen("JUAN", true, true, false, "SINUSUARIOS"));
}

TEST_F(DbAdminFlag, EmptyDatabaseNameKeepsTheFlag)
{
    DB_Dll db;
    db.gEsAdmin = true;
    // No gDBName is set on this DB_Dll, so the look-up is skipped and the starting true survives,
    // although PEDRO's row is not an administrator.
    db.OpenServerADODB(false, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=TEST;Database =GESTION;UId=PEDRO;Pwd=;"),
                       true, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gEsAdmin);
}

TEST(DbConnection, AlreadyOpenConnectionIsClosedAndOpenedOnce)
{
    dbtest::DbFixture fixture;
    // Both values of muestraError run against a connection the fixture already opened; each reopen
    // must cost exactly one more open attempt and end with the connection open.
    for (bool muestraError : {false, true}) {
        ScriptedPrompter prompts;   // no box either way
        DB_Dll db;
        fixture.open(db);
        const int opens = fixture.plan().attempts;
        db.OpenServerADODB(false, 3, QString(), false, muestraError);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(fixture.plan().attempts, opens + 1);
        EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    }
}

// Exact text of the retry box. The process name and the main connection's server and user come
// from the values set in the test below. The lines keep the mixed \r and \r\n breaks the box is
// built with.
QString expectedConnectionErrorText()
{
    return QStringLiteral(" Estado de Sql: 08S01\r"
                          "Numero de Error: -2147467259\r"
                          "Descripcion: Communication link failure\r"
                          "Codigo Nativo: 0\r\r\n"
                          "Nombre de Proceso: avrelon\r\r\n"
                          "\r\n"
                          "1. Verifique el Usuario, contraseña y base de datos\r\n"
                          "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, "
                          "por ejemplo : MAIN\\DRAVONT\r\n"
                          "3. Verifique si el inicio de sesion para el usuario jefe existe\r\n"
                          "\r\n\r\n"
                          " - Desea Intentarlo Nuevamente??? ");
}

TEST(DbConnection, ConnectionErrorBoxNoEndsTheCall)
{
    dbtest::DbFixture fixture;
    const QString previousName = win::executableName();
    // The executable name appears in the box, so it is fixed here and the previous one restored at
    // the end.
    win::setExecutableName(QStringLiteral("avrelon"));
    DB_Dll main;
    main.gServidor = QStringLiteral("MAIN");
    main.gUsuario = QStringLiteral("jefe");
    DB_Dll db;
    // The box quotes the server and user of this main connection, not those of db.
    db.setMain(&main);
    setValues(db, QStringLiteral("TEST"));
    fixture.plan().failingOpens = 1;
    ScriptedPrompter prompts;
    // Answering No ends the call after a single box with the flag false.
    prompts.answer(ui::answer::vbNo);
    db.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].prompt, expectedConnectionErrorText());
    EXPECT_EQ(prompts.boxes()[0].style, 20);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral(" Error de Conexion a Base de Datos"));
    win::setExecutableName(previousName);
}

// An earlier statement's error left in the list is not this opening's: the
// open connection is closed and opened again, with no box.
TEST(DbConnection, OpenConnectionWithAStaleErrorIsReopenedQuietly)
{
    dbtest::DbFixture fixture;
    DB_Dll db;
    fixture.open(db);
    // The failing query leaves an error in the connection's list while the connection stays open.
    db.EjecutaConsultaSQL(QStringLiteral("SELECT * FROM NO_EXISTE"));
    ASSERT_GT(db.gCnn().errors().Count(), 0);
    const int opens = fixture.plan().opens;
    ScriptedPrompter prompts;
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    // One more open shows the connection was closed and opened again rather than kept as it was.
    EXPECT_EQ(fixture.plan().opens, opens + 1);
}

TEST(DbConnection, ConnectionErrorBoxYesAsksAgainAndRetries)
{
    dbtest::DbFixture fixture;
    DB_Dll db;
    setValues(db, QStringLiteral("WRONG"));
    fixture.plan().failingOpens = 1;
    ScriptedAsker asker;
    asker.newServer = QStringLiteral("TEST");
    ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbYes);
    // The first open fails against WRONG. Answering Yes shows the asker, whose TEST replaces the
    // server. The retry then succeeds with the error list cleared and the asker hidden once.
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(asker.shown, 1);
    EXPECT_EQ(asker.hidden, 1);
    EXPECT_EQ(db.gServidor, QStringLiteral("TEST"));
    EXPECT_EQ(db.gCnn().errors().Count(), 0);
}

} // namespace

namespace {

class DbLocalFile : public ::testing::Test {
protected:
    // Points a Jet-provider open at a SQLite file the fixture created. Injected open failures
    // report state 3031, and the tests below show such a failure leads to the password prompt.
    void SetUp() override
    {
        fixture.addDatabase(QStringLiteral("LOCAL"));
        db.gProveedor = DB_Dll::pJETOLEDB40();
        db.gDBName = fixture.folder() + QStringLiteral("/LOCAL.sqlite");
        fixture.plan().openFailureState = QStringLiteral("3031");
    }
    void open() { db.OpenLocalADODB(QString(), QStringLiteral("User ID"), QStringLiteral("Password")); }

    dbtest::DbFixture fixture;
    DB_Dll db;
    ScriptedPrompter prompts;
};

TEST_F(DbLocalFile, WrongPasswordIsAskedInAMaskedBox)
{
    // One failed open, then the typed password, which holds a semicolon, goes into the string
    // through ado::quoteConnectionValue and the next open succeeds.
    fixture.plan().failingOpens = 1;
    prompts.input(QStringLiteral("a;b"));
    open();
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    ASSERT_EQ(prompts.inputs().size(), 1u);
    EXPECT_TRUE(prompts.inputs()[0].masked);
    EXPECT_EQ(prompts.inputs()[0].prompt, QStringLiteral("ingrese el password:"));
    EXPECT_EQ(prompts.inputs()[0].title, QStringLiteral("Password Access"));
    EXPECT_TRUE(db.gConnString.startsWith(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =")));
    EXPECT_TRUE(db.gConnString.endsWith(QStringLiteral(";User ID=;Password=; Jet OLEDB:Database Password=")
                                        + ado::quoteConnectionValue(QStringLiteral("a;b")) + QStringLiteral(";")));
}

TEST_F(DbLocalFile, RetriesStopAfterThreeWrongPasswords)
{
    // Opens never succeed, so the first attempt plus three prompted retries make four attempts. A
    // single error box then ends the call with the connection closed.
    fixture.plan().failingOpens = 100;
    prompts.input(QStringLiteral("1")).input(QStringLiteral("2")).input(QStringLiteral("3")).answer(ui::answer::vbOK);
    open();
    EXPECT_EQ(db.gCnn().State(), ado::adStateClosed);
    EXPECT_EQ(fixture.plan().attempts, 4);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].prompt, QStringLiteral("-2147467259  Communication link failure"));
    EXPECT_EQ(prompts.boxes()[0].style, 16);
}

TEST_F(DbLocalFile, CancelledPasswordBoxEndsQuietly)
{
    fixture.plan().failingOpens = 1;
    // A cancelled input stops the retries without an error box.
    prompts.input(std::nullopt);
    open();
    EXPECT_EQ(db.gCnn().State(), ado::adStateClosed);
    EXPECT_TRUE(prompts.boxes().empty());
}

// Without a chooser of the caller's, the suite library's file dialog asks.
TEST_F(DbLocalFile, EmptyNameShowsTheFileDialog)
{
    const QString path = db.gDBName;
    db.gDBName.clear();
    QString title;
    QStringList filters;
    bool accept = true;
    // Plays the file dialog: it records the title and filters, then picks the fixture's file or
    // rejects, depending on accept, which the second half flips.
    const testkit::PlayedDialogs played([&](QDialog& d) {
        auto& dialog = dynamic_cast<QFileDialog&>(d);
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        if (!accept)
            return int(QDialog::Rejected);
        dialog.selectFile(path);
        return int(QDialog::Accepted);
    });
    open();
    EXPECT_EQ(title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Base de Datos de Microsoft Access (*.MDB *.mdb)")});
    EXPECT_EQ(db.gDBName, path);
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);

    // Closing and clearing the name makes the next open show the dialog again; rejecting it leaves
    // the connection closed.
    db.gCnn().Close();
    db.gDBName.clear();
    accept = false;
    title.clear();
    open();
    EXPECT_EQ(title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(db.gCnn().State(), ado::adStateClosed);
}

TEST_F(DbLocalFile, EmptyNameAsksForTheFile)
{
    const QString path = db.gDBName;
    db.gDBName.clear();
    QString title;
    // A CmdDlg set by the test is used instead of the file dialog; it receives the title and
    // returns the chosen path.
    db.CmdDlg = [&](const QString& t, const QString&) {
        title = t;
        return std::optional<QString>(path);
    };
    open();
    EXPECT_EQ(title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    db.gCnn().Close();
    db.gDBName.clear();
    db.CmdDlg = nullptr;    // no dialog: as a cancel
    open();
    EXPECT_EQ(db.gCnn().State(), ado::adStateClosed);
}

} // namespace
