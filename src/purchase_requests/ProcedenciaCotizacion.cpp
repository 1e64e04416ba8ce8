/*
 * Keeps two indexes of the quote's provenance that must stay in step: per article key its list row
 * and its shares, and per tick key the article keys it fed, in first-fed order. agrega writes
 * both. quita, quitaLineas and olvida take shares out and unlink ticks through desliga, which
 * drops a tick's entry once it feeds nothing. podaMarcas then unticks every row without an entry.
 * The static helpers build the keys from case keys joined by a control character.
 */
#include "purchase_requests/ProcedenciaCotizacion.h"

#include "platform/vb/Strings.h"

#include <algorithm>

namespace purchase_requests {

namespace {
// The separator keeps parts apart, so code "AB" with description "C" does not collide with "A" and
// "BC".
const QChar kSeparador(0x1F);
}

QString ProcedenciaCotizacion::claveArticulo(const QString& codigo, const QString& descripcion)
{
    return vb::CaseKey(codigo) + kSeparador + vb::CaseKey(descripcion);
}

QString ProcedenciaCotizacion::marcaArticulo(const QString& codigo, const QString& descripcion,
                                             const QString& unidad)
{
    // The "A" and "U" prefixes keep an article tick apart from a request tick even when their text
    // matches.
    return QStringLiteral("A") + claveArticulo(codigo, descripcion) + kSeparador + vb::CaseKey(unidad);
}

QString ProcedenciaCotizacion::marcaSolicitud(const QString& nroSolicitud)
{
    return QStringLiteral("U") + vb::CaseKey(nroSolicitud);
}

controls::ListItem* ProcedenciaCotizacion::fila(const QString& clave) const
{
    const auto it = m_articulos.constFind(clave);
    return it == m_articulos.constEnd() ? nullptr : it->fila;
}

void ProcedenciaCotizacion::ponFila(const QString& clave, controls::ListItem* fila)
{
    // operator[] creates the article entry when missing, with no shares yet.
    m_articulos[clave].fila = fila;
}

void ProcedenciaCotizacion::agrega(const QString& clave, const Aporte& aporte)
{
    // Shares pile up per article, but the tick's index lists the article only once, however many
    // shares it adds.
    m_articulos[clave].aportes.push_back(aporte);
    std::vector<QString>& alimentados = m_porMarca[aporte.marca];
    if (std::find(alimentados.begin(), alimentados.end(), clave) == alimentados.end())
        alimentados.push_back(clave);
}

const std::vector<Aporte>& ProcedenciaCotizacion::aportes(const QString& clave) const
{
    // A static empty vector lets an unknown key still return a valid reference.
    static const std::vector<Aporte> ninguno;
    const auto it = m_articulos.constFind(clave);
    return it == m_articulos.constEnd() ? ninguno : it->aportes;
}

std::vector<ProcedenciaCotizacion::Resto> ProcedenciaCotizacion::quita(const QString& marca)
{
    std::vector<Resto> restos;
    // The tick's index entry is taken out first; articles keep their entries and rows even when
    // left with no shares.
    const auto alimentados = m_porMarca.take(marca);
    for (const QString& clave : alimentados) {
        auto it = m_articulos.find(clave);
        if (it == m_articulos.end())
            continue;
        Resto resto{clave, {}};
        auto& aportes = it->aportes;
        // Sums every share of this tick in the article, so shares of 3 and 2 give 5, and then
        // those shares are erased.
        for (const Aporte& a : aportes) {
            if (a.marca == marca)
                resto.quitado += a.cantidad;
        }
        aportes.erase(std::remove_if(aportes.begin(), aportes.end(),
                                     [&](const Aporte& a) { return a.marca == marca; }),
                      aportes.end());
        // An article is reported even when its sum is zero.
        restos.push_back(resto);
    }
    return restos;
}

std::vector<ProcedenciaCotizacion::Resto> ProcedenciaCotizacion::quitaLineas(
    const QHash<qint64, vb::Currency>& tomadas)
{
    std::vector<Resto> restos;
    for (auto it = m_articulos.begin(); it != m_articulos.end(); ++it) {
        Resto resto{it.key(), {}};
        for (Aporte& a : it->aportes) {
            const auto tomada = [&](qint64 id) { return tomadas.contains(id); };
            // Each taken line adds the quantity given in `tomadas`, not the share's own cantidad,
            // and leaves the share's line list.
            for (qint64 id : a.lineas) {
                if (tomada(id))
                    resto.quitado += tomadas.value(id);
            }
            a.lineas.erase(std::remove_if(a.lineas.begin(), a.lineas.end(), tomada), a.lineas.end());
        }
        // Only articles that gave back a nonzero amount are reported, and only those are pruned
        // afterwards.
        if (resto.quitado != vb::Currency())
            restos.push_back(resto);
    }
    // Pruning waits until the loop over m_articulos is over, because quitaAportesVacios indexes
    // that hash with operator[].
    for (const Resto& resto : restos)
        quitaAportesVacios(resto.clave);
    return restos;
}

void ProcedenciaCotizacion::quitaAportesVacios(const QString& clave)
{
    auto& aportes = m_articulos[clave].aportes;
    for (auto a = aportes.begin(); a != aportes.end();) {
        if (!a->lineas.empty()) {
            ++a;
            continue;
        }
        const QString marca = a->marca;
        a = aportes.erase(a);
        // The tick stays linked while another of its shares in this article remains.
        const bool sigueAlimentando = std::any_of(aportes.begin(), aportes.end(),
                                                  [&](const Aporte& otro) { return otro.marca == marca; });
        if (!sigueAlimentando)
            desliga(marca, clave);
    }
}

void ProcedenciaCotizacion::desliga(const QString& marca, const QString& clave)
{
    auto it = m_porMarca.find(marca);
    if (it == m_porMarca.end())
        return;
    it->erase(std::remove(it->begin(), it->end(), clave), it->end());
    // An emptied list is erased, so podaMarcas sees the tick as feeding nothing.
    if (it->empty())
        m_porMarca.erase(it);
}

void ProcedenciaCotizacion::olvida(const QString& clave)
{
    // take also drops the row pointer; unlinking the same tick once per share is harmless, since
    // desliga ignores a pair that is already gone.
    const Articulo articulo = m_articulos.take(clave);
    for (const Aporte& a : articulo.aportes)
        desliga(a.marca, clave);
}

void ProcedenciaCotizacion::marca(const QString& marca, bool marcada)
{
    if (marcada)
        m_marcas.insert(marca);
    else
        m_marcas.remove(marca);
}

void ProcedenciaCotizacion::podaMarcas()
{
    for (auto it = m_marcas.begin(); it != m_marcas.end();) {
        // A tick with no index entry feeds no article and is unticked.
        if (m_porMarca.contains(*it))
            ++it;
        else
            it = m_marcas.erase(it);
    }
}

void ProcedenciaCotizacion::limpia()
{
    m_articulos.clear();
    m_porMarca.clear();
    m_marcas.clear();
}

} // namespace purchase_requests
