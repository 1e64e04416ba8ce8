#include "articles/Stock.h"

#include "platform/vb/Currency.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <optional>

namespace articles {

namespace {

double divide(double cantidad, double coeficiente)
{
    if (coeficiente == 0)
        throw vb::VbError(vb::errnum::DivisionByZero);
    return cantidad / coeficiente;
}

// The quantity through the units' equivalence: multiplied by the coefficient
// under the operator `multiplica`, divided by it under the other one. Zero and
// equal units (the base unit looked up when not given) need no equivalence;
// nullopt when the units have none.
std::optional<double> conEquivalencia(const QString& IdArticulo, QString& UdBase, double Cantidad,
                                      const QString& UdEquiv, const char* multiplica,
                                      const EquivalenciasLeidas* leidas)
{
    if (Cantidad == 0)
        return 0.0;
    if (vb::SameText(UdBase, UdEquiv))
        return Cantidad;
    QString operador;
    double coeficiente = 0;
    bool sinUnidadBase = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, UdEquiv, operador, UdBase, coeficiente, sinUnidadBase, leidas)) {
        // An empty base unit has just been looked up: into the article's own
        // unit the quantity needs no equivalence.
        if (vb::SameText(vb::Trim(UdBase), vb::Trim(UdEquiv)))
            return Cantidad;
        return std::nullopt;
    }
    return operador == QLatin1String(multiplica) ? coeficiente * Cantidad : divide(Cantidad, coeficiente);
}

} // namespace

double ConvierteAEquivalencia(const QString& IdArticulo, QString& UdBase, double Cantidad, const QString& UdEquiv,
                              const EquivalenciasLeidas* Leidas)
{
    const std::optional<double> convertido = conEquivalencia(IdArticulo, UdBase, Cantidad, UdEquiv, "/", Leidas);
    if (!convertido)
        return 0;
    // Kept as an amount: four decimals, halves to even.
    return vb::Currency::fromDouble(*convertido).toDouble();
}

double ConvierteUnidades(const QString& IdArticulo, QString& UdBase, double Cantidad, const QString& UdEquiv,
                          const EquivalenciasLeidas* Leidas)
{
    return conEquivalencia(IdArticulo, UdBase, Cantidad, UdEquiv, "*", Leidas).value_or(Cantidad);
}

} // namespace articles
