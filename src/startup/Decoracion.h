#pragma once

#include <QString>

class QWidget;

namespace startup {

// Applies the skin this workstation chose (key "Styles" of its section in
// tolvaris.ini) through the window's skin component, its child
// "SkinFramework1". Raises VbError when the window has no such component.
void AplicaSkin(QWidget* ventana);

// The style file (under the program folder, ending with its separator) and
// the second file the skin component gets for a skin number.
struct ArchivosSkin {
    QString estilo;
    QString segundo;
};
ArchivosSkin ArchivosDeSkin(int numero, const QString& carpeta);

// Gives a dialog the suite's icon and its toolbars ("Fenlow1", "TBarRep1",
// "Util0011") the toolbar style. Never reports.
void AsignaIconoYEstilo(QWidget* ventana);

} // namespace startup
