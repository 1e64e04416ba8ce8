#pragma once

#include <QString>

class QPrinter;
class QTextDocument;

namespace report {

// Where a composed report goes: a preview from which the user prints or
// saves a PDF, the default printer, or a PDF file.
class SalidaReporte {
public:
    // Modal, through the modal runner.
    static void vistaPrevia(const QTextDocument& documento, const QString& titulo);
    // Raises a report error when there is no default printer.
    static void impresora(const QTextDocument& documento, const QString& titulo);
    static void pdf(const QTextDocument& documento, const QString& ruta, const QString& titulo);
    // Lays the document out on the printer's pages and prints them, each
    // with "Página n de m" at its foot.
    static void imprime(const QTextDocument& documento, QPrinter& printer);
};

} // namespace report
