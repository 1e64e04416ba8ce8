#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lookups {

// What a caller hands to ConsultaSearch besides the statement. The call
// changes Where and CampoBusqueda in place (the caller sees the new texts)
// and leaves CmpsDevueltos as no list once a window was shown.
struct ArgumentosConsulta {
    std::optional<QStringList> CmpsDevueltos; // columns whose values of the chosen row come back in Valores
    QString Clave;                            // first text of the first search box
    QString CampoBusqueda;                    // search and sort column
    QString Where;                            // extra condition
    QString SentenciaOpcional;                // used as it stands for a table without a mask
    bool TreeView = false;                    // the tree window instead of the list
    QString ValoresDefault;                   // rows whose returned value it contains start checked
};

} // namespace lookups
