#include "lookups/ModeloArbol.h"

#include "platform/vb/VbError.h"

#include <algorithm>

namespace lookups {

ModeloArbol::ModeloArbol(QObject* parent) : QAbstractItemModel(parent) {}

void ModeloArbol::limpia()
{
    m_textos.clear();
    m_nodos.clear();
    m_porClave.clear();
    m_enOrden = true;
    m_cuentaHijos.clear();
    m_inicioHijos.clear();
    m_hijos.clear();
}

void ModeloArbol::comienza(bool conMarcas, const QString& textoRaiz)
{
    beginResetModel();
    m_armando = true;
    m_conMarcas = conMarcas;
    limpia();
    Nodo raiz;
    raiz.descripcion = m_textos.append(textoRaiz);
    agregaNodo(raiz);
}

void ModeloArbol::reserva(qsizetype nodos)
{
    m_nodos.reserve(static_cast<size_t>(cantidad() + nodos));
    m_cuentaHijos.reserve(static_cast<size_t>(cantidad() + nodos));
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
// pass over the nodes puts each in its place.
void ModeloArbol::ordenaHijos()
{
    const int nodos = cantidad();
    m_inicioHijos.assign(static_cast<size_t>(nodos) + 1, 0);
    for (int n = 0; n < nodos; ++n)
        m_inicioHijos[n + 1] = m_inicioHijos[n] + m_cuentaHijos[n];
    m_hijos.assign(static_cast<size_t>(m_inicioHijos[nodos]), 0);
    for (int n = 1; n < nodos; ++n)
        m_hijos[m_inicioHijos[m_nodos[n].padre] + m_nodos[n].fila] = n;
}

void ModeloArbol::vacia()
{
    beginResetModel();
    limpia();
    endResetModel();
}

int ModeloArbol::agrega(QByteArrayView codigo, QByteArrayView descripcion, int padre)
{
    Nodo nodo;
    nodo.codigo = m_textos.appendUtf8(codigo);
    nodo.descripcion = m_textos.appendUtf8(descripcion);
    nodo.padre = padre;
    if (!vaAlFinal(m_textos.view(nodo.codigo)))
        controlaClave(clave(m_textos.view(nodo.codigo)), nodo);
    return agregaNodo(nodo);
}

int ModeloArbol::agregaBajoPrefijo(QByteArrayView codigo, QByteArrayView descripcion)
{
    Nodo nodo;
    nodo.codigo = m_textos.appendUtf8(codigo);
    nodo.descripcion = m_textos.appendUtf8(descripcion);
    return ubicaBajoPrefijo(nodo);
}

int ModeloArbol::agregaBajoPrefijo(QStringView codigo, QStringView descripcion)
{
    Nodo nodo;
    nodo.codigo = m_textos.append(codigo);
    nodo.descripcion = m_textos.append(descripcion);
    return ubicaBajoPrefijo(nodo);
}

int ModeloArbol::ubicaBajoPrefijo(Nodo nodo)
{
    const QStringView codigoNuevo = m_textos.view(nodo.codigo);
    const Comparacion conUltimo = compara(codigoNuevo, codigoDe(cantidad() - 1));
    if (m_enOrden && conUltimo.orden > 0) {
        nodo.padre = padreEnLinea(conUltimo.comun);
    } else {
        const QString claveNueva = clave(codigoNuevo);
        controlaClave(claveNueva, nodo);
        nodo.padre = padrePorPrefijo(claveNueva);
    }
    return agregaNodo(nodo);
}

// For a key after every other one: every node whose key begins it lies on
// the last node's line of parents (in the order of the keys, the nodes
// between one of them and the new key begin with it too), longest first.
// The keys on that line begin the last key, so the first one no longer than
// what the new key and the last one share (`comun`) begins the new key.
int ModeloArbol::padreEnLinea(qsizetype comun) const
{
    int nodo = cantidad() - 1;
    while (codigoDe(nodo).size() > comun)
        nodo = m_nodos[nodo].padre;
    return nodo;
}

// Keys are unique, so the longest leading part that is a key is the parent;
// the root's empty key begins every code.
int ModeloArbol::padrePorPrefijo(const QString& claveNueva) const
{
    for (qsizetype largo = claveNueva.size() - 1; largo > 0; --largo) {
        const int hallado = m_porClave.value(claveNueva.left(largo), -1);
        if (hallado >= 0)
            return hallado;
    }
    return 0;
}

// A code out of order is looked up by its key: the keys of every node go
// into the index the first time, and each new node's as it is checked.
void ModeloArbol::controlaClave(const QString& claveNueva, const Nodo& nuevo)
{
    if (m_enOrden) {
        m_enOrden = false;
        m_porClave.reserve(static_cast<qsizetype>(m_nodos.capacity()));
        for (int n = 0; n < cantidad(); ++n)
            m_porClave.insert(clave(codigoDe(n)), n);
    }
    // One look-up: only a key not yet there makes the index grow.
    const qsizetype claves = m_porClave.size();
    int& numero = m_porClave[claveNueva];
    if (m_porClave.size() == claves) {
        const QString codigo = m_textos.text(nuevo.codigo);
        m_textos.truncate(nuevo.codigo.start);
        throw vb::VbError(vb::errnum::KeyNotUnique, QStringLiteral("La clave no es única en la colección: A") + codigo);
    }
    numero = cantidad();
}

int ModeloArbol::agregaNodo(const Nodo& nodo)
{
    const int numero = cantidad();
    m_nodos.push_back(nodo);
    m_cuentaHijos.push_back(0);
    if (nodo.padre >= 0)
        m_nodos.back().fila = m_cuentaHijos[nodo.padre]++;
    return numero;
}

namespace {

// The character that starts at `i`, a surrogate pair as one, case-folded.
char32_t plegado(QStringView texto, qsizetype i)
{
    if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
        return QChar::toCaseFolded(QChar::surrogateToUcs4(texto[i], texto[i + 1]));
    return QChar::toCaseFolded(char32_t(texto[i].unicode()));
}

} // namespace

// Folding a whole code costs more than the rest of adding its node, so only
// the characters where the two codes differ as written are folded.
ModeloArbol::Comparacion ModeloArbol::compara(QStringView a, QStringView b)
{
    qsizetype i = 0;
    for (;;) {
        i = std::mismatch(a.begin() + i, a.end(), b.begin() + i, b.end()).first - a.begin();
        // The second halves of a pair differ: the pair is compared whole.
        const bool enPar = (i < a.size() && a[i].isLowSurrogate()) || (i < b.size() && b[i].isLowSurrogate());
        if (i > 0 && a[i - 1].isHighSurrogate() && enPar)
            --i;
        if (i == a.size() || i == b.size())
            return {i, int(a.size() > b.size()) - int(a.size() < b.size())};
        const char32_t x = plegado(a, i);
        const char32_t y = plegado(b, i);
        if (x != y)
            return {i, x < y ? -1 : 1};
        i += QChar::requiresSurrogates(x) ? 2 : 1;
    }
}

std::span<const int> ModeloArbol::hijosDe(int nodo) const
{
    if (nodo < 0)
        return m_raices;
    return std::span<const int>(m_hijos).subspan(m_inicioHijos[nodo], m_inicioHijos[nodo + 1] - m_inicioHijos[nodo]);
}

QString ModeloArbol::texto(int nodo) const
{
    const Nodo& n = m_nodos[nodo];
    const QString descripcion = m_textos.text(n.descripcion);
    return nodo == 0 ? descripcion : m_textos.text(n.codigo) + QStringLiteral(" - ") + descripcion;
}

// While the codes came in order, the nodes are sorted by their keys.
int ModeloArbol::nodoDeCodigo(const QString& codigo) const
{
    if (!m_enOrden)
        return m_porClave.value(clave(codigo), -1);
    int desde = 0;
    int hasta = cantidad();
    while (desde < hasta) {
        const int medio = desde + (hasta - desde) / 2;
        const int orden = compara(codigoDe(medio), codigo).orden;
        if (orden == 0)
            return medio;
        if (orden < 0)
            desde = medio + 1;
        else
            hasta = medio;
    }
    return -1;
}

void ModeloArbol::marca(int nodo, Qt::CheckState estado)
{
    if (m_nodos[nodo].marca == estado)
        return;
    m_nodos[nodo].marca = estado;
    const QModelIndex i = indice(nodo);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

QModelIndex ModeloArbol::indice(int nodo) const
{
    if (nodo < 0 || nodo >= cantidad())
        return {};
    return createIndex(m_nodos[nodo].fila, 0, static_cast<quintptr>(nodo));
}

int ModeloArbol::nodo(const QModelIndex& indice)
{
    return indice.isValid() ? static_cast<int>(indice.internalId()) : -1;
}

QModelIndex ModeloArbol::index(int row, int column, const QModelIndex& parent) const
{
    if (m_armando || column != 0 || row < 0 || m_inicioHijos.empty())
        return {};
    const std::span<const int> hijos = hijosDe(nodo(parent));
    if (row >= static_cast<int>(hijos.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(hijos[row]));
}

QModelIndex ModeloArbol::parent(const QModelIndex& child) const
{
    const int n = nodo(child);
    return n < 0 ? QModelIndex() : indice(m_nodos[n].padre);
}

int ModeloArbol::rowCount(const QModelIndex& parent) const
{
    if (m_armando || parent.column() > 0 || m_inicioHijos.empty())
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
        return m_nodos[n].marca;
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
    if (m_nodos[n].marca != estado) {
        m_nodos[n].marca = estado;
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    emit marcadoPorUsuario(n);
    return true;
}

} // namespace lookups
