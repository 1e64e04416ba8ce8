#pragma once

#include "db/Lectura.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QComboBox;
class QPushButton;
class QTreeView;

namespace ado {
class Fields;
class Recordset;
}

namespace lookups {

class ModeloArbol;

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
    QTreeView* TreeV;
    QWidget* Frame1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;

    // The families statement: the database computes each family's parent.
    static QString SentenciaFamilias();

    // The window's load (A): a new answer list and the tree built.
    void Cargar();
    void ArmarTreeVFamilias();
    // The last load could not open its statement (the database layer said why).
    bool CargaFallida() const { return m_cargaFallida; }
    // The tree's nodes, numbered in the order added (the root is 0).
    ModeloArbol& Nodos() const { return *m_modelo; }

    void CmbSearch_Change();
    void NuevaBusqueda();
    // The user changed the check box of `nodo`.
    void TreeV_NodeCheck(int nodo);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArmarTreeVAutomatico();
    void armaArbol(const QString& rutina, bool familias);
    void agregaFilas(ado::Recordset& rs, const QString& rutina, bool familias);
    int padreFamilia(const ado::Fields& campos) const;
    void vaciaArbol();
    db::Lectura buscaValor(const QString& tabla, const QString& columna, const QString& codigo, QVariant& valor);
    bool aceptaUno();
    bool aceptaMarcados();

    ModeloArbol* m_modelo;
    bool m_cargaFallida = false;
};

} // namespace lookups
