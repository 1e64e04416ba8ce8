#include "purchase_requests/FotoCotizacion.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace purchase_requests {

namespace {

// Each row of the statement as one text, its values apart.
QStringList filas(ado::Connection& cnn, const QString& sql, const QString& id)
{
    QStringList out;
    ado::Recordset rs = cnn.Execute(sql, QVariantList{id});
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList valores;
        for (int c = 0; c < rs.fields().Count(); ++c) {
            const QVariant valor = rs.fields().Item(c).Value();
            valores << (valor.isNull() ? QStringLiteral("<null>") : valor.toString());
        }
        out << valores.join(QChar(0x1F));
    }
    return out;
}

} // namespace

FotoCotizacion FotoCotizacion::lee(ado::Connection& cnn, const QString& id)
{
    FotoCotizacion foto;
    foto.m_cabecera = filas(cnn,
                            QStringLiteral("SELECT CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, FINALIZADO FROM C_MV_CPTE "
                                           "WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
                            id);
    foto.m_articulos = filas(cnn,
                             QStringLiteral("SELECT CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS "
                                            "WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? "
                                            "ORDER BY IDARTICULO, DESCRIPCION, CANTIDAD, CUENTA"),
                             id);
    return foto;
}

} // namespace purchase_requests
