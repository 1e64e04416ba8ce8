#include "articles/EquivalenciasLeidas.h"

#include "articles/LecturaPrevia.h"
#include "articles/Stock.h"

#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace articles {

namespace {

// The columns both reads take, in the order the rows are read.
const QLatin1StringView kColumnas("IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE");

QString claveUnidades(const QString& unidad, const QString& equivalente)
{
    return unidad + QChar(0x1F) + equivalente;
}

} // namespace

EquivalenciasLeidas::EquivalenciasLeidas(const QStringList& articulos)
{
    QStringList codigos;
    for (const QString& articulo : articulos)
        codigos << startup::gUtil().FormateaCodigo(vb::Trim(articulo), Insumo::AnchoArticulo);
    if (!leeTodas(codigos))
        m_articulos.clear();
}

// False when the table cannot be read: the object then covers no article.
bool EquivalenciasLeidas::leeTodas(const QStringList& codigos)
{
    // An article without rows is read ahead all the same: it has none.
    m_articulos.reserve(codigos.size());
    for (const QString& codigo : codigos)
        m_articulos[ClaveCodigo(codigo)];
    bool entera = false;
    return leeEntera(entera) && (entera || leeListas(codigos));
}

// Many installations keep few equivalences or none: a table of no more rows
// than the articles asked for is read whole in one statement, where the
// lists would build and probe a few hundred codes each. A larger table is
// left after one row more than that.
bool EquivalenciasLeidas::leeEntera(bool& entera)
{
    const qsizetype tope = m_articulos.size() + 1;
    ado::Recordset rs;
    if (!LeeSinAviso(QStringLiteral("SELECT TOP ") + QString::number(tope) + QLatin1Char(' ') + kColumnas
                         + QStringLiteral(" FROM  S_TA_EQUIV  with(nolock) "),
                     rs))
        return false;
    entera = rs.RecordCount() < tope;
    if (entera)
        tomaFilas(rs);
    return true;
}

bool EquivalenciasLeidas::leeListas(const QStringList& codigos)
{
    return LeePorListas(QStringLiteral("SELECT ") + kColumnas
                            + QStringLiteral(" FROM  S_TA_EQUIV  with(nolock)  WHERE IDARTICULO IN ("),
                        codigos, [this](ado::Recordset& rs) {
                            tomaFilas(rs);
                            return true;
                        });
}

// Each row of `rs` under its article; the rows of an article not asked for
// are left out.
void EquivalenciasLeidas::tomaFilas(ado::Recordset& rs)
{
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto articulo = m_articulos.find(ClaveCodigo(rs[0].Text()));
        if (articulo == m_articulos.end())
            continue;
        const QString unidades = claveUnidades(ClaveCodigo(rs[1].Text()), ClaveCodigo(rs[2].Text()));
        if (!articulo->contains(unidades))
            articulo->insert(unidades, rs[3].Value());
    }
}

const EquivalenciasLeidas::Filas* EquivalenciasLeidas::articulo(const QString& IdArticulo) const
{
    if (m_filasUltimo && IdArticulo == m_ultimo)
        return m_filasUltimo;
    const auto hallado = m_articulos.constFind(ClaveCodigoEnAncho(IdArticulo, Insumo::AnchoArticulo));
    if (hallado == m_articulos.cend())
        return nullptr;
    m_ultimo = IdArticulo;
    m_filasUltimo = &*hallado;
    return m_filasUltimo;
}

const QVariant* EquivalenciasLeidas::coeficiente(const Filas& filas, const QString& unidad,
                                                 const QString& equivalente) const
{
    // Most articles have no equivalence at all.
    if (filas.isEmpty())
        return nullptr;
    const auto fila = filas.constFind(claveUnidades(this->unidad(unidad), this->unidad(equivalente)));
    return fila == filas.cend() ? nullptr : &*fila;
}

const QString& EquivalenciasLeidas::unidad(const QString& codigo) const
{
    auto hallada = m_unidades.constFind(codigo);
    if (hallada == m_unidades.cend())
        hallada = m_unidades.insert(codigo, ClaveCodigoEnAncho(codigo, Insumo::AnchoUnidad));
    return *hallada;
}

} // namespace articles
