#pragma once

#include <QString>

#include <vector>

namespace lookups {

// One line of the column-width file "CONSULTASLEN.TQF" in the program folder:
// a table code and its width text (each column's width in twips followed by "|").
struct AnchoConsulta {
    QString tabla;
    QString anchos;
};

// Every line of the width file in file order (empty when there is none).
std::vector<AnchoConsulta> LeeAnchosConsulta();

// Makes `Anchos` the width text of `Tabla`: the other tables' lines are kept,
// this one is written last. The file is rewritten through "CONSULTASLEN.AUX";
// a step that fails is skipped, so when the old file cannot be removed it
// stays in force.
void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos);

} // namespace lookups
