// Stock rows, earlier entries, quantities used on other lines and the
// proposal of the serial and lot dialog.
#include "vouchers/dialogs/FrmCargaLotesySeries.h"

#include "vouchers/common/ListaPipe.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vouchers::dialogs {

namespace {

// Items are compared without regard to case.
QString clave(const QString& texto)
{
    return vb::CaseKey(texto);
}

// Position of each distinct key, the first one kept.
QHash<QString, int> primeras(const QStringList& claves)
{
    QHash<QString, int> posiciones;
    posiciones.reserve(claves.size());
    for (int i = 0; i < claves.size(); ++i) {
        const QString k = clave(claves[i]);
        if (!posiciones.contains(k))
            posiciones.insert(k, i);
    }
    return posiciones;
}

} // namespace

void FrmCargaLotesySeries::VerificaAnteriores()
{
    if (EsConsultaDeSerieLote)
        anterioresDeSalida();
    else
        anterioresDeEntrada();
}

void FrmCargaLotesySeries::anterioresDeSalida()
{
    const int registros = cargaStock();
    // A failed statement ends the loading here, as a failed read would.
    if (registros < 0)
        return;
    agregaAnteriores();
    if (registros == 0)
        return;
    AgregaFilas({QStringList{QString(), QString(), QString(), QString()}});
    if (!Lotes.isEmpty())
        reponeCantidades();
    else
        CompletaCantidades();
}

// The article's stock in the depot, one row per lot and serial: the number
// of records, -1 when the statement failed (its own box has told).
int FrmCargaLotesySeries::cargaStock()
{
    dravont2::Util& util = startup::gUtil();
    QString sql = QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ")
        + db::Literal(util.FormateaCodigo(Articulo, 25)) + QStringLiteral(" AND CANTIDAD > 0 AND IDDEPOSITO = ")
        + db::Literal(Deposito) + QStringLiteral(" ORDER BY NROLOTE, NROSERIE");
    ado::Recordset rs;
    if (startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
        == db::Lectura::Fallida)
        return -1;
    std::vector<QStringList> filas;
    const ado::Field nroLote = rs[QStringLiteral("NroLote")];
    const ado::Field nroSerie = rs[QStringLiteral("NroSerie")];
    const ado::Field cantidad = rs[QStringLiteral("Cantidad")];
    const auto texto = [&](const ado::Field& campo) { return vb::Trim(util.ValorCampo(campo).toString()); };
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (EsSerie) {
                filas.push_back({QString(), texto(nroSerie), QString(), QString()});
                continue;
            }
            const QVariant stock = util.ValorCampo(cantidad);
            filas.push_back({texto(nroLote), texto(nroSerie),
                             stock.toString().isEmpty() ? QString() : vb::CStr(stock.toDouble()), QString()});
        }
    } catch (...) {
        // The rows read so far stay.
        AgregaFilas(filas);
        throw;
    }
    AgregaFilas(filas);
    return static_cast<int>(filas.size());
}

// A row for every earlier item that no row shows yet, by its lot (a lot
// article) or by the whole item (a serial: no lot, its serial after the
// mark). The row holds the item's lot and serial, so the acceptance writes
// the same item back and a reopened line shows each item once.
void FrmCargaLotesySeries::agregaAnteriores()
{
    const QStringList items = listas::DescomponeSerieLote(Lotes);
    QSet<QString> claves;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        claves.insert(clave(claveLote(r)));
        claves.insert(clave(claveItem(r)));
    }
    std::vector<QStringList> filas;
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QString& item = items[i];
        if (item == QString(QChar(Chr255)) || claves.contains(clave(item)))
            continue;
        claves.insert(clave(item));
        const qsizetype marca = item.indexOf(QChar(Chr255));
        const QString lote = marca < 0 ? item : item.left(marca);
        const QString serie = marca < 0 ? QString() : item.mid(marca + 1);
        filas.push_back({lote, QString(serie).remove(QChar(Chr255)), QStringLiteral("0"), QStringLiteral("0")});
    }
    AgregaFilas(filas);
}

// Each row gets the earlier quantity of its item, 0 when the line had none.
void FrmCargaLotesySeries::reponeCantidades()
{
    const QStringList lotes = listas::DescomponeSerieLote(Lotes);
    const QStringList cantidades = listas::DescomponeSerieLote(Series);
    const QHash<QString, int> posicion = primeras(lotes.mid(0, lotes.size() - 1));
    // A list without bars has no item to find.
    const bool conItems = Lotes.contains(QLatin1Char('|'));
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const int i = conItems ? posicion.value(clave(claveItem(r)), -1) : -1;
        const QString anterior = i >= 0 && i < cantidades.size() ? cantidades[i] : QString();
        MSFlexGrid1->setTextMatrix(r, ColCantidad, vb::CStr(Lee(anterior)));
    }
}

void FrmCargaLotesySeries::anterioresDeEntrada()
{
    // Every kind of article gets its earlier entries back, so that a
    // reopened line accepts what it had.
    const QString lista = vb::Trim(SeriesAnteriores + LotesAnteriores);
    if (vb::Trim(startup::gUtil().QuitaCaracteres(lista, QStringLiteral("|"))).isEmpty())
        return;
    qsizetype desde = 0;
    for (int k = 0; k < 2 && desde < lista.size() && lista[desde] == QLatin1Char('|'); ++k)
        ++desde;
    controls::FlexGrid& g = *MSFlexGrid1;
    for (int fila = 1; fila < g.Rows(); ++fila) {
        const qsizetype barra = lista.indexOf(QLatin1Char('|'), desde);
        if (barra < 0)
            return;
        g.setTextMatrix(fila, ColEntrada, lista.mid(desde, barra - desde));
        // The list is trimmed: the rest is blank only when nothing is left.
        desde = barra + 1;
        if (desde >= lista.size())
            return;
    }
}

void FrmCargaLotesySeries::VerificaExistenciasEnGrilla()
{
    if (!EsConsultaDeSerieLote)
        return;
    controls::FlexGrid& g = *MSFlexGrid1;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            if (LotesExistentes.isEmpty())
                return;
            const QStringList usados = listas::DescomponeSerieLote(LotesExistentes);
            const QStringList cantidades = listas::DescomponeSerieLote(SeriesExistentes);
            QStringList claves;
            for (int r = 1; r < g.Rows(); ++r)
                claves << claveLote(r);
            const QHash<QString, int> fila = primeras(claves);
            for (qsizetype i = 0; i + 1 < usados.size(); ++i) {
                const int r = fila.value(clave(usados[i]), -1) + 1;
                if (r < 1 || i >= cantidades.size())
                    continue;
                g.setTextMatrix(r, ColStock, vb::CStr(Lee(g.TextMatrix(r, ColStock)) - Lee(cantidades[i])));
            }
        },
        [&] {
            if (!Lotes.isEmpty())
                return;
            for (int r = 1; r < g.Rows(); ++r)
                g.setTextMatrix(r, ColCantidad, QStringLiteral("0"));
            ProponerCantidades();
        },
    });
}

void FrmCargaLotesySeries::ProponerCantidades()
{
    Propone(Cantidad);
}

void FrmCargaLotesySeries::CompletaCantidades()
{
    controls::FlexGrid& g = *MSFlexGrid1;
    double resto = Cantidad;
    for (int r = 1; r < g.Rows(); ++r) {
        double toma = std::min(std::max(0.0, Lee(g.TextMatrix(r, ColStock))), resto);
        // The first row without stock takes the whole rest.
        if (toma == 0 && resto > 0)
            toma = resto;
        resto -= toma;
        g.setTextMatrix(r, ColCantidad, vb::CStr(toma));
        if (resto <= 0)
            return;
    }
}

} // namespace vouchers::dialogs
