/*
 * Refreshes a proforma's stored lines in place before they are loaded. refrescaProforma opens the
 * voucher headers and their lines under the same prefix and filter. refrescaLineaProforma then
 * rewrites each line by id through ejecutaRefresco. A line takes the article's internal taxes when
 * it has none and the article has some. With final prices, a non-exempt line of letter "A" whose
 * prices with and without VAT are equal gets its VAT added and its total recomputed. A failed
 * update is shown and the loop goes on.
 */
#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/LecturaCarga.h"

#include "db/DB_Dll.h"
#include "lookups/BuscaArticulo.h"
#include "numbering/ast.h"
#include "platform/ado/Connection.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace vouchers {

// A proforma order's stored lines get the article's internal taxes and, with
// final prices, their price with VAT, before they are loaded.
void CargaComprobante::refrescaProforma()
{
    db::DB_Dll& db = startup::gDB();
    ado::Recordset cabecera;
    QString sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTE  ") + m_filtro + QStringLiteral(" ORDER BY ID ");
    // Both recordsets stay open for the whole loop, since each line reads its letter from the
    // header recordset's current row.
    exige(db.AbrirRecordset(sql, cabecera));
    ado::Recordset lineas;
    sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + m_filtro;
    exige(db.AbrirRecordset(sql, lineas));
    while (!lineas.Eof()) {
        refrescaLineaProforma(lineas, cabecera);
        lineas.MoveNext();
    }
    db.CierraRecordset(lineas);
    db.CierraRecordset(cabecera);
}

void CargaComprobante::refrescaLineaProforma(const ado::Recordset& linea, const ado::Recordset& cabecera)
{
    db::DB_Dll& db = startup::gDB();
    const FilaGuardada fila(linea);
    // The lines of the voucher's own family, never the other family's.
    const QString tabla = m_prefijo + QStringLiteral("mv_cpteinsumos");
    // The id goes into each update's where clause as a plain whole number.
    const QString id = QString::number(fila.valor(QStringLiteral("Id")).toLongLong());

    const lookups::ArticuloHallado articulo =
        lookups::BuscaArticulo(startup::gUtil().FormateaCodigo(fila.recortado(Campo::IdArticulo), 25));
    if (conFilas(articulo.lectura)) {
        const FilaGuardada ficha(*articulo.rs);
        // Only a line whose taxes are zero takes a positive article value, so taxes a line already
        // holds are never overwritten.
        if (ficha.moneda(Campo::Impuestos).scaled() > 0 && fila.moneda(Campo::Impuestos).scaled() == 0)
            ejecutaRefresco(QStringLiteral("update ") + tabla + QStringLiteral(" set impuestos = ")
                            + db.SQLValue(ficha.valor(Campo::Impuestos), QStringLiteral("@")) + QStringLiteral(" where id = ") + id);
    }

    // Without final prices, or for an exempt line (null or marked), the price stays as stored.
    if (!m_carga.preciosFinales || fila.nulo(Campo::Exento) || fila.marca(Campo::Exento))
        return;
    const QString letra =
        numbering::ObtieneLetraComprobante(m_carga.condIva, FilaGuardada(cabecera).texto(Campo::CondicionIva));
    // The stored price carries no tax: both set and equal.
    const bool sinImpuesto = !fila.nulo(Campo::ImporteSinIva) && !fila.nulo(Campo::Importe)
                             && fila.numero(Campo::ImporteSinIva) == fila.numero(Campo::Importe);
    // A price with tax added is only written for letter "A" lines still holding a price without
    // tax.
    if (letra != QLatin1String("A") || !sinImpuesto)
        return;
    // E.g. ImporteSinIva 100 and AlicIva 21 give 100 × 1.21 = 121, and with Cantidad 3, TOTAL
    // becomes 363.
    const double final = fila.numero(Campo::ImporteSinIva) * (1 + fila.numero(Campo::AlicIva) / 100);
    ejecutaRefresco(QStringLiteral("update ") + tabla + QStringLiteral(" set IMPORTE = ") + db.SQLValue(final, QStringLiteral("@"))
                    + QStringLiteral(", TOTAL = ") + db.SQLValue(final * fila.numero(Campo::Cantidad), QStringLiteral("@"))
                    + QStringLiteral(" where id = ") + id);
}

// A failed update is shown and the refresh goes on.
void CargaComprobante::ejecutaRefresco(QString sql)
{
    db::DB_Dll& db = startup::gDB();
    long filas = 0;
    // The affected row count is not looked at: failure is judged only by the connection's error
    // collection, and only its first error is shown.
    db.EjecutaConsultaSQL(sql, filas);
    const ado::Errors& errores = db.mainObject().gCnn().errors();
    if (errores.Count() > 0)
        ui::prompter().MsgBox(errores.Item(0).Description, ui::style::vbOKOnly);
}

} // namespace vouchers
