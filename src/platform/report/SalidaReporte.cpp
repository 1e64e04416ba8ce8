#include "platform/report/SalidaReporte.h"

#include "platform/report/ErrorReporte.h"
#include "platform/ui/ModalRunner.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include <memory>

namespace report {

void SalidaReporte::imprime(const QTextDocument& documento, QPrinter& printer)
{
    std::unique_ptr<QTextDocument> copia(documento.clone());
    copia->documentLayout()->setPaintDevice(&printer);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    QPainter painter(&printer);
    const QFontMetricsF medidas(copia->defaultFont(), &printer);
    const double pie = medidas.height() * 2;
    const QSizeF cuerpo(area.width(), area.height() - pie);
    copia->setPageSize(cuerpo);
    const int paginas = copia->pageCount();
    for (int i = 0; i < paginas; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -i * cuerpo.height());
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = QRectF(QPointF(0, i * cuerpo.height()), cuerpo);
        painter.setClipRect(contexto.clip);
        copia->documentLayout()->draw(&painter, contexto);
        painter.restore();
        painter.setFont(copia->defaultFont());
        painter.drawText(QRectF(0, cuerpo.height(), cuerpo.width(), pie), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas));
    }
}

void SalidaReporte::vistaPrevia(const QTextDocument& documento, const QString& titulo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(titulo);
    QPrintPreviewDialog dialogo(&printer);
    dialogo.setWindowTitle(titulo);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested,
                     [&documento](QPrinter* p) { imprime(documento, *p); });
    ui::runModal(dialogo);
}

void SalidaReporte::impresora(const QTextDocument& documento, const QString& titulo)
{
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull())
        throw errorReporte(QStringLiteral("No hay una impresora predeterminada"));
    QPrinter printer(predeterminada, QPrinter::HighResolution);
    printer.setDocName(titulo);
    imprime(documento, printer);
}

void SalidaReporte::pdf(const QTextDocument& documento, const QString& ruta, const QString& titulo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ruta);
    printer.setDocName(titulo);
    imprime(documento, printer);
}

} // namespace report
