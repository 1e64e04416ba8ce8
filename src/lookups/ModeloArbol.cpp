#include "lookups/ModeloArbol.h"

#include "platform/vb/VbError.h"

#include <QStringBuilder>

#include <algorithm>

namespace lookups {

namespace {

// The unseeded hash of the project's text keys: codes are short.
quint32 hashDe(QStringView texto)
{
    return static_cast<quint32>(qHash(texto, 0));
}

// Codes are short: a plain loop beats a call to memcmp.
bool mismoTexto(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// Whether `a` comes after `b`, unit by unit, a text after its leading parts.
bool vieneDespues(QStringView a, QStringView b)
{
    return std::lexicographical_compare(b.utf16(), b.utf16() + b.size(), a.utf16(), a.utf16() + a.size());
}

bool empiezaCon(QStringView texto, QStringView inicio)
{
    return inicio.size() <= texto.size() && mismoTexto(texto.left(inicio.size()), inicio);
}

} // namespace

ModeloArbol::ModeloArbol(QObject* parent) : QAbstractItemModel(parent) {}

// A code of ASCII without capitals, nearly every code, is its own folded form.
QStringView ModeloArbol::pliega(QStringView codigo, std::vector<char16_t>& espacio)
{
    const auto capital = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    bool ascii = true;
    bool capitales = false;
    for (const QChar q : codigo) {
        const char16_t c = q.unicode();
        ascii = ascii && c < 0x80;
        capitales = capitales || capital(c);
    }
    if (ascii && !capitales)
        return codigo;
    const QString otro = ascii ? QString() : codigo.toString().toCaseFolded();
    const QStringView origen = ascii ? codigo : QStringView(otro);
    if (espacio.size() < static_cast<size_t>(origen.size()))
        espacio.resize(static_cast<size_t>(origen.size()));
    char16_t* fin = std::transform(origen.utf16(), origen.utf16() + origen.size(), espacio.data(), [&](char16_t c) {
        return capital(c) ? char16_t(c + (u'a' - u'A')) : c;
    });
    return QStringView(espacio.data(), fin);
}

void ModeloArbol::limpia()
{
    m_textos.clear();
    m_nodos.clear();
    m_cuentaHijos.clear();
    m_inicioHijos.clear();
    m_hijos.clear();
    m_raices.clear();
    m_marcas.clear();
    m_ascendentes = true;
    m_esperados = 0;
    m_tabla.clear();
    m_siguienteIgual.clear();
    m_enTabla = 0;
}

void ModeloArbol::comienza(bool conMarcas, const QString& textoRaiz)
{
    beginResetModel();
    m_armando = true;
    m_conMarcas = conMarcas;
    limpia();
    m_raices.push_back(0);
    agregaNodo(guardaTextos(QStringView(), QStringView(textoRaiz)));
}

void ModeloArbol::reserva(qsizetype nodos)
{
    nodos += cantidad();
    m_nodos.reserve(nodos);
    m_cuentaHijos.reserve(nodos);
    m_esperados = nodos;
}

size_t ModeloArbol::casilla(QStringView sinCaso, quint32 hash) const
{
    const size_t mascara = m_tabla.size() - 1;
    for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
        const Casilla& c = m_tabla[i];
        if (c.nodo < 0 || (c.hash == hash && mismoTexto(this->sinCaso(c.nodo), sinCaso)))
            return i;
    }
}

// Room for every node in the tree and for the ones expected, the table
// three quarters full at most. The codes in it are all different: each goes
// to the first free slot from its hash.
void ModeloArbol::agrandaTabla(size_t nodos) const
{
    size_t casillas = std::max<size_t>(m_tabla.size(), 16);
    while (3 * casillas < 4 * nodos)
        casillas *= 2;
    if (casillas == m_tabla.size())
        return;
    std::vector<Casilla> anterior = std::move(m_tabla);
    m_tabla.assign(casillas, Casilla{});
    const size_t mascara = casillas - 1;
    for (const Casilla& c : anterior) {
        if (c.nodo < 0)
            continue;
        size_t i = c.hash & mascara;
        while (m_tabla[i].nodo >= 0)
            i = (i + 1) & mascara;
        m_tabla[i] = c;
    }
}

void ModeloArbol::ponAlDia() const
{
    const int nodos = cantidad();
    if (m_enTabla == nodos)
        return;
    agrandaTabla(std::max<size_t>(static_cast<size_t>(m_esperados), static_cast<size_t>(nodos) + 1));
    for (int n = m_enTabla; n < nodos; ++n) {
        const QStringView clave = sinCaso(n);
        const quint32 hash = hashDe(clave);
        ponEnTabla(n, hash, casilla(clave, hash));
    }
}

// Node `nodo`, the next one the table lacks, in its slot; after the others
// with its folded code, if any.
void ModeloArbol::ponEnTabla(int nodo, quint32 hash, size_t casillaCodigo) const
{
    m_siguienteIgual.push_back(-1);
    m_enTabla = nodo + 1;
    Casilla& primero = m_tabla[casillaCodigo];
    if (primero.nodo < 0) {
        primero = {hash, nodo};
        return;
    }
    int ultimo = primero.nodo;
    while (m_siguienteIgual[ultimo] >= 0)
        ultimo = m_siguienteIgual[ultimo];
    m_siguienteIgual[ultimo] = nodo;
}

int ModeloArbol::nodoSinCaso(QStringView sinCaso) const
{
    if (cantidad() == 0)
        return -1;
    ponAlDia();
    return m_tabla[casilla(sinCaso, hashDe(sinCaso))].nodo;
}

bool ModeloArbol::vaAlFinal(QStringView sinCaso) const
{
    return m_ascendentes && cantidad() > 0 && vieneDespues(sinCaso, this->sinCaso(ultimo()));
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
        m_hijos[m_inicioHijos[m_nodos[n].padre] + m_nodos[n].fila] = n;
    m_cuentaHijos.clear();
    m_marcas.assign(static_cast<size_t>(nodos), Qt::Unchecked);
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

// A code after every other one is new and needs no look-up.
int ModeloArbol::agrega(Texto codigo, Texto descripcion, int padre)
{
    const qsizetype textosAntes = m_textos.size();
    Nodo nodo = guardaTextos(codigo, descripcion);
    nodo.padre = padre;
    if (vaAlFinal(vista(nodo.sinCaso)))
        return agregaNodo(nodo);
    return agregaConTabla(nodo, textosAntes);
}

int ModeloArbol::agregaBajoPrefijo(Texto codigo, Texto descripcion)
{
    const qsizetype textosAntes = m_textos.size();
    Nodo nodo = guardaTextos(codigo, descripcion);
    const QStringView sinCaso = vista(nodo.sinCaso);
    if (vaAlFinal(sinCaso)) {
        nodo.padre = padrePorCadena(sinCaso);
        return agregaNodo(nodo);
    }
    nodo.padre = padrePorTabla(sinCaso);
    return agregaConTabla(nodo, textosAntes);
}

// For a code after every other one of a tree built by leading parts: every
// node whose code begins it lies on the last node's line of parents (in the
// order of the codes, the nodes between one of them and the new code begin
// with it too), longest first. No two nodes share a folded code there.
int ModeloArbol::padrePorCadena(QStringView sinCaso) const
{
    int nodo = ultimo();
    while (!empiezaCon(sinCaso, this->sinCaso(nodo)))
        nodo = m_nodos[nodo].padre;
    return nodo;
}

// Every leading part looked up, longest first.
int ModeloArbol::padrePorTabla(QStringView sinCaso) const
{
    for (qsizetype largo = sinCaso.size() - 1; largo > 0; --largo) {
        const int hallado = nodoSinCaso(sinCaso.left(largo));
        if (hallado >= 0)
            return hallado;
    }
    return 0;
}

// Any other code is checked against the table, which from then on follows
// every node added.
int ModeloArbol::agregaConTabla(Nodo nodo, qsizetype textosAntes)
{
    m_ascendentes = false;
    ponAlDia();
    agrandaTabla(static_cast<size_t>(cantidad()) + 1);
    const QStringView sinCaso = vista(nodo.sinCaso);
    const quint32 hash = hashDe(sinCaso);
    const size_t i = casilla(sinCaso, hash);
    const QStringView codigo = vista(nodo.codigo);
    for (int n = m_tabla[i].nodo; n >= 0; n = m_siguienteIgual[n]) {
        if (vista(m_nodos[n].codigo) == codigo) {
            const QString clave = codigo.toString();
            m_textos.truncate(textosAntes);
            throw vb::VbError(35602, QStringLiteral("La clave no es única en la colección: A") + clave);
        }
    }
    const int agregado = agregaNodo(nodo);
    ponEnTabla(agregado, hash, i);
    return agregado;
}

ModeloArbol::Nodo ModeloArbol::guardaTextos(Texto codigo, Texto descripcion)
{
    Nodo nodo;
    nodo.codigo = guarda(codigo);
    const QStringView propio = vista(nodo.codigo);
    const QStringView sinCaso = pliega(propio, m_espacioPliegue);
    // A code that folding leaves as it is serves as its own folded form.
    const bool igual = sinCaso.utf16() == propio.utf16() || mismoTexto(sinCaso, propio);
    nodo.sinCaso = igual ? nodo.codigo : m_textos.append(sinCaso);
    nodo.descripcion = guarda(descripcion);
    return nodo;
}

controls::TextStore::Span ModeloArbol::guarda(Texto texto)
{
    return texto.utf8.isNull() ? m_textos.append(texto.texto) : m_textos.appendUtf8(texto.utf8);
}

// The root has no parent and is the only node at the top.
int ModeloArbol::agregaNodo(Nodo nodo)
{
    nodo.fila = nodo.padre < 0 ? 0 : m_cuentaHijos[nodo.padre]++;
    m_nodos.push_back(nodo);
    m_cuentaHijos.push_back(0);
    return ultimo();
}

QString ModeloArbol::texto(int nodo) const
{
    const QStringView descripcion = vista(m_nodos[nodo].descripcion);
    return nodo == 0 ? descripcion.toString() : vista(m_nodos[nodo].codigo) % u" - " % descripcion;
}

int ModeloArbol::nodoDeCodigo(const QString& codigo) const
{
    std::vector<char16_t> espacio;
    for (int n = nodoSinCaso(pliega(codigo, espacio)); n >= 0; n = m_siguienteIgual[n])
        if (vista(m_nodos[n].codigo) == codigo)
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
    return createIndex(m_nodos[nodo].fila, 0, static_cast<quintptr>(nodo));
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
    return n < 0 ? QModelIndex() : indice(m_nodos[n].padre);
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
