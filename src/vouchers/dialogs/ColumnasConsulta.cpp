/*
 * Supplies the voucher query's column layouts and row images. ColumnasDeTipo picks a layout by
 * voucher code. Encolumnar turns that layout into list headers, each as wide as a run of capital X
 * of the column's letter count. CargaImagenesConsulta draws one tagged icon per entry of a fixed
 * table, and ObtieneIndiceImagen finds an icon by tag, falling back to the "Generico" entry of
 * that table.
 */
#include "vouchers/dialogs/ColumnasConsulta.h"

#include "vouchers/dialogs/ConsultaCptesSql.h"

#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"

#include "platform/controls/ListView.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace vouchers::dialogs {

using numbering::TipoEnLista;

namespace {

std::vector<ColumnaConsulta> columnas(std::initializer_list<std::pair<const char*, int>> lista)
{
    std::vector<ColumnaConsulta> out;
    for (const auto& [titulo, letras] : lista)
        out.push_back({QString::fromUtf8(titulo), letras});
    return out;
}

// A small square of the image's colour with its tag's first letter.
QIcon dibujo(const QColor& color, const QString& tag)
{
    // A 16-pixel square on a transparent ground, with a 1-pixel margin round the rounded body. An
    // empty tag draws no letter.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setBrush(color);
    p.setPen(color.darker());
    p.drawRoundedRect(1, 1, 14, 14, 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, tag.left(1).toUpper());
    return QIcon(pixmap);
}

int buscaTag(const controls::ImageList& imagenes, const QString& clave)
{
    const QString buscada = vb::Trim(clave);
    // Positions run from 1 to Count, which leaves 0 free to mean not found. Both sides are trimmed
    // and compared with case ignored.
    for (int i = 1; i <= imagenes.Count(); ++i)
        if (vb::SameText(vb::Trim(imagenes.Tag(i)), buscada))
            return i;
    return 0;
}

} // namespace

std::vector<ColumnaConsulta> ColumnasDeTipo(const QString& TC)
{
    // The codes are tested in order and the first list holding the type wins, so "RM-T" is caught
    // before the list holding "RM". A type in no list gets the last, general layout.
    if (TipoEnLista(TC, {u"RM-T"}))
        return columnas({{"ID", 5}, {"COMPROBANTE", 15}, {"COMPLEMENTO", 6}, {"FECHA", 20}, {"CUENTA", 13}});
    if (TipoEnLista(TC, {u"OT", u"FC", u"RM", u"ND", u"NC", u"NCFP", u"OP", u"NP", u"FP", u"GF"}))
        return columnas({{"FECHA", 20}, {"COMPROBANTE", 15}, {"ID", 5}, {"NOMBRE", 21}, {"Referencia", 15}, {"IMPORTE", 10}});
    if (TipoEnLista(TC, {u"FCC", u"NCC", u"LNCC", u"NCCP", u"NDC", u"LNDC", u"RMC", u"NCPE", u"NDPR"}))
        return columnas({{"FECHA", 13}, {"COMPROBANTE", 15}, {"PROVEEDOR", 15}, {"NOMBRE", 21}, {"CONCEPTO", 21},
                         {"IMPORTE", 10}});
    if (TipoEnLista(TC, {u"PR"}))
        return columnas({{"FECHA", 13}, {"COMPROBANTE", 15}, {"NOMBRE", 21}, {"ID", 5}, {"Referencia", 21}, {"IMPORTE", 10}});
    if (TipoEnLista(TC, {u"T3"}))
        return columnas({{"Nº Int.", 7}, {"FECHA", 13}, {"COMPROBANTE", 15}, {"ID", 4}, {"FH Envio", 10}, {"FH Recep", 10}});
    if (TipoEnLista(TC, {u"OC"}))
        return columnas({{"FECHA", 13}, {"PROVEEDOR", 13}, {"COMPROBANTE", 17}, {"IMPORTE", 9}, {"COMENTARIOS", 15},
                         {"Inf. Recepción", 15}});
    return columnas({{"FECHA", 13}, {"COMPROBANTE", 15}, {"CUENTA", 15}, {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 10}});
}

void Encolumnar(controls::ListView& lista, const QString& TC, const ui::TextMeasure& medida)
{
    const std::vector<ColumnaConsulta> layout = ColumnasDeTipo(TC);
    // Clearing is the first step, so the new headers never follow old ones.
    std::vector<vb::Step> pasos{[&] { lista.ColumnHeaders().Clear(); }};
    for (const ColumnaConsulta& c : layout)
        pasos.push_back([&] { lista.ColumnHeaders().Add(c.Titulo, medida.TextWidth(QString(c.Letras, QLatin1Char('X')))); });
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("Encolumnar"))).run(pasos);
}

void CargaImagenesConsulta(controls::ImageList& imagenes)
{
    struct Imagen {
        const char* tag;
        QColor color;
    };
    const Imagen todas[] = {
        {"PR", QColor(0x2e, 0x7d, 0x32)}, {"Anulado", QColor(0xc6, 0x28, 0x28)},
        {"Aprobado", QColor(0x1b, 0x5e, 0x20)}, {"FC", QColor(0x15, 0x65, 0xc0)},
        {"NC", QColor(0x6a, 0x1b, 0x9a)}, {"ND", QColor(0xad, 0x14, 0x57)},
        {"OT", QColor(0xef, 0x6c, 0x00)}, {"Generico", QColor(0x60, 0x7d, 0x8b)},
        {"T3", QColor(0x00, 0x83, 0x8f)}, {"OC", QColor(0x45, 0x5a, 0x64)},
        {"OCG", QColor(0xf9, 0xa8, 0x25)}, {"lt", QColor(0x79, 0x55, 0x48)},
    };
    for (const Imagen& i : todas)
        imagenes.Add(dibujo(i.color, QString::fromUtf8(i.tag)), QString::fromUtf8(i.tag));
}

int ObtieneIndiceImagen(const controls::ImageList& imagenes, const QString& clave)
{
    const int encontrada = buscaTag(imagenes, clave);
    // An empty or unknown key falls back to "Generico". If that tag is missing too, the second
    // search also gives 0.
    return encontrada != 0 ? encontrada : buscaTag(imagenes, QStringLiteral("Generico"));
}

} // namespace vouchers::dialogs
