#include "purchase_requests/LineasPendientes.h"

#include "startup/GlobalModule.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

namespace purchase_requests {

namespace {

// Ids per UPDATE: well under every server's limit of bound values.
constexpr std::size_t kIdsPorSentencia = 500;

QString sinBlancosFinales(const QString& texto)
{
    return vb::CaseKey(vb::RTrim(texto));
}

void sumaLinea(LineasPendientes& lineas, const ado::Recordset& rs)
{
    lineas.ids.push_back(rs.value(QStringLiteral("ID")).toLongLong());
    lineas.cantidad += vb::Currency::fromDouble(rs.value(QStringLiteral("CANTIDAD")).toDouble());
}

} // namespace

QString claveLinea(const QString& codigo, const QString& descripcion, const QString& unidad)
{
    const QChar separador(0x1F);
    return vb::CaseKey(vb::Trim(codigo)) + separador + sinBlancosFinales(descripcion) + separador
        + sinBlancosFinales(unidad);
}

LineasPendientes lineasDeArticulo(ado::Connection& cnn, const QString& codigo, const QString& descripcion,
                                  const QString& unidad)
{
    // A missing description or unit is listed as an empty text.
    ado::Recordset rs = cnn.Execute(
        QStringLiteral("SELECT ID, CANTIDAD FROM SOLICITUDCPRADET WHERE ESTADO = 1 AND IDARTICULO = ? "
                       "AND (DESCRIPCION = ? OR (DESCRIPCION IS NULL AND ? = '')) "
                       "AND (UNIMED = ? OR (UNIMED IS NULL AND ? = '')) ORDER BY ID"),
        QVariantList{startup::gUtil().FormateaCodigo(codigo, 25), descripcion, descripcion, unidad, unidad});
    LineasPendientes lineas;
    for (; !rs.Eof(); rs.MoveNext())
        sumaLinea(lineas, rs);
    return lineas;
}

QHash<QString, LineasPendientes> lineasDeSolicitud(ado::Connection& cnn, const QString& nroSolicitud)
{
    ado::Recordset rs = cnn.Execute(
        QStringLiteral("SELECT ID, IDARTICULO, DESCRIPCION, UNIMED, CANTIDAD FROM SOLICITUDCPRADET "
                       "WHERE ESTADO = 1 AND NROSOLICITUD = ? ORDER BY ID"),
        QVariantList{nroSolicitud});
    QHash<QString, LineasPendientes> porClave;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString clave = claveLinea(rs.value(QStringLiteral("IDARTICULO")).toString(),
                                         rs.value(QStringLiteral("DESCRIPCION")).toString(),
                                         rs.value(QStringLiteral("UNIMED")).toString());
        sumaLinea(porClave[clave], rs);
    }
    return porClave;
}

// Calls porSlice once per slice of `ids` with the slice's marker list
// ("(?,?,...)") and the values to bind: those of `antes`, then the slice.
template <typename PorSlice>
void porSlices(const std::vector<qint64>& ids, const QVariantList& antes, PorSlice&& porSlice)
{
    for (std::size_t desde = 0; desde < ids.size(); desde += kIdsPorSentencia) {
        const std::size_t hasta = std::min(ids.size(), desde + kIdsPorSentencia);
        QVariantList valores = antes;
        QStringList marcas;
        for (std::size_t i = desde; i < hasta; ++i) {
            valores << ids[i];
            marcas << QStringLiteral("?");
        }
        porSlice(QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')'), valores);
    }
}

long tomaLineas(ado::Connection& cnn, const QString& id, const std::vector<qint64>& ids)
{
    long tomadas = 0;
    // One statement a line: a statement over many lines locks them in the
    // order the server's plan reads them, not in the order given. A line
    // this quote already took counts again, so a statement run twice (the
    // error box's Retry) counts the same.
    for (const qint64 linea : ids) {
        long afectadas = 0;
        cnn.Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = 0, SCOT = ? WHERE (ESTADO = 1 OR SCOT = ?) "
                                   "AND ID = ?"),
                    QVariantList{id, id, linea}, &afectadas);
        tomadas += afectadas;
    }
    return tomadas;
}

QSet<qint64> lineasDeCotizacion(ado::Connection& cnn, const QString& id, const std::vector<qint64>& ids)
{
    QSet<qint64> suyas;
    porSlices(ids, QVariantList{id}, [&](const QString& lista, const QVariantList& valores) {
        ado::Recordset rs = cnn.Execute(
            QStringLiteral("SELECT ID FROM SOLICITUDCPRADET WHERE ESTADO = 0 AND SCOT = ? AND ID IN ") + lista, valores);
        for (; !rs.Eof(); rs.MoveNext())
            suyas.insert(rs.value(QStringLiteral("ID")).toLongLong());
    });
    return suyas;
}

QHash<qint64, vb::Currency> lineasNoPendientes(ado::Connection& cnn, const std::vector<qint64>& ids)
{
    QHash<qint64, vb::Currency> lineas;
    porSlices(ids, QVariantList{}, [&](const QString& lista, const QVariantList& valores) {
        ado::Recordset rs = cnn.Execute(
            QStringLiteral("SELECT ID, CANTIDAD FROM SOLICITUDCPRADET WHERE ESTADO <> 1 AND ID IN ") + lista, valores);
        for (; !rs.Eof(); rs.MoveNext())
            lineas.insert(rs.value(QStringLiteral("ID")).toLongLong(),
                          vb::Currency::fromDouble(rs.value(QStringLiteral("CANTIDAD")).toDouble()));
    });
    return lineas;
}

} // namespace purchase_requests
