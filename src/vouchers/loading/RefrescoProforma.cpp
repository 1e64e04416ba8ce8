#include "vouchers/loading/CargaComprobante.h"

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
    db.AbrirRecordset(sql, cabecera);
    ado::Recordset lineas;
    sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + m_filtro;
    db.AbrirRecordset(sql, lineas);
    while (!lineas.Eof()) {
        refrescaLineaProforma(lineas, cabecera);
        lineas.MoveNext();
    }
    db.CierraRecordset(lineas);
    db.CierraRecordset(cabecera);
}

void CargaComprobante::refrescaLineaProforma(const ado::Recordset& linea, const ado::Recordset& cabecera)
{
    dravont2::Util& util = startup::gUtil();
    db::DB_Dll& db = startup::gDB();
    auto valor = [&](const QString& campo) { return linea[campo].Value(); };
    // The lines of the voucher's own family, never the other family's.
    const QString tabla = m_prefijo + QStringLiteral("mv_cpteinsumos");
    const QString id = QString::number(valor(QStringLiteral("Id")).toLongLong());

    const lookups::ArticuloHallado articulo =
        lookups::BuscaArticulo(util.FormateaCodigo(vb::Trim(textoDe(valor(QStringLiteral("IdArticulo")))), 25));
    if (articulo.hallado) {
        const QVariant impuestos = (*articulo.rs)[QStringLiteral("Impuestos")].Value();
        if (monedaDe(impuestos).scaled() > 0 && monedaDe(valor(QStringLiteral("Impuestos"))).scaled() == 0)
            ejecutaRefresco(QStringLiteral("update ") + tabla + QStringLiteral(" set impuestos = ")
                            + db.SQLValue(impuestos, QStringLiteral("@")) + QStringLiteral(" where id = ") + id);
    }

    const QVariant exento = valor(QStringLiteral("exento"));
    if (!m_carga.preciosFinales || exento.isNull() || marcaDe(exento))
        return;
    const QString letra =
        numbering::ObtieneLetraComprobante(m_carga.condIva, textoDe(cabecera[QStringLiteral("CondicionIva")].Value()));
    const QVariant sinIva = valor(QStringLiteral("Importe_S_IVA"));
    const QVariant importe = valor(QStringLiteral("importe"));
    // The stored price carries no tax: both set and equal.
    const bool sinImpuesto = !sinIva.isNull() && !importe.isNull() && numeroDe(sinIva) == numeroDe(importe);
    if (letra != QLatin1String("A") || !sinImpuesto)
        return;
    const double final = numeroDe(sinIva) * (1 + numeroDe(valor(QStringLiteral("AlicIVA"))) / 100);
    ejecutaRefresco(QStringLiteral("update ") + tabla + QStringLiteral(" set IMPORTE = ") + db.SQLValue(final, QStringLiteral("@"))
                    + QStringLiteral(", TOTAL = ") + db.SQLValue(final * numeroDe(valor(QStringLiteral("Cantidad"))), QStringLiteral("@"))
                    + QStringLiteral(" where id = ") + id);
}

// A failed update is shown and the refresh goes on.
void CargaComprobante::ejecutaRefresco(QString sql)
{
    db::DB_Dll& db = startup::gDB();
    long filas = 0;
    db.EjecutaConsultaSQL(sql, filas);
    const ado::Errors& errores = db.mainObject().gCnn().errors();
    if (errores.Count() > 0)
        ui::prompter().MsgBox(errores.Item(0).Description, ui::style::vbOKOnly);
}

} // namespace vouchers
