#pragma once

#include "platform/report/DocumentoReporte.h"

#include <QFont>
#include <QSizeF>
#include <QTextDocument>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace report {

// Lays a composed report out on pages of one size and paints them one at a
// time: the heading on the first page, the page heading line (when the
// report has one) atop every later page, the column header of the detail at
// the top of the detail on every page, whole rows only, and
// "Página n de m" at the foot of each page. Rows are measured and painted
// as plain text, so a page costs the same however long the report is.
class PaginasReporte {
public:
    // `pagina` is the printable size in the device's units.
    PaginasReporte(const DocumentoReporte& documento, QPaintDevice& dispositivo, const QSizeF& pagina);

    int cantidad() const { return static_cast<int>(paginas_.size()); }
    // Paints page `indice` (from 0) with the painter's origin at the
    // printable area's top left corner.
    void pinta(QPainter& painter, int indice) const;

private:
    struct Tramo {
        std::size_t desde;
        std::size_t hasta;  // one past the last row
    };

    double altoFila(const QStringList& textos, const QFont& fuente) const;
    void cortaPagina(std::size_t& fila);
    double pintaFila(QPainter& painter, double y, const QStringList& textos, double alto, bool titulos) const;
    QStringList titulos() const;

    const DocumentoReporte& documento_;
    QPaintDevice& dispositivo_;
    std::unique_ptr<QTextDocument> encabezado_;
    QFont fuente_;
    QFont negrita_;
    QSizeF cuerpo_;          // the page without its foot
    double pie_ = 0;
    double relleno_ = 0;     // inner margin of a cell
    double altoEncabezado_ = 0;
    double altoEncabezadoPagina_ = 0;
    double altoTitulos_ = 0;
    std::vector<double> bordes_;  // left edge of each column, then the right edge of the last
    std::vector<double> altos_;   // height of each row
    std::vector<Tramo> paginas_;
};

} // namespace report
