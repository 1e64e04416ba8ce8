#include "platform/dravont2/Planilla.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Field.h"
#include "platform/ado/Recordset.h"

#include <QHeaderView>
#include <QTableWidget>

#include <memory>

namespace dravont2 {

QTableWidget* Planilla::MuestraTabla(const QString& tabla, const QString& conexion, const QString& titulo)
{
    ado::Connection cnn;
    cnn.setCursorLocation(ado::adUseClient);
    cnn.Open(conexion);
    ado::Recordset rs = cnn.Execute(QStringLiteral("SELECT * FROM ") + tabla);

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
            ventana->setItem(fila, c, new QTableWidgetItem(rs.fields().Item(c).Value().toString()));
    }
    rs.Close();
    cnn.Close();
    ventana->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ventana->show();
    return ventana.release();
}

} // namespace dravont2
