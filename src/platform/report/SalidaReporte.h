#pragma once

#include <QString>

class QPrinter;

namespace report {

class DocumentoReporte;

// Where a composed report goes: a preview from which the user prints or
// saves a PDF, the default printer, or a PDF file.
class SalidaReporte {
public:
    // Modal, through the modal runner.
    static void vistaPrevia(const DocumentoReporte& documento, const QString& titulo);
    // Raises a report error when there is no default printer.
    static void impresora(const DocumentoReporte& documento, const QString& titulo);
    static void pdf(const DocumentoReporte& documento, const QString& ruta, const QString& titulo);
    // Lays the report out on the printer's pages and prints them one by one.
    static void imprime(const DocumentoReporte& documento, QPrinter& printer);
};

} // namespace report
