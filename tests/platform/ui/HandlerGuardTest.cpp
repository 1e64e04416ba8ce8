// A failure no handler expected ends in an error box naming the handler, and
// the program goes on with the next event.
#include "platform/ui/GuardedApplication.h"

#include "platform/vb/VbError.h"
#include "support/ScriptedPrompter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(HandlerGuard, AnUnexpectedFailureIsShownAndTheProgramGoesOn)
{
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("FrmAvrelon"));
    QPushButton boton(&ventana);
    boton.setObjectName(QStringLiteral("cmdGuardar"));
    std::function<void()> manejador;
    QObject::connect(&boton, &QPushButton::clicked, [&] { manejador(); });
    const auto pulsa = [&] { return ui::GuardedApplication::guarded(&boton, [&] { boton.click(); return true; }); };

    struct Case {
        const char* name;
        std::function<void()> fails;
        const char* shown;
    };
    const Case cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, "No hay memoria suficiente"},
        {"out_of_range", [] { throw std::out_of_range("fila 7"); }, "fila 7"},
        {"VbError", [] { throw vb::VbError(9, QStringLiteral("Subscript out of range")); }, "(9) Subscript out of range"},
    };
    for (const Case& c : cases) {
        testkit::ScriptedPrompter prompts;
        prompts.expect(QStringLiteral("FrmAvrelon.cmdGuardar"), ui::answer::vbOK);
        manejador = c.fails;
        EXPECT_NO_THROW(EXPECT_FALSE(pulsa())) << c.name;
        ASSERT_EQ(prompts.boxes().size(), 1u) << c.name;
        EXPECT_TRUE(prompts.boxes()[0].prompt.contains(QString::fromLatin1(c.shown))) << c.name;
        EXPECT_EQ(prompts.boxes()[0].style, ui::style::vbCritical + ui::style::vbOKOnly);
    }
    testkit::ScriptedPrompter prompts;
    int pulsado = 0;
    manejador = [&] { ++pulsado; };
    EXPECT_TRUE(pulsa());
    EXPECT_EQ(pulsado, 1) << "the next event is handled as usual";
}

// A window that sees every key on its platform window before the focused
// field does, as the main window reads its function keys.
class VentanaConTeclas : public QWidget {
public:
    std::function<void()> alPulsarF9;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9)
            alPulsarF9();
        return QWidget::eventFilter(watched, event);
    }
};

// The application object gets the key on the window's platform window; the
// box names the field the key was typed in, not the window.
TEST(HandlerGuard, AFailingKeyHandlerIsShownAgainstTheFocusedField)
{
    VentanaConTeclas ventana;
    ventana.setObjectName(QStringLiteral("FrmAvrelon"));
    auto* proveedor = new QLineEdit(&ventana);
    proveedor->setObjectName(QStringLiteral("txtProveedor"));
    auto* sinNombre = new QLineEdit(&ventana);
    ventana.show();
    ventana.windowHandle()->installEventFilter(&ventana);
    ventana.alPulsarF9 = [] { throw std::out_of_range("fila 7"); };

    const struct {
        QLineEdit* campo;
        const char* shown;
    } cases[] = {{proveedor, "en FrmAvrelon.txtProveedor:"}, {sinNombre, "en FrmAvrelon.QLineEdit:"}};
    for (const auto& c : cases) {
        c.campo->setFocus();
        testkit::ScriptedPrompter prompts;
        prompts.expect(QString::fromLatin1(c.shown), ui::answer::vbOK);
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QWindow* plataforma = ventana.windowHandle();
        EXPECT_FALSE(ui::GuardedApplication::guarded(
            plataforma, [&] { return QCoreApplication::sendEvent(plataforma, &f9); }, &f9));
        EXPECT_EQ(prompts.boxes().size(), 1u) << c.shown;
    }
}

} // namespace
