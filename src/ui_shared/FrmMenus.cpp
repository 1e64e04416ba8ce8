/*
 * Holds the program's menus in one window. The window is built on first use from the disenoMenus
 * table and deleted when the application shuts down. Menus and items are found by name regardless
 * of case. Items are kept in per-name maps by index, so an item marked as an array element can
 * have more elements loaded and unloaded at run time. Choosing an item sets PRespuesta according
 * to the item's action and may hide the window.
 */
#include "ui_shared/FrmMenus.h"

#include "platform/vb/VbError.h"
#include "ui_shared/FrmMenusDiseno.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace ui_shared {

namespace {

// A function-local static shared by instancia and liberaUnica; once it is reset to nullptr, a
// later instancia builds a new window.
FrmMenus*& unica()
{
    static FrmMenus* ventana = nullptr;
    return ventana;
}

void liberaUnica()
{
    delete unica();
    unica() = nullptr;
}

// Lower-cased keys make every lookup case-insensitive: "MnuArchivo" and "mnuarchivo" reach the
// same menu.
QString clave(const QString& nombre)
{
    return nombre.toLower();
}

} // namespace

FrmMenus& FrmMenus::instancia()
{
    if (!unica()) {
        unica() = new FrmMenus();
        // Windows must go while the application is still there.
        qAddPostRoutine(&liberaUnica);
    }
    return *unica();
}

FrmMenus::FrmMenus()
{
    setObjectName(QStringLiteral("FrmMenus"));
    for (const MenuDiseno& menu : disenoMenus())
        CreaMenu(menu.nombre, menu.caption, menu.items);
}

void FrmMenus::CreaMenu(const char* nombre, const char* caption, const std::vector<ItemDiseno>& items)
{
    QMenu* menu = new QMenu(QString::fromUtf8(caption), this);
    menu->setObjectName(QString::fromUtf8(nombre));
    m_menus.insert(clave(menu->objectName()), menu);
    for (const ItemDiseno& item : items) {
        // A named submenu must already be in m_menus, registered by an earlier Submenu item.
        QMenu* destino = *item.submenu ? m_menus.value(clave(QString::fromUtf8(item.submenu))) : menu;
        QAction* accion = CreaItem(*destino, item);
        // Hidden items are still created and registered, so they can be found by name and shown
        // later.
        accion->setVisible((item.marcas & MarcaItem::Escondido) == 0);
    }
}

QAction* FrmMenus::CreaItem(QMenu& menu, const ItemDiseno& item)
{
    const QString caption = QString::fromUtf8(item.caption);
    if (item.accion == AccionItem::Separador)
        return menu.addSeparator();
    QAction* accion = nullptr;
    if (item.accion == AccionItem::Submenu) {
        QMenu* sub = menu.addMenu(caption);
        sub->setObjectName(QString::fromUtf8(item.nombre));
        m_menus.insert(clave(sub->objectName()), sub);
        accion = sub->menuAction();
    } else {
        accion = menu.addAction(caption);
        // The lambda holds the design entry by reference, so that entry must outlive the action.
        connect(accion, &QAction::triggered, this, [this, &item, accion] { Elige(item, *accion); });
    }
    accion->setObjectName(QString::fromUtf8(item.nombre));
    if (item.marcas & MarcaItem::Marcado) {
        accion->setCheckable(true);
        accion->setChecked(true);
    }
    // Designed items sit at index 0 and loaded elements above it; a second item with the same name
    // replaces the index-0 entry.
    m_items[clave(accion->objectName())].insert(0, accion);
    if (item.marcas & MarcaItem::ElementoDeArreglo)
        m_arreglos.insert(clave(accion->objectName()), {&item, &menu});
    return accion;
}

void FrmMenus::Elige(const ItemDiseno& item, QAction& accion)
{
    switch (item.accion) {
    case AccionItem::Respuesta:
        PRespuesta = QString::fromUtf8(item.respuesta);
        break;
    case AccionItem::Tag:
        PRespuesta = accion.data().toString();
        break;
    case AccionItem::CaptionSinBlancos:
        // A caption of " Abrir " answers "Abrir".
        PRespuesta = accion.text().trimmed();
        break;
    default:
        // Separators and submenus are never connected to this slot.
        return; // no action at all
    }
    if (item.marcas & MarcaItem::Marcado)
        accion.setChecked(true);
    if (item.marcas & MarcaItem::OcultaVentana)
        Salir();
}

void FrmMenus::Salir()
{
    hide();
}

QMenu* FrmMenus::Menu(const QString& nombre) const
{
    return m_menus.value(clave(nombre));
}

QAction* FrmMenus::Item(const QString& nombre, int indice) const
{
    // An unknown name or index gives nullptr.
    return m_items.value(clave(nombre)).value(indice);
}

QAction* FrmMenus::CargaElemento(const QString& nombre, int indice)
{
    const auto arreglo = m_arreglos.constFind(clave(nombre));
    // Only names recorded as array elements can be loaded, and only at index 1 or above; index 0
    // is the designed item.
    if (arreglo == m_arreglos.constEnd() || indice <= 0)
        throw vb::VbError(vb::errnum::ObjectNotAnArray);
    QMap<int, QAction*>& elementos = m_items[clave(nombre)];
    if (elementos.contains(indice))
        throw vb::VbError(vb::errnum::ObjectAlreadyLoaded);
    QMenu* menu = arreglo->menu;
    // The new element goes right after the last one loaded.
    const QList<QAction*> acciones = menu->actions();
    // QMap orders by key, so last() is the highest index: with 0 and 3 loaded, loading 2 places it
    // after 3 in the menu.
    const qsizetype despues = acciones.indexOf(elementos.last()) + 1;
    // A null position makes insertAction append at the menu's end.
    QAction* siguiente = despues < acciones.size() ? acciones.at(despues) : nullptr;
    QAction* primero = elementos.value(0);
    // Copies only the caption and name of element 0, not its check state or data.
    QAction* nuevo = new QAction(primero->text(), menu);
    nuevo->setObjectName(primero->objectName());
    menu->insertAction(siguiente, nuevo);
    const ItemDiseno& item = *arreglo->item;
    connect(nuevo, &QAction::triggered, this, [this, &item, nuevo] { Elige(item, *nuevo); });
    elementos.insert(indice, nuevo);
    return nuevo;
}

void FrmMenus::DescargaElemento(const QString& nombre, int indice)
{
    // Element 0 cannot be unloaded. An index never loaded takes a null pointer, and deleting it
    // does nothing.
    if (indice <= 0)
        return;
    QMap<int, QAction*>& elementos = m_items[clave(nombre)];
    delete elementos.take(indice);
}

} // namespace ui_shared
