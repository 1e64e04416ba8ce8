/*
 * Helpers for data-entry fields: finding a field by the column in its DataField property, moving
 * the focus on Enter, and upper-casing typed letters. Widgets are reached only through Qt's focus
 * chain and dynamic properties.
 */
#include "platform/dravont2/Controles.h"

#include "platform/controls/KeyCodes.h"
#include "platform/vb/Strings.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace dravont2 {

int Controles::IndiceCampo(const QString& columna, const QList<QWidget*>& campos) const
{
    const QString buscada = vb::Trim(columna);
    for (int i = 0; i < campos.size(); ++i) {
        // Null entries in the list are skipped. The lowest index wins, so when two fields share a
        // DataField the first one is returned.
        if (campos[i]
            && vb::SameText(vb::Trim(campos[i]->property(kDataField).toString()), buscada))
            return i;
    }
    return -1;
}

bool Controles::EsTeclaAceptar(int keyCode) const
{
    return keyCode == controls::vbkey::Return;
}

void Controles::PasaFoco(int keyCode) const
{
    QWidget* actual = QApplication::focusWidget();
    if (!EsTeclaAceptar(keyCode) || !actual)
        return;
    // Walks the focus chain once round, starting after the current widget. Stopping on reaching
    // `actual` prevents an endless loop; if nothing qualifies, the focus stays where it was.
    for (QWidget* w = actual->nextInFocusChain(); w && w != actual; w = w->nextInFocusChain()) {
        if (w->window() == actual->window() && w->isVisibleTo(actual->window()) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int Controles::FiltraTecla(QWidget*, int& keyAscii) const
{
    const QChar c(static_cast<char16_t>(keyAscii));
    // Zero, negative values and values above 0xFFFF pass through unchanged, because the char16_t
    // cast above would truncate them.
    if (keyAscii > 0 && keyAscii <= 0xFFFF && c.isLower())
        keyAscii = c.toUpper().unicode();
    return keyAscii;
}

} // namespace dravont2
