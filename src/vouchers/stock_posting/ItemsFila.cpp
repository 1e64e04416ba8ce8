#include "vouchers/stock_posting/ItemsFila.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/ListaPipe.h"
#include "vouchers/stock_posting/LiteralesStock.h"
#include "vouchers/stock_posting/RepartoFila.h"

#include "platform/controls/FlexGrid.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"

#include <QHash>

namespace vouchers::stock {

namespace {

constexpr QChar kChr255 = QChar(0xFF);

// Every item of a pipe list, blanks included, in order.
QStringList itemsDe(const QString& lista)
{
    QStringList items = listas::DescomponeSerieLote(lista);
    if (!items.isEmpty())
        items.removeLast();
    return items;
}

bool hayItems(const QStringList& items)
{
    for (const QString& item : items)
        if (!vb::Trim(item).isEmpty())
            return true;
    return false;
}

QString itemEn(const QStringList& items, qsizetype j)
{
    return j < items.size() ? items.at(j) : QString();
}

// A lot list item: the lot before character 255, the serial after it.
QString antesDe255(const QString& item)
{
    const qsizetype marca = item.indexOf(kChr255);
    return marca < 0 ? item : item.left(marca);
}

QString despuesDe255(const QString& item)
{
    const qsizetype marca = item.indexOf(kChr255);
    return marca < 0 ? QString() : item.mid(marca + 1);
}

ItemStock filaEntera(double cantidad, const QString& lote = {}, const QString& serie = {})
{
    return ItemStock{lote, serie, cantidad, cantidad};
}

struct Celdas {
    controls::FlexGrid& grid;
    int fila;
    QString operator()(int col) const { return grid.TextMatrix(fila, col); }
};

QString loteFijo(const QString& LoteFijo)
{
    return vb::Trim(LoteFijo).isEmpty() ? QString() : Codigo25(LoteFijo);
}

// Lots listed one per unit ("|L1|L1|L2|") or with their quantities in cell
// 22: one movement per distinct lot; the last lot takes what the list leaves
// of the row quantity.
std::vector<ItemStock> lotesAgrupados(const QStringList& lotes, const QStringList& cantidades, double total)
{
    std::vector<ItemStock> items;
    QHash<QString, size_t> posicion;
    const bool conCantidades = hayItems(cantidades);
    // Lists hold magnitudes; a negative row (a voucher that reverses
    // another) moves each lot the other way.
    const double signo = total < 0 ? -1.0 : 1.0;
    for (qsizetype j = 0; j < lotes.size(); ++j) {
        const QString lote = Codigo25(antesDe255(lotes.at(j)));
        if (vb::Trim(lote).isEmpty())
            continue;
        const double cantidad = signo * (conCantidades ? Doble(itemEn(cantidades, j)) : 1.0);
        const QString clave = vb::CaseKey(vb::Trim(lote));
        if (!posicion.contains(clave)) {
            posicion.insert(clave, items.size());
            items.push_back(filaEntera(0, lote));
        }
        items[posicion.value(clave)].Cantidad += cantidad;
    }
    double suma = 0;
    for (const ItemStock& item : items)
        suma += item.Cantidad;
    if (!items.empty())
        items.back().Cantidad += total - suma;
    std::erase_if(items, [](const ItemStock& item) { return item.Cantidad == 0; });
    for (ItemStock& item : items)
        item.CantidadBase = item.Cantidad;
    return items;
}

std::vector<ItemStock> ingreso(const Celdas& c, const QString& LoteFijo)
{
    const double total = Doble(c(ColCantidad));
    const QStringList lotes = itemsDe(c(ColNroLote));
    const QStringList segunda = itemsDe(c(ColNroSerie));
    const QString perecedero = vb::Trim(c(ColPerecedero)).isEmpty() ? QStringLiteral("0") : c(ColPerecedero);
    if (Verdad(perecedero)) {
        const QString lote = Codigo25(c(ColNroLote));
        return {filaEntera(total, vb::Trim(lote).isEmpty() ? loteFijo(LoteFijo) : lote, Codigo25(itemEn(segunda, 0)))};
    }
    if (Verdad(vb::Trim(c(ColPideTalle)))) {
        if (!hayItems(lotes))
            return {filaEntera(total, {}, Codigo25(itemEn(segunda, 0)))};
        std::vector<ItemStock> items;
        for (qsizetype j = 0; j < lotes.size(); ++j) {
            const double cantidad = Doble(itemEn(segunda, j));
            if (!vb::Trim(lotes.at(j)).isEmpty() && cantidad != 0)
                items.push_back(filaEntera(cantidad, Codigo25(antesDe255(lotes.at(j)))));
        }
        return items;
    }
    if (Verdad(vb::Trim(c(ColPideSerie))) && hayItems(segunda)) {
        std::vector<ItemStock> items;
        for (qsizetype j = 0; j < segunda.size(); ++j) {
            const QString item = segunda.at(j);
            if (vb::Trim(item).isEmpty())
                continue;
            QString lote = antesDe255(itemEn(lotes, j));
            QString serie = item;
            if (item.contains(kChr255)) {
                lote = antesDe255(item);
                serie = despuesDe255(item);
            }
            lote = vb::Trim(lote).isEmpty() ? loteFijo(LoteFijo) : Codigo25(lote);
            items.push_back(filaEntera(1, lote, Codigo25(serie)));
        }
        return items;
    }
    if (hayItems(lotes))
        return lotesAgrupados(lotes, segunda, total);
    return {filaEntera(total, loteFijo(LoteFijo), Codigo25(itemEn(segunda, 0)))};
}

// Egress lists: the items of cell 21 ("lot", or "lot" chr(255) "serial")
// with their quantities in cell 22.
std::vector<ItemStock> egreso(const Celdas& c)
{
    if (vb::Trim(c(ColPideTalle)).isEmpty())
        c.grid.setTextMatrix(c.fila, ColPideTalle, QStringLiteral("0"));
    const double total = Doble(c(ColCantidad));
    const QStringList lotes = itemsDe(c(ColNroLote));
    const QStringList cantidades = itemsDe(c(ColNroSerie));
    if (!hayItems(lotes))
        return {filaEntera(total)};
    const bool talles = Verdad(vb::Trim(c(ColPideTalle)));
    std::vector<ItemStock> items;
    for (qsizetype j = 0; j < lotes.size(); ++j) {
        const QString item = vb::Trim(lotes.at(j));
        const double cantidad = Doble(itemEn(cantidades, j));
        if (item.isEmpty() || cantidad == 0)
            continue;
        // The serial mark is dropped before the lot goes to its width, so a
        // numeric lot is aligned as it is stored.
        items.push_back(filaEntera(cantidad, Codigo25(antesDe255(item)),
                                   talles ? QString() : Codigo25(despuesDe255(item))));
    }
    return items;
}

bool enUnidadBase(const Celdas& c)
{
    const QString coeficiente = vb::Trim(c(ColCoeficiente));
    return coeficiente.isEmpty() || Moneda(coeficiente) == vb::Currency::fromScaled(vb::Currency::Scale)
        || vb::SameText(vb::Trim(c(ColUnidad)), vb::Trim(c(ColUnidadBase)));
}

// Lot quantities are in the lot's unit; a row in another unit posts each
// lot's share of its own quantity, at the ten-thousandths the stock columns
// keep, so the shares add up to the row exactly.
void repartePorFila(std::vector<ItemStock>& items, double total)
{
    double base = 0;
    std::vector<ItemStock> porLote = items;
    for (ItemStock& item : porLote) {
        base += item.CantidadBase;
        item.Cantidad = item.CantidadBase;
    }
    if (base == 0)
        return;
    const std::vector<vb::Currency> partes = RepartoFila(porLote).partes(vb::Currency::fromDouble(total));
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].Cantidad = partes[i].toDouble();
}

} // namespace

bool ItemStock::tieneLoteOSerie() const
{
    return !vb::Trim(Lote).isEmpty() || !vb::Trim(Serie).isEmpty();
}

// Listed quantities are magnitudes: a negative row moves its items the other way.
static std::vector<ItemStock> conSignoDeFila(std::vector<ItemStock> items, double total)
{
    if (total < 0)
        for (ItemStock& item : items)
            if (item.tieneLoteOSerie() && item.Cantidad > 0) {
                item.Cantidad = -item.Cantidad;
                item.CantidadBase = -item.CantidadBase;
            }
    return items;
}

std::vector<ItemStock> ItemsDeFila(controls::FlexGrid& grid, int fila, int signo, const QString& LoteFijo)
{
    const Celdas c{grid, fila};
    const double total = Doble(c(ColCantidad));
    if (signo > 0)
        return conSignoDeFila(ingreso(c, LoteFijo), total);
    std::vector<ItemStock> items = conSignoDeFila(egreso(c), total);
    if (!enUnidadBase(c)) {
        if (items.size() > 1 || (items.size() == 1 && items.front().tieneLoteOSerie()))
            repartePorFila(items, Doble(c(ColCantidad)));
        return items;
    }
    double base = 0;
    for (const ItemStock& item : items)
        base += item.CantidadBase;
    if (base != 0)
        grid.setTextMatrix(fila, ColCantidadUdBase, vb::CStr(base));
    return items;
}

} // namespace vouchers::stock
