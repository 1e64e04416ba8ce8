#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QWidget>

namespace controls {
class FlexGrid;
}

namespace ui_shared {

class PuertoSerie;

// A window of the suite's shared window set that nothing opens: two grids
// and a serial-port control, whose operations and port event do nothing.
class FrmMvVentas : public QWidget {
    Q_OBJECT
public:
    explicit FrmMvVentas(QWidget* parent = nullptr);

    controls::FlexGrid* Grilla1 = nullptr;
    controls::FlexGrid* Grilla2 = nullptr;
    PuertoSerie* PuertoSerie1 = nullptr;

    void AgregoRegargo(vb::Currency cualquierimporte);
    void AnulacionCompleta(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra);
    // Reads the port's event code and drops it.
    void PuertoSerie1_OnComm();
};

} // namespace ui_shared
