#pragma once

#include "platform/controls/TextStore.h"

#include <QAbstractItemModel>
#include <QString>

#include <span>
#include <vector>

namespace lookups {

// The nodes of the tree lookup window as plain vectors, the root first and
// every other node in the order added, shown through one model: a tree of
// ten thousand codes costs a few vectors and one text store instead of an
// item object and a few strings per node. A node's key is "A" and its code
// (the root's code is empty); its text the code, " - " and the description,
// made when it is shown.
class ModeloArbol : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ModeloArbol(QObject* parent = nullptr);

    // A text given to the tree: UTF-8 bytes, decoded straight into its store
    // (decoding them into a buffer and copying that cost more than all the
    // rest of a row), or else a text.
    struct Texto {
        Texto(QStringView texto) : texto(texto) {}
        Texto(QByteArrayView utf8) : utf8(utf8) {}
        QByteArrayView utf8;
        QStringView texto; // when utf8 is null
    };

    // Empties the tree and starts a new one with its root; nodes added until
    // termina() reach the view at once.
    void comienza(bool conMarcas, const QString& textoRaiz);
    // Room for that many more nodes.
    void reserva(qsizetype nodos);
    // Adds a node as the last child of `padre` and returns its number.
    // Raises VbError for a key already in the tree (an empty code is the
    // root's).
    int agrega(Texto codigo, Texto descripcion, int padre);
    // The same under the node with the longest code that begins this one,
    // letter case folded, the first added among equals; the root (whose code
    // is empty) at the least.
    int agregaBajoPrefijo(Texto codigo, Texto descripcion);
    void termina();
    void vacia();

    int cantidad() const { return static_cast<int>(m_nodos.size()); }
    int padre(int nodo) const { return m_nodos[nodo].padre; }
    QString codigo(int nodo) const { return vista(m_nodos[nodo].codigo).toString(); }
    QString texto(int nodo) const;
    // The node of a code exactly as given; -1 when none.
    int nodoDeCodigo(const QString& codigo) const;
    // The first node added with that folded code; -1 when none.
    int nodoSinCaso(QStringView sinCaso) const;

    Qt::CheckState marca(int nodo) const { return m_marcas[nodo]; }
    // A change made by the program: the user's handler does not hear of it.
    void marca(int nodo, Qt::CheckState estado);

    QModelIndex indice(int nodo) const;
    static int nodo(const QModelIndex& indice);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A check box changed by the view is the user's change.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void marcadoPorUsuario(int nodo);

private:
    // The record of a node, its texts already in the store.
    struct Nodo {
        controls::TextStore::Span codigo;
        controls::TextStore::Span sinCaso;
        controls::TextStore::Span descripcion;
        int padre = -1;
        int fila = 0; // under its parent
    };

    // A code with its letter case folded, as the tree compares codes: the
    // code itself when folding leaves it as it is, else written in `espacio`
    // (grown when short, reused).
    static QStringView pliega(QStringView codigo, std::vector<char16_t>& espacio);

    std::span<const int> hijosDe(int nodo) const;

    void limpia();
    void ordenaHijos();
    // Whether every folded code came after the one added before it (in the
    // order of their UTF-16 units) and `sinCaso` comes after the last one.
    bool vaAlFinal(QStringView sinCaso) const;
    int ultimo() const { return cantidad() - 1; }
    int padrePorCadena(QStringView sinCaso) const;
    int padrePorTabla(QStringView sinCaso) const;
    // A new node's code, folded code and description put at the end of the
    // store; the node is not in the tree yet.
    Nodo guardaTextos(Texto codigo, Texto descripcion);
    controls::TextStore::Span guarda(Texto texto);
    // Adds the node unless its key is in the tree already; else takes its
    // texts back out of the store and raises VbError.
    int agregaConTabla(Nodo nodo, qsizetype textosAntes);
    int agregaNodo(Nodo nodo);
    QStringView vista(controls::TextStore::Span span) const { return m_textos.view(span); }
    QStringView sinCaso(int nodo) const { return vista(m_nodos[nodo].sinCaso); }
    // A slot of the folded-code table: a node and its code's hash, so that a
    // probe compares texts only when the hashes agree.
    struct Casilla {
        quint32 hash = 0;
        int nodo = -1;
    };
    // The slot where that folded code (of that hash) is or would go.
    size_t casilla(QStringView sinCaso, quint32 hash) const;
    // Puts in the table the nodes added since it was last used.
    void ponAlDia() const;
    void ponEnTabla(int nodo, quint32 hash, size_t casillaCodigo) const;
    void agrandaTabla(size_t nodos) const;

    bool m_conMarcas = false;
    bool m_armando = false;
    // Every code, folded code (unless the code is already folded) and
    // description one after another (a string per node cost an allocation
    // per node).
    controls::TextStore m_textos;
    std::vector<char16_t> m_espacioPliegue;
    std::vector<Nodo> m_nodos;
    // The children of every node in one block, laid out when the tree is
    // finished (an allocation per node cost more than the rest of a node):
    // node n's children from m_inicioHijos[n] to m_inicioHijos[n + 1].
    std::vector<int> m_cuentaHijos;          // while building
    std::vector<int> m_inicioHijos;
    std::vector<int> m_hijos;
    std::vector<int> m_raices;
    std::vector<Qt::CheckState> m_marcas;    // laid out when the tree is finished
    bool m_ascendentes = true; // every folded code after the one added before it
    qsizetype m_esperados = 0; // nodes reserved for, which the table makes room for at once
    // Folded code -> the first node with it, open addressing (at most three
    // slots in four in use); the later nodes with the same folded code are
    // chained from it. Made when a look-up or a code out of order needs it:
    // rows that come in the order of their codes never do.
    mutable std::vector<Casilla> m_tabla;
    mutable std::vector<int> m_siguienteIgual;
    mutable int m_enTabla = 0;
};

} // namespace lookups
