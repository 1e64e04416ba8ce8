/*
 * Opens the serial/lot and position/lot dialogs for a voucher line, passes the user's lists back,
 * and gathers the lots an article already uses on other grid rows. Each request creates its
 * dialog, fills its fields, loads data, shows it and reads the results as separate steps of an
 * error-reporting step runner. Every step reaches the dialog through dialogo, which raises "object
 * not set" when creation failed. Lists are bar-separated strings. CuentaLotesEnGrilla joins the
 * rows' lists so that the lot and quantity lists stay aligned item by item.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/DialogosComprobante.h"
#include "vouchers/common/ListaPipe.h"

#include "numbering/NumberingText.h"
#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <memory>

namespace vouchers {

namespace {

// The dialog of a request, or the runtime's "object variable not set" when
// its creation failed and the user went on.
template <typename Dialogo>
Dialogo& dialogo(const std::unique_ptr<Dialogo>& d)
{
    if (!d)
        throw vb::VbError(vb::errnum::ObjectNotSet);
    return *d;
}

// `celda` appended to `lista`: whole while `lista` is empty, else without its
// leading bar, so the cells join into one list.
void une(QString& lista, const QString& celda)
{
    // "" plus "|A|B|" gives "|A|B|"; adding "|C|" then gives "|A|B|C|".
    lista += lista.isEmpty() ? celda : celda.mid(1);
}

// A cell's list in its written form: a cell stored without its opening or
// closing bar would run into the next row's first item when joined.
QString enForma(const QString& celda)
{
    QString lista = vb::Trim(celda);
    if (lista.isEmpty())
        return lista;
    if (!lista.startsWith(QLatin1Char('|')))
        lista.prepend(QLatin1Char('|'));
    if (!lista.endsWith(QLatin1Char('|')))
        lista += QLatin1Char('|');
    return lista;
}

// The (closed) list followed by `faltan` empty items.
QString completa(const QString& lista, int faltan)
{
    // completa("|A|", 2) gives "|A|||"; a zero or negative count leaves the list as it is.
    return faltan <= 0 ? lista : lista + QString(faltan, QLatin1Char('|'));
}

} // namespace

void ClsCmnCptes::PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                                const QString& LoteAnt, QString& SerieNvo, QString& LoteNvo, bool Serie, bool Lote,
                                bool Talle)
{
    // A zero quantity clears both outputs without opening a dialog.
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    // The dialog is owned here and destroyed when the call ends.
    std::unique_ptr<CargaLotesySeries> d;
    bool aceptado = false;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("PideSerieLote"))).run({
        [&] { d = NuevaCargaLotesySeries(); },
        [&] {
            CargaLotesySeries& f = dialogo(d);
            f.Cantidad = Cantidad;
            f.EsSerie = Serie;
            f.EsLote = Lote;
            f.EsTalle = Talle;
            f.Articulo = Articulo;
            f.SeriesAnteriores = SerieAnt;
            f.LotesAnteriores = LoteAnt;
        },
        [&] { dialogo(d).CargaDatos(); },
        [&] { dialogo(d).PoneArticulo(Articulo); },
        [&] { dialogo(d).Mostrar(); },
        [&] { aceptado = dialogo(d).Aceptado(); },
        // Cancelled, the line keeps what it had.
        [&] { SerieNvo = aceptado ? vb::Trim(dialogo(d).Series) : SerieAnt; },
        [&] { LoteNvo = aceptado ? vb::Trim(dialogo(d).Lotes) : LoteAnt; },
    });
}

void ClsCmnCptes::PideSerieLote_Salidas(const controls::FlexGrid& Grilla, const QString& Articulo,
                                        const QString& Descripcion, double& Cantidad, const QString& SeriesLoteAnt,
                                        const QString& CantidadANT, QString& SeriesLoteNvo, QString& CantidadesNvo,
                                        bool Lote, bool Serie, bool Talle, QString* Deposito, bool MostrarForm,
                                        int FilaEditada)
{
    // Works on a copy; the caller's deposit is written only when the default fills it.
    QString deposito = Deposito ? *Deposito : QString();
    std::unique_ptr<CargaLotesySeries> d;
    const vb::ErrorReporter reporte = numbering::ReporteDe(QStringLiteral("PideSerieLote_Salidas"));
    // The deposit is settled even when no dialog opens.
    const bool sigue = vb::StepRunner(vb::OnError::Report, reporte).run({[&] {
        if (!deposito.isEmpty())
            return;
        deposito = startup::Cfg(QStringLiteral("DepositoDefault"));
        if (Deposito)
            *Deposito = deposito;
    }});
    // A failed deposit step or a zero quantity returns with the outputs untouched.
    if (!sigue || Cantidad == 0)
        return;
    vb::StepRunner(vb::OnError::Report, reporte).run({
        [&] { d = NuevaCargaLotesySeries(); },
        [&] {
            CargaLotesySeries& f = dialogo(d);
            f.Cantidad = Cantidad;
            f.Articulo = Articulo;
            f.EsConsultaDeSerieLote = true;
            f.EsLote = Lote;
            f.EsSerie = Serie;
            f.EsTalle = Talle;
            f.Deposito = startup::gUtil().FormateaCodigo(vb::Trim(deposito), 4);
            // Lists go crosswise: the dialog's Lotes takes the earlier lot list and its Series the
            // earlier quantities, and they are read back the same way.
            f.Lotes = SeriesLoteAnt;
            f.Series = CantidadANT;
        },
        [&] {
            CargaLotesySeries& f = dialogo(d);
            // Lots of the same article on the other rows are loaded before CargaDatos; the edited
            // row is excluded.
            CuentaLotesEnGrilla(Grilla, Articulo, f.LotesExistentes, f.SeriesExistentes, FilaEditada);
        },
        [&] { dialogo(d).CargaDatos(); },
        [&] { dialogo(d).PoneArticulo(Articulo + QStringLiteral(" - ") + Descripcion); },
        [&] { dialogo(d).MostrarForm = MostrarForm; },
        [&] {
            // Without the form, the accept handler runs directly, so the dialog settles its
            // selection unseen.
            if (MostrarForm)
                dialogo(d).Mostrar();
            else
                dialogo(d).CmdAceptar_Click();
        },
        // The dialog starts from the earlier lists: a cancel gives them back.
        [&] { SeriesLoteNvo = dialogo(d).Lotes; },
        [&] { CantidadesNvo = dialogo(d).Series; },
        [&] { Cantidad = dialogo(d).Cantidad; },
    });
}

void ClsCmnCptes::CuentaLotesEnGrilla(const controls::FlexGrid& Grilla, const QString& Articulo,
                                      QString& LotesEnGrid, QString& CantidadesEnGrid, int FilaEditada)
{
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    // Row 0 is the header. Article codes are compared case-insensitively.
    for (int r = 1; r < Grilla.Rows(); ++r) {
        if (r == FilaEditada || !vb::SameText(Grilla.TextMatrix(r, ColArticulo), Articulo))
            continue;
        const QString lotes = enForma(Grilla.TextMatrix(r, ColNroLote));
        const QString cantidades = enForma(Grilla.TextMatrix(r, ColNroSerie));
        // Both lists keep one item per lot, so later lots keep their quantities.
        const int nLotes = listas::Cantidad_Series_Lotes(lotes);
        const int nCantidades = listas::Cantidad_Series_Lotes(cantidades);
        // The shorter list is padded with empty items. If a row's lot cell counts 1 item and its
        // quantity cell 2, one empty lot is added. An empty cell facing a non-empty one starts
        // from "|" so the padding has its opening bar.
        une(LotesEnGrid, completa(lotes.isEmpty() && nCantidades > 0 ? QStringLiteral("|") : lotes, nCantidades - nLotes));
        une(CantidadesEnGrid,
            completa(cantidades.isEmpty() && nLotes > 0 ? QStringLiteral("|") : cantidades, nLotes - nCantidades));
    }
}

void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                                   QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote)
{
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    // The dialog is owned here and destroyed when the call ends.
    std::unique_ptr<LoteyPosicion> d;
    bool aceptado = false;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("PidePosicionLote"))).run({
        [&] { d = NuevaLoteyPosicion(); },
        [&] {
            LoteyPosicion& f = dialogo(d);
            f.Cantidad1 = Cantidad;
            // The dialog opens as a query when an earlier position or lot exists.
            f.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
            f.EsPosicion = Posicion;
            f.EsLote = Lote;
            f.IUNIDAD = IdUnidad;
            f.Articulo = Articulo;
            f.Deposito = Deposito;
            f.PosicionesAnteriores = PosicionAnt;
            f.LotesAnteriores = LoteAnt;
        },
        [&] { dialogo(d).CargaDatos(); },
        [&] { dialogo(d).PoneArticulo(Articulo); },
        [&] { dialogo(d).Mostrar(); },
        [&] { aceptado = dialogo(d).Aceptado(); },
        // Cancelled, the line keeps what it had.
        [&] { PosicionNVO = aceptado ? vb::Trim(dialogo(d).Posiciones) : PosicionAnt; },
        [&] { LoteNvo = aceptado ? vb::Trim(dialogo(d).Lotes) : LoteAnt; },
    });
}

} // namespace vouchers
