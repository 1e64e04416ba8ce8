#include "ui_shared/Dll_Display.h"

#include "ui_shared/Lbf_CtrlDisplay.h"
#include "ui_shared/PendingEvents.h"

#include "platform/vb/ValueText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace ui_shared {

Dll_Display::~Dll_Display()
{
    // Windows cannot be destroyed once the application is gone; the process
    // is ending then anyway.
    if (QCoreApplication::instance())
        delete m_ventana.data();
}

Lbf_CtrlDisplay& Dll_Display::Ventana()
{
    if (!m_ventana)
        m_ventana = new Lbf_CtrlDisplay();
    return *m_ventana;
}

void Dll_Display::CartelInicio(const QString& Titulo, short PermiteCancelar)
{
    Lbf_CtrlDisplay& ventana = Ventana();
    ventana.setWindowTitle(Titulo);
    ventana.CmdDisplayCancelar->setVisible(PermiteCancelar != 0);
    ventana.show();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& l2, const std::optional<QVariant>& l3)
{
    Lbf_CtrlDisplay& ventana = Ventana();
    const std::optional<QVariant>* lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        if (lineas[i]->has_value())
            ventana.LblCtrol[i]->setText(TextoDeVariant(**lineas[i]));
    }
    ventana.repaint();
    Cancelado = ventana.CmdDisplayCancelar->text() == QLatin1String("Abortado");
    runPendingEventsFor(&ventana);
}

void Dll_Display::CartelCerrar()
{
    if (!m_ventana)
        return;
    m_ventana->hide();
    delete m_ventana.data();
}

void Dll_Display::setSiempre_Visible(bool valor)
{
    // Only the topmost place changes; the window keeps its place and size.
    Lbf_CtrlDisplay& ventana = Ventana();
    const bool visible = ventana.isVisible();
    ventana.setWindowFlag(Qt::WindowStaysOnTopHint, valor);
    if (visible)
        ventana.show();
}

// Numbers and dates in the regional form, as the program writes them
// everywhere else.
QString Dll_Display::TextoDeVariant(const QVariant& valor)
{
    if (valor.isNull() || !valor.canConvert<QString>())
        return {};
    return vb::ValueText(valor, vb::TextForm::List);
}

} // namespace ui_shared
