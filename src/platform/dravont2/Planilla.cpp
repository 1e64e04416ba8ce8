/*
 * Shows every row of a table in a standalone, read-only QTableWidget. Rows are read through a
 * client-side cursor and each value is written as list text. The window is then sized to its
 * content within the screen's free area and centred. Once shown, the window owns itself and is
 * deleted when closed, including by Escape.
 */
#include "platform/dravont2/Planilla.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Field.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/ValueText.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace dravont2 {

namespace {

// The window as large as its rows and columns, with room for the scroll
// bars, within the screen's free area, and centred on it. The headers are
// not laid out before the window is shown: their hints give the sizes they
// will take.
void ajustaAlContenido(QTableWidget& ventana)
{
    const QRect libre = ventana.screen()->availableGeometry();
    const int marco = 2 * ventana.frameWidth();
    const int barra = ventana.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The row header's hint, the columns' total length, both frame edges and one scroll-bar
    // thickness, so a table that fits needs no horizontal scrolling.
    const int ancho = ventana.verticalHeader()->sizeHint().width() + ventana.horizontalHeader()->length() + marco + barra;
    const int alto = ventana.horizontalHeader()->sizeHint().height() + ventana.verticalHeader()->length() + marco + barra;
    // Capped at nine tenths of the free area: with 1920 free pixels, a 3000-pixel table gets a
    // 1728-pixel-wide window and scrolls.
    ventana.resize(std::min(ancho, libre.width() * 9 / 10), std::min(alto, libre.height() * 9 / 10));
    // Centred using the size the window actually took, which may differ from the size requested.
    ventana.move(libre.x() + (libre.width() - ventana.width()) / 2, libre.y() + (libre.height() - ventana.height()) / 2);
}

} // namespace

QTableWidget* Planilla::MuestraTabla(const QString& tabla, const QString& conexion, const QString& titulo)
{
    ado::Connection cnn;
    cnn.setCursorLocation(ado::adUseClient);
    cnn.Open(conexion);
    ado::Recordset rs = cnn.Execute(QStringLiteral("SELECT * FROM ") + tabla);

    // Held by unique_ptr so that an error during the fill deletes the window. Ownership passes to
    // WA_DeleteOnClose only once the window is shown.
    auto ventana = std::make_unique<QTableWidget>();
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setWindowTitle(titulo);
    ventana->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ventana->setSelectionBehavior(QAbstractItemView::SelectRows);
    const ado::Fields campos = rs.fields();
    ventana->setColumnCount(campos.Count());
    QStringList nombres;
    for (int c = 0; c < campos.Count(); ++c)
        nombres << campos.Item(c).Name();
    ventana->setHorizontalHeaderLabels(nombres);
    for (int fila = 0; !rs.Eof(); ++fila, rs.MoveNext()) {
        ventana->insertRow(fila);
        for (int c = 0; c < campos.Count(); ++c)
            ventana->setItem(fila, c, new QTableWidgetItem(vb::ValueText(rs.fields().Item(c).Value(), vb::TextForm::List)));
    }
    rs.Close();
    cnn.Close();
    ventana->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Applies the style before measuring, so the column widths and the header lengths used by
    // ajustaAlContenido reflect the fonts the window will draw with.
    ventana->ensurePolished();
    ventana->resizeColumnsToContents();
    ajustaAlContenido(*ventana);
    // Parented to the window, so the shortcut is deleted together with it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), ventana.get());
    QObject::connect(esc, &QShortcut::activated, ventana.get(), &QWidget::close);
    ventana->show();
    return ventana.release();
}

} // namespace dravont2
