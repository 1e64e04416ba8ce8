#pragma once

#include "platform/report/DefinicionReporte.h"

#include <QMap>
#include <QString>

class QTextDocument;

namespace ado {
class Recordset;
}

namespace report {

// Composes a report as a text document: the title (with the formulas'
// values), the header labels with the header record's fields, the cancelled
// mark, and the detail table whose column header repeats on every page.
// Every value is escaped, so no text of the database becomes markup.
class DocumentoReporte {
public:
    static QString html(const DefinicionReporte& definicion, const QMap<QString, QString>& formulas,
                        ado::Recordset& cabecera, ado::Recordset& detalle);
    // Loads the composed text into `documento`, with the table header rows
    // marked as such.
    static void carga(QTextDocument& documento, const QString& html);
};

} // namespace report
