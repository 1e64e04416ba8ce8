#pragma once

#include <QString>
#include <QVariant>

namespace lookups {

// The lookup service: what the start-up sets and what a caller reads after a
// lookup. The search itself (ConsultaSearch and its windows) is added with
// the lookup windows.
class Lib_ClsCons3 {
public:
    QString gConnString;                  // connection string of the lookups' own queries
    bool gUsarMascarasConsultas = false;  // lookups by table code use the query-mask file
    QString gRutaMascaraConsultas;        // full path of the query-mask file
    QString CampoDevuelto;                // in: the column whose value comes back
    QVariant ValorDevuelto;               // out: that column's value in the chosen row
};

// The program's one lookup service, created on first use.
Lib_ClsCons3& gConsulta();
// Releases it (tests start from a fresh service).
void resetConsulta();

// The start-up's part of the lookups, in its order: the connection string,
// the query masks switched on, the mask file in the program folder
// (`carpeta` ends with the separator), and the default masks written when
// no such file exists. The start-up calls it through its hook.
void PreparaConsultas(const QString& connString, const QString& carpeta);

} // namespace lookups
