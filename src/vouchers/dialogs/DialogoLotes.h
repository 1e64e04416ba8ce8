#pragma once

#include "vouchers/dialogs/EditorCeldas.h"

#include "platform/ui/TextMeasure.h"
#include "platform/vb/Currency.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}
namespace vb {
class VbError;
}

namespace vouchers::dialogs {

class Toolbar;

// What the two lot dialogs share: the window (toolbar, article label, grid,
// floating edit box, Aceptar and Cancelar), the column widths by content,
// the sums of the quantity column and the questions of the acceptance, and
// the proposal that covers the requested quantity row by row.
// Quantities are written with the regional number writer and read back with
// the matching regional reading.
class DialogoLotes : public QDialog {
    Q_OBJECT

public:
    ~DialogoLotes() override;

    Toolbar* Toolbar1;
    QLabel* lblArticulo;
    controls::FlexGrid* MSFlexGrid1;
    QLineEdit* TxtEdit;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

    EditorCeldas& Editor() { return *m_editor; }
    void AjustaAnchoColumnas();
    void CmdCancelar_Click();
    // The quantity column over the data rows except row `MenosCual` (-1: none).
    double SumaFilas(int MenosCual) const;

protected:
    struct Columnas {
        int cantidad;   // the quantity taken
        int disponible; // what the row holds
    };
    DialogoLotes(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida, Columnas columnas,
                 const QString& aceptar);

    // The editor is made once the dialog's own parts exist.
    void CreaEditor(AjustesEditor ajustes);

    // One column of the grid as the dialog lays it out: its place, header,
    // width in letters X (0 hides it) and alignment; kPropio leaves the
    // grid's own width or alignment.
    static constexpr int kPropio = -1;
    struct ColumnaGrilla {
        int columna;
        QString titulo;
        int letras = kPropio;
        int alineacion = kPropio;
    };
    void ArmaColumnas(const std::vector<ColumnaGrilla>& columnas);

    // Width of n letters X in the window's font, in twips.
    int AnchoX(int n) const;
    // Width of the widest text of a column, in twips; 0 when it has none.
    int AnchoDeTextos(int col) const;
    static double Lee(const QString& texto);

    // Whether the sum of the quantity column equals `cantidad`, compared as
    // amounts; an error goes to the error box with no routine name.
    bool SumaIgualA(double cantidad);
    // The acceptance's questions when the sum differs from `cantidad`: true
    // when the lists may be built (`cantidad` then adjusted to the sum).
    bool AceptaDiferencia(double& cantidad, bool mostrarForm, const QString& avisoMenor);
    // Covers `cantidad` from the first rows down, each up to what it holds.
    void Propone(double cantidad);

    // Rows appended at the bottom in one step.
    void AgregaFilas(const std::vector<QStringList>& filas);
    // A loading step: an error is shown once and the preparation goes on.
    static void CargaConAviso(const QString& rutina, const std::function<void()>& paso);
    // A failure of a field check: the routine's error box; true for Retry.
    static bool Reintenta(const vb::VbError& error);

    void Oculta(bool aceptado);
    bool FueAceptado() const { return m_aceptado; }
    void reject() override;

public:
    // What CampoValida left: True after it refused the typed value.
    bool CampoInvalido = false;

private:
    std::unique_ptr<ui::TextMeasure> m_medida;
    std::unique_ptr<EditorCeldas> m_editor;
    Columnas m_columnas;
    bool m_aceptado = false;
};

} // namespace vouchers::dialogs
