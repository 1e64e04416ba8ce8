#pragma once

#include "platform/vb/VbError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace controls {
class FlexGrid;
}

namespace vouchers::dialogs {

class Toolbar;

// What sets one lot dialog's editor apart from the other's.
struct AjustesEditor {
    // The only column the editor opens on; -1 for none.
    std::function<int()> columnaEditable;
    // The quantity column (field "Cantidad"); -1 for none.
    std::function<int()> columnaCantidad;
    // The dialog's CampoValida on the box; answers its CampoInvalido.
    std::function<bool(QLineEdit&)> campoValida;
    // Enter on the last row gives this the focus; nullptr leaves the cell.
    QWidget* focoAlFinal = nullptr;
    // Error numbers a key's step passes over silently.
    std::vector<long> erroresSalteados{vb::errnum::InvalidProcedureCall};
    // What "blank below" writes.
    QString blanco;
    // The column CompletaTodoIgual fills.
    int columnaCompleta = 1;
    // The third toolbar button's proposal; empty when there is no such button.
    std::function<void()> proponer;
};

// The floating edit box of a lot dialog's grid: a character typed on the
// editable column opens it over the current cell; Enter, Up and Down confirm
// (the dialog validates first) and move, Esc drops the text. Every other way
// the text reaches the grid (a click on the grid, a change of its current
// cell, the acceptance) goes through the same validation, and a refusal
// keeps the box open over the cell it was editing.
class EditorCeldas : public QObject {
    Q_OBJECT

public:
    EditorCeldas(controls::FlexGrid& grilla, QLineEdit& caja, Toolbar& barra, AjustesEditor ajustes,
                 QObject* parent = nullptr);

    void MsflexGridEdt(controls::FlexGrid& MsFlexGrid, QLineEdit& Edt, int KeyAscii);
    void Text_Propiedades(QLineEdit& Texto, int Col);
    void EditKeyCode(controls::FlexGrid& MsFlexGrid, QLineEdit& Edt, int KeyCode, int Shift);
    void CompletaTodoIgual();
    // The toolbar's button by its number from 1.
    void Toolbar1_ButtonClick(int boton);
    // A key pressed in the box; true when the editor answered it.
    bool TxtEdit_KeyDown(int KeyCode);
    // Validates and writes an open edit; false, with the box left open,
    // when the value is refused. True when no edit is open.
    bool Confirma();
    bool Abierto() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void escribe();
    void pasoDeScroll();
    void desdeLaGrilla();
    void rehusado();
    void vuelveALaCelda();
    bool esCaracterDeLaCaja(QEvent* event);

    controls::FlexGrid& m_grilla;
    QLineEdit& m_caja;
    AjustesEditor m_ajustes;
    int m_fila = 0;
    int m_columna = 0;
    // A refusal is answered once per user action, and the current cell is
    // put back on the edited one when the grid moved meanwhile.
    bool m_recienRehusado = false;
    bool m_volviendo = false;
};

} // namespace vouchers::dialogs
