/*
 * Builds a window with two grids stacked top to bottom and a serial-port control whose OnComm
 * signal is routed to PuertoSerie1_OnComm. AgregoRegargo and AnulacionCompleta accept their
 * arguments and leave everything as it is.
 */
#include "ui_shared/FrmMvVentas.h"

#include "platform/controls/FlexGrid.h"
#include "ui_shared/PuertoSerie.h"

#include <QVBoxLayout>

namespace ui_shared {

FrmMvVentas::FrmMvVentas(QWidget* parent)
    : QWidget(parent),
      Grilla1(new controls::FlexGrid(this)),
      Grilla2(new controls::FlexGrid(this)),
      PuertoSerie1(new PuertoSerie(this))
{
    setObjectName(QStringLiteral("FrmMvVentas"));
    setWindowTitle(QStringLiteral("Form1"));
    Grilla1->setObjectName(QStringLiteral("Grilla1"));
    Grilla2->setObjectName(QStringLiteral("Grilla2"));
    PuertoSerie1->setObjectName(QStringLiteral("PuertoSerie1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grilla1);
    layout->addWidget(Grilla2);
    // Each Notifica on the port reaches the handler, which reads the event code that Notifica
    // stored just before emitting.
    connect(PuertoSerie1, &PuertoSerie::OnComm, this, &FrmMvVentas::PuertoSerie1_OnComm);
    resize(600, 400);
}

void FrmMvVentas::AgregoRegargo(vb::Currency /*cualquierimporte*/) {}

void FrmMvVentas::AnulacionCompleta(const QString& /*TC*/, const QString& /*Sucursal*/, const QString& /*Numero*/,
                                    const QString& /*letra*/)
{
}

void FrmMvVentas::PuertoSerie1_OnComm()
{
    [[maybe_unused]] const int evento = PuertoSerie1->CommEvent();
}

} // namespace ui_shared
