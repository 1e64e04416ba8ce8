/*
 * Checks the start-up look of a window. AplicaSkin reads the workstation's skin number from
 * Tolvaris.INI in the program folder, keeps it in gEstilo and puts the matching style sheet on the
 * window, which needs a SkinFramework1 child. AsignaIconoYEstilo sets the window icon from
 * tarquel.ico and a StyleBar property on toolbar children from gFlatToolbars. The fixture points
 * the program folder at a temporary one and fills it with style sheets whose text names their own
 * path, so a window's style sheet shows which file was picked.
 */
#include "StartupFixture.h"

#include "startup/Decoracion.h"

#include "platform/dravont2/Sistema.h"
#include "platform/skin/SkinFramework.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

using namespace startup;

// A window type of its own, with Q_OBJECT so it has its own meta-object, built from the moc output
// included at the end. The MDI test uses it for a window that gets the icon but whose toolbars are
// left alone.
class FrmMdi : public QWidget {
    Q_OBJECT
};

namespace {

// A program folder with the skins' style sheets and the suite's Tolvaris.INI.
class DecoracionTest : public StartupTest {
protected:
    // The old program folder is saved before it is replaced, so the destructor can put it back.
    DecoracionTest() : previo(win::programFolder())
    {
        win::setProgramFolder(carpeta.path());
        const char* hojas[] = {"Styles/Vista.qss", "Styles/WinXP.Luna.qss", "Styles/WinXP.Royale.qss",
                               "Styles/iTunes/Normalitunes.qss", "Styles/Office2007.qss"};
        for (const char* hoja : hojas)
            escribe(QString::fromLatin1(hoja), QByteArray("/* ") + hoja + " */");
    }
    ~DecoracionTest() override { win::setProgramFolder(previo); }

    void escribe(const QString& relativa, const QByteArray& contenido)
    {
        const QString ruta = carpeta.filePath(relativa);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    // Tolvaris.INI with this workstation's skin number, or without it.
    void skinElegido(const char* valor)
    {
        // The section is the session user in upper case followed by Styles; for example, user ana
        // gives [ANAStyles].
        QByteArray ini = "[" + (gSistema().UsuarioSesion().toUpper() + QStringLiteral("Styles")).toUtf8() + "]\r\n";
        // A null value writes the section with no Styles key, which is the missing-key case that
        // falls back to skin 1.
        if (valor)
            ini += QByteArray("Styles=") + valor + "\r\n";
        // Opening for writing truncates the file, so each loop case sees only its own value.
        escribe(QStringLiteral("Tolvaris.INI"), ini);
    }

    QTemporaryDir carpeta;
    QString previo;
};

TEST_F(DecoracionTest, SkinNumberPicksTheStyleFile)
{
    // Text that is not a number reads as skin 0, which uses the same sheet as skin 7.
    const struct {
        const char* valor;  // nullptr: key missing
        short numero;
        const char* hoja;
    } casos[] = {
        {nullptr, 1, "Styles/Vista.qss"},
        {"2", 2, "Styles/WinXP.Luna.qss"},
        {"3", 3, "Styles/WinXP.Royale.qss"},
        {"4", 4, "Styles/iTunes/Normalitunes.qss"},
        {"7", 7, "Styles/Office2007.qss"},
        {"abc", 0, "Styles/Office2007.qss"},
        {"99999", 1, "Styles/Vista.qss"},   // does not fit: the default skin, the start-up goes on
    };
    for (const auto& c : casos) {
        skinElegido(c.valor);
        // A fresh window for each case, so no earlier case's sheet can match by accident.
        QWidget ventana;
        auto* skin = new skin::SkinFramework(&ventana);
        // AplicaSkin finds the component by this object name; without it the call raises, as
        // WindowWithoutSkinComponentRaises shows.
        skin->setObjectName(QStringLiteral("SkinFramework1"));
        AplicaSkin(&ventana);
        EXPECT_EQ(gEstilo, c.numero) << (c.valor ? c.valor : "(missing)");
        EXPECT_EQ(ventana.styleSheet(), QStringLiteral("/* %1 */").arg(QString::fromLatin1(c.hoja)));
        // Bit 1 of ApplyOptions ends up set in every case, the fallback ones included.
        EXPECT_EQ(skin->ApplyOptions & 1, 1);
    }
    // Skin 4 keeps its files in a subfolder and has a second file, Normalitunes.ini, while skin 1
    // has none.
    const ArchivosSkin itunes = ArchivosDeSkin(4, QStringLiteral("/p/"));
    EXPECT_EQ(itunes.estilo, QStringLiteral("/p/Styles/iTunes"));
    EXPECT_EQ(itunes.segundo, QStringLiteral("Normalitunes.ini"));
    EXPECT_TRUE(ArchivosDeSkin(1, QStringLiteral("/p/")).segundo.isEmpty());
}

TEST_F(DecoracionTest, MissingStyleSheetKeepsTheDefaultLook)
{
    // With the chosen sheet gone, the window keeps an empty style sheet and the call does not
    // raise.
    QFile::remove(carpeta.filePath(QStringLiteral("Styles/WinXP.Luna.qss")));
    skinElegido("2");
    QWidget ventana;
    (new skin::SkinFramework(&ventana))->setObjectName(QStringLiteral("SkinFramework1"));
    AplicaSkin(&ventana);
    EXPECT_TRUE(ventana.styleSheet().isEmpty());
}

TEST_F(DecoracionTest, WindowWithoutSkinComponentRaises)
{
    QWidget ventana;
    EXPECT_THROW(AplicaSkin(&ventana), vb::VbError);
}

TEST_F(DecoracionTest, IconFromTheProgramFolderAndToolbarStyle)
{
    gFlatToolbars = QStringLiteral("0");
    QWidget sinIcono;
    AsignaIconoYEstilo(&sinIcono);
    // There is no tarquel.ico in the program folder yet, so the window gets no icon.
    EXPECT_TRUE(sinIcono.windowIcon().isNull()); // no icon file anywhere

    QImage imagen(16, 16, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(carpeta.filePath(QStringLiteral("tarquel.ico")), "ICO"));
    QWidget ventana;
    // Declared after the window, so it is destroyed first and leaves its parent's child list; the
    // window then never deletes a stack object.
    QObject fenlow(&ventana);
    fenlow.setObjectName(QStringLiteral("Fenlow1"));
    QObject util(&ventana);
    util.setObjectName(QStringLiteral("Util0011"));
    AsignaIconoYEstilo(&ventana);
    EXPECT_FALSE(ventana.windowIcon().isNull());
    // With gFlatToolbars at "0", Fenlow1 gets StyleBar 0, and Util0011 gets the property too.
    EXPECT_EQ(fenlow.property("StyleBar").toInt(), 0);
    EXPECT_TRUE(fenlow.property("StyleBar").isValid());
    EXPECT_TRUE(util.property("StyleBar").isValid());

    // A window with its own icon keeps it.
    QWidget conIcono;
    QPixmap verde(8, 8);
    verde.fill(Qt::green);
    conIcono.setWindowIcon(QIcon(verde));
    AsignaIconoYEstilo(&conIcono);
    // The window keeps its own 8x8 pixmap rather than the 16x16 file.
    EXPECT_EQ(conIcono.windowIcon().availableSizes().value(0), QSize(8, 8));
}

TEST_F(DecoracionTest, MdiWindowGetsTheIconButKeepsItsToolbars)
{
    QImage imagen(16, 16, QImage::Format_ARGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(carpeta.filePath(QStringLiteral("tarquel.ico")), "ICO"));
    gFlatToolbars = QStringLiteral("1");
    FrmMdi mdi;
    QObject fenlow(&mdi);
    fenlow.setObjectName(QStringLiteral("Fenlow1"));
    AsignaIconoYEstilo(&mdi);
    EXPECT_FALSE(mdi.windowIcon().isNull());
    // On an FrmMdi window the toolbar child gets no StyleBar property at all, even with
    // gFlatToolbars at "1".
    EXPECT_FALSE(fenlow.property("StyleBar").isValid());
}

} // namespace

#include "DecoracionTest.moc"
