/*
 * Takes a snapshot of a saved quote request as texts: the header's data, its state, and its
 * article lines. Each value becomes text, and each row becomes one string. Comparing two snapshots
 * then shows whether the stored quote changed in between.
 */
#include "purchase_requests/FotoCotizacion.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace purchase_requests {

namespace {

// Each row of the statement, its values as texts.
QList<QStringList> filas(ado::Connection& cnn, const QString& sql, const QString& id)
{
    QList<QStringList> out;
    ado::Recordset rs = cnn.Execute(sql, QVariantList{id});
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList valores;
        for (int c = 0; c < rs.fields().Count(); ++c) {
            const QVariant valor = rs.fields().Item(c).Value();
            // A null value gets a marker of its own, since toString would give an empty text that
            // a stored empty string also gives.
            valores << (valor.isNull() ? QStringLiteral("<null>") : valor.toString());
        }
        out << valores;
    }
    return out;
}

// A row as one text, its values apart.
QString junta(const QStringList& valores)
{
    // The separator keeps rows such as ("ab","c") and ("a","bc") from joining into the same text.
    return valores.join(QChar(0x1F));
}

// The header's columns before its state (ANULADA, FINALIZADO).
constexpr int kColumnasCabecera = 4;

} // namespace

FotoCotizacion FotoCotizacion::lee(ado::Connection& cnn, const QString& id)
{
    FotoCotizacion foto;
    for (const QStringList& valores :
         filas(cnn,
               QStringLiteral("SELECT CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, FINALIZADO FROM C_MV_CPTE "
                              "WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
               id)) {
        // A row (A, B, C, D, 0, 1) gives header "A…D" and state "0…1", each joined with the
        // separator.
        foto.m_cabecera << junta(valores.mid(0, kColumnasCabecera));
        foto.m_estado << junta(valores.mid(kColumnasCabecera));
    }
    // The ORDER BY fixes the line order, so equal contents give equal lists.
    for (const QStringList& valores :
         filas(cnn,
               QStringLiteral("SELECT CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS "
                              "WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? "
                              "ORDER BY IDARTICULO, DESCRIPCION, CANTIDAD, CUENTA"),
               id))
        foto.m_articulos << junta(valores);
    return foto;
}

} // namespace purchase_requests
