#pragma once

#include <QString>

namespace startup {

// One column of the statement builder (its name and its value already written
// as an SQL literal), and one key of the control totals (key and running total).
struct CampoValor {
    QString CampoNombre;
    QString CampoDato;
};

} // namespace startup
