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
// Raises VbError when something lies under that name that is not a regular
// file or cannot be read (a FIFO is never opened for reading).
std::vector<AnchoConsulta> LeeAnchosConsulta();

// Makes `Anchos` the width text of `Tabla`: the other tables' lines are kept,
// this one is written last. The new file is written whole as
// "CONSULTASLEN.AUX" beside the old one and renamed over it, so the old file
// stays in force until the new one is complete. Raises VbError when the old
// file cannot be read (it is then left alone) or the new one cannot be written.
void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos);

} // namespace lookups
