#pragma once

#include "startup/CampoValor.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace startup {

// Adds a column and its value to gCamposSQL as an SQL literal of `Tipo`
// ("'" a quoted text with its apostrophes doubled; "@" a number and any other
// marker the value as it stands, both without apostrophes, also in the
// caller's variable). "NULL" in any case is an unquoted Null. `Nuevo` starts
// a new list.
void AgregaCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool Nuevo);

// Appends the INSERT (or, with `EsUpdate`, the UPDATE ... `Condicion`) of the
// list to `Sentencias`; a condition without "WHERE" gets " WHERE " in front,
// in the caller's variable too. Without `ConservarCampos` the list becomes
// one empty element.
void AgregaSentencia(std::vector<CampoValor>& Campos, QStringList& Sentencias,
                     const QString& Tabla, bool EsUpdate, QString& Condicion,
                     bool ConservarCampos);

// Appends "(names) VALUES (literals)" to `Texto`; `Vaciar` empties the list.
void AgregaColumnasValores(QString& Texto, std::vector<CampoValor>& Campos, bool Vaciar);

} // namespace startup
