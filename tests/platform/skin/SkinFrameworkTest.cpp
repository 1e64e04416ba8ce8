/*
 * Checks how SkinFramework finds, loads and applies style sheets. sheetFileFor turns a style file,
 * or a folder plus an ini name, into the path of a .qss sheet. LoadSkin reads that sheet and
 * reports whether it found one, and ApplyWindow puts the last loaded sheet on a widget. Each test
 * builds its files in its own temporary folder through hoja.
 */
#include "platform/skin/SkinFramework.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class SkinFrameworkTest : public ::testing::Test {
protected:
    // Writes `contenido` at a path relative to the temporary folder, creating any missing folders
    // first.
    void hoja(const QString& relativa, const QByteArray& contenido)
    {
        const QString ruta = carpeta.filePath(relativa);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QTemporaryDir carpeta;
};

// A .cjstyles file maps to the .qss beside it, with backslashes turned into slashes. A folder plus
// an ini name maps to the ini's base name with .qss inside that folder.
TEST_F(SkinFrameworkTest, StyleFilesStandForTheirStyleSheets)
{
    const QString base = carpeta.path() + QLatin1Char('/');
    EXPECT_EQ(skin::SkinFramework::sheetFileFor(base + QStringLiteral("Styles/Vista.cjstyles"), {}),
              base + QStringLiteral("Styles/Vista.qss"));
    EXPECT_EQ(skin::SkinFramework::sheetFileFor(base + QStringLiteral("Styles\\WinXP.Luna.cjstyles"), {}),
              base + QStringLiteral("Styles/WinXP.Luna.qss"));
    EXPECT_EQ(skin::SkinFramework::sheetFileFor(base + QStringLiteral("Styles/iTunes"),
                                                QStringLiteral("Normalitunes.ini")),
              base + QStringLiteral("Styles/iTunes/Normalitunes.qss"));
}

TEST_F(SkinFrameworkTest, LoadedSheetIsAppliedToTheWindow)
{
    hoja(QStringLiteral("Styles/iTunes/Normalitunes.qss"), "QWidget { color: #112233; }");
    skin::SkinFramework skin;
    QWidget ventana;
    ASSERT_TRUE(skin.LoadSkin(carpeta.filePath(QStringLiteral("Styles/iTunes")), QStringLiteral("Normalitunes.ini")));
    skin.ApplyWindow(&ventana);
    // The sheet text reaches the window exactly as it was in the file.
    EXPECT_EQ(ventana.styleSheet(), QStringLiteral("QWidget { color: #112233; }"));
}

TEST_F(SkinFrameworkTest, MissingSheetLeavesTheDefaultLook)
{
    hoja(QStringLiteral("Styles/Vista.qss"), "QWidget { color: red; }");
    skin::SkinFramework skin;
    QWidget ventana;
    ASSERT_TRUE(skin.LoadSkin(carpeta.filePath(QStringLiteral("Styles/Vista.cjstyles")), {}));
    // A later skin whose sheet is missing replaces the loaded one with nothing.
    EXPECT_FALSE(skin.LoadSkin(carpeta.filePath(QStringLiteral("Styles/Office2007.cjstyles")), {}));
    skin.ApplyWindow(&ventana);
    EXPECT_TRUE(ventana.styleSheet().isEmpty());
    // A folder in place of the sheet is no sheet either.
    QDir().mkpath(carpeta.filePath(QStringLiteral("Styles/WinXP.Royale.qss")));
    EXPECT_FALSE(skin.LoadSkin(carpeta.filePath(QStringLiteral("Styles/WinXP.Royale.cjstyles")), {}));
}

} // namespace
