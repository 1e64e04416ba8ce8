#pragma once

#include "db/Lectura.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vouchers::dialogs {

// "Información del Despacho": dispatch number, origin and customs office; with
// Aduana "PERECEDERO" only an expiry date ("Vencimiento"). The opener sets the
// three variables, shows the dialog and reads them back when Aceptado().
class FrmDespacho : public QDialog {
    Q_OBJECT

public:
    explicit FrmDespacho(QWidget* parent = nullptr);

    QString Despacho;
    QString Origen;
    QString Aduana;

    // Fills the boxes and fixes the mode, then shows the dialog modally.
    void Mostrar();
    // True only after an Aceptar that passed its checks.
    bool Aceptado() const { return m_aceptado; }

    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();
    // Shows the origin's description; false when its read failed.
    bool CampoValida(QLineEdit* campo);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdConsultar_Click();

    // The look-up list of a table code: the chosen code, "" for none. The
    // lookup service's list unless another is installed (an empty one
    // restores it); returns the previous one.
    using ConsultaPorTabla = std::function<QString(const QString& tabla)>;
    static ConsultaPorTabla setConsultaPorTabla(ConsultaPorTabla consulta);

    QList<QWidget*> TxtFields; // 0 origin, 1 number, 2 customs office
    QLabel* LblDesc;
    QList<QLabel*> Label5;     // 0 origin, 1 customs office, 4 number (others unused)
    QPushButton* CmdAceptar;
    QPushButton* CmdConsultar;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* campo(const QString& dataField) const;
    void ajustaEtiquetas();
    db::Lectura buscaOrigen(const QString& codigo);

    bool m_vencimiento = false;
    bool m_aceptado = false;
    int m_ultimoCampo = 0;
};

} // namespace vouchers::dialogs
