#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

namespace ui_shared {

struct ItemDiseno;

// The suite's hidden window of popup menus. A caller shows one of its menus
// (PopupMenu) and then reads PRespuesta, the answer code the chosen item set;
// each caller decides what a code means. Names are the controls' names,
// compared without regard to case.
class FrmMenus : public QWidget {
    Q_OBJECT
public:
    // The program-wide window, loaded on first use and kept for the run.
    static FrmMenus& instancia();

    FrmMenus();

    // The last answer set; an empty text until an item sets one.
    QString PRespuesta;

    void Salir();

    // A menu (top-level or sub-menu) by its control name; nullptr when unknown.
    QMenu* Menu(const QString& nombre) const;
    // An item by its control name, or element `indice` of an item array;
    // nullptr when there is no such item or element.
    QAction* Item(const QString& nombre, int indice = 0) const;
    // Loads element `indice` of an item array next to its last element, with
    // the caption of element 0; the caller then sets its caption and its Tag
    // (the action's data). Raises VbError 360 when it is already loaded and
    // 343 when the item is not an array or `indice` is not above 0.
    QAction* CargaElemento(const QString& nombre, int indice);
    // Unloads an element the caller loaded (element 0 stays).
    void DescargaElemento(const QString& nombre, int indice);

private:
    void CreaMenu(const char* nombre, const char* caption, const std::vector<ItemDiseno>& items);
    QAction* CreaItem(QMenu& menu, const ItemDiseno& item);
    void Elige(const ItemDiseno& item, QAction& accion);

    struct Arreglo {
        const ItemDiseno* item;
        QMenu* menu;
    };

    QHash<QString, QMenu*> m_menus;                 // by lower-case name
    QHash<QString, QMap<int, QAction*>> m_items;    // by lower-case name, then index
    QHash<QString, Arreglo> m_arreglos;             // item arrays, by lower-case name
};

} // namespace ui_shared
