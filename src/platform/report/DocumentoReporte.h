#pragma once

#include "platform/report/DefinicionReporte.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace ado {
class Recordset;
}

namespace report {

// A report's content, ready to be laid out on pages: the heading of the
// first page (title with the formulas' values, the cancelled mark, the
// header labels with the header record's fields) as escaped rich text, and
// the detail rows as the plain texts of their cells. Nothing of the
// database ever becomes markup.
class DocumentoReporte {
public:
    static DocumentoReporte compone(const DefinicionReporte& definicion, const QMap<QString, QString>& formulas,
                                    ado::Recordset& cabecera, ado::Recordset& detalle);

    QString encabezado;              // rich text of the first page's heading
    QString encabezadoPagina;        // plain line atop every later page; empty for none
    bool conDetalle = false;         // false when no header record was found
    QList<ColumnaReporte> columnas;
    std::vector<QStringList> filas;  // one text per column
};

} // namespace report
