// A key whose handler fails, delivered the way the platform delivers it
// (through the application object), is shown against the field it was typed
// in, and the next key is handled as usual.
#include "platform/ui/GuardedApplication.h"

#include "support/ScriptedPrompter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A key handler that fails on its key: the main window reads its function
// keys on its platform window, a field its own keys on the field.
class TeclaQueFalla : public QObject {
public:
    TeclaQueFalla(QObject* donde, int tecla) : m_tecla(tecla) { donde->installEventFilter(this); }

    bool falla = true;
    int pulsadas = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != m_tecla)
            return false;
        ++pulsadas;
        if (falla)
            throw std::out_of_range("fila 7");
        return false;
    }

private:
    int m_tecla;
};

TEST(HandlerGuard, AFailingKeyHandlerReachedThroughTheEventLoopNamesTheFocusedField)
{
    ASSERT_NE(dynamic_cast<ui::GuardedApplication*>(QCoreApplication::instance()), nullptr);
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("FrmAvrelon"));
    auto* proveedor = new QLineEdit(&ventana);
    proveedor->setObjectName(QStringLiteral("txtProveedor"));
    auto* sinNombre = new QLineEdit(&ventana);
    ventana.show();
    QWindow* plataforma = ventana.windowHandle();
    TeclaQueFalla f9(plataforma, Qt::Key_F9);
    TeclaQueFalla enter(proveedor, Qt::Key_Return);

    const auto tecleaF9 = [&] { QTest::keyClick(plataforma, Qt::Key_F9); };
    const struct {
        const char* name;
        QLineEdit* campo;
        std::function<void()> pulsa;
        const char* shown;
    } cases[] = {
        {"F9 typed", proveedor, tecleaF9, "en FrmAvrelon.txtProveedor:\r\nfila 7"},
        {"F9 typed in a field without name", sinNombre, tecleaF9, "en FrmAvrelon.QLineEdit:\r\nfila 7"},
        {"F9 sent to the window",
         proveedor,
         [&] {
             QKeyEvent f9Enviada(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
             QCoreApplication::sendEvent(plataforma, &f9Enviada);
         },
         "en FrmAvrelon.txtProveedor:\r\nfila 7"},
        {"Enter typed in the field", proveedor, [&] { QTest::keyClick(proveedor, Qt::Key_Return); },
         "en FrmAvrelon.txtProveedor:\r\nfila 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.campo->setFocus();
        testkit::ScriptedPrompter prompts;
        prompts.expect(QString::fromLatin1(c.shown), ui::answer::vbOK);
        EXPECT_NO_THROW(c.pulsa());
        EXPECT_EQ(prompts.boxes().size(), 1u);
    }

    testkit::ScriptedPrompter ninguna;
    f9.falla = false;
    const int antes = f9.pulsadas;
    tecleaF9();
    EXPECT_EQ(f9.pulsadas, antes + 1) << "the next key is handled as usual";
}

} // namespace
