#include "platform/controls/Fenlow.h"

#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace controls {

namespace {

// The button table. The words are the ones the windows act on. Keys are
// function keys only: ProcesaTecla receives the key code without the shift
// state, so Ctrl+letter cannot be told apart from a letter typed in a field.
// "Cerrar" has no key: it ends the program without asking.
// Which state enables a button: Boton1 (a record can be worked on) enables
// Nuevo, Planilla and Imprimir; Boton2 Grabar; Boton3 Cancelar; Boton4
// Cerrar; Boton5 (the focused field has a look-up) Consultar; Boton7 Borrar.
// Boton6 (a stored record is loaded) and Boton8 enable none of them. A window
// whose Grabar and Borrar store and delete nothing keeps Boton2 and Boton7
// False, so those two stay greyed and their keys do nothing.
const std::array<Fenlow::Button, Fenlow::ButtonCount> kButtons = {{
    {1, 1, "Nuevo", "NUEVO", vbkey::F(2), QStyle::SP_FileIcon, "Nueva carga (F2)"},
    {2, 2, "Grabar", "GRABAR", vbkey::F(9), QStyle::SP_DialogSaveButton, "Grabar (F9)"},
    {3, 3, "Cancelar", "CANCELAR", vbkey::Escape, QStyle::SP_DialogCancelButton,
     "Cancelar la carga de datos (Esc)"},
    {4, 4, "Cerrar", "CERRAR", Fenlow::NoKey, QStyle::SP_DialogCloseButton,
     "Cerrar la aplicación"},
    {5, 5, "Consultar", "CONSULTAR", vbkey::F(5), QStyle::SP_FileDialogContentsView,
     "Consultar la tabla del campo (F5)"},
    {6, 7, "Borrar", "BORRAR", vbkey::F(6), QStyle::SP_TrashIcon, "Borrar (F6)"},
    {7, 1, "Planilla", "PLANILLA", vbkey::F(7), QStyle::SP_FileDialogDetailedView,
     "Ver la tabla en planilla (F7)"},
    {8, 1, "Imprimir", "REPORTE", vbkey::F(8), QStyle::SP_FileDialogListView,
     "Impresión del comprobante (F8)"},
}};

constexpr int BarHeightTwips = 855;

} // namespace

const std::array<Fenlow::Button, Fenlow::ButtonCount>& Fenlow::Buttons()
{
    return kButtons;
}

Fenlow::Fenlow(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    for (const Button& def : kButtons) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(def.caption));
        button->setToolTip(QString::fromUtf8(def.toolTip));
        button->setIcon(style()->standardIcon(def.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFocusPolicy(Qt::NoFocus);
        const QString word = QString::fromLatin1(def.word);
        connect(button, &QToolButton::clicked, this, [this, word] { emit Comando(word); });
        layout->addWidget(button);
        m_buttons[def.number - 1] = button;
    }
    layout->addStretch();
    setFixedHeight(twipsToPixels(BarHeightTwips));
    setStyleBar(m_styleBar);
}

QToolButton* Fenlow::button(int number) const
{
    return number >= 1 && number <= ButtonCount ? m_buttons[number - 1] : nullptr;
}

bool Fenlow::Boton(int number) const
{
    return number >= 1 && number <= ButtonCount && m_botones[number - 1];
}

void Fenlow::setBoton(int number, bool enabled)
{
    if (number < 1 || number > ButtonCount)
        return;
    m_botones[number - 1] = enabled;
    applyStates();
}

void Fenlow::setWaiting(bool waiting)
{
    m_waiting = waiting;
    applyStates();
}

void Fenlow::applyStates()
{
    for (const Button& def : kButtons) {
        const bool staysAtHand = !m_waiting || QLatin1String(def.word) == QLatin1String("CERRAR");
        m_buttons[def.number - 1]->setEnabled(staysAtHand && Boton(def.enabledBy));
    }
}

void Fenlow::setStyleBar(int style)
{
    m_styleBar = style;
    const bool flat = style != 0;
    for (QToolButton* b : m_buttons)
        b->setAutoRaise(flat);
    setFrameStyle(flat ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Raised);
}

void Fenlow::ProcesaTecla(int& KeyCode)
{
    if (KeyCode == NoKey)
        return;
    for (const Button& def : kButtons) {
        if (def.keyCode != KeyCode)
            continue;
        if (!button(def.number)->isEnabled())
            return;
        KeyCode = 0;
        emit Comando(QString::fromLatin1(def.word));
        return;
    }
}

} // namespace controls
