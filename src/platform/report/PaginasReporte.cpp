/*
 * Measures a composed report once on construction and then paints any page on demand. The
 * constructor fixes on the device the fonts, a foot two text lines high, the cell margin, the
 * heading's height, the column edges and every row's height. It then splits the rows into page
 * ranges with cortaPagina. pinta draws one page from those ranges: the heading or page line, the
 * column titles, its rows and the page count at the foot. The document and the device are held by
 * reference and must outlive the object.
 */
#include "platform/report/PaginasReporte.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace report {

namespace {

const QColor kFondoTitulos(0xd9, 0xe4, 0xf0);

Qt::Alignment alineacion(Alineacion a)
{
    switch (a) {
    case Alineacion::Derecha:
        return Qt::AlignRight;
    case Alineacion::Centro:
        return Qt::AlignHCenter;
    case Alineacion::Izquierda:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

PaginasReporte::PaginasReporte(const DocumentoReporte& documento, QPaintDevice& dispositivo, const QSizeF& pagina)
    : documento_(documento), dispositivo_(dispositivo), encabezado_(std::make_unique<QTextDocument>()),
      fuente_(QGuiApplication::font(), &dispositivo), negrita_(fuente_)
{
    negrita_.setBold(true);
    const QFontMetricsF medidas(fuente_, &dispositivo);
    pie_ = medidas.height() * 2;
    cuerpo_ = QSizeF(pagina.width(), pagina.height() - pie_);
    // This is three pixels at 96 dpi scaled to the device, e.g. 18.75 units at 600 dpi.
    relleno_ = dispositivo.logicalDpiX() * 3.0 / 96;

    encabezado_->documentLayout()->setPaintDevice(&dispositivo);
    encabezado_->setDefaultFont(fuente_);
    encabezado_->setHtml(documento.encabezado);
    encabezado_->setTextWidth(cuerpo_.width());
    altoEncabezado_ = encabezado_->size().height() + medidas.lineSpacing();
    if (!documento.encabezadoPagina.isEmpty())
        altoEncabezadoPagina_ = QFontMetricsF(negrita_, &dispositivo).height() + medidas.lineSpacing() / 2;

    double total = 0;
    for (const ColumnaReporte& c : documento.columnas)
        total += c.ancho;
    // Example: widths 1440 and 2880 on a body 9000 wide give edges 0, 3000 and 9000.
    double x = 0;
    bordes_.push_back(x);
    for (const ColumnaReporte& c : documento.columnas)
        bordes_.push_back(x += cuerpo_.width() * c.ancho / total);

    altoTitulos_ = altoFila(titulos(), negrita_);
    altos_.reserve(documento.filas.size());
    for (const QStringList& fila : documento.filas)
        altos_.push_back(altoFila(fila, fuente_));
    // The do-while gives at least one page even with no rows. compone leaves no rows when there is
    // no detail, so that case stops after one page.
    std::size_t fila = 0;
    do
        cortaPagina(fila);
    while (fila < altos_.size());
}

QStringList PaginasReporte::titulos() const
{
    QStringList textos;
    for (const ColumnaReporte& c : documento_.columnas)
        textos.append(c.titulo);
    return textos;
}

// The tallest cell of the row: one line unless its text needs wrapping.
double PaginasReporte::altoFila(const QStringList& textos, const QFont& fuente) const
{
    const QFontMetricsF medidas(fuente, &dispositivo_);
    double alto = medidas.height();
    for (qsizetype i = 0; i < textos.size(); ++i) {
        // The usable width is the column less both margins. textos must not outnumber the columns,
        // since bordes_ is indexed at i + 1.
        const double ancho = bordes_[i + 1] - bordes_[i] - 2 * relleno_;
        if (medidas.horizontalAdvance(textos[i]) > ancho || textos[i].contains(QLatin1Char('\n')))
            alto = std::max(alto, medidas.boundingRect(QRectF(0, 0, ancho, 1e9), Qt::TextWordWrap, textos[i]).height());
    }
    return alto + 2 * relleno_;
}

// The rows from `fila` that fit on the next page; a page takes at least one
// row, so a row taller than a page still prints (cut at the foot).
void PaginasReporte::cortaPagina(std::size_t& fila)
{
    if (!documento_.conDetalle) {
        paginas_.push_back({fila, fila});
        return;
    }
    // Example: body 1000 high, heading 300, titles 40, rows of 100. Page one starts at 340 and
    // takes six rows (940; a seventh would reach 1040). A later page without a page line starts at
    // 40 and takes nine.
    double y = (paginas_.empty() ? altoEncabezado_ : altoEncabezadoPagina_) + altoTitulos_;
    const std::size_t desde = fila;
    while (fila < altos_.size() && (fila == desde || y + altos_[fila] <= cuerpo_.height()))
        y += altos_[fila++];
    paginas_.push_back({desde, fila});
}

double PaginasReporte::pintaFila(QPainter& painter, double y, const QStringList& textos, double alto,
                                 bool titulos) const
{
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QRectF celda(bordes_[i], y, bordes_[i + 1] - bordes_[i], alto);
        if (titulos)
            painter.fillRect(celda, kFondoTitulos);
        painter.drawRect(celda);
        painter.drawText(celda.adjusted(relleno_, relleno_, -relleno_, -relleno_),
                         alineacion(documento_.columnas[i].alineacion) | Qt::AlignVCenter | Qt::TextWordWrap, textos[i]);
    }
    return y + alto;
}

void PaginasReporte::pinta(QPainter& painter, int indice) const
{
    painter.save();
    // The clip cuts an overtall row at the foot instead of letting it run over the footer; restore
    // lifts the clip before the footer is drawn.
    painter.setClipRect(QRectF(QPointF(0, 0), cuerpo_));
    double y = 0;
    if (indice == 0) {
        encabezado_->drawContents(&painter, QRectF(QPointF(0, 0), cuerpo_));
        y = altoEncabezado_;
    } else if (altoEncabezadoPagina_ > 0) {
        painter.setFont(negrita_);
        painter.drawText(QRectF(0, 0, cuerpo_.width(), altoEncabezadoPagina_), Qt::AlignLeft | Qt::AlignTop,
                         documento_.encabezadoPagina);
        y = altoEncabezadoPagina_;
    }
    if (documento_.conDetalle) {
        // Lines are one pixel wide at 96 dpi, scaled to the device.
        painter.setPen(QPen(Qt::black, dispositivo_.logicalDpiX() / 96.0));
        painter.setFont(negrita_);
        y = pintaFila(painter, y, titulos(), altoTitulos_, true);
        painter.setFont(fuente_);
        const Tramo& tramo = paginas_[indice];
        for (std::size_t f = tramo.desde; f < tramo.hasta; ++f)
            y = pintaFila(painter, y, documento_.filas[f], altos_[f], false);
    }
    painter.restore();
    painter.setFont(fuente_);
    painter.drawText(QRectF(0, cuerpo_.height(), cuerpo_.width(), pie_), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Página %1 de %2").arg(indice + 1).arg(cantidad()));
}

} // namespace report
