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
    m_fusionada = false;
    if (m_reglas.niega)
        m_niega = true;
    pasos({
        [&] { pone(ColArticulo, lin(Campo::IdArticulo)); },
        [&] { pone(ColDescripcion, lin(Campo::Descripcion)); },
        [&] { pone(ColUnidad, lin(lineaDePeso() ? Campo::IdUnidadBase : Campo::IdUnidad)); },
        [&] { pone(ColUnidadOrigen, lin(Campo::IdUnidad)); },
        [&] { pone(ColSecuenciaOrigen, lin(Campo::Secuencia)); },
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
    return mismoTexto(lin(Campo::TC), QStringLiteral("NP")) && mismoTexto(lin(Campo::IdUnidadBase), kg)
           && !mismoTexto(lin(Campo::IdUnidad), kg);
}

void CargaComprobante::unidadesYCantidad()
{
    const Campo cantidad = Campo::Cantidad;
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
            if (esHost(Programa::Quenzal))
                pone(ColCantidad, textoNumero(m_pendiente));
            else if (lineaDePeso())
                pone(ColCantidad, lin(Campo::CantKg));
            else
                pone(ColCantidad, textoNumero(linNum(cantidad) - m_aplicado));
            // A negative delivery note of which nothing is applied keeps its sign.
            const bool rmNegativo = esTC("RM") && !linNulo(cantidad) && linNum(cantidad) < 0 && m_aplicado == 0;
            if (importeDe(celda(ColCantidad)).scaled() < 0 && !rmNegativo)
                pone(ColCantidad, QStringLiteral("0"));
        },
        [&] { pone(ColUnidadEquiv, lin(Campo::IdUnidadBase)); },
        [&] {
            if (esHost(Programa::Quenzal))
                pone(ColCantidadEquiv, textoNumero(m_pendiente));
            else if (esHost(Programa::Quistrel))
                pone(ColCantidadEquiv, celda(ColCantidad));
            else
                pone(ColCantidadEquiv, lin(Campo::CantidadUd));
        },
    });
}

void CargaComprobante::preciosLinea()
{
    const Campo importe = Campo::Importe;
    const Campo sinIva = Campo::ImporteSinIva;
    pasos({
        [&] {
            if (m_op.ConvertirMoneda)
                pone(ColImporte, textoNumero(linNum(importe) * cotizacion()));
            else if (recortado(m_cabecera, Campo::CondicionIva) == QLatin1String("1") && !linNulo(importe)
                     && !linNulo(sinIva) && linNum(importe) > linNum(sinIva) && !m_preciosFinales)
                pone(ColImporte, lin(sinIva));
            else
                pone(ColImporte, lin(importe));
        },
        [&] {
            if (linNulo(Campo::Exento) || marca(m_lineas, Campo::Exento))
                return;
            const QString letra = numbering::ObtieneLetraComprobante(m_condIva, valor(m_cabecera, Campo::CondicionIva));
            if (letra != QLatin1String("B"))
                return;
            if (m_op.ConvertirMoneda)
                pone(ColPrecioConIVA, textoNumero(linNum(importe) * cotizacion()));
            else if (m_preciosFinales)
                pone(ColPrecioConIVA, textoNumero(linNum(importe) - linNum(Campo::Impuestos)));
            else
                pone(ColPrecioConIVA, lin(importe));
        },
    });
    if (m_sistemaCompras)
        return;
    pasos({
        [&] { pone(ColPorcDto, lin(Campo::PorcDto)); },
        [&] { pone(ColLista, lin(Campo::IdLista)); },
        [&] { pone(ColEnComodato, valor(m_cabecera, Campo::EnComodato) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")); },
        [&] {
            if (m_depositoEnCptes)
                pone(ColDeposito, lin(Campo::IdDeposito));
        },
    });
}

// What the article master says of the line's article.
void CargaComprobante::datosArticulo()
{
    if (!m_hallado)
        return;
    const ado::Recordset& art = *m_articulo;
    auto bandera = [&](int col, Campo campo) { pone(col, flag(marca(art, campo))); };
    pasos({
        [&] { pone(ColIdTipo, descripcionTipo(valor(art, Campo::IdTipo))); },
        [&] { pone(ColPresentacion, recortado(art, Campo::Presentacion)); },
        [&] { bandera(ColEsExento, Campo::Exento); },
        [&] { bandera(ColPideSerie, Campo::UsaSerie); },
        [&] {
            bandera(ColPideLote, Campo::UsaLote);
            if (startup::gAsignacionAutomaticaDeLoteING || startup::gAsignacionAutomaticaDeLoteINGOP)
                pone(ColPideLote, QStringLiteral("-1"));
        },
        [&] { bandera(ColPerecedero, Campo::Perecedero); },
        [&] { pone(ColCoeficiente, QStringLiteral("1")); },
        [&] { pone(ColTipoCoeficiente, QStringLiteral("*")); },
        [&] { bandera(ColPideTalle, Campo::UsaTalle); },
        [&] { bandera(ColPideEquivalencia, Campo::PideEquivalencia); },
        [&] { bandera(ColPesable, Campo::Pesable); },
        [&] { pone(ColCodigoBarra, recortado(art, Campo::CodigoBarra)); },
        [&] { pone(ColCuentaContable, recortado(art, Campo::CuentaContable)); },
        [&] { pone(ColCodigoProveedor, recortado(art, Campo::CodigoArtProveedor)); },
        [&] {
            pone(ColIVA, valor(art, Campo::TasaIva));
            if (importeDe(celda(ColIVA)).scaled() == 0)
                pone(ColIVA, textoNumero(m_cmn.piva()));
        },
        [&] { pone(ColImporteSinIVAOrigen, lin(Campo::ImporteSinIva)); },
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
    const Campo campo = m_sistemaCompras ? Campo::EquivUdBase : Campo::CantidadUd;
    pasos({[&] {
        const bool sinBase = linNulo(Campo::IdUnidadBase);
        const bool sinUnidad = linNulo(Campo::IdUnidad);
        if (linNulo(campo))
            pone(ColCoeficiente, QStringLiteral("1"));
        else if (!sinBase && !sinUnidad && !mismoTexto(linCrudo(Campo::IdUnidadBase).toString(), linCrudo(Campo::IdUnidad).toString()))
            pone(ColCoeficiente, lin(campo));
    }});
}

} // namespace vouchers
