#pragma once

#include <vector>

namespace ui_shared {

// What choosing an item does to the answer.
enum class AccionItem {
    Separador,
    Respuesta,          // sets the fixed answer (possibly the empty text)
    Ninguna,            // no action: the answer stays
    Submenu,            // opens the items that name it as their sub-menu
    Tag,                // element of an array: answers the chosen element's Tag
    CaptionSinBlancos,  // element of an array: answers its caption without surrounding blanks
};

namespace MarcaItem {
enum : int {
    OcultaVentana = 1,      // choosing it also hides the window
    Marcado = 2,            // check mark in the design, set again on choosing
    ElementoDeArreglo = 4,  // element 0 of an array the callers extend
    Escondido = 8,          // hidden in the design
};
}

struct ItemDiseno {
    const char* nombre;    // empty for a separator
    const char* caption;
    AccionItem accion;
    const char* respuesta;
    const char* submenu;   // the sub-menu that holds the item, or empty
    int marcas;
};

struct MenuDiseno {
    const char* nombre;
    const char* caption;
    std::vector<ItemDiseno> items;
};

// The popup-menu window's design: its 37 top-level menus.
const std::vector<MenuDiseno>& disenoMenus();

} // namespace ui_shared
