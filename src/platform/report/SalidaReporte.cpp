/*
 * Sends a composed report to one of three outputs. Each output sets up a high-resolution QPrinter
 * named after the title and hands it to imprime, which lays the document out on the printer's
 * pages and paints them in order. The preview also paints through imprime, each time it asks for
 * its pages.
 */
#include "platform/report/SalidaReporte.h"

#include "platform/report/ErrorReporte.h"
#include "platform/report/PaginasReporte.h"
#include "platform/ui/ModalRunner.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

void SalidaReporte::imprime(const DocumentoReporte& documento, QPrinter& printer)
{
    // The page's paintable area in the printer's device pixels, so the layout stays inside the
    // margins.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const PaginasReporte paginas(documento, printer, area.size());
    QPainter painter(&printer);
    for (int i = 0; i < paginas.cantidad(); ++i) {
        // The painter starts on the first page; each later page needs newPage first.
        if (i > 0)
            printer.newPage();
        paginas.pinta(painter, i);
    }
}

void SalidaReporte::vistaPrevia(const DocumentoReporte& documento, const QString& titulo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(titulo);
    QPrintPreviewDialog dialogo(&printer);
    dialogo.setWindowTitle(titulo);
    // Capturing the document by reference holds because the dialog runs to its end inside this
    // call.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested,
                     [&documento](QPrinter* p) { imprime(documento, *p); });
    ui::runModal(dialogo);
}

void SalidaReporte::impresora(const DocumentoReporte& documento, const QString& titulo)
{
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull())
        throw errorReporte(QStringLiteral("No hay una impresora predeterminada"));
    QPrinter printer(predeterminada, QPrinter::HighResolution);
    printer.setDocName(titulo);
    imprime(documento, printer);
}

void SalidaReporte::pdf(const DocumentoReporte& documento, const QString& ruta, const QString& titulo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ruta);
    printer.setDocName(titulo);
    imprime(documento, printer);
}

} // namespace report
