#include "lookups/ModeloArbol.h"

#include "platform/vb/VbError.h"

#include <QStringBuilder>

namespace lookups {

ModeloArbol::ModeloArbol(QObject* parent) : QAbstractItemModel(parent) {}

void ModeloArbol::limpia()
{
    m_codigos.clear();
    m_descripciones.clear();
    m_finDescripcion.clear();
    m_padres.clear();
    m_filas.clear();
    m_cuentaHijos.clear();
    m_inicioHijos.clear();
    m_hijos.clear();
    m_raices.clear();
    m_marcas.clear();
    m_porCodigo.clear();
    m_siguienteIgual.clear();
}

void ModeloArbol::comienza(bool conMarcas, const QString& textoRaiz)
{
    beginResetModel();
    m_armando = true;
    m_conMarcas = conMarcas;
    limpia();
    m_filas.push_back(0);
    m_raices.push_back(0);
    m_codigos.emplace_back(QLatin1String(""));
    agregaDescripcion(textoRaiz);
    m_padres.push_back(-1);
    m_cuentaHijos.push_back(0);
    m_marcas.push_back(Qt::Unchecked);
    m_siguienteIgual.push_back(-1);
    m_porCodigo.insert(m_codigos[0], 0);
}

void ModeloArbol::reserva(qsizetype nodos)
{
    nodos += cantidad();
    m_codigos.reserve(nodos);
    m_finDescripcion.reserve(nodos);
    m_padres.reserve(nodos);
    m_filas.reserve(nodos);
    m_cuentaHijos.reserve(nodos);
    m_marcas.reserve(nodos);
    m_siguienteIgual.reserve(nodos);
    m_porCodigo.reserve(nodos);
}

void ModeloArbol::termina()
{
    if (!m_armando)
        return;
    m_armando = false;
    ordenaHijos();
    endResetModel();
}

// Children are numbered after their parent and in the order added, so one
// pass over the nodes puts each in its row.
void ModeloArbol::ordenaHijos()
{
    const int nodos = cantidad();
    m_inicioHijos.assign(static_cast<size_t>(nodos) + 1, 0);
    for (int n = 0; n < nodos; ++n)
        m_inicioHijos[n + 1] = m_inicioHijos[n] + m_cuentaHijos[n];
    m_hijos.assign(static_cast<size_t>(m_inicioHijos[nodos]), 0);
    for (int n = 1; n < nodos; ++n)
        m_hijos[m_inicioHijos[m_padres[n]] + m_filas[n]] = n;
    m_cuentaHijos.clear();
}

std::span<const int> ModeloArbol::hijosDe(int nodo) const
{
    if (nodo < 0)
        return m_raices;
    return std::span<const int>(m_hijos).subspan(m_inicioHijos[nodo], m_inicioHijos[nodo + 1] - m_inicioHijos[nodo]);
}

void ModeloArbol::vacia()
{
    beginResetModel();
    limpia();
    endResetModel();
}

int ModeloArbol::agrega(const QString& codigo, const QString& descripcion, int padre, const QString& sinCaso)
{
    // Codes equal in all but letter case are chained from the first one.
    int* enlace = nullptr;
    const auto primero = m_porCodigo.find(sinCaso);
    if (primero != m_porCodigo.end()) {
        for (int n = primero.value(); n >= 0; n = m_siguienteIgual[n]) {
            if (m_codigos[n] == codigo)
                throw vb::VbError(35602, QStringLiteral("La clave no es única en la colección: A") + codigo);
            if (m_siguienteIgual[n] < 0)
                enlace = &m_siguienteIgual[n];
        }
    }
    const int nodo = cantidad();
    if (enlace)
        *enlace = nodo;
    else
        m_porCodigo.insert(sinCaso, nodo);
    m_filas.push_back(m_cuentaHijos[padre]++);
    m_codigos.push_back(codigo);
    agregaDescripcion(descripcion);
    m_padres.push_back(padre);
    m_cuentaHijos.push_back(0);
    m_marcas.push_back(Qt::Unchecked);
    m_siguienteIgual.push_back(-1);
    return nodo;
}

void ModeloArbol::agregaDescripcion(const QString& descripcion)
{
    m_descripciones += descripcion;
    m_finDescripcion.push_back(m_descripciones.size());
}

QStringView ModeloArbol::descripcion(int nodo) const
{
    const qsizetype inicio = nodo == 0 ? 0 : m_finDescripcion[nodo - 1];
    return QStringView(m_descripciones).mid(inicio, m_finDescripcion[nodo] - inicio);
}

QString ModeloArbol::texto(int nodo) const
{
    return nodo == 0 ? descripcion(0).toString() : m_codigos[nodo] % u" - " % descripcion(nodo);
}

int ModeloArbol::nodoDeCodigo(const QString& codigo) const
{
    for (int n = m_porCodigo.value(codigo.toCaseFolded(), -1); n >= 0; n = m_siguienteIgual[n])
        if (m_codigos[n] == codigo)
            return n;
    return -1;
}

void ModeloArbol::marca(int nodo, Qt::CheckState estado)
{
    if (m_marcas[nodo] == estado)
        return;
    m_marcas[nodo] = estado;
    const QModelIndex i = indice(nodo);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

QModelIndex ModeloArbol::indice(int nodo) const
{
    if (nodo < 0 || nodo >= cantidad())
        return {};
    return createIndex(m_filas[nodo], 0, static_cast<quintptr>(nodo));
}

int ModeloArbol::nodo(const QModelIndex& indice)
{
    return indice.isValid() ? static_cast<int>(indice.internalId()) : -1;
}

QModelIndex ModeloArbol::index(int row, int column, const QModelIndex& parent) const
{
    if (m_armando || column != 0 || row < 0)
        return {};
    const std::span<const int> hijos = hijosDe(nodo(parent));
    if (row >= static_cast<int>(hijos.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(hijos[row]));
}

QModelIndex ModeloArbol::parent(const QModelIndex& child) const
{
    const int n = nodo(child);
    return n < 0 ? QModelIndex() : indice(m_padres[n]);
}

int ModeloArbol::rowCount(const QModelIndex& parent) const
{
    if (m_armando || parent.column() > 0)
        return 0;
    return static_cast<int>(hijosDe(nodo(parent)).size());
}

int ModeloArbol::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ModeloArbol::data(const QModelIndex& index, int role) const
{
    const int n = nodo(index);
    if (n < 0)
        return {};
    if (role == Qt::DisplayRole)
        return texto(n);
    if (role == Qt::CheckStateRole && m_conMarcas)
        return m_marcas[n];
    return {};
}

Qt::ItemFlags ModeloArbol::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_conMarcas)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloArbol::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int n = nodo(index);
    if (n < 0 || role != Qt::CheckStateRole || !m_conMarcas)
        return false;
    const auto estado = static_cast<Qt::CheckState>(value.toInt());
    if (m_marcas[n] != estado) {
        m_marcas[n] = estado;
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    emit marcadoPorUsuario(n);
    return true;
}

} // namespace lookups
