#pragma once

#include "vouchers/common/DialogosComprobante.h"
#include "vouchers/dialogs/ConsultaCptesSql.h"

#include "platform/controls/ImageList.h"

#include "platform/ui/TextMeasure.h"

#include <QDialog>
#include <QHash>

namespace controls {
class ListItem;
class ListView;
}
#include <memory>

class QLineEdit;
class QPushButton;

namespace ado {
class Recordset;
}

namespace vouchers::dialogs {

// "Consulta de Comprobantes": lists the vouchers of one type, narrowed by part
// of a name or of a number, and hands the chosen one back. One object per
// request; it only reads the database.
class FrmConsComprobantes : public QDialog, public ConsultaComprobantes {
    Q_OBJECT

public:
    // Widths are measured by `medida` (the window's font when none is given).
    explicit FrmConsComprobantes(QWidget* parent = nullptr, std::unique_ptr<ui::TextMeasure> medida = nullptr);
    ~FrmConsComprobantes() override;

    // Fills the list, then shows the dialog modally until it is closed.
    void Mostrar() override;
    // The query routine: resolves the type, lays the columns out and fills
    // the list. A second run asked for during a fill is refused.
    void ConsultaCptes();
    // Writes the selected row's voucher into the result and closes.
    void CmdAceptar_Click();

    QLineEdit* TxtNombre;
    QLineEdit* TxtNumero;
    QPushButton* CmdBuscar;
    controls::ListView* ListView1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    controls::ImageList ImageList1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void armaVentana();
    void ordenaPor(int columna);
    // False when a read a row needed failed.
    bool llenaFilas(ado::Recordset& rs);
    // The image of a tag or code (0 for none), looked up once per fill.
    int indiceImagen(const QString& clave, QHash<QString, int>& imagenes);
    void escribeResultado(controls::ListItem* fila);

    std::unique_ptr<ui::TextMeasure> m_medida;
    TipoConsulta m_tipo;
    bool m_llenando = false;
};

// Registers this dialog as the voucher query of the common voucher class.
void RegistraConsultaComprobantes();

} // namespace vouchers::dialogs
