#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>

#include <span>
#include <vector>

namespace lookups {

// The nodes of the tree lookup window as plain vectors, the root first and
// every other node in the order added, shown through one model: a tree of
// ten thousand codes costs a few vectors instead of an item object per node.
// A node's key is "A" and its code (the root's code is empty); its text the
// code, " - " and the description, made when it is shown.
class ModeloArbol : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ModeloArbol(QObject* parent = nullptr);

    // Empties the tree and starts a new one with its root; nodes added until
    // termina() reach the view at once.
    void comienza(bool conMarcas, const QString& textoRaiz);
    // Room for that many more nodes.
    void reserva(qsizetype nodos);
    // Adds a node as the last child of `padre` and returns its number;
    // `sinCaso` is the code case-folded. Raises VbError for a key already in
    // the tree (an empty code is the root's).
    int agrega(const QString& codigo, const QString& descripcion, int padre, const QString& sinCaso);
    void termina();
    void vacia();

    int cantidad() const { return static_cast<int>(m_codigos.size()); }
    int padre(int nodo) const { return m_padres[nodo]; }
    const QString& codigo(int nodo) const { return m_codigos[nodo]; }
    QString texto(int nodo) const;
    // The node of a code exactly as given; -1 when none.
    int nodoDeCodigo(const QString& codigo) const;
    // The first node added with that case-folded code; -1 when none.
    int nodoSinCaso(const QString& sinCaso) const { return m_porCodigo.value(sinCaso, -1); }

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
    std::span<const int> hijosDe(int nodo) const;

    void limpia();
    void ordenaHijos();
    QStringView descripcion(int nodo) const;
    void agregaDescripcion(const QString& descripcion);

    bool m_conMarcas = false;
    bool m_armando = false;
    std::vector<QString> m_codigos;
    // Every description one after another (a text per node cost an
    // allocation per node); node n's from m_finDescripcion[n - 1], the root's
    // (its whole text) from 0.
    QString m_descripciones;
    std::vector<qsizetype> m_finDescripcion;
    std::vector<int> m_padres;
    std::vector<int> m_filas;                // row of each node under its parent
    // The children of every node in one block, laid out when the tree is
    // finished (an allocation per node cost more than the rest of a node):
    // node n's children from m_inicioHijos[n] to m_inicioHijos[n + 1].
    std::vector<int> m_cuentaHijos;          // while building
    std::vector<int> m_inicioHijos;
    std::vector<int> m_hijos;
    std::vector<int> m_raices;
    std::vector<Qt::CheckState> m_marcas;
    QHash<QString, int> m_porCodigo;         // case-folded code -> the first node with it
    std::vector<int> m_siguienteIgual;       // the next node with the same case-folded code
};

} // namespace lookups
