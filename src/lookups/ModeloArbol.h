#pragma once

#include "platform/controls/TextStore.h"

#include <QAbstractItemModel>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <span>
#include <vector>

namespace lookups {

// The nodes of the tree lookup window, the root first and every other node
// in the order added, shown through one model. A node's key is "A" and its
// code (the root's code is empty); keys are compared without regard to
// case, so "1A" repeats the key of "1a". Its text is the code, " - " and the
// description.
class ModeloArbol : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ModeloArbol(QObject* parent = nullptr);

    // Empties the tree and starts a new one with its root; nodes added until
    // termina() reach the view at once.
    void comienza(bool conMarcas, const QString& textoRaiz);
    // Room for that many more nodes.
    void reserva(qsizetype nodos);
    // Adds a node as the last child of `padre` and returns its number; its
    // texts come as UTF-8, as a recordset keeps them. Raises VbError for a
    // key already in the tree (an empty code is the root's).
    int agrega(QByteArrayView codigo, QByteArrayView descripcion, int padre);
    // The same under the node with the longest code that begins this one,
    // letter case ignored; the root (whose code is empty) at the least.
    int agregaBajoPrefijo(QByteArrayView codigo, QByteArrayView descripcion);
    int agregaBajoPrefijo(QStringView codigo, QStringView descripcion);
    void termina();
    void vacia();

    int cantidad() const { return static_cast<int>(m_nodos.size()); }
    int padre(int nodo) const { return m_nodos[nodo].padre; }
    QString codigo(int nodo) const { return m_textos.text(m_nodos[nodo].codigo); }
    QString texto(int nodo) const;
    // The node whose key is that code's, letter case ignored; -1 when none.
    int nodoDeCodigo(const QString& codigo) const;

    Qt::CheckState marca(int nodo) const { return m_nodos[nodo].marca; }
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
    // A node's texts are kept in the tree's text store, not as strings of
    // their own: ten thousand nodes freed as twenty thousand strings cost
    // more than building the tree.
    struct Nodo {
        controls::TextStore::Span codigo;
        controls::TextStore::Span descripcion;
        int padre = -1;
        int fila = 0; // under its parent
        Qt::CheckState marca = Qt::Unchecked;
    };

    // A code as keys are compared: its letter case folded.
    static QString clave(QStringView codigo) { return codigo.toString().toCaseFolded(); }
    QStringView codigoDe(int nodo) const { return m_textos.view(m_nodos[nodo].codigo); }
    // Adds a node whose texts are in the store under its parent by codes.
    int ubicaBajoPrefijo(Nodo nodo);
    // Two codes as their keys compare: the order of the keys, and the
    // length of the leading part they share.
    struct Comparacion {
        qsizetype comun;
        int orden;
    };
    static Comparacion compara(QStringView a, QStringView b);
    // Whether every key so far and this code's came each after the one before.
    bool vaAlFinal(QStringView codigoNuevo) const
    {
        return m_enOrden && compara(codigoNuevo, codigoDe(cantidad() - 1)).orden > 0;
    }
    int padreEnLinea(qsizetype comun) const;
    int padrePorPrefijo(const QString& claveNueva) const;
    // Puts the new node's key in the index, with the number it is to get;
    // for a key already in the tree raises VbError and takes the new node's
    // texts back out of the store.
    void controlaClave(const QString& claveNueva, const Nodo& nuevo);
    int agregaNodo(const Nodo& nodo);
    std::span<const int> hijosDe(int nodo) const;
    void ordenaHijos();
    void limpia();

    bool m_conMarcas = false;
    bool m_armando = false;
    controls::TextStore m_textos;
    std::vector<Nodo> m_nodos;
    // Rows that come in the order of their codes need no look-up: each code
    // is compared with the last one. The first code out of order puts every
    // key in the index, folded code -> node.
    bool m_enOrden = true;
    QHash<QString, int> m_porClave;
    // How many children each node has while the tree is built; once it is
    // finished, node n's children are m_hijos from m_inicioHijos[n] to
    // m_inicioHijos[n + 1], in the order added.
    std::vector<int> m_cuentaHijos;
    std::vector<int> m_inicioHijos;
    std::vector<int> m_hijos;
    const std::vector<int> m_raices{0};
};

} // namespace lookups
