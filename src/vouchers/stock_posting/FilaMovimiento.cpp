#include "vouchers/stock_posting/PosteoStock.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/stock_posting/LiteralesStock.h"

#include "startup/Cfg.h"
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
const QString kEnGrilla = QStringLiteral("ELDELGRID");

// The row's pairs are the statement's own: nothing else can touch them while
// pending events run.
class Fila {
public:
    Fila()
    {
        m_columnas.reserve(kColumnas);
        m_valores.reserve(kColumnas);
    }
    void agrega(const char* columna, const QString& literal)
    {
        m_columnas << QLatin1String(columna);
        m_valores.push_back({literal, false});
    }
    // A text column: its literal is Texto(valor).
    void texto(const char* columna, const QString& valor)
    {
        m_columnas << QLatin1String(columna);
        m_valores.push_back({valor, true});
    }
    SentenciaStock sentencia(bool preparada) const
    {
        return SentenciaStock::insert(preparada, QStringLiteral("V_MV_STOCK"), m_columnas, m_valores);
    }

private:
    static constexpr int kColumnas = 48;
    QStringList m_columnas;
    std::vector<SentenciaStock::Valor> m_valores;
};

QString loteOSerie(const QString& v)
{
    if (vb::Trim(v).isEmpty())
        return kNull;
    return Texto(vb::Trim(v).size() > 25 ? v.left(25) : v);
}

QString textoONulo(const QString& codigo)
{
    return vb::Trim(codigo).isEmpty() ? kNull : Texto(codigo);
}

struct Movimiento {
    PosteoStock& s;
    int fila;
    const ItemStock& item;
    double cantidadFila;
    int itemsFila;

    QString c(int col) const { return s.grid.TextMatrix(fila, col); }
    QString t(int col) const { return vb::Trim(c(col)); }
    QString articulo() const { return Codigo25(t(ColArticulo)); }

    // A row split into several items posts each item's part of a row total.
    double parte(double valorFila) const
    {
        if (itemsFila <= 1 || cantidadFila == 0)
            return valorFila;
        return valorFila * item.Cantidad / cantidadFila;
    }

    QString deposito() const
    {
        if (s.pasada == 2 && !Igual(s.destino, kEnGrilla))
            return s.destino;
        QString codigo = t(ColDeposito);
        if (codigo.isEmpty() || (s.p.SignoRemota == 1 && !Igual(s.deposito, kEnGrilla)))
            codigo = Igual(s.deposito, kEnGrilla) ? QString() : s.deposito;
        // A row without a deposit of its own takes the default one; a
        // movement into no deposit would lose the goods.
        if (codigo.isEmpty())
            codigo = Codigo4(startup::Cfg(QStringLiteral("DepositoDefault")));
        if (codigo.isEmpty())
            throw vb::VbError(vb::errnum::InvalidProcedureCall,
                              QStringLiteral("El renglón %1 no tiene depósito").arg(fila));
        s.depositoPrimeraPasada.insert(fila, Codigo4(codigo));
        return Codigo4(codigo);
    }

    QString destino() const
    {
        return s.pasada == 2 ? s.depositoPrimeraPasada.value(fila) : s.destino;
    }

    QString cuenta() const
    {
        QString cuenta = vb::Trim(s.p.Cuenta);
        if (Igual(cuenta, QStringLiteral("PorDefault")))
            cuenta = CuentaProveedorArticulo(s, articulo());
        return cuenta;
    }

    QString motivo() const
    {
        if (s.motivoDesdeGrid)
            s.p.IdMotivoStock = Codigo4(c(ColMotivoStock));
        s.p.IdMotivoStock = SinComillas(s.p.IdMotivoStock);
        return Texto(Codigo4(s.p.IdMotivoStock));
    }

    vb::Currency costo() const
    {
        const vb::Currency grilla = Moneda(c(ColCosto));
        return grilla == vb::Currency() ? CostoArticulo(s, articulo()) : grilla;
    }

    QString tcOrigen() const
    {
        if (s.tcOrigenDesdeGrid)
            s.p.TcOrigen = vb::Trim(c(ColCpteOrigen).left(4));
        s.p.TcOrigen = SinComillas(s.p.TcOrigen);
        return Igual(s.p.TcOrigen, kNull) ? kNull : textoONulo(s.p.TcOrigen);
    }

    QString cpteOrigen() const
    {
        if (s.cpteOrigenDesdeGrid)
            s.p.ComprobanteOrigen = textoONulo(vb::Trim(c(ColCpteOrigen).mid(4, 13)));
        return s.p.ComprobanteOrigen;
    }

    QString ivari() const
    {
        const vb::Currency tasa = Moneda(c(ColIVA));
        if (tasa == vb::Currency() && vb::CInt(Moneda(c(ColEsExento)).toDouble()) != -1)
            return Numero(s.cmn.piva());
        return Numero(tasa);
    }

    QString cantidadPorUnidad(int col) const
    {
        return Numero(static_cast<double>(s.signoPasada) * vb::CLng(Doble(c(col))));
    }

    // CantidadUD and IdUnidadBase; false when neither is written.
    bool unidadBase(double q, QString& cantidadUD, QString& unidadBase) const
    {
        const double sgn = s.signoPasada;
        s.grid.setTextMatrix(fila, ColUnidadEquiv, Codigo4(t(ColUnidadEquiv)));
        if (t(ColPesable).isEmpty())
            s.grid.setTextMatrix(fila, ColPesable, QStringLiteral("0"));
        const double base = Moneda(c(ColCantidadUdBase)).toDouble();
        if (Verdad(t(ColPesable))) {
            if (t(ColUnidadBase).isEmpty())
                return false;
            cantidadUD = Numero(sgn * parte(base));
            unidadBase = Texto(Codigo4(t(ColUnidadBase)));
        } else if (s.confirmaUDEquiv) {
            cantidadUD = Numero(sgn * parte(Moneda(c(ColCantidadEquiv)).toDouble()));
            unidadBase = Texto(Codigo4(t(ColUnidadEquiv)));
        } else if (!t(ColUnidadBase).isEmpty()) {
            unidadBase = Texto(Codigo4(t(ColUnidadBase)));
            if (item.tieneLoteOSerie())
                cantidadUD = Numero(sgn * item.CantidadBase);
            else if (sgn < 0 || q == 0 || base != 0)
                cantidadUD = Numero(sgn * parte(base));
            else
                cantidadUD = Numero(q);
        } else {
            unidadBase = Texto(Codigo4(t(ColUnidad)));
            cantidadUD = Numero(item.tieneLoteOSerie() ? q : sgn * parte(Moneda(c(ColCantidad)).toDouble()));
        }
        return true;
    }

    QString controladoPor() const
    {
        if (!t(ColControladoPor).isEmpty())
            return Texto(t(ColControladoPor));
        if (!t(ColLoteAduana).isEmpty())
            return Texto(t(ColLoteAduana));
        return Texto(vb::Trim(s.p.Aduana));
    }

    QString unegocio() const
    {
        const QString unidad = vb::Trim(startup::gUNegocio);
        return Igual(unidad, kNull) ? kNull : Texto(Codigo4(unidad));
    }
};

} // namespace

SentenciaStock SentenciaMovimiento(PosteoStock& s, int fila, const ItemStock& item, double cantidadFila,
                                   int itemsFila)
{
    const Movimiento m{s, fila, item, cantidadFila, itemsFila};
    dravont2::Util& util = startup::gUtil();
    Fila f;
    f.texto("TC", Codigo4(s.TC));
    f.texto("IdComprobante", s.SucNroLetra);
    if (!s.esCompras)
        f.agrega("IdComplemento", vb::Trim(s.IdComplemento));
    f.agrega("Secuencia", vb::plainDecimal(s.secuencia));
    f.agrega("Fecha", s.fechaLiteral);
    if (!vb::Trim(startup::gCaja).isEmpty()) {
        startup::gCaja = SinComillas(startup::gCaja);
        f.texto("IdCaja", Codigo4(startup::gCaja));
    }
    f.texto("IdDeposito", m.deposito());
    if (s.p.EsTransferencia)
        f.agrega("IDDEPOSITO_DESTINO", textoONulo(m.destino()));
    f.texto("IdPosicion", SinComillas(m.t(ColAncho)));
    f.texto("IdArticulo", m.articulo());
    f.texto("Descripcion", m.t(ColDescripcion).left(s.cmn.gLenDesc));
    f.agrega("NroLote", loteOSerie(item.Lote));
    f.agrega("ControladoPor", m.controladoPor());
    const QString origenLote = m.t(ColLoteOrigen).isEmpty() ? vb::Trim(s.p.LoteOrigen) : m.t(ColLoteOrigen);
    if (!origenLote.isEmpty())
        f.texto("IdOrigen", Codigo4(origenLote));
    f.agrega("NroSerie", loteOSerie(item.Serie));
    f.agrega("IdUnidad", m.t(ColUnidad).isEmpty() ? kNull : Texto(Codigo4(m.t(ColUnidad))));
    const double q = s.signoPasada * item.Cantidad;
    f.agrega("Cantidad", Numero(q));
    QString cantidadUD, unidadBase;
    if (m.unidadBase(q, cantidadUD, unidadBase)) {
        f.agrega("CantidadUD", cantidadUD);
        f.agrega("IdUnidadBase", unidadBase);
    }
    const QString cuenta = m.cuenta();
    if (!Igual(cuenta, kNull))
        f.texto("CuentaProveedor", cuenta);
    f.agrega("IdMotivoStock", m.motivo());
    f.agrega("PrecioVenta", Numero(m.c(ColImporte)));
    f.agrega("Importe_S_Iva", Numero(m.c(ColPrecioSinIVA)));
    f.agrega("Costo", Numero(m.costo()));
    f.agrega("Impuestos", Numero(Moneda(m.c(ColImpuestos)) + Moneda(m.c(ColITC))));
    f.agrega("DtoItem", Numero(m.c(ColPorcDto)));
    f.agrega("Tc_Origen", m.tcOrigen());
    f.agrega("IdComprobante_Origen", m.cpteOrigen());
    f.agrega("Id_Origen", Numero(m.c(ColIdCpteOrigen)));
    f.agrega("IVARI", m.ivari());
    f.agrega("IVARNI", Numero(m.c(ColIVARNI)));
    if (!Igual(vb::Trim(s.p.IdTecnico), kNull))
        f.texto("IdTecnico", Codigo4(s.p.IdTecnico));
    if (m.t(ColCoeficiente).isEmpty())
        s.grid.setTextMatrix(fila, ColCoeficiente, QStringLiteral("1"));
    f.agrega("EQUIV_UDBASE", Numero(m.c(ColCoeficiente)));
    f.agrega("IDINSERT", Numero(m.c(ColIdInsert)));
    f.agrega("IDCOMPULSA", Numero(m.c(ColIdCompulsa)));
    f.agrega("Oferta", Numero(m.c(ColOferta)));
    f.texto("IdVendedor", s.p.IdVendedor);
    f.agrega("Importe_Ud", Numero(m.c(ColImporteUd)));
    f.texto("Ud_Pr", util.FormateaCodigo(m.c(ColUnidadPrecio), 4));
    f.agrega("UNEGOCIO", m.unegocio());
    f.texto("ARTMONEDA", Codigo4(s.p.ArtMoneda));
    f.agrega("ARTCOTIZACION", Numero(s.p.ArtCotizacion));
    f.agrega("EnComodato", Numero(m.c(ColEnComodato)));
    s.enComodato = s.enComodato || Moneda(m.c(ColEnComodato)) == vb::Currency::fromScaled(vb::Currency::Scale);
    f.agrega("CANT_BL", m.cantidadPorUnidad(ColBultos));
    f.agrega("CANT_KG", m.cantidadPorUnidad(ColCantidadPeso));
    f.agrega("CANT_M3", m.cantidadPorUnidad(ColCantidadVolumen));
    return f.sentencia(!s.p.GeneraSentenciaSQL);
}

} // namespace vouchers::stock
