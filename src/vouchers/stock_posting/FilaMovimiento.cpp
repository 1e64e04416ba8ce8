/*
 * Builds the one INSERT into V_MV_STOCK that records one item of a grid row as a stock movement.
 * SentenciaMovimiento wraps the row, its split and the item index in a Movimiento, then writes the
 * column groups in a fixed order between abreInsert and cierraInsert. The Movimiento reads grid
 * cells and the posting's settings from PosteoStock. It also writes back into them: a transfer's
 * first-pass deposit per row, the motive and origin fields, defaulted grid cells, the loan flag
 * and the global cash box. A second pass of a transfer depends on the first pass having run over
 * the same rows.
 */
#include "vouchers/stock_posting/PosteoStock.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <vector>

namespace vouchers::stock {

namespace {

const QString kNull = QStringLiteral("NULL");
// Marker meaning "take the deposit from the grid row" rather than a fixed deposit.
const QString kEnGrilla = QStringLiteral("ELDELGRID");

// Codigo4 and Util.FormateaCodigo at width 4; a code already at its width
// is its own answer.
QString codigo4(const QString& valor)
{
    // EsCodigo decides whether the value already has width 4; only values that fail it are
    // reformatted.
    return EsCodigo(valor, 4) ? valor : Codigo4(valor);
}

QString formato4(const QString& valor)
{
    return EsCodigo(valor, 4) ? valor : startup::gUtil().FormateaCodigo(valor, 4);
}

void loteOSerie(SentenciaStock& f, const char* columna, const QString& v)
{
    // The length test uses the trimmed text, but the value written is the untrimmed one, cut to
    // its first 25 characters; blank text becomes NULL.
    if (vb::Trim(v).isEmpty())
        f.columnaNula(columna);
    else
        f.columnaTexto(columna, vb::Trim(v).size() > 25 ? v.left(25) : v);
}

void textoONulo(SentenciaStock& f, const char* columna, const QString& codigo)
{
    if (vb::Trim(codigo).isEmpty())
        f.columnaNula(columna);
    else
        f.columnaTexto(columna, codigo);
}

// Holds references to the posting state and the row's split, so every getter reads the live grid.
// Several const getters still change `s` or the grid, because those are references rather than
// members.
struct Movimiento {
    PosteoStock& s;
    int fila;
    const RepartoFila& reparto;
    std::size_t indice;
    const ItemStock& item = reparto.item(indice);
    // The row's article at its width, read once for the columns that need it.
    QString articulo = Codigo25(s.grid.TextMatrix(fila, ColArticulo));

    QString c(int col) const { return s.grid.TextMatrix(fila, col); }
    QString t(int col) const { return vb::Trim(c(col)); }

    // A row split into several items posts each item's share of a row
    // total, with the pass's sign.
    vb::Currency parte(double valorFila) const
    {
        // The sign is applied before the split. For example, a row cost of 10 in a pass with sign
        // -1 hands -10 to RepartoFila, which returns this item's share of it.
        return reparto.parte(vb::Currency::fromDouble(s.signoPasada * valorFila), indice);
    }

    QString deposito() const
    {
        // On a second pass to a fixed destination, that destination is used as given, without
        // being formatted to width 4.
        if (s.pasada == 2 && !vb::SameText(s.destino, kEnGrilla))
            return s.destino;
        QString codigo = t(ColDeposito);
        // A posting-level deposit overrides the row's own deposit when the remote sign is 1,
        // unless that deposit is the grid marker, which counts as none.
        if (codigo.isEmpty() || (s.p.SignoRemota == 1 && !vb::SameText(s.deposito, kEnGrilla)))
            codigo = vb::SameText(s.deposito, kEnGrilla) ? QString() : s.deposito;
        // A row without a deposit of its own takes the default one; a
        // movement into no deposit would lose the goods.
        if (codigo.isEmpty())
            codigo = codigo4(Ajuste(QStringLiteral("DepositoDefault")));
        if (codigo.isEmpty())
            throw vb::VbError(vb::errnum::InvalidProcedureCall,
                              QStringLiteral("El renglón %1 no tiene depósito").arg(fila));
        const QString enAncho = codigo4(codigo);
        // Only a transfer's way back asks for it.
        if (s.p.EsTransferencia)
            s.depositoPrimeraPasada.insert(fila, enAncho);
        return enAncho;
    }

    QString destino() const
    {
        // The second pass of a transfer moves the goods back from where the first pass put them.
        // It uses the deposit recorded for this row; a row that the first pass never saw gives an
        // empty string, which is then written as NULL.
        return s.pasada == 2 ? s.depositoPrimeraPasada.value(fila) : s.destino;
    }

    QString cuenta() const
    {
        // "PorDefault" means the article's supplier account; a result of "NULL" is left out of the
        // insert by importesYOrigen.
        QString cuenta = vb::Trim(s.p.Cuenta);
        if (vb::SameText(cuenta, QStringLiteral("PorDefault")))
            cuenta = CuentaProveedorArticulo(s, articulo);
        return cuenta;
    }

    QString motivo() const
    {
        // The motive is stored back into the posting parameters, so the next row starts from this
        // row's value unless the grid supplies one again.
        if (s.motivoDesdeGrid)
            s.p.IdMotivoStock = codigo4(c(ColMotivoStock));
        s.p.IdMotivoStock = SinComillas(s.p.IdMotivoStock);
        return codigo4(s.p.IdMotivoStock);
    }

    vb::Currency costo() const
    {
        const vb::Currency grilla = Moneda(c(ColCosto));
        // A zero cost in the grid falls back to the article's stored cost.
        return grilla == vb::Currency() ? CostoArticulo(s, articulo) : grilla;
    }

    // Empty for NULL.
    QString tcOrigen() const
    {
        // The first four characters of the origin cell are the voucher type; the literal "NULL"
        // becomes empty, which textoONulo writes as NULL.
        if (s.tcOrigenDesdeGrid)
            s.p.TcOrigen = vb::Trim(c(ColCpteOrigen).left(4));
        s.p.TcOrigen = SinComillas(s.p.TcOrigen);
        return vb::SameText(s.p.TcOrigen, kNull) ? QString() : s.p.TcOrigen;
    }

    SentenciaStock::Valor cpteOrigen() const
    {
        if (s.cpteOrigenDesdeGrid) {
            // The characters after the type, 13 at most, are the origin voucher number. An empty
            // number is kept both as the text "NULL" and as an empty optional.
            const QString cpte = vb::Trim(c(ColCpteOrigen).mid(4, 13));
            s.p.ComprobanteOrigen = cpte.isEmpty() ? kNull : Texto(cpte);
            s.comprobanteOrigen = cpte.isEmpty() ? std::nullopt : std::optional<QString>(cpte);
        }
        return s.comprobanteOrigen ? SentenciaStock::Valor::texto(*s.comprobanteOrigen)
                                   : SentenciaStock::Valor::nulo();
    }

    vb::Currency ivari() const
    {
        const vb::Currency tasa = Moneda(c(ColIVA));
        // A zero rate takes the default VAT rate unless the exempt column reads -1; an exempt row
        // keeps zero.
        if (tasa == vb::Currency() && vb::CInt(Moneda(c(ColEsExento)).toDouble()) != -1)
            return vb::Currency::fromDouble(s.cmn.piva());
        return tasa;
    }

    // Packages, kilos or cubic metres: the row's figure, or this item's share of it.
    vb::Currency cantidadPorUnidad(int col) const
    {
        // CLng makes the row's figure whole before the sign and the split are applied.
        return parte(vb::CLng(Doble(c(col))));
    }

    // CantidadUD and IdUnidadBase; false when neither is written.
    bool unidadBase(double q, vb::Currency& cantidadUD, QString& unidadBase) const
    {
        const double sgn = s.signoPasada;
        // Written back only when its width changes it: most rows hold it so.
        const QString equivalente = codigo4(t(ColUnidadEquiv));
        if (equivalente != c(ColUnidadEquiv))
            s.grid.setTextMatrix(fila, ColUnidadEquiv, equivalente);
        // A blank weighable cell is set to "0", so the row is read as not weighable.
        if (t(ColPesable).isEmpty())
            s.grid.setTextMatrix(fila, ColPesable, QStringLiteral("0"));
        const double base = Moneda(c(ColCantidadUdBase)).toDouble();
        // The cases, in order: weighable rows use the base quantity and need a base unit;
        // confirmed equivalences use the equivalent quantity and unit; rows with a base unit use
        // the base quantity, or the item's own base quantity for lots and serials; other rows fall
        // back to the row unit and quantity.
        if (Verdad(t(ColPesable))) {
            if (t(ColUnidadBase).isEmpty())
                return false;
            cantidadUD = parte(base);
            unidadBase = codigo4(t(ColUnidadBase));
        } else if (s.confirmaUDEquiv) {
            cantidadUD = parte(Moneda(c(ColCantidadEquiv)).toDouble());
            unidadBase = codigo4(t(ColUnidadEquiv));
        } else if (!t(ColUnidadBase).isEmpty()) {
            unidadBase = codigo4(t(ColUnidadBase));
            if (item.tieneLoteOSerie())
                cantidadUD = vb::Currency::fromDouble(sgn * item.CantidadBase);
            else if (sgn < 0 || q == 0 || base != 0)
                cantidadUD = parte(base);
            else
                cantidadUD = vb::Currency::fromDouble(q);
        } else {
            unidadBase = codigo4(t(ColUnidad));
            cantidadUD = item.tieneLoteOSerie() ? vb::Currency::fromDouble(q) : parte(Moneda(c(ColCantidad)).toDouble());
        }
        return true;
    }

    QString controladoPor() const
    {
        // The controlling reference is the controlled-by cell first, then the customs lot cell,
        // then the posting's customs value.
        if (!t(ColControladoPor).isEmpty())
            return t(ColControladoPor);
        if (!t(ColLoteAduana).isEmpty())
            return t(ColLoteAduana);
        return vb::Trim(s.p.Aduana);
    }

    // The voucher, the sequence, the date, the cash box and the deposits.
    void comprobante(SentenciaStock& f) const
    {
        f.columnaTexto("TC", codigo4(s.TC));
        f.columnaTexto("IdComprobante", s.SucNroLetra);
        // IdComplemento is written for every voucher except purchases.
        if (!s.esCompras)
            f.columna("IdComplemento", SentenciaStock::Valor::cifras(vb::Trim(s.IdComplemento)));
        f.columnaDecimal("Secuencia", s.secuencia);
        f.columnaTexto("Fecha", s.fechaTexto);
        if (!vb::Trim(startup::gCaja).isEmpty()) {
            // The cash box is a global; stripping quotes here changes it for every later
            // statement.
            startup::gCaja = SinComillas(startup::gCaja);
            f.columnaTexto("IdCaja", codigo4(startup::gCaja));
        }
        // deposito() runs here, before any later pass needs the deposit it records for transfers.
        f.columnaTexto("IdDeposito", deposito());
        if (s.p.EsTransferencia)
            textoONulo(f, "IDDEPOSITO_DESTINO", destino());
    }

    // The article, its lot and serial, and what it moves.
    void articuloYCantidades(SentenciaStock& f) const
    {
        f.columnaTexto("IdPosicion", SinComillas(t(ColAncho)));
        f.columnaTexto("IdArticulo", articulo);
        f.columnaTexto("Descripcion", t(ColDescripcion).left(s.cmn.gLenDesc));
        loteOSerie(f, "NroLote", item.Lote);
        f.columnaTexto("ControladoPor", controladoPor());
        const QString origenLote = t(ColLoteOrigen).isEmpty() ? vb::Trim(s.p.LoteOrigen) : t(ColLoteOrigen);
        if (!origenLote.isEmpty())
            f.columnaTexto("IdOrigen", codigo4(origenLote));
        loteOSerie(f, "NroSerie", item.Serie);
        textoONulo(f, "IdUnidad", codigo4(t(ColUnidad)));
        // The quantity carries the pass sign. For example, an item of 5 in a pass with sign -1
        // writes -5.
        const double q = s.signoPasada * item.Cantidad;
        f.columnaNumero("Cantidad", vb::Currency::fromDouble(q));
        vb::Currency cantidadUD;
        QString base;
        if (unidadBase(q, cantidadUD, base)) {
            f.columnaNumero("CantidadUD", cantidadUD);
            f.columnaTexto("IdUnidadBase", base);
        }
    }

    // The account, the motive, the prices and the voucher it comes from.
    void importesYOrigen(SentenciaStock& f) const
    {
        const QString cuentaProveedor = cuenta();
        if (!vb::SameText(cuentaProveedor, kNull))
            f.columnaTexto("CuentaProveedor", cuentaProveedor);
        f.columnaTexto("IdMotivoStock", motivo());
        f.columnaNumero("PrecioVenta", Moneda(c(ColImporte)));
        f.columnaNumero("Importe_S_Iva", Moneda(c(ColPrecioSinIVA)));
        f.columnaNumero("Costo", costo());
        f.columnaNumero("Impuestos", Moneda(c(ColImpuestos)) + Moneda(c(ColITC)));
        f.columnaNumero("DtoItem", Moneda(c(ColPorcDto)));
        textoONulo(f, "Tc_Origen", tcOrigen());
        f.columna("IdComprobante_Origen", cpteOrigen());
        f.columnaNumero("Id_Origen", Moneda(c(ColIdCpteOrigen)));
        f.columnaNumero("IVARI", ivari());
        f.columnaNumero("IVARNI", Moneda(c(ColIVARNI)));
    }

    // The technician, the unit equivalence, the row's marks, the seller,
    // the business unit, the currency and the loan.
    void restoDeLaFila(SentenciaStock& f) const
    {
        if (!vb::SameText(vb::Trim(s.p.IdTecnico), kNull))
            f.columnaTexto("IdTecnico", codigo4(s.p.IdTecnico));
        // A blank coefficient is set to 1 in the grid, so the equivalence written is never zero
        // for lack of data.
        if (t(ColCoeficiente).isEmpty())
            s.grid.setTextMatrix(fila, ColCoeficiente, QStringLiteral("1"));
        f.columnaNumero("EQUIV_UDBASE", Moneda(c(ColCoeficiente)));
        f.columnaNumero("IDINSERT", Moneda(c(ColIdInsert)));
        f.columnaNumero("IDCOMPULSA", Moneda(c(ColIdCompulsa)));
        f.columnaNumero("Oferta", Moneda(c(ColOferta)));
        f.columnaTexto("IdVendedor", s.p.IdVendedor);
        f.columnaNumero("Importe_Ud", Moneda(c(ColImporteUd)));
        f.columnaTexto("Ud_Pr", formato4(c(ColUnidadPrecio)));
        const QString unidad = vb::Trim(startup::gUNegocio);
        if (vb::SameText(unidad, kNull))
            f.columnaNula("UNEGOCIO");
        else
            f.columnaTexto("UNEGOCIO", codigo4(unidad));
        f.columnaTexto("ARTMONEDA", codigo4(s.p.ArtMoneda));
        f.columnaNumero("ARTCOTIZACION", s.p.ArtCotizacion);
        f.columnaNumero("EnComodato", Moneda(c(ColEnComodato)));
        // The flag stays set once any posted row is marked as a loan, with value 1.
        s.enComodato = s.enComodato || Moneda(c(ColEnComodato)) == vb::Currency::fromScaled(vb::Currency::Scale);
    }

    // Packages, kilos and cubic metres: this item's share of the row's.
    void bultos(SentenciaStock& f) const
    {
        f.columnaNumero("CANT_BL", cantidadPorUnidad(ColBultos));
        f.columnaNumero("CANT_KG", cantidadPorUnidad(ColCantidadPeso));
        f.columnaNumero("CANT_M3", cantidadPorUnidad(ColCantidadVolumen));
    }
};

} // namespace

// Column groups must stay in this order: the deposit is recorded inside comprobante, and the
// motive and origin getters update the posting parameters that the following rows reuse.
void SentenciaMovimiento(PosteoStock& s, int fila, const RepartoFila& reparto, std::size_t indice,
                         SentenciaStock& f)
{
    const Movimiento m{s, fila, reparto, indice};
    f.abreInsert(!s.p.GeneraSentenciaSQL, "V_MV_STOCK");
    m.comprobante(f);
    m.articuloYCantidades(f);
    m.importesYOrigen(f);
    m.restoDeLaFila(f);
    m.bultos(f);
    f.cierraInsert();
}

} // namespace vouchers::stock
