// Availability by position, the depot row, earlier entries put back and the
// splitting of earlier lists, for the lot and position dialog.
#include "vouchers/dialogs/FrmLoteyPosicion.h"

#include "vouchers/common/ListaPipe.h"

#include "numbering/NumberingText.h"
#include "articles/Stock.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QHash>

#include <optional>
#include <vector>

namespace vouchers::dialogs {

namespace {

QString claveDeFila(const QString& posicion, const QString& lote, bool conLotes)
{
    return conLotes ? vb::CaseKey(posicion) + QChar(0x1F) + vb::CaseKey(lote) : vb::CaseKey(posicion);
}

} // namespace

void FrmLoteyPosicion::VerificaAnteriores()
{
    if (EsConsultaDePosicionLote) {
        QStringList posiciones, cantidades, lotes;
        listas::DescomponePosicionCantidadLote(PosicionesAnteriores, LotesAnteriores, posiciones, cantidades, lotes,
                                              listas::RutinaPosicionesDialogo);
        if (cargaDisponible())
            reponeAnteriores(posiciones, cantidades, lotes);
        return;
    }
    if (EsPosicion && cargaDisponible())
        ProponerCantidades();
}

// The balances by position and the depot's row. False when a read failed:
// its own box has told, and the rows read so far stay.
bool FrmLoteyPosicion::cargaDisponible()
{
    try {
        return cargaSaldos(EsPosicionYLote) && agregaFilaDeposito();
    } catch (const vb::VbError& error) {
        if (!numbering::EsLecturaFallida(error))
            throw;
        return false;
    }
}

// The positive balances by position (and lot), in the positions' fill order.
// False when the statement failed (its own box has told).
bool FrmLoteyPosicion::cargaSaldos(bool conLotes)
{
    dravont2::Util& util = startup::gUtil();
    QString sql = QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion, ")
        + (conLotes ? QStringLiteral("AC_SALDOSLAYOUT.nrolote, ") : QString())
        + QStringLiteral("AC_SALDOSLAYOUT.idunidadbase, ISNULL(AC_SALDOSLAYOUT.saldo, 0) AS disponible "
                         "FROM AC_SALDOSLAYOUT INNER JOIN ma_posiciones "
                         "ON AC_SALDOSLAYOUT.iddeposito = ma_posiciones.iddeposito "
                         "AND AC_SALDOSLAYOUT.idposicion = ma_posiciones.idposicion "
                         "WHERE AC_SALDOSLAYOUT.IDDEPOSITO = ")
        + db::Literal(util.FormateaCodigo(Deposito, 4)) + QStringLiteral(" AND AC_SALDOSLAYOUT.idarticulo = ")
        + db::Literal(util.FormateaCodigo(Articulo, 25))
        + QStringLiteral(" AND AC_SALDOSLAYOUT.saldo > 0 "
                         "ORDER BY AC_SALDOSLAYOUT.nrolote, ma_posiciones.ordeningreso, AC_SALDOSLAYOUT.idposicion");
    ado::Recordset rs;
    if (startup::gDB().AbrirRecordset(sql, rs) == db::Lectura::Fallida)
        return false;
    std::vector<QStringList> filas;
    const ado::Field campoUnidad = rs[QStringLiteral("idunidadbase")];
    const ado::Field campoSaldo = rs[QStringLiteral("disponible")];
    const ado::Field campoPosicion = rs[QStringLiteral("idposicion")];
    const std::optional<ado::Field> campoLote =
        conLotes ? std::optional<ado::Field>(rs[QStringLiteral("nrolote")]) : std::nullopt;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::optional<double> numero = campoSaldo.Number();
            const double saldo = numero ? *numero : campoSaldo.Value().toDouble();
            filas.push_back({vb::Trim(campoPosicion.Text()), campoLote ? vb::Trim(campoLote->Text()) : QString(),
                             IUNIDAD, vb::CStr(enLaUnidad(campoUnidad.Text(), saldo)), QStringLiteral("0")});
        }
    } catch (...) {
        // The rows read so far stay.
        AgregaFilas(filas);
        throw;
    }
    AgregaFilas(filas);
    return true;
}

// The depot's stock without a position, in the line's unit like the
// position rows; no row when the article has no such balance. False when the
// read failed (its own box has told).
bool FrmLoteyPosicion::agregaFilaDeposito()
{
    dravont2::Util& util = startup::gUtil();
    QString sql = QStringLiteral("SELECT idunidadbase, ISNULL(SALDO, 0) AS SALDO FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO = ")
        + db::Literal(util.FormateaCodigo(Deposito, 4)) + QStringLiteral(" AND IDARTICULO = ")
        + db::Literal(util.FormateaCodigo(Articulo, 25)) + QStringLiteral(" AND idposicion IS NULL");
    ado::Recordset rs;
    const db::Lectura lectura = startup::gDB().AbrirRecordset(sql, rs);
    if (lectura != db::Lectura::ConFilas)
        return lectura == db::Lectura::SinFilas;
    const double saldo = enLaUnidad(util.ValorCampo(rs[QStringLiteral("idunidadbase")]).toString(),
                                    util.ValorCampo(rs[QStringLiteral("SALDO")]).toDouble());
    AgregaFilas({QStringList{QStringLiteral("DEPOSITO ") + Deposito, QString(), QString(), vb::CStr(saldo),
                             QStringLiteral("0")}});
    m_filaDeposito = MSFlexGrid1->Rows() - 1;
    return true;
}

// A balance row without a unit is in the article's own unit. An article
// the master lacks has none: that empty read is an empty unit, not an error.
QString FrmLoteyPosicion::unidadDeLaFila(const QString& unidad) const
{
    if (!vb::Trim(unidad).isEmpty())
        return unidad;
    try {
        return articles::UnidadBaseArticulo(Articulo);
    } catch (const vb::VbError& error) {
        if (error.number() != vb::errnum::BofOrEof)
            throw;
        return {};
    }
}

// ConvierteUnidades from the row's base unit to the line's unit, with the
// article's equivalence looked up once per base unit, not once per row. A
// balance without any unit is taken as stored.
double FrmLoteyPosicion::enLaUnidad(const QString& unidadBase, double saldo)
{
    const QString clave = vb::CaseKey(vb::Trim(unidadBase));
    auto hallada = m_equivalencias.constFind(clave);
    if (hallada == m_equivalencias.constEnd()) {
        Equivalencia e;
        QString base = startup::gUtil().FormateaCodigo(unidadDeLaFila(unidadBase), 4);
        if (!vb::Trim(base).isEmpty() && !vb::SameText(base, IUNIDAD)) {
            QString operador;
            bool sinUnidadBase = false;
            e.convierte = articles::IdArticuloTieneEquivalencias(Articulo, IUNIDAD, operador, base, e.coeficiente,
                                                                  sinUnidadBase);
            e.multiplica = operador == QLatin1String("*");
        }
        hallada = m_equivalencias.insert(clave, e);
    }
    if (saldo == 0 || !hallada->convierte)
        return saldo;
    if (hallada->multiplica)
        return hallada->coeficiente * saldo;
    if (hallada->coeficiente == 0)
        throw vb::VbError(vb::errnum::DivisionByZero);
    return saldo / hallada->coeficiente;
}

// Each earlier item goes to the first row of its position (and lot) that no
// earlier item took yet, so two lots at one position come back to two rows;
// an item with an empty position goes to the depot row.
void FrmLoteyPosicion::reponeAnteriores(const QStringList& posiciones, const QStringList& cantidades,
                                        const QStringList& lotes)
{
    controls::FlexGrid& g = *MSFlexGrid1;
    const bool conLotes = EsPosicionYLote;
    QHash<QString, std::vector<int>> filas;
    for (int r = 1; r < g.Rows(); ++r)
        filas[claveDeFila(g.TextMatrix(r, ColPosicion), g.TextMatrix(r, ColLote), conLotes)].push_back(r);
    std::vector<bool> tomada(static_cast<std::size_t>(g.Rows()), false);
    for (qsizetype i = 0; i + 1 < posiciones.size(); ++i) {
        if (conLotes && i >= lotes.size())
            throw vb::VbError(vb::errnum::SubscriptOutOfRange);
        const QString& cantidad = i < cantidades.size() ? cantidades[i] : QString();
        int fila = -1;
        if (posiciones[i].isEmpty()) {
            fila = m_filaDeposito;
        } else {
            const auto hallada = filas.constFind(claveDeFila(posiciones[i], conLotes ? lotes[i] : QString(), conLotes));
            if (hallada != filas.constEnd()) {
                fila = hallada->front();
                for (int r : *hallada)
                    if (!tomada[static_cast<std::size_t>(r)]) {
                        fila = r;
                        break;
                    }
            }
        }
        if (fila < 1)
            continue;
        g.setTextMatrix(fila, ColCantidad, cantidad);
        tomada[static_cast<std::size_t>(fila)] = true;
    }
}

} // namespace vouchers::dialogs
