#pragma once

#include <QMap>
#include <QString>
#include <QVariantList>

namespace report {

// The condition a record selection stands for: a statement fragment made
// only of the definition's columns and "?" marks, and the values to bind.
struct Condicion {
    QString sql;
    QVariantList valores;
};

// The two kinds of formula text the callers pass. They are read, never
// pasted into a statement: a selection is {Tabla.Campo} = 'literal' terms
// joined by AND, each field one of the definition's selectable fields; a
// formula is Nombre = 'literal'. Inside a literal a doubled apostrophe is
// one apostrophe. Anything else raises a report error.
class Formulas {
public:
    // `seleccionables` maps "TABLA.CAMPO" (upper case) to its column. An
    // empty selection selects every record.
    static Condicion seleccion(const QString& texto, const QMap<QString, QString>& seleccionables);
    // Name and value of a formula; an empty text gives an empty name.
    static std::pair<QString, QString> formula(const QString& texto);
};

} // namespace report
