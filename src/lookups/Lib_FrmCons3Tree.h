#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lookups {

// The tree lookup window ("Consulta..."): the rows of a lookup of
// hierarchical codes as a tree under the root "Consulta...". A statement
// over v_ta_familias gets the families tree (the database names each
// family's parent); any other the automatic tree (a row goes under the node
// whose code is the longest leading part of its own). The caller sets sql,
// CampoDevuelto and CheckBoxes, calls Cargar, shows it through the modal
// runner and reads ValorDevuelto or Valores.
class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT

public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // ---- public variables -----------------------------------------------------
    QString sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QVariant ValorDevuelto;
    std::optional<QStringList> Valores;

    // ---- controls ---------------------------------------------------------------
    QWidget* picFields;
    QComboBox* CmbSearch;
    QTreeWidget* TreeV;
    QWidget* Frame1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;

    // The families statement: the database computes each family's parent.
    static QString SentenciaFamilias();

    // The window's load (A): a new answer list and the tree built.
    void Cargar();
    void ArmarTreeVFamilias();
    // Every node in the order added, the root first.
    const std::vector<QTreeWidgetItem*>& Nodos() const { return m_nodos; }
    // A node's code: its key without the leading "A".
    static QString Codigo(const QTreeWidgetItem* nodo);

    void CmbSearch_Change();
    void NuevaBusqueda();
    // The user changed the check box of `nodo`.
    void TreeV_NodeCheck(QTreeWidgetItem* nodo);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArmarTreeVAutomatico();
    void armaArbol(const QString& rutina, bool familias);
    QTreeWidgetItem* agregaNodo(const QString& clave, const QString& texto, QTreeWidgetItem* padre);
    QTreeWidgetItem* padreAutomatico(const QString& clave) const;
    void vaciaArbol();
    QVariant buscaValor(const QString& tabla, const QString& columna, const QString& codigo, bool& hallado);
    void aceptaUno();
    void aceptaMarcados();

    std::vector<QTreeWidgetItem*> m_nodos;
    QHash<QString, QTreeWidgetItem*> m_porClave;          // exact keys
    QHash<QString, QTreeWidgetItem*> m_porClaveSinCaso;   // case-folded keys, first node kept
    int m_programa = 0;                                   // programmatic check changes in progress
};

} // namespace lookups
