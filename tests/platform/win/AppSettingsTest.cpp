/*
 * Tests win::appSetting, appSettingKeys and appSettingsProblem against an avrelon.ini written into
 * a temporary folder, which setProgramFolder makes the program folder for each test. Settings come
 * from the file in the folder set at the moment of the call, and each test writes the bytes it
 * needs before asking. appSettingsProblem tells why a read was refused and is empty after a good
 * one.
 */
#include "platform/vb/Cp1252.h"
#include "platform/win/AppSettings.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// A temporary program folder holding the settings file under test.
class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        win::setProgramFolder(m_dir.path());
    }
    // An empty folder puts the program folder back to its default, so no later test reads this
    // temporary one.
    void TearDown() override { win::setProgramFolder({}); }

    void write(const QByteArray& bytes, const QString& folder = {})
    {
        // With no folder given, the file goes into the fixture's own temporary folder; Truncate
        // lets a test overwrite a longer earlier file.
        QFile file((folder.isEmpty() ? m_dir.path() : folder) + QStringLiteral("/avrelon.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(AppSettingsTest, ReadsAWindows1252FileWithCrLf)
{
    write(vb::toCp1252(QStringLiteral("; comentario\r\n[Servidores]\r\n  Central = sqlite:/srv/datos  \r\n"
                                      "[Estad\u00edsticas]\r\nUsuario=Jos\u00e9\r\nClave=\r\n")));
    // Section and key match without regard to case, accented letters included, and the spaces
    // around key and value are trimmed.
    EXPECT_EQ(win::appSetting(QStringLiteral("servidores"), QStringLiteral("CENTRAL")),
              QStringLiteral("sqlite:/srv/datos"));
    EXPECT_EQ(win::appSetting(QStringLiteral("ESTAD\u00cdSTICAS"), QStringLiteral("usuario")),
              QStringLiteral("Jos\u00e9"));
    // A key present with an empty value gives an empty string, not the default.
    EXPECT_EQ(win::appSetting(QStringLiteral("Estad\u00edsticas"), QStringLiteral("Clave"), QStringLiteral("x")),
              QString());
    // Keys come back spelt as in the file, not as asked.
    EXPECT_EQ(win::appSettingKeys(QStringLiteral("SERVIDORES")), QStringList{QStringLiteral("Central")});
}

TEST_F(AppSettingsTest, ReadsUtf8)
{
    write(QStringLiteral("[Listas]\nHermanos=Dorvanel,Tolvaris\nNombre=Se\u00f1al \u20ac\n").toUtf8());
    EXPECT_EQ(win::appSetting(QStringLiteral("listas"), QStringLiteral("nombre")), QStringLiteral("Se\u00f1al \u20ac"));
    // Keys are listed in file order.
    EXPECT_EQ(win::appSettingKeys(QStringLiteral("Listas")),
              (QStringList{QStringLiteral("Hermanos"), QStringLiteral("Nombre")}));
}

TEST_F(AppSettingsTest, MissingFileSectionOrKeyGivesTheDefault)
{
    // Before any file is written, the default comes back.
    EXPECT_EQ(win::appSetting(QStringLiteral("Servidores"), QStringLiteral("A"), QStringLiteral("def")),
              QStringLiteral("def"));
    // A repeated key gives its first value, and a line without '=' is not taken as a key.
    write("[Servidores]\r\nA=1\r\nA=2\r\nsin igual\r\n");
    EXPECT_EQ(win::appSetting(QStringLiteral("Servidores"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(win::appSetting(QStringLiteral("Otra"), QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(win::appSetting(QStringLiteral("Servidores"), QStringLiteral("sin igual"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(win::appSettingKeys(QStringLiteral("Otra")).isEmpty());
}

TEST_F(AppSettingsTest, RereadsAfterTheFileOrTheFolderChanges)
{
    write("[S]\r\nK=uno\r\n");
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("uno"));
    write("[S]\r\nK=dos\r\n");
    // Same size: make sure the time stamp differs too.
    QFile file(m_dir.path() + QStringLiteral("/avrelon.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("dos"));

    QTemporaryDir other;
    write("[S]\r\nK=otra carpeta\r\n", other.path());
    // Pointing the program folder elsewhere is enough for the next call to read that folder's
    // file.
    win::setProgramFolder(other.path());
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("otra carpeta"));
}

// A file far larger than settings can be is not read: every setting has its
// default, and the reason names the file. Up to the limit it is read.
TEST_F(AppSettingsTest, AFileBeyondOneMegabyteIsRefusedNamingIt)
{
    const QByteArray head = "[S]\r\nK=uno\r\n";
    // Exactly 1048576 bytes, the limit itself, is still read.
    write(head + QByteArray(1024 * 1024 - head.size(), ';'));
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("uno"));
    EXPECT_TRUE(win::appSettingsProblem().isEmpty());

    // One byte over, 1048577, is refused, and the size shows in the reason.
    write(head + QByteArray(1024 * 1024 - head.size() + 1, ';'));
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    const QString problem = win::appSettingsProblem();
    EXPECT_TRUE(problem.contains(m_dir.path() + QStringLiteral("/avrelon.ini"))) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(QStringLiteral("1048577 bytes"))) << qPrintable(problem);
}

// A file that cannot be read is not taken for an empty one: every setting
// has its default and the reason names the file and says why.
TEST_F(AppSettingsTest, AFileThatCannotBeReadSaysWhy)
{
    const QString path = m_dir.path() + QStringLiteral("/avrelon.ini");
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* motivo;
    } casos[] = {
        {"missing", [] {}, "no existe"},
        {"folder", [&] { ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("avrelon.ini"))); }, "no es un archivo"},
        {"random bytes", [&] { write(QByteArray("[S]\r\nK=uno\r\n\x00\x93\x07\xfe\x01", 17)); },
         "no es un archivo de texto"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears both a file and a folder of that name, so each case starts with neither.
        QFile::remove(path);
        QDir(m_dir.path()).rmdir(QStringLiteral("avrelon.ini"));
        c.prepara();
        EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        const QString problem = win::appSettingsProblem();
        // The reason follows a fixed lead-in naming the full path, then the case's cause.
        EXPECT_TRUE(problem.startsWith(QStringLiteral("El archivo de configuración ") + path + QStringLiteral(" no se leyó: ")
                                       + QString::fromUtf8(c.motivo)))
            << qPrintable(problem);
    }
    // Tabs, line ends and the old end-of-file mark are text.
    write("[S]\r\n\tK=uno\r\n\x1a");
    // A good read after the refusals also clears the problem text.
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("uno"));
    EXPECT_TRUE(win::appSettingsProblem().isEmpty());
}

// Only a user other than the superuser is refused a file without read permission.
TEST_F(AppSettingsTest, AFileWithoutReadPermissionSaysWhy)
{
    // The superuser can read the file whatever its permissions, so the refusal cannot be shown
    // there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    write("[S]\r\nK=uno\r\n");
    // Leaves only the owner's write permission, taking read away.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path() + QStringLiteral("/avrelon.ini"), QFileDevice::WriteOwner));
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(win::appSettingsProblem().contains(QStringLiteral("no se leyó: "))) << qPrintable(win::appSettingsProblem());
}

} // namespace
