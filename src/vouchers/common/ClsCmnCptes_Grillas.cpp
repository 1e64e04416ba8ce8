/*
 * Lays out the voucher's grids (tasks, articles, other concepts and totals) by setting their
 * headers, widths and alignments, and sets the binding properties of the in-place edit boxes.
 * InicializaGrids first reads the voucher type's SISTEMA and the configuration switches into a
 * Condiciones value, then passes it to one layout function per grid. The article grid is laid out
 * in three passes over one Disposicion; later passes overwrite widths and headers set by earlier
 * ones, so their order matters. Widths are multiples of the width of "X" measured by the given
 * measurer. Hidden columns get width 0 and keep a header naming the value they carry.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "startup/AjustesCargados.h"
#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/AlignmentSettings.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/ProperCase.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QLineEdit>

#include <optional>

namespace vouchers {

namespace {

// Raises the runtime's "object not set" error wherever a required control or measurer pointer is
// null.
[[noreturn]] void objetoNoAsignado()
{
    throw vb::VbError(vb::errnum::ObjectNotSet);
}

bool activado(const char* clave)
{
    // A switch is on only when its setting reads SI, in any case and untrimmed.
    return vb::SameText(startup::Cfg(QLatin1String(clave)), u"SI");
}

// SISTEMA of the voucher type; empty for a type without a row, nothing when
// the read failed.
std::optional<QString> sistemaDe(const QString& TC)
{
    dravont2::Util& util = startup::gUtil();
    // The type code is trimmed and formatted to width 4 before the look-up.
    const QString codigo = util.FormateaCodigo(vb::Trim(TC), 4);
    QString sql = QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = ")
        + db::Literal(codigo);
    ado::Recordset rs;
    const db::Lectura lectura =
        startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // A failed read returns nothing, and InicializaGrids then stops before touching any grid.
    if (lectura == db::Lectura::Fallida)
        return std::nullopt;
    QString sistema;
    // A type with no row still closes the recordset and yields an empty SISTEMA, so no
    // system-specific layout applies.
    if (lectura == db::Lectura::ConFilas)
        sistema = vb::Trim(util.ValorCampo(rs[QStringLiteral("Sistema")]).toString());
    rs.Close();
    return sistema;
}

// What an edit box holds for a column: DataField, look-up table, MaxLength.
struct Propiedades {
    // Grid column the entry applies to.
    int columna;
    const char* dataField;
    // Look-up table bound to the box; empty when the column has none.
    const char* tag;
    // 0 stands for no limit; ponePropiedades turns it into kSinLimite.
    int maxLength;
};

// Task columns 0 to 4; only the code column has a look-up and a length limit.
const Propiedades kTareas[] = {
    {0, "IdTarea", "v_ta_tareas", 4}, {1, "Descripcion", "", 0}, {2, "HorasEstimadas", "", 0},
    {3, "ValorHora", "", 0},          {4, "Total", "", 0},
};

// Used for the article edit box and for the three auxiliary boxes.
const Propiedades kArticulos[] = {
    {ColArticulo, "IdArticulo", "v_ma_articulos", 35},
    {ColDescripcion, "Descripcion", "", 50},
    {ColLista, "IdListaPrecioArticulo", "V_MA_PRECIOS", 4},
    {ColEspesor, "Espesor", "", 0},
    {ColAncho, "Ancho", "", 0},
    {ColUnidad, "IdUnidad", "V_TA_UNIDAD", 4},
    {ColDeposito, "IdDepositoArt", "V_TA_DEPOSITO", 4},
    {ColCantidad, "Cantidad", "", 0},
    {ColCoeficiente, "Largo", "", 0},
    {ColUnidadEquiv, "IdUnidadEquiv", "V_TA_UNIDAD", 4},
    {ColCantidadEquiv, "CantidadEquiv", "", 0},
    {ColPorcDto, "PorcDtoArticulo", "", 0},
    {ColUnidadPrecio, "Ud_Pr", "V_TA_UNIDAD", 4},
    {ColImporteUd, "Importe_Ud", "", 0},
    {ColImporte, "ArtImporte", "", 0},
    {ColTotal, "Total", "", 0},
    {ColImpuestos, "Impuestos", "", 0},
    {ColITC, "ITC", "", 0},
};

const Propiedades kOtrosConceptos[] = {
    {0, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
    {1, "OCImporteSinIva", "", 0},
    {2, "OCImporte", "", 0},
};

template<size_t N>
const Propiedades* buscaColumna(const Propiedades (&tabla)[N], int columna)
{
    // Linear search: returns the first entry for the column, or null when the table has none.
    for (const Propiedades& p : tabla)
        if (p.columna == columna)
            return &p;
    return nullptr;
}

const Propiedades* propiedadesDe(const QString& nombre, int columna)
{
    // Box names are compared case-insensitively; an unknown name gives null, and the box keeps the
    // reset values.
    if (vb::SameText(nombre, u"TxtEdit"))
        return buscaColumna(kTareas, columna);
    for (const QStringView articulos : {u"TxtEdit2", u"TXTAUX1", u"TXTAUX2", u"TXTAUX3"})
        if (vb::SameText(nombre, articulos))
            return buscaColumna(kArticulos, columna);
    if (vb::SameText(nombre, u"TxtEdit3"))
        return buscaColumna(kOtrosConceptos, columna);
    return nullptr;
}

void ponePropiedades(QLineEdit& texto, const QString& dataField, const QString& tag, int maxLength)
{
    texto.setProperty(dravont2::Controles::kDataField, dataField);
    texto.setProperty(dravont2::Controles::kTag, tag);
    texto.setMaxLength(maxLength == 0 ? dravont2::Controles::kSinLimite : maxLength);
}

// The layout's conditions, worked out once per call.
struct Condiciones {
    // Empty when the type has no SISTEMA row, so every es() test is false.
    QString sistema;
    // Hidden amount columns hand their width to the description column.
    bool ocultaImportes = false;
    bool deposito = false;
    bool medidas = false;

    bool es(const char* nombre) const { return vb::SameText(sistema, QString::fromLatin1(nombre)); }
};

// One grid being laid out: widths in letters X of the measurer.
class Disposicion {
public:
    Disposicion(controls::FlexGrid& grid, const ui::TextMeasure* medidor) : m_grid(grid), m_medidor(medidor) {}

    // equis(7) is the measured width of "XXXXXXX".
    int equis(int n) const { return ancho(QString(n, QLatin1Char('X'))); }
    int ancho(const QString& texto) const
    {
        // A null measurer raises at the first width asked for. By then prepara has already cleared
        // the grid.
        if (!m_medidor)
            objetoNoAsignado();
        return m_medidor->TextWidth(texto);
    }
    void prepara(int columnas, int filas = 2)
    {
        m_grid.Clear();
        m_grid.setRows(filas);
        m_grid.setCols(columnas);
    }
    void columna(int col, const QString& titulo, int twips)
    {
        m_grid.setTextArray(col, titulo);
        m_grid.setColWidth(col, twips);
    }
    void titulo(int col, const QString& titulo) { m_grid.setTextArray(col, titulo); }
    void pone(int col, int twips) { m_grid.setColWidth(col, twips); }
    void suma(int col, int twips) { m_grid.setColWidth(col, m_grid.ColWidth(col) + twips); }
    int lee(int col) const { return m_grid.ColWidth(col); }
    // Width 0 with the header given (an internal name or nothing).
    void oculta(std::initializer_list<std::pair<int, const char*>> columnas)
    {
        for (const auto& [col, nombre] : columnas)
            columna(col, QString::fromUtf8(nombre), 0);
    }
    void ocultaRango(int desde, int hasta)
    {
        for (int col = desde; col <= hasta; ++col)
            columna(col, QString(), 0);
    }
    // The widths of `de` go to `a`, and `de` are hidden.
    void pasaAnchos(int a, std::initializer_list<int> de)
    {
        for (int col : de)
            suma(a, lee(col));
        for (int col : de)
            pone(col, 0);
    }
    void izquierda(int col) { m_grid.setColAlignment(col, controls::flexAlignLeftCenter); }

private:
    controls::FlexGrid& m_grid;
    const ui::TextMeasure* m_medidor;
};

void disponeTareas(controls::FlexGrid& grid, const ui::TextMeasure* obj, const Condiciones& c, const QString& TC)
{
    Disposicion d(grid, obj);
    d.prepara(ColumnasTareas);
    d.columna(ColTarea, QStringLiteral("Código"), d.equis(7));
    d.columna(ColTareaDescripcion, QStringLiteral("Descripción"), d.equis(37));
    d.izquierda(ColTareaDescripcion);
    d.columna(ColTareaCantidad, QStringLiteral("Cantidad"), d.equis(7));
    d.columna(ColTareaImporte, QStringLiteral("Importe"), d.equis(11));
    d.columna(ColTareaTotal, QStringLiteral("Total"), d.equis(11));
    if (c.ocultaImportes) {
        d.pasaAnchos(ColTareaDescripcion, {ColTareaImporte, ColTareaTotal});
        // Only OT also moves the quantity width into the description.
        if (vb::SameText(vb::Trim(TC), u"OT"))
            d.pasaAnchos(ColTareaDescripcion, {ColTareaCantidad});
    }
    // Hidden carrier columns; each header names the value the column holds.
    d.oculta({{6, "ImporteSinIVA"}, {7, "AuxObservAdic"}, {5, "AuxEsExento"}, {8, "AuxFechaInicio"},
              {9, "AuxFechaFin"}, {10, "AuxIdTecnico"}, {11, "CodigoOriginal"}, {12, "AuxFechaREALInicio"},
              {13, "AuxFechaREALFin"}, {14, "AuxCuentaContable"}, {15, "Prioridad"}, {16, "Usuario"},
              {23, "AuxTasaIVA"}, {17, "AuxFhPresentacion"}, {18, "AuxFhEmision"}, {19, "AuxNroExp"},
              {20, "AuxFhEntrega"}});
    grid.Refresh();
}

// The visible columns up to the discount.
void disponeArticulosPrincipales(Disposicion& d, const Condiciones& c, const QString& cabecera)
{
    // STOCK widens the description from 29 to 39 X, drops the discount column and uses the stock
    // layout at the end of the importes pass.
    const bool stock = c.es("STOCK");
    d.columna(ColArticulo, cabecera, d.equis(15));
    d.izquierda(ColArticulo);
    d.columna(ColDescripcion, QStringLiteral("Descripción"), d.equis(stock ? 39 : 29));
    d.izquierda(ColDescripcion);
    // Lista starts hidden. Shown for VENTAS with per-item price lists, it takes 1 X from the code
    // and 3 X from the description: 15 + 29 becomes 14 + 26 + 4, the same total.
    d.columna(ColLista, QStringLiteral("Lista"), 0);
    if (activado("V_ListaPreciosPorItemArticulos") && c.es("VENTAS")) {
        d.suma(ColArticulo, -d.equis(1));
        d.suma(ColDescripcion, -d.equis(3));
        d.pone(ColLista, d.equis(4));
    }
    d.columna(ColUnidad, QStringLiteral("UD"), d.equis(4));
    d.columna(ColCantidad, QStringLiteral("Cant."), d.equis(6));
    // Equivalent unit and quantity stay at width 0 unless ConfirmaUDEquiv is on.
    d.pone(ColUnidadEquiv, 0);
    d.pone(ColCantidadEquiv, 0);
    if (activado("ConfirmaUDEquiv")) {
        d.columna(ColUnidadEquiv, QStringLiteral("UDEquiv"), d.equis(7));
        d.columna(ColCantidadEquiv, QStringLiteral("Cant. Equiv"), d.equis(9));
    }
    d.columna(ColDeposito, QStringLiteral("Dep."), c.deposito ? d.equis(4) : 0);
    d.columna(ColImporte, QStringLiteral("Importe"), d.equis(11));
    // STOCK leaves the discount hidden with no header and skips the discount rules below.
    if (stock) {
        d.columna(ColPorcDto, QString(), 0);
        return;
    }
    d.columna(ColPorcDto, QStringLiteral("% Dto."), 0);
    const bool ventas = activado("V_DescuentoPorArticulos") && c.es("VENTAS");
    // The purchases switch is trimmed before the comparison; activado does not trim.
    const bool compras = vb::SameText(vb::Trim(startup::Cfg(QStringLiteral("ComprasDescuentoPorArticulo"))), u"SI")
        && c.es("COMPRAS");
    // A shown discount takes its 5 X as 1 X from the amount, 1 X from the code and 3 X from the
    // description.
    if (ventas || compras) {
        d.suma(ColImporte, -d.equis(1));
        d.suma(ColArticulo, -d.equis(1));
        d.suma(ColDescripcion, -d.equis(3));
        d.pone(ColPorcDto, d.equis(5));
    }
}

// Totals, taxes, flags, lots and the stock layout.
void disponeArticulosImportes(Disposicion& d, const Condiciones& c, const QString& TC)
{
    const bool stock = c.es("STOCK");
    // Total stays hidden; the visible total is the TOTAL column, which STOCK hides as well.
    d.columna(ColTotal, QStringLiteral("Total"), 0);
    d.columna(ColTotalMostrado, stock ? QString() : QStringLiteral("TOTAL"), stock ? 0 : d.equis(10));
    // Hidden amounts move the amount, total and shown-total widths into the description.
    if (c.ocultaImportes)
        d.pasaAnchos(ColDescripcion, {ColImporte, ColTotal, ColTotalMostrado});
    d.oculta({{ColEsExento, "AuxEsExento"}, {ColPrecioSinIVA, "AuxPrecioSinIVA"}});
    if (!stock) {
        d.columna(ColImpuestos, QStringLiteral("Impuestos"), d.equis(10));
        d.columna(ColITC, QStringLiteral("ITC"), activado("TransporteCombustibles") ? d.equis(10) : 0);
    } else {
        d.columna(ColImpuestos, QString(), 0);
    }
    d.oculta({{ColPideSerie, "AuxPideSerie"}, {ColPideLote, "AuxPidelote"}, {ColPerecedero, "Auxesperecedero"},
              {ColPideTalle, "AuxPideTalle"}, {ColPideEquivalencia, "AuxPideEquivalencia"},
              {ColInsumosPorPorcentaje, "Aux_InsumosPorPorcentaje"}, {ColMotivoStock, "MotivoStock"},
              {ColControladoPor, "ControladoPor"}});
    // Only DVPE shows serial and lot columns, each as wide as its longer label.
    if (vb::SameText(TC, u"DVPE")) {
        d.columna(ColNroSerie, QStringLiteral("Nro. Serie"), d.ancho(QStringLiteral("Nro. de Serie")));
        d.columna(ColNroLote, QStringLiteral("Nro. Lote"), d.ancho(QStringLiteral("Nro. de Lote")));
    } else {
        d.oculta({{ColNroSerie, "AuxNroSerie"}, {ColNroLote, "AuxNroLote"}});
    }
    d.oculta({{ColRestoPorAplicar, "AuxRestoPorAplicar"}});
    // The stock layout gives the description the amount's width less 480 twips, hides amount and
    // total, and widens unit by 4 X and quantity by 7 X.
    if (stock) {
        d.suma(ColDescripcion, d.lee(ColImporte) - 480);
        d.pone(ColImporte, 0);
        d.pone(ColTotal, 0);
        d.suma(ColUnidad, d.ancho(QStringLiteral("XXXX")));
        d.suma(ColCantidad, d.ancho(QStringLiteral("XXXXXXX")));
    }
}

// The hidden carriers and the measures mode.
void disponeArticulosOcultas(Disposicion& d, const Condiciones& c)
{
    d.oculta({{ColRubroArticulo, "AuxRubroArticulo"}, {ColTipoArticulo, "AuxTipoArticulo"},
              {ColListaConIVA, "AuxListaConIVA"}, {ColPrecioConIVA, "AuxPrecioConIVA"},
              {ColCantidadInsumo, "AuxCantidadInsumo"}, {ColImporteDescuento, "AuxImporteDescuentoArticulo"},
              {ColTipoCoeficiente, "AuxTipoCoeficiente"}, {ColCoeficiente, "AuxCoeficiente"},
              {ColStockDisponible, "AuxStockDisponible"}, {ColStockMinimo, "AuxStockMinimo"}});
    d.columna(ColIVA, QStringLiteral("IVA"), d.equis(10));
    d.oculta({{ColCpteOrigen, "AuxCpteOrigen"}, {ColIdCpteOrigen, "AuxIdCpteOrigen"},
              {ColCodigoPercepcion, "AuxCodigoPercepcion"}, {ColLoteOrigen, "Lote_Origen"},
              {ColLoteAduana, "Lote_Aduana"}});
    d.ocultaRango(ColCosto, ColCuentaContable);
    d.ocultaRango(ColUnidadBase, ColPresentacion);
    // Re-hides columns already hidden in the importes pass, now with empty headers, which replaces
    // the names set there.
    d.oculta({{ColPideTalle, ""}, {ColInsumosPorPorcentaje, ""}, {ColMotivoStock, ""}, {ColControladoPor, ""},
              {ColPideEquivalencia, ""}});
    d.columna(ColBultos, QStringLiteral("Bl/Pq"), d.ancho(QStringLiteral("XXXXX")));
    d.columna(ColCodigoProveedor, QStringLiteral("Cod.Proveedor"), d.ancho(QStringLiteral("XXXXXXXXXXX")));
    d.oculta({{ColCantidadVolumen, ""}});
    d.ocultaRango(ColCantidadPeso, ColUnidadOrigen);
    d.ocultaRango(ColNumeroOrigen, ColPideMedidas - 1); // 69 to 82
    // Measures mode shows thickness, width, length, price unit and unit amount. It hides the line
    // amount and reuses the ControladoPor column as ML/M2.
    if (c.medidas) {
        d.columna(ColEspesor, QStringLiteral("Espesor"), d.equis(7));
        d.columna(ColAncho, QStringLiteral("Ancho"), d.equis(7));
        d.columna(ColCoeficiente, QStringLiteral("Largo"), d.equis(7));
        d.columna(ColUnidadPrecio, QStringLiteral("UD"), d.equis(4));
        d.columna(ColImporteUd, QStringLiteral("Importe"), d.equis(9));
        d.pone(ColImporte, 0);
        d.columna(ColControladoPor, QStringLiteral("ML/M2"), d.equis(10));
    } else {
        // Outside measures mode these stay at 0. The length column is already hidden by the first
        // oculta of this pass.
        for (int col : {ColEspesor, ColAncho, ColUnidadPrecio, ColImporteUd})
            d.pone(col, 0);
    }
    d.oculta({{ColPideMedidas, "PideMedidas"}, {ColLargoAnterior, "LargoAnt"}, {ColOferta, ""},
              {ColEnComodato, "EnComodato"}, {ColMKBaseFamilia, "MKBaseFamilia"}, {ColCodError, "CodError"},
              {ColMoneda, "Moneda"}, {ColCotizacion, "Cotizacion"}, {ColSecuenciaOrigen, "AuxSecuenciaOrigen"},
              {ColRedondeoLinea, "AuxRedondeoLinea"}, {ColColorDefault, "ColorDefault"},
              {ColSexoDefault, "SexoDefault"}});
}

void disponeOtrosConceptos(controls::FlexGrid& grid, const ui::TextMeasure* obj, const Condiciones& c)
{
    Disposicion d(grid, obj);
    d.prepara(ColumnasOtrosConceptos);
    d.columna(ColOtroDetalle, QStringLiteral("Detalle"), d.equis(49));
    d.izquierda(ColOtroDetalle);
    d.columna(ColOtroImporteSinIva, QStringLiteral("Importe S/Iva"), d.equis(11));
    d.columna(ColOtroImporte, QStringLiteral("Importe"), d.equis(11));
    d.columna(ColOtroCuenta, QStringLiteral("Cuenta"), 0);
    // Hidden amounts give both amount widths to the detail column.
    if (c.ocultaImportes)
        d.pasaAnchos(ColOtroDetalle, {ColOtroImporteSinIva, ColOtroImporte});
    d.oculta({{5, ""}, {4, ""}});
}

void disponeTotales(controls::FlexGrid& grid, const ui::TextMeasure* obj)
{
    Disposicion d(grid, obj);
    // Totals grid is rebuilt with 5 rows instead of the default 2.
    d.prepara(ColumnasTotales, 5);
    d.columna(ColTotalDescripcion, QStringLiteral("Descripcion"), d.equis(50));
    d.izquierda(ColTotalDescripcion);
    d.columna(ColTotalItems, QStringLiteral("Cantidad ITEM'S"), d.equis(15));
    d.columna(ColTotalCantidad, QStringLiteral("Cantidad"), d.equis(10));
}

} // namespace

bool ClsCmnCptes::InicializaGrids(controls::FlexGrid* MSFlexGrid1, controls::FlexGrid* MSFlexGrid2,
                                  controls::FlexGrid* MSFlexGrid3, QLineEdit* TxtEdit, QLineEdit* txtEdit2,
                                  QLineEdit* txtEdit3, const ui::TextMeasure* obj, const QString& TC,
                                  controls::FlexGrid* MSFlexGrid4)
{
    // The only false return: SISTEMA could not be read.
    const std::optional<QString> sistema = sistemaDe(TC);
    if (!sistema)
        return false;
    Condiciones c;
    c.sistema = *sistema;
    c.deposito = activado("PideDepositoEnCptes");
    // OP always hides amounts. OT hides them by setting and never asks for a deposit, and PR never
    // asks for one either.
    if (vb::SameText(TC, u"OP")) {
        c.ocultaImportes = true;
    } else if (vb::SameText(TC, u"OT")) {
        c.ocultaImportes = activado("NoMostrarImportesEnOT");
        c.deposito = false;
    } else if (vb::SameText(TC, u"PR")) {
        c.deposito = false;
    }
    // Measures mode applies only to VENTAS with gMaderera set.
    c.medidas = c.es("VENTAS") && startup::gMaderera;

    if (MSFlexGrid1) {
        disponeTareas(*MSFlexGrid1, obj, c, TC);
        // The task grid is already laid out when a missing edit box raises.
        if (!TxtEdit)
            objetoNoAsignado();
        TxtEdit->setVisible(false);
    }
    const QString nombre = vb::Trim(startup::Cfg(QStringLiteral("NombreArticulos")));
    // Article code header: the configured name in proper case, or "Código" when that name is
    // empty.
    const QString cabecera = vb::ProperCase(nombre.isEmpty() ? QStringLiteral("Código") : nombre);
    if (MSFlexGrid2) {
        Disposicion d(*MSFlexGrid2, obj);
        d.prepara(ColumnasArticulos);
        disponeArticulosPrincipales(d, c, cabecera);
        disponeArticulosImportes(d, c, TC);
        disponeArticulosOcultas(d, c);
        MSFlexGrid2->Refresh();
        // A missing article edit box is tolerated, unlike the other two.
        if (txtEdit2)
            txtEdit2->setVisible(false);
    }
    if (MSFlexGrid3) {
        if (!txtEdit3)
            objetoNoAsignado();
        // The other-concepts box is cleared, not hidden.
        txtEdit3->clear();
        disponeOtrosConceptos(*MSFlexGrid3, obj, c);
    }
    if (MSFlexGrid4)
        disponeTotales(*MSFlexGrid4, obj);
    return true;
}

void ClsCmnCptes::TextPropiedades(QLineEdit* Texto, int Columna)
{
    if (!Texto)
        objetoNoAsignado();
    // Reset first, so a column with no entry keeps no binding or limit from an earlier column.
    ponePropiedades(*Texto, QString(), QString(), 0);
    if (const Propiedades* p = propiedadesDe(vb::Trim(Texto->objectName()), Columna))
        ponePropiedades(*Texto, QString::fromLatin1(p->dataField), QString::fromLatin1(p->tag), p->maxLength);
}

} // namespace vouchers
