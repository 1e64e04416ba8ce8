#include "numbering/EquivalenciasLeidas.h"

#include "numbering/LecturaPrevia.h"
#include "numbering/Stock.h"

#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace numbering {

namespace {

const EquivalenciasLeidas* gActual = nullptr;

// A code brought to its width as the single-row read writes it, then as the
// database compares it.
QString clave(const QString& codigo, int ancho)
{
    return ClaveCodigo(startup::gUtil().FormateaCodigo(vb::Trim(codigo), ancho));
}

QString claveUnidades(const QString& unidad, const QString& equivalente)
{
    return unidad + QChar(0x1F) + equivalente;
}

} // namespace

EquivalenciasLeidas::EquivalenciasLeidas(const QStringList& articulos) : m_anterior(gActual)
{
    QStringList codigos;
    for (const QString& articulo : articulos)
        codigos << startup::gUtil().FormateaCodigo(vb::Trim(articulo), Insumo::AnchoArticulo);
    if (!leeTodas(codigos))
        m_articulos.clear();
    gActual = this;
}

EquivalenciasLeidas::~EquivalenciasLeidas()
{
    gActual = m_anterior;
}

const EquivalenciasLeidas* EquivalenciasLeidas::actual()
{
    return gActual;
}

// False when the table cannot be read: the object then covers no article.
bool EquivalenciasLeidas::leeTodas(const QStringList& codigos)
{
    bool vacia = false;
    if (!tablaVacia(vacia))
        return false;
    if (!vacia && !leeListas(codigos))
        return false;
    // An article without rows is read ahead all the same: it has none.
    m_articulos.reserve(codigos.size());
    for (const QString& codigo : codigos)
        m_articulos[ClaveCodigo(codigo)];
    return true;
}

// Many installations keep no equivalence at all: one probe of the key's
// first column tells, where the lists would build and probe a few hundred
// codes each for nothing.
bool EquivalenciasLeidas::tablaVacia(bool& vacia)
{
    ado::Recordset rs;
    if (!LeeSinAviso(QStringLiteral("SELECT MIN(IDARTICULO) FROM  S_TA_EQUIV  with(nolock) "), rs))
        return false;
    vacia = rs.Eof() || rs[0].Value().isNull();
    return true;
}

bool EquivalenciasLeidas::leeListas(const QStringList& codigos)
{
    return LeePorListas(
        QStringLiteral("SELECT IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM  S_TA_EQUIV  with(nolock)  "
                       "WHERE IDARTICULO IN ("),
        codigos, [this](ado::Recordset& rs) {
            for (; !rs.Eof(); rs.MoveNext()) {
                Filas& filas = m_articulos[ClaveCodigo(rs[0].Text())];
                const QString unidades = claveUnidades(ClaveCodigo(rs[1].Text()), ClaveCodigo(rs[2].Text()));
                if (!filas.contains(unidades))
                    filas.insert(unidades, rs[3].Value());
            }
            return true;
        });
}

const EquivalenciasLeidas::Filas* EquivalenciasLeidas::articulo(const QString& IdArticulo) const
{
    if (m_filasUltimo && IdArticulo == m_ultimo)
        return m_filasUltimo;
    const auto hallado = m_articulos.constFind(clave(IdArticulo, Insumo::AnchoArticulo));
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
        hallada = m_unidades.insert(codigo, clave(codigo, Insumo::AnchoUnidad));
    return *hallada;
}

} // namespace numbering
