#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/vb/Currency.h"

class QLineEdit;

namespace controls {
class FlexGrid;
class SSTab;
class StatusBar;
}
namespace ui {
class TextMeasure;
}

namespace vouchers {
class ControlCargosReales;
}

namespace vouchers {

// The suite's common voucher class: the services every voucher window shares.
// Each window holds an instance of its own, created on first use; creation
// reads the voucher settings once, so a setting changed later reaches only
// instances created afterwards.
class ClsCmnCptes {
public:
    ClsCmnCptes();

    // ---- public variables (the holder may read and write them) -------------
    // Sign of a debit note ("ND") in the VAT book: True -1, False 1.
    bool DebitoProveedor = false;
    // Length article descriptions are cut to when stock is posted.
    short gLenDesc = 100;
    // Kept by the loading of a stored voucher.
    QString NPP_Cliente;
    QString NPP_IDCpte;
    // Electronic vouchers have no line limit.
    bool esElectronica = false;
    bool esCreditoElectronica = false;

    // The accounting entry the stock posting holds between calls: its number
    // and the operative month, registration type and period it belongs to.
    // A posting call asks for a fresh number at its first entry, and its
    // later rows (row 1 too, when a pass posts it last) join that entry.
    struct AsientoStock {
        double Numero = 0;
        int Mes = 0;
        QString TipoReg;
        short Periodo = 0;
        bool PideNuevo = false;
        bool Posteando = false;
    } AsientoRetenido;

    // ---- settings read at creation -----------------------------------------
    // VAT rate of a line whose own rate is 0 (setting "PIVA").
    double piva() const { return PIVA; }
    // Setting "PIVARec".
    double pivaRec() const { return PIVARec; }
    // Stock movements produce accounting entries (setting "AsientosXStock").
    bool asientosXStock() const { return AsientosXStock; }

    // ---- voucher action log -------------------------------------------------
    // One row of V_MV_CPTEACCIONES for an action on a voucher: "A" creation,
    // "M" modification, "B" removal. With GeneraSentencia the insert is only
    // handed back in SentenciaSQL (for a caller's script); otherwise it runs
    // at once on the shared connection, inside the caller's open transaction.
    // Failures are passed over silently and left in the connection's Errors:
    // the routine stops nothing, and a caller whose save must not stand
    // without the row (the quote save) reads them there.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                         bool lEsAlta, bool lEsModificacion, bool GeneraSentencia = true,
                         QString* SentenciaSQL = nullptr, const QString& NroAsiento = {});

    // ---- stock balances ------------------------------------------------------
    // "Ignorar" as a filter leaves the field unfiltered (letter case ignored).
    static inline const QString Ignorar = QStringLiteral("Ignorar");

    // Balance of an article. With lot and serial both "Ignorar" it is the
    // balance by unit of measure, and a deposit or unit left "Ignorar" is
    // resolved into the caller's variable (setting "DepositoDefault", the
    // article's own unit). Otherwise it is the sum of the lot and serial
    // balances that match every given filter. Errors are reported.
    double ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                        const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad);
    // Every filter "Ignorar".
    double ObtieneStock(const QString& IdArticulo);
    // Balance of the article in the deposit for one lot; an empty lot asks for
    // the stock without a lot. Errors are reported as "ObtieneStock".
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);
    // Balance of the article in the deposit in its base unit and, when a unit
    // is asked for, converted into it (0 otherwise).
    void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                            const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv);

    // ---- voucher grids (ColumnasGrilla.h) -----------------------------------
    // Lays out the tasks, articles, other-concepts and control-totals grids
    // for a voucher type; a grid not given is left alone. Widths are "n X"
    // measured by `obj`. Errors reach the caller. False, with the grids left
    // alone, when the voucher type could not be read (its box was shown).
    bool InicializaGrids(controls::FlexGrid* MSFlexGrid1, controls::FlexGrid* MSFlexGrid2,
                         controls::FlexGrid* MSFlexGrid3, QLineEdit* TxtEdit, QLineEdit* txtEdit2,
                         QLineEdit* txtEdit3, const ui::TextMeasure* obj, const QString& TC = {},
                         controls::FlexGrid* MSFlexGrid4 = nullptr);
    // DataField, Tag and MaxLength of the floating edit box for a column.
    void TextPropiedades(QLineEdit* Texto, int Columna);

    // ---- line counts, item counts, status-bar detail --------------------------
    bool ValidaCantidadLineasCpte(const QString& TC, const QString& letra, controls::FlexGrid* MSFlexGrid1,
                                  controls::FlexGrid* MSFlexGrid2, controls::FlexGrid* MSFlexGrid3,
                                  int* CantLineas = nullptr, int* CantLineasUsadas = nullptr,
                                  int Agragarle = 0, int LineasAnteriores = 0);
    int CuentaItems(controls::FlexGrid* MSFlexGrid1, controls::FlexGrid* MSFlexGrid2,
                    controls::FlexGrid* MSFlexGrid3, int* CantTareas = nullptr, int* CantArticulos = nullptr,
                    int* CantOtrosConceptos = nullptr, double* TotUnidades = nullptr);
    void MuestraDetalleTareas(controls::FlexGrid& MSFlexGrid1, controls::StatusBar& StatB);
    void MuestraDetalleArticulos(controls::FlexGrid& MSFlexGrid2, controls::StatusBar& StatB, int Columna = 4);
    void MuestraDetalleOtrosConceptos(controls::FlexGrid& MSFlexGrid3, controls::StatusBar& StatB);
    void MuestraDetalle(const QString& Detalle, controls::StatusBar& StatB, int Columna = 4);

    // ---- control totals --------------------------------------------------------
    void TotalizadorControl(controls::FlexGrid* MSFlexGrid1, controls::FlexGrid* MSFlexGrid2,
                            controls::FlexGrid* MSFlexGrid3, controls::FlexGrid& MSFlexGrid4,
                            controls::SSTab& SSTab1, bool AbiertoPorRubro = false, bool AbiertoPorTipo = false);

    // ---- grid row utilities -------------------------------------------------------
    void PintarFila(int Fila, controls::FlexGrid& MsFlexGrid, long Color = 65535);
    void PintarColuma(int Columna, controls::FlexGrid& MsFlexGrid, int FilaDesde = -1, int FilaHasta = -1,
                      long Color = 65535);
    // The header row included.
    bool ExisteEnGrid(controls::FlexGrid& MsFlexGrid, const QString& idArt);
    bool TareaRepetida(controls::FlexGrid& MSFlexGrid1, const QString& Tarea, int FilaIgnorar = -1,
                       int* FilaEncontrada = nullptr);
    bool ArticuloRepetido(controls::FlexGrid& MSFlexGrid2, const QString& Articulo, int FilaIgnorar = -1,
                          int* FilaEncontrada = nullptr);
    bool OtrosConceptosRepetidos(controls::FlexGrid& MSFlexGrid3, const QString& OtroConcepto,
                                 int FilaIgnorar = -1, int* FilaEncontrada = nullptr);
    bool NumeroEsFraccion(const QVariant& Numero);

    // ---- lot, serial and position lists (ListaPipe.h) ---------------------------
    QString StrSerieLote(const QString& Serie_Lote);
    void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo);
    void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                        QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                        QStringList& ArrLote);
    int Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar = false);
    QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote);
    QString ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion);
    int Cantidad_Series_Lotes(const QString& Pipes);
    QString InsertaCHR255(const QString& iPipe);
    int Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote);

    // ---- other vouchers: query dialog, related vouchers, real charges ---------
    // Opens a new voucher query for the type and hands the choice back; the
    // dialog's complement and supplier replace the caller's. Errors are reported.
    void ConsultaComprobante(const QString& TC, QString& Respuesta, const QString& Filtro = {},
                             QString* IdComplemento = nullptr, QString* Proveedor = nullptr);
    // Open balance of the account's real charges; 0 without charges.
    vb::Currency ImporteCargosReales(const QString& Cuenta);
    // Shows the real-charges dialog for the client; the result is
    // gCargosReales(), emptied first so a closed dialog hands back nothing.
    void ControlDeCargosReales(ControlCargosReales& FrmCtrlCargosReales, const QString& Cliente,
                               const QString& Matricula = {});
    // True when some voucher names this one as its origin.
    bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                         const QString& Complemento = QStringLiteral("0"),
                                         bool TenerEnCuentaAnulados = false);
    // Sum of the amounts of the active vouchers that name this one as origin.
    // Either one raises numbering::LecturaFallida when its read failed.
    vb::Currency ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);

    // ---- lot, serial and position requests (DialogosComprobante.h) --------------------
    // Each request opens a dialog of its own; quantity 0 opens none. A dialog
    // closed without accepting hands back the earlier lists unchanged.
    // `FilaEditada` (default none) keeps that grid row, the line being
    // edited, out of the lots the other lines already use.
    void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt, const QString& LoteAnt,
                       QString& SerieNvo, QString& LoteNvo, bool Serie = false, bool Lote = false,
                       bool Talle = false);
    // `Deposito` (may be null) empty takes the setting "DepositoDefault".
    void PideSerieLote_Salidas(const controls::FlexGrid& Grilla, const QString& Articulo, const QString& Descripcion,
                               double& Cantidad, const QString& SeriesLoteAnt, const QString& CantidadANT,
                               QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie, bool Talle,
                               QString* Deposito = nullptr, bool MostrarForm = true, int FilaEditada = -1);
    // The lot and quantity lists of the article's rows joined; a row whose
    // two cells hold different item counts is padded with empty items.
    void CuentaLotesEnGrilla(const controls::FlexGrid& Grilla, const QString& Articulo, QString& LotesEnGrid,
                             QString& CantidadesEnGrid, int FilaEditada = -1);
    void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad, const QString& Deposito,
                          const QString& PosicionAnt, const QString& LoteAnt, QString& PosicionNVO, QString& LoteNvo,
                          bool Posicion = true, bool Lote = false);

private:
    double PIVA = 0;
    double PIVARec = 0;
    bool AsientosXStock = false;
};

} // namespace vouchers
