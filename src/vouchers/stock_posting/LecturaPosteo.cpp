/*
 * Runs the stock posting's reads through the database object. LeeFilas opens a forward-only,
 * read-only recordset and returns the outcome for the caller to answer. AbreLecturaPosteo and
 * DatoPosteo instead throw SalidaPosteo on a failed read, so the posting stops rather than use
 * what the read left.
 */
#include "vouchers/stock_posting/LecturaPosteo.h"

#include "vouchers/stock_posting/PosteoStock.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"

namespace vouchers::stock {

db::Lectura LeeFilas(const QString& sql, ado::Recordset& rs)
{
    QString texto = sql;
    return startup::gDB().AbrirRecordset(texto, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                         ado::adCmdUnspecified, true);
}

void AbreLecturaPosteo(const QString& sql, ado::Recordset& rs)
{
    // Only Fallida leaves; any other outcome returns to the caller.
    if (LeeFilas(sql, rs) == db::Lectura::Fallida)
        throw SalidaPosteo{};
}

QVariant DatoPosteo(const QString& tabla, const QString& valor, const QString& campoDevuelto,
                    const QString& campo, bool usaTrim)
{
    const db::DatoLeido dato =
        startup::gDB().DatosTabla(tabla, valor, campoDevuelto, campo, 8, QString(), usaTrim, false);
    if (dato.fallido())
        throw SalidaPosteo{};
    return dato.valor;
}

} // namespace vouchers::stock
