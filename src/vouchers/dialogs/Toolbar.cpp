/*
 * Provides the fixed, icon-only toolbar of the voucher dialogs, whose buttons are numbered from 1
 * in adding order.
 */
#include "vouchers/dialogs/Toolbar.h"

namespace vouchers::dialogs {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void Toolbar::AgregaBoton(const QIcon& imagen, const QString& ayuda)
{
    QAction* boton = addAction(imagen, QString());
    boton->setToolTip(ayuda);
    // Counted after addAction, so the first button gets 1, the same numbering Boton uses.
    const int indice = static_cast<int>(actions().size());
    connect(boton, &QAction::triggered, this, [this, indice] { emit ButtonClick(indice); });
}

QAction* Toolbar::Boton(int indice) const
{
    const QList<QAction*> botones = actions();
    return indice >= 1 && indice <= botones.size() ? botones[indice - 1] : nullptr;
}

} // namespace vouchers::dialogs
