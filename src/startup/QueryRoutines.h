#pragma once

#include "db/Lectura.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ado {
class Recordset;
}

namespace startup {

// Whether a row of `Tabla` has `Valor` in `Campo` (value kind 8 text compared
// trimmed, 7 a date given as its text, 3/4/5 number, else the value as it
// stands; every kind but the numbers is bound), or matches `Condicion` when
// one is given: ConFilas, SinFilas, or Fallida after its one box. With
// `Lrcs` the recordset stays open on that row.
db::Lectura ExisteRegistro(const QString& Tabla, const QString& Valor, const QString& Campo,
                    ado::Recordset* Lrcs = nullptr, int Tipodato = 0,
                    const QString& Condicion = {}, bool SoloLectura = false);

// `Campo` tested against each value, the terms joined by `Conector`; a
// condition that selects nothing ("1=0") when it cannot be built.
QString ArmaCondicion(const QString& Campo, const QString& Operador,
                      const QStringList& ListaValores, const QString& Conector,
                      const QString& Comilla, const QVariant& IncluirNulos, bool OmitirVacios);

// The TOP and LEN forms of a statement for an Oracle connection; on any other
// connection the text unchanged. A TOP statement's row limit is a WHERE of
// its own, or joins the statement's WHERE with AND ahead of its GROUP BY or
// ORDER BY.
QString AdaptaSQLOracle(const QString& Texto);

} // namespace startup
