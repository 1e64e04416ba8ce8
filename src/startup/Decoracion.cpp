/*
 * Reads this workstation's skin number from tolvaris.ini and loads the matching style files into
 * the window's "SkinFramework1" child, keeping the number in gEstilo. ArchivosDeSkin turns that
 * number into the file paths under the program folder. AsignaIconoYEstilo works on its own, with
 * no skin needed: it gives the window the resource icon, or else tarquel.ico from the program
 * folder, and skips any step that fails. Then, for any window but FRMMDI, it sets the toolbar
 * style on up to three named children and handles pending events.
 */
#include "startup/Decoracion.h"

#include "startup/GlobalModule.h"

#include "platform/dravont2/Ini.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/skin/SkinFramework.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QWidget>

namespace startup {

namespace {

constexpr int kSkinDefecto = 1;

// The skin number of this workstation; the default skin when the setting
// does not fit a 16-bit number.
short numeroDeSkin()
{
    // The section is named after the session user, upper-cased: for a user "clerk" it is
    // "CLERKStyles".
    const QString seccion = gSistema().UsuarioSesion().toUpper() + QStringLiteral("Styles");
    const QString valor = gIni().LeeValor(QStringLiteral("tolvaris.ini"), seccion, QStringLiteral("Styles"),
                                          QStringLiteral("1"));
    try {
        // Val takes the leading number of the text, so unreadable text such as "abc" gives 0, not
        // kSkinDefecto. ArchivosDeSkin then sends 0 to its default case.
        return static_cast<short>(vb::CInt(vb::Val(valor)));
    } catch (const vb::VbError&) {
        return kSkinDefecto;
    }
}

// The icon of a file or resource; a null icon when it is missing or unreadable.
QIcon icono(const QString& ruta)
{
    if (!QFileInfo(ruta).isFile())
        return {};
    const QIcon leido(ruta);
    // An icon that reports no available sizes counts as unreadable and comes back null, so
    // callers' isNull checks treat it as missing.
    return leido.availableSizes().isEmpty() ? QIcon() : leido;
}

QString nombreDeClase(const QWidget* ventana)
{
    const QString clase = QString::fromLatin1(ventana->metaObject()->className());
    // Namespace qualifiers are dropped: "app::FrmMdi" gives "FrmMdi". With no ':', lastIndexOf
    // gives -1 and mid(0) keeps the whole name.
    return clase.mid(clase.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

// Any number outside 1 to 4, including 0 from an unreadable setting, gets the Office2007 style.
// Only skin 4 passes a folder plus an ini file as its second argument.
ArchivosSkin ArchivosDeSkin(int numero, const QString& carpeta)
{
    switch (numero) {
    case 1:
        return {carpeta + QStringLiteral("Styles/Vista.cjstyles"), {}};
    case 2:
        return {carpeta + QStringLiteral("Styles/WinXP.Luna.cjstyles"), {}};
    case 3:
        return {carpeta + QStringLiteral("Styles/WinXP.Royale.cjstyles"), {}};
    case 4:
        return {carpeta + QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini")};
    default:
        return {carpeta + QStringLiteral("Styles/Office2007.cjstyles"), {}};
    }
}

void AplicaSkin(QWidget* ventana)
{
    auto* skin = ventana->findChild<skin::SkinFramework*>(QStringLiteral("SkinFramework1"));
    if (!skin)
        throw vb::VbError(vb::errnum::NotSupportedByObject, QStringLiteral("La ventana no tiene el componente SkinFramework1"),
                          QStringLiteral("AplicaSkin"));
    // gEstilo is stored before the files load, so it holds this workstation's number for later
    // code.
    gEstilo = numeroDeSkin();
    const ArchivosSkin archivos = ArchivosDeSkin(gEstilo, gUtil().CarpetaConBarra(win::programFolder()));
    skin->LoadSkin(archivos.estilo, archivos.segundo);
    skin->ApplyWindow(ventana);
    // The OR keeps the component's other option bits and adds the lowest one after the window is
    // applied.
    skin->ApplyOptions |= 1;
}

void AsignaIconoYEstilo(QWidget* ventana)
{
    // Each step skips its own failure, so a failing resource lookup still lets the file fallback
    // run.
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            const QIcon recurso = icono(QStringLiteral(":/ICONTARQUEL"));
            if (!recurso.isNull())
                ventana->setWindowIcon(recurso);
        },
        [&] {
            // Looked for in the program folder, not wherever the program was started from.
            if (ventana->windowIcon().isNull())
                ventana->setWindowIcon(
                    icono(gUtil().CarpetaConBarra(win::programFolder()) + QStringLiteral("tarquel.ico")));
        },
    });
    // The MDI frame gets its icon but keeps its toolbars as they are, and processes no events
    // here.
    if (vb::SameText(nombreDeClase(ventana), u"FRMMDI"))
        return;
    for (const char* barra : {"Fenlow1", "TBarRep1", "Util0011"}) {
        // A toolbar that is absent is skipped. The property is set on any object found under that
        // name, whatever its type.
        if (QObject* control = ventana->findChild<QObject*>(QString::fromLatin1(barra)))
            control->setProperty("StyleBar", gFlatToolbars);
    }
    // Pending non-input events are handled now, while keyboard and mouse input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace startup
