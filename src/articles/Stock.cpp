/*
 * Holds the shared production-input vector and builds Insumo values whose codes are cut or padded
 * with blanks to their fixed widths.
 */
#include "articles/Stock.h"

namespace articles {

std::vector<Insumo> gInsumos;

namespace {

QString anchoFijo(const QString& texto, int ancho)
{
    // A unit "KG" at width 4 becomes "KG  ".
    return texto.left(ancho).leftJustified(ancho, QLatin1Char(' '));
}

} // namespace

Insumo::Insumo(const QString& articulo, const QString& unidad, double cantidad)
    : IdArticuloInsumo(anchoFijo(articulo, AnchoArticulo)),
      IdUnidadInsumo(anchoFijo(unidad, AnchoUnidad)),
      Cantidad(cantidad)
{
}

} // namespace articles
