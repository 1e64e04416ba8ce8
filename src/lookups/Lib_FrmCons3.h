#pragma once

#include "platform/ado/Recordset.h"
#include "platform/vb/StepRunner.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;

namespace controls {
class RowListView;
}

namespace db {
class DB_Dll;
}

namespace ui {
class TextMeasure;
}

namespace lookups {

// The list lookup window ("Consulta..."): runs the lookup statement, shows
// one column per field with a search box above each, and leaves the chosen
// row's values in ValorDevuelto and Valores. The caller sets the public
// variables, calls Cargar (the window's load), shows it through the modal
// runner, reads the answer and calls Descargar before releasing it.
// Columns are numbered from 1 as the list's headers are; rows from 1 too.
class Lib_FrmCons3 : public QDialog {
    Q_OBJECT

public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- public variables -----------------------------------------------------
    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    QString MuestraStock;
    QString sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QVariant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QStringList> Valores;
    std::optional<QVariantList> Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;
    // Measures the texts columns are sized by; none: the list's font.
    const ui::TextMeasure* Medidor = nullptr;

    // ---- controls ---------------------------------------------------------------
    QPushButton* CmdNuevo;
    QLabel* Label1;
    QPushButton* CmdTodos;
    QWidget* picFields;
    std::vector<QComboBox*> CmbSearch;
    controls::RowListView* ListView1;
    QScrollBar* HScroll1;
    QWidget* Frame1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;

    // The header of the quantity column.
    static QString ColumnaCantidad();

    // ---- load and unload ----------------------------------------------------------
    // The window's load: runs once; later calls do nothing.
    void Cargar();
    // The loading sequence (also run again by F5 and CmdNueva).
    void CargaSentencia();
    // The list's columns from the statement's fields; false when the name
    // of a price class could not be read (its box has been shown).
    bool Encolumnar();
    void Leer(long Cdesde, int Cuantas);
    void CalcularAncho();
    // The window's unload: stores the widths when GrabarCfg is set.
    void Descargar();

    // ---- searching and answering ---------------------------------------------------
    long Busqueda(long Clave, const QString& QueValor);
    int IndiceColumna(const QString& Columna);

    // The value shown in row `fila` (from 1), column `columna` (from 1).
    QString TextoCelda(int fila, int columna) const;

    void CmbSearch_Change(int Index);
    void CmbSearch_GotFocus(int Index);
    // F5 in search box `Index`: narrows the statement and loads again.
    void NuevaBusqueda(int Index);
    // The list's keys: the classic key code, the shift state and the key's
    // own text (what it types; empty for function keys).
    void ListView1_KeyDown(int KeyCode, int Shift, const QString& texto);
    void ListView1_ColumnClick(int columna);
    // F12: the selected article reported as a stock shortage.
    void InformaFaltante();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdNuevo_Click();
    void CmdTodos_Click();
    void HScroll1_Change();

    QString TablaConsulta() const { return m_tablaConsulta; }
    // The last load could not open its statement (the database layer said why).
    bool CargaFallida() const { return m_cargaFallida; }
    bool EsArticulos() const { return m_esArticulos; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The search boxes' properties: the field each one narrows, and its index.
    static constexpr const char* kDataField = "DataField";
    static constexpr const char* kIndice = "CmbIndex";

    static vb::ErrorReporter avisoDe(const QString& rutina);
    // The loading sequence's steps: the list emptied and the statement
    // opened, then the list filled from it; `fin` ends it early.
    std::vector<vb::Step> pasosApertura(db::DB_Dll& base, bool& fin);
    std::vector<vb::Step> pasosLlenado(db::DB_Dll& base, bool& fin);
    QComboBox* nuevaCaja(int index);
    struct ColoresStock {
        long nivel1, nivel2, nivel3, nivel4;
    };
    ColoresStock coloresDeStock() const;
    long colorDeFila(const ColoresStock& colores, const std::vector<ado::Field>& campos, int campoPunto,
                     int campoStock) const;
    bool marcadaAlCargar(const std::vector<ado::Field>& campos, int campoDevuelto) const;
    int anchoColumna(int letras, const QString& titulo) const;
    void LeerAnchos();
    void GrabarAnchos();
    void CantidadIngresada(int fila, int columna);
    void CantidadSuma(int fila, int columna, double cuanto);
    int filaSeleccionada() const;
    QString valorEnColumna(int fila, const QString& columna, QString& ultimo);
    QString celdaDeColumna(int fila, const QString& columna);
    void Resize();

    bool m_cargada = false;
    bool m_cargaFallida = false;
    bool m_esArticulos = false;
    QString m_tablaConsulta;
    QString m_sqlInicial;
    QString m_sqlActual;
    QString m_sqlCola;
    int m_indiceBusqueda = 0;
    ado::Recordset m_rs;
};

} // namespace lookups
