#include "platform/vb/Cp1252.h"
#include "platform/win/AppSettings.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A temporary program folder holding the settings file under test.
class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        win::setProgramFolder(m_dir.path());
    }
    void TearDown() override { win::setProgramFolder({}); }

    void write(const QByteArray& bytes, const QString& folder = {})
    {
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
    EXPECT_EQ(win::appSetting(QStringLiteral("servidores"), QStringLiteral("CENTRAL")),
              QStringLiteral("sqlite:/srv/datos"));
    EXPECT_EQ(win::appSetting(QStringLiteral("ESTAD\u00cdSTICAS"), QStringLiteral("usuario")),
              QStringLiteral("Jos\u00e9"));
    EXPECT_EQ(win::appSetting(QStringLiteral("Estad\u00edsticas"), QStringLiteral("Clave"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(win::appSettingKeys(QStringLiteral("SERVIDORES")), QStringList{QStringLiteral("Central")});
}

TEST_F(AppSettingsTest, ReadsUtf8)
{
    write(QStringLiteral("[Listas]\nHermanos=Dorvanel,Tolvaris\nNombre=Se\u00f1al \u20ac\n").toUtf8());
    EXPECT_EQ(win::appSetting(QStringLiteral("listas"), QStringLiteral("nombre")), QStringLiteral("Se\u00f1al \u20ac"));
    EXPECT_EQ(win::appSettingKeys(QStringLiteral("Listas")),
              (QStringList{QStringLiteral("Hermanos"), QStringLiteral("Nombre")}));
}

TEST_F(AppSettingsTest, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(win::appSetting(QStringLiteral("Servidores"), QStringLiteral("A"), QStringLiteral("def")),
              QStringLiteral("def"));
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
    win::setProgramFolder(other.path());
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("otra carpeta"));
}

// A file far larger than settings can be is not read: every setting has its
// default, and the reason names the file. Up to the limit it is read.
TEST_F(AppSettingsTest, AFileBeyondOneMegabyteIsRefusedNamingIt)
{
    const QByteArray head = "[S]\r\nK=uno\r\n";
    write(head + QByteArray(1024 * 1024 - head.size(), ';'));
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("uno"));
    EXPECT_TRUE(win::appSettingsProblem().isEmpty());

    write(head + QByteArray(1024 * 1024 - head.size() + 1, ';'));
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    const QString problem = win::appSettingsProblem();
    EXPECT_TRUE(problem.contains(m_dir.path() + QStringLiteral("/avrelon.ini"))) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(QStringLiteral("1048577 bytes"))) << qPrintable(problem);
}

TEST_F(AppSettingsTest, AFolderNamedLikeTheFileIsNoFile)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("avrelon.ini")));
    EXPECT_EQ(win::appSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
}

} // namespace
