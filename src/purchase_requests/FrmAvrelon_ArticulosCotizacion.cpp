// The article list of the quote request being prepared.
#include "purchase_requests/FrmAvrelon.h"

#include "platform/controls/ListView.h"

namespace purchase_requests {

void FrmAvrelon::ColumnasArticulosCotizacion()
{
    LvwArt->ColumnHeaders().Clear();
    LvwArt->ListItems().Clear();
    const std::pair<const char*, int> columnas[] = {
        {"", 300},           {"Artículo", 1500},  {"Descripción", 6000}, {"Marca", 2500},
        {"Presentacion", 2500}, {"Cantidad", 1100}, {"U.M.", 600},
    };
    for (const auto& [titulo, ancho] : columnas)
        LvwArt->ColumnHeaders().Add(QString::fromUtf8(titulo), ancho);
}

} // namespace purchase_requests
