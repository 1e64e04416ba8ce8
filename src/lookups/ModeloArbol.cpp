#include "lookups/ModeloArbol.h"

#include "platform/vb/VbError.h"

#include <QStringBuilder>

#include <algorithm>

namespace lookups {

namespace {

// FNV-1a over the UTF-16 units: short codes hash in a few steps.
size_t hashDe(QStringView texto)
{
    quint32 h = 2166136261u;
    for (const QChar c : texto)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

} // namespace

ModeloArbol::ModeloArbol(QObject* parent) : QAbstractItemModel(parent) {}

QStringView ModeloArbol::pliega(QStringView codigo, std::vector<char16_t>& espacio)
{
    const bool ascii = std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QString otro = ascii ? QString() : codigo.toString().toCaseFolded();
    const QStringView origen = ascii ? codigo : QStringView(otro);
    if (espacio.size() < static_cast<size_t>(origen.size()))
        espacio.resize(static_cast<size_t>(origen.size()));
    char16_t* fin = std::transform(origen.utf16(), origen.utf16() + origen.size(), espacio.data(), [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    });
    return QStringView(espacio.data(), fin);
}

void ModeloArbol::limpia()
{
    m_textos.clear();
    m_codigos.clear();
    m_sinCaso.clear();
    m_descripciones.clear();
    m_padres.clear();
    m_filas.clear();
    m_cuentaHijos.clear();
    m_inicioHijos.clear();
    m_hijos.clear();
    m_raices.clear();
    m_marcas.clear();
    m_tabla.clear();
    m_siguienteIgual.clear();
}

void ModeloArbol::comienza(bool conMarcas, const QString& textoRaiz)
{
    beginResetModel();
    m_armando = true;
    m_conMarcas = conMarcas;
    limpia();
    agrandaTabla(16);
    m_raices.push_back(0);
    m_filas.push_back(0);
    m_cuentaHijos.push_back(0);
    agregaNodo({}, textoRaiz, -1, {}, casillaParaAgregar({}));
}

void ModeloArbol::reserva(qsizetype nodos)
{
    nodos += cantidad();
    m_codigos.reserve(nodos);
    m_sinCaso.reserve(nodos);
    m_descripciones.reserve(nodos);
    m_padres.reserve(nodos);
    m_filas.reserve(nodos);
    m_cuentaHijos.reserve(nodos);
    m_marcas.reserve(nodos);
    m_siguienteIgual.reserve(nodos);
    size_t casillas = m_tabla.size();
    while (3 * casillas < 4 * static_cast<size_t>(nodos))
        casillas *= 2;
    agrandaTabla(casillas);
}

size_t ModeloArbol::casilla(QStringView sinCaso) const
{
    const size_t mascara = m_tabla.size() - 1;
    for (size_t i = hashDe(sinCaso) & mascara;; i = (i + 1) & mascara) {
        if (m_tabla[i] < 0)
            return i;
        const QStringView otro = vista(m_sinCaso[m_tabla[i]]);
        if (otro.size() == sinCaso.size() && std::equal(otro.utf16(), otro.utf16() + otro.size(), sinCaso.utf16()))
            return i;
    }
}

// The slot of a code about to be added, the table grown first when it is
// three quarters full.
size_t ModeloArbol::casillaParaAgregar(QStringView sinCaso)
{
    if (4 * (static_cast<size_t>(cantidad()) + 1) > 3 * m_tabla.size())
        agrandaTabla(2 * m_tabla.size());
    return casilla(sinCaso);
}

void ModeloArbol::agrandaTabla(size_t casillas)
{
    if (casillas <= m_tabla.size())
        return;
    std::vector<int> anterior = std::move(m_tabla);
    m_tabla.assign(casillas, -1);
    for (const int nodo : anterior)
        if (nodo >= 0)
            m_tabla[casilla(vista(m_sinCaso[nodo]))] = nodo;
}

int ModeloArbol::nodoSinCaso(QStringView sinCaso) const
{
    return m_tabla.empty() ? -1 : m_tabla[casilla(sinCaso)];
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

int ModeloArbol::agrega(QStringView codigo, QStringView descripcion, int padre, QStringView sinCaso)
{
    const size_t i = casillaParaAgregar(sinCaso);
    for (int n = m_tabla[i]; n >= 0; n = m_siguienteIgual[n])
        if (vista(m_codigos[n]) == codigo)
            throw vb::VbError(35602, QStringLiteral("La clave no es única en la colección: A") + codigo.toString());
    m_filas.push_back(m_cuentaHijos[padre]++);
    m_cuentaHijos.push_back(0);
    return agregaNodo(codigo, descripcion, padre, sinCaso, i);
}

// Codes equal in all but letter case are chained from the first one.
int ModeloArbol::agregaNodo(QStringView codigo, QStringView descripcion, int padre, QStringView sinCaso,
                            size_t casillaCodigo)
{
    const int nodo = cantidad();
    const controls::TextStore::Span span = m_textos.append(codigo);
    m_codigos.push_back(span);
    m_sinCaso.push_back(sinCaso == codigo ? span : m_textos.append(sinCaso));
    m_descripciones.push_back(m_textos.append(descripcion));
    m_padres.push_back(padre);
    m_marcas.push_back(Qt::Unchecked);
    m_siguienteIgual.push_back(-1);
    int& primero = m_tabla[casillaCodigo];
    if (primero < 0) {
        primero = nodo;
    } else {
        int ultimo = primero;
        while (m_siguienteIgual[ultimo] >= 0)
            ultimo = m_siguienteIgual[ultimo];
        m_siguienteIgual[ultimo] = nodo;
    }
    return nodo;
}

QString ModeloArbol::texto(int nodo) const
{
    const QStringView descripcion = vista(m_descripciones[nodo]);
    return nodo == 0 ? descripcion.toString() : vista(m_codigos[nodo]) % u" - " % descripcion;
}

int ModeloArbol::nodoDeCodigo(const QString& codigo) const
{
    std::vector<char16_t> espacio;
    for (int n = nodoSinCaso(pliega(codigo, espacio)); n >= 0; n = m_siguienteIgual[n])
        if (vista(m_codigos[n]) == codigo)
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
