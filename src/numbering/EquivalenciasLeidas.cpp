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

QString claveFila(const QString& articulo, const QString& unidad, const QString& equivalente)
{
    return articulo + QChar(0x1F) + unidad + QChar(0x1F) + equivalente;
}

} // namespace

EquivalenciasLeidas::EquivalenciasLeidas(const QStringList& articulos) : m_anterior(gActual)
{
    QStringList codigos;
    for (const QString& articulo : articulos)
        codigos << startup::gUtil().FormateaCodigo(vb::Trim(articulo), Insumo::AnchoArticulo);
    if (leeTodas(codigos)) {
        for (const QString& codigo : codigos)
            m_articulos.insert(ClaveCodigo(codigo));
    } else {
        m_coeficientes.clear();
    }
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

// False when a list cannot be read: the object then covers no article.
bool EquivalenciasLeidas::leeTodas(const QStringList& codigos)
{
    for (const QString& lista : ListasEnLiteral(codigos)) {
        ado::Recordset rs;
        if (!LeeSinAviso(QStringLiteral("SELECT IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM  S_TA_EQUIV  "
                                        "with(nolock)  WHERE IDARTICULO IN (")
                             + lista + QLatin1Char(')'),
                         rs))
            return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString k =
                claveFila(ClaveCodigo(rs[0].Text()), ClaveCodigo(rs[1].Text()), ClaveCodigo(rs[2].Text()));
            if (!m_coeficientes.contains(k))
                m_coeficientes.insert(k, rs[3].Value());
        }
    }
    return true;
}

bool EquivalenciasLeidas::cubre(const QString& articulo) const
{
    return m_articulos.contains(clave(articulo, Insumo::AnchoArticulo));
}

const QVariant* EquivalenciasLeidas::coeficiente(const QString& articulo, const QString& unidad,
                                                 const QString& equivalente) const
{
    const auto fila = m_coeficientes.constFind(claveFila(clave(articulo, Insumo::AnchoArticulo),
                                                         clave(unidad, Insumo::AnchoUnidad),
                                                         clave(equivalente, Insumo::AnchoUnidad)));
    return fila == m_coeficientes.cend() ? nullptr : &*fila;
}

} // namespace numbering
