#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"

#include "db/DB_Dll.h"
#include "numbering/ast.h"
#include "platform/controls/FlexGrid.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"

namespace vouchers {

namespace {

QString flag(bool valor)
{
    return valor ? QStringLiteral("-1") : QStringLiteral("0");
}

bool mismoTexto(const QString& a, const QString& b)
{
    return vb::SameText(a, b);
}

} // namespace

void CargaComprobante::filaArticulo()
{
    m_fila = ultima();
    if (m_reglas.niega)
        m_niega = true;
    pasos({
        [&] { pone(ColArticulo, lin(QStringLiteral("IdArticulo"))); },
        [&] { pone(ColDescripcion, lin(QStringLiteral("Descripcion"))); },
        [&] { pone(ColUnidad, lin(lineaDePeso() ? QStringLiteral("IdUnidadBase") : QStringLiteral("IdUnidad"))); },
        [&] { pone(ColUnidadOrigen, lin(QStringLiteral("IdUnidad"))); },
        [&] { pone(ColSecuenciaOrigen, lin(QStringLiteral("Secuencia"))); },
    });
    unidadesYCantidad();
    preciosLinea();
    datosArticulo();
    coeficiente();
    importesFila();
}

// An order line kept in another unit of an article sold by weight is shown
// in the weight unit.
bool CargaComprobante::lineaDePeso() const
{
    const QString kg = vb::Trim(startup::gUnidadKG);
    return mismoTexto(lin(QStringLiteral("TC")), QStringLiteral("NP")) && mismoTexto(lin(QStringLiteral("IdUnidadBase")), kg)
           && !mismoTexto(lin(QStringLiteral("IdUnidad")), kg);
}

void CargaComprobante::unidadesYCantidad()
{
    const QString cantidad = QStringLiteral("Cantidad");
    pasos({
        [&] {
            if (m_niega)
                m_aplicado = -m_aplicado;
        },
        [&] {
            if (m_niega) {
                pone(ColCantidad, textoNumero(linNum(cantidad) * -1 - m_aplicado));
                return;
            }
            if (esHost("Quenzal"))
                pone(ColCantidad, textoNumero(m_pendiente));
            else if (lineaDePeso())
                pone(ColCantidad, lin(QStringLiteral("CANT_KG")));
            else
                pone(ColCantidad, textoNumero(linNum(cantidad) - m_aplicado));
            // A negative delivery note of which nothing is applied keeps its sign.
            const bool rmNegativo = esTC("RM") && !linCrudo(cantidad).isNull() && linNum(cantidad) < 0 && m_aplicado == 0;
            if (importeDe(celda(ColCantidad)).scaled() < 0 && !rmNegativo)
                pone(ColCantidad, QStringLiteral("0"));
        },
        [&] { pone(ColUnidadEquiv, lin(QStringLiteral("IdUnidadBase"))); },
        [&] {
            if (esHost("Quenzal"))
                pone(ColCantidadEquiv, textoNumero(m_pendiente));
            else if (esHost("Quistrel"))
                pone(ColCantidadEquiv, celda(ColCantidad));
            else
                pone(ColCantidadEquiv, lin(QStringLiteral("CantidadUd")));
        },
    });
}

void CargaComprobante::preciosLinea()
{
    const QString importe = QStringLiteral("importe");
    const QString sinIva = QStringLiteral("Importe_S_IVA");
    pasos({
        [&] {
            if (m_op.ConvertirMoneda)
                pone(ColImporte, textoNumero(linNum(importe) * cotizacion()));
            else if (recortado(m_cabecera, QStringLiteral("CondicionIva")) == QLatin1String("1") && !linCrudo(importe).isNull()
                     && !linCrudo(sinIva).isNull() && linNum(importe) > linNum(sinIva) && !m_preciosFinales)
                pone(ColImporte, lin(sinIva));
            else
                pone(ColImporte, lin(importe));
        },
        [&] {
            const QVariant exento = linCrudo(QStringLiteral("exento"));
            if (exento.isNull() || marca(m_lineas, QStringLiteral("exento")))
                return;
            const QString letra = numbering::ObtieneLetraComprobante(m_condIva, valor(m_cabecera, QStringLiteral("CondicionIva")));
            if (letra != QLatin1String("B"))
                return;
            if (m_op.ConvertirMoneda)
                pone(ColPrecioConIVA, textoNumero(linNum(importe) * cotizacion()));
            else if (m_preciosFinales)
                pone(ColPrecioConIVA, textoNumero(linNum(importe) - linNum(QStringLiteral("Impuestos"))));
            else
                pone(ColPrecioConIVA, lin(importe));
        },
    });
    if (m_sistemaCompras)
        return;
    pasos({
        [&] { pone(ColPorcDto, lin(QStringLiteral("PorcDto"))); },
        [&] { pone(ColLista, lin(QStringLiteral("IdLista"))); },
        [&] { pone(ColEnComodato, valor(m_cabecera, QStringLiteral("EnComodato")) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")); },
        [&] {
            if (m_depositoEnCptes)
                pone(ColDeposito, lin(QStringLiteral("IdDeposito")));
        },
    });
}

// What the article master says of the line's article.
void CargaComprobante::datosArticulo()
{
    if (!m_hallado)
        return;
    const ado::Recordset& art = *m_articulo;
    auto bandera = [&](int col, const QString& campo) { pone(col, flag(marca(art, campo))); };
    pasos({
        [&] { pone(ColIdTipo, descripcionTipo(valor(art, QStringLiteral("idTipo")))); },
        [&] { pone(ColPresentacion, recortado(art, QStringLiteral("Presentacion"))); },
        [&] { bandera(ColEsExento, QStringLiteral("exento")); },
        [&] { bandera(ColPideSerie, QStringLiteral("UsaSerie")); },
        [&] {
            bandera(ColPideLote, QStringLiteral("UsaLote"));
            if (startup::gAsignacionAutomaticaDeLoteING || startup::gAsignacionAutomaticaDeLoteINGOP)
                pone(ColPideLote, QStringLiteral("-1"));
        },
        [&] { bandera(ColPerecedero, QStringLiteral("Perecedero")); },
        [&] { pone(ColCoeficiente, QStringLiteral("1")); },
        [&] { pone(ColTipoCoeficiente, QStringLiteral("*")); },
        [&] { bandera(ColPideTalle, QStringLiteral("UsaTalle")); },
        [&] { bandera(ColPideEquivalencia, QStringLiteral("PIDEEQUIVALENCIA")); },
        [&] { bandera(ColPesable, QStringLiteral("pesable")); },
        [&] { pone(ColCodigoBarra, recortado(art, QStringLiteral("CodigoBarra"))); },
        [&] { pone(ColCuentaContable, recortado(art, QStringLiteral("CuentaContable"))); },
        [&] { pone(ColCodigoProveedor, recortado(art, QStringLiteral("CodigoArtProveedor"))); },
        [&] {
            pone(ColIVA, valor(art, QStringLiteral("TasaIVA")));
            if (importeDe(celda(ColIVA)).scaled() == 0)
                pone(ColIVA, textoNumero(m_cmn.piva()));
        },
        [&] { pone(ColImporteSinIVAOrigen, lin(QStringLiteral("Importe_S_IVA"))); },
    });
}

// A voucher's lines share a few article types: each is read once per call.
// A read that failed (its box already shown) is not kept, so the next line
// tries again.
QString CargaComprobante::descripcionTipo(const QString& idTipo)
{
    const auto leido = m_tiposArticulo.constFind(idTipo);
    if (leido != m_tiposArticulo.cend())
        return *leido;
    db::DB_Dll& db = startup::gDB();
    const QString descripcion = db.DatosTabla(QStringLiteral("V_TA_TipoArticulo"), idTipo, QStringLiteral("Descripcion"),
                                              QStringLiteral("IdTipo"), 8, {}, true, false)
                                    .toString();
    if (db.gCnn().errors().Count() == 0)
        m_tiposArticulo.insert(idTipo, descripcion);
    return descripcion;
}

// The unit coefficient of a line kept in a unit other than its base unit.
void CargaComprobante::coeficiente()
{
    const QString campo = m_sistemaCompras ? QStringLiteral("Equiv_UDBase") : QStringLiteral("CantidadUd");
    pasos({[&] {
        const QVariant base = linCrudo(QStringLiteral("IdUnidadBase"));
        const QVariant unidad = linCrudo(QStringLiteral("IdUnidad"));
        if (linCrudo(campo).isNull())
            pone(ColCoeficiente, QStringLiteral("1"));
        else if (!base.isNull() && !unidad.isNull() && !mismoTexto(base.toString(), unidad.toString()))
            pone(ColCoeficiente, lin(campo));
    }});
}

} // namespace vouchers
