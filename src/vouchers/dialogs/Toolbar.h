#pragma once

#include <QIcon>
#include <QToolBar>

namespace vouchers::dialogs {

// A plain toolbar of image buttons, numbered from 1 in the order they were
// added; a click raises ButtonClick with that number.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);

    void AgregaBoton(const QIcon& imagen, const QString& ayuda);
    // The button at `indice` (from 1); nullptr when there is none.
    QAction* Boton(int indice) const;

signals:
    void ButtonClick(int indice);
};

} // namespace vouchers::dialogs
