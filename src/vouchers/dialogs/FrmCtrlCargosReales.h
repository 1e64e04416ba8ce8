#pragma once

#include "vouchers/common/DialogosComprobante.h"

#include "platform/ui/TextMeasure.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace controls {
class ListView;
}

namespace vouchers::dialogs {

// "Control de cargos Reales": the pending charges of one client account; the
// user ticks the charges to apply and may lower their amounts. Aceptar (or
// Esc) writes the ticked ones into gCargosReales(); the close box leaves it.
class FrmCtrlCargosReales : public QDialog, public ControlCargosReales {
    Q_OBJECT

public:
    explicit FrmCtrlCargosReales(QWidget* parent = nullptr, std::unique_ptr<ui::TextMeasure> medida = nullptr);
    ~FrmCtrlCargosReales() override;

    // Loads the charges of Cliente and shows the dialog modally.
    void Mostrar() override;
    void InicializaGrid();
    // False when a read failed (its box has been shown).
    bool CargarDatos();
    // Lowers the amount of the selected row through an input box.
    void CambiaImporte();
    void CmdAceptar_Click();
    // The right button on a ticked row offers "Aplicar" / "Cancelar".
    void Listview1_MouseDown(int Button);

    QLabel* Label1;
    controls::ListView* ListView1;
    QLabel* LblMensaje;
    QPushButton* CmdAceptar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString importeTexto(const QString& importe) const;

    std::unique_ptr<ui::TextMeasure> m_medida;
};

} // namespace vouchers::dialogs
