#pragma once

#include <QString>

class QTableWidget;

namespace dravont2 {

// The suite library's sheet: shows the rows of a table in a window of its own.
class Planilla {
public:
    // Opens a connection of its own with `conexion`, reads every row of
    // `tabla` (a name chosen by the program) and shows them in a read-only
    // window titled `titulo`, which deletes itself when closed. A database
    // error reaches the caller as vb::VbError and no window is shown.
    QTableWidget* MuestraTabla(const QString& tabla, const QString& conexion, const QString& titulo);
};

} // namespace dravont2
