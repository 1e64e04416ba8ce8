#include "articles/Stock.h"

#include "articles/ColArticulos.h"
#include "articles/EquivalenciasLeidas.h"
#include "articles/GridCells.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"

#include <optional>

namespace articles {

namespace {

// The longest quantity text that cannot overflow an amount: at most fourteen
// whole digits, and four decimals kept.
constexpr qsizetype kCantidadSinDesborde = 14;

bool mismaUnidad(const QString& a, const QString& b)
{
    return vb::SameText(a, b);
}

class FilaArticulo {
public:
    FilaArticulo(GridCells& grilla, const EquivalenciasLeidas* leidas) : m_grilla(grilla), m_leidas(leidas) {}

    QString celda(int col) const { return m_grilla.TextMatrix(m_grilla.Row(), col); }
    void pone(int col, const QString& texto) { m_grilla.setTextMatrix(m_grilla.Row(), col, texto); }

    // The line's quantity in the measure unit.
    QString convierte(const QString& unidad)
    {
        QString base = vb::Trim(celda(ColUnidad));
        // A quantity long enough to overflow is read before anything else,
        // where its error has always come from; a shorter one only when a
        // conversion takes it (an article without equivalences seldom does).
        if (!m_cantidad && celda(ColCantidad).size() > kCantidadSinDesborde)
            cantidad();
        if (sinEquivalencias(base) && !vb::SameText(vb::Trim(unidad), base))
            return QStringLiteral("0");
        const double enBase = cantidad();
        return vb::CStr(ConvierteAEquivalencia(celda(ColArticulo), base, enBase, unidad, m_leidas));
    }

    // A line kept in the measure unit already carries the quantity.
    QString medida(const QString& unidad)
    {
        if (!mismaUnidad(unidadEquiv(), unidad))
            return convierte(unidad);
        return mismaUnidad(unidadEquiv(), celda(ColUnidad)) ? celda(ColCantidad) : celda(ColCantidadEquiv);
    }

    // Read once for the three measures: none of them writes it.
    const QString& unidadEquiv()
    {
        if (!m_unidadEquiv)
            m_unidadEquiv = celda(ColUnidadEquiv);
        return *m_unidadEquiv;
    }

private:
    // Read once for the three measures: none of them writes the quantity.
    double cantidad()
    {
        if (!m_cantidad)
            m_cantidad = startup::gUtil().ValorMoneda(celda(ColCantidad)).toDouble();
        return *m_cantidad;
    }

    // An article read ahead without a single equivalence converts into no
    // unit but its own (most articles): the row's measures need no routine.
    // Without a base unit the routine looks the article's up.
    bool sinEquivalencias(const QString& base)
    {
        if (base.isEmpty())
            return false;
        if (!m_sinEquivalencias) {
            const EquivalenciasLeidas::Filas* filas = m_leidas ? m_leidas->articulo(celda(ColArticulo)) : nullptr;
            m_sinEquivalencias = filas && filas->isEmpty();
        }
        return *m_sinEquivalencias;
    }

    GridCells& m_grilla;
    const EquivalenciasLeidas* m_leidas;
    std::optional<QString> m_unidadEquiv;
    std::optional<double> m_cantidad;
    std::optional<bool> m_sinEquivalencias;
};

} // namespace

void CalculaPesoVolumenFila(GridCells& Grilla, const EquivalenciasLeidas* Leidas)
{
    FilaArticulo fila(Grilla, Leidas);
    if (fila.celda(ColPideEquivalencia) != QLatin1String("-1"))
        fila.pone(ColBultos, mismaUnidad(fila.unidadEquiv(), startup::gUnidadBL) ? fila.celda(ColCantidadEquiv)
                                                                                 : fila.convierte(startup::gUnidadBL));
    fila.pone(ColCantidadVolumen, fila.medida(startup::gUnidadM3));
    fila.pone(ColCantidadPeso, fila.medida(startup::gUnidadKG));
}

} // namespace articles
