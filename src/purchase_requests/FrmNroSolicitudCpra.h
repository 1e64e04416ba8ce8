#pragma once

#include "purchase_requests/CampoTexto.h"

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace purchase_requests {

// Asks the number of the purchase request to print. The caller sets
// NroSolCpra, shows the dialog and reads NroSolCpra back: branch in
// characters 1-4, number in 5-12, letter in 13. There is no cancel: the
// close box ends the dialog with the number that was passed in.
class FrmNroSolicitudCpra : public QDialog {
    Q_OBJECT

public:
    explicit FrmNroSolicitudCpra(QWidget* parent = nullptr);

    QString NroSolCpra;

    QLabel* Label1;
    QGroupBox* Frame1;
    QLabel* lblTitulo2;
    std::array<CampoTexto*, 3> TxtFields;
    QPushButton* cmdOk;

    // Loads the fields from NroSolCpra and shows the dialog modally.
    int Muestra();

    void Form_Load();
    void cmdOk_Click();
    void TxtFields_KeyDown(int Index, int& KeyCode, int Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CampoTexto* campo(const char* dataField) const;
};

} // namespace purchase_requests
