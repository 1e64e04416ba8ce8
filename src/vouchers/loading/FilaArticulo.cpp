/*
 * Writes one stored article line into the row that was the grid's last when the FilaArticulo was
 * built. escribe runs a fixed order: identity and units, then unidadesYCantidad, preciosLinea,
 * datosArticulo, coeficiente and importesFila. Later steps read cells written by earlier ones,
 * such as the quantity for its sign check, so the order matters. m_pedido and m_dePeso are set in
 * the third identity step and read by every unit and quantity step after it. Carga carries shared
 * state: niega can be turned on in escribe and is read by the quantity steps.
 */
#include "vouchers/loading/FilaArticulo.h"

#include "vouchers/loading/Carga.h"
#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/LecturasPrevias.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"

#include "numbering/ast.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"

namespace vouchers {

namespace {

QString flag(bool valor)
{
    // Mark columns hold -1 for true and 0 for false.
    return valor ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

FilaArticulo::FilaArticulo(Carga& carga, const FilaGuardada& linea, controls::FlexGrid& grid,
                           LecturasPrevias& lecturas, FusionLineas& fusion, std::unique_ptr<ado::Recordset>& articulo,
                           const FilaGuardada& ficha, bool hallado, double aplicado, double pendiente)
    : m_carga(carga), m_linea(linea), m_grid(grid), m_lecturas(lecturas), m_fusion(fusion), m_articulo(articulo),
      m_ficha(ficha), m_hallado(hallado), m_aplicado(aplicado), m_pendiente(pendiente), m_fila(grid.Rows() - 1)
{
}

QString FilaArticulo::celda(int col) const
{
    return m_grid.TextMatrix(m_fila, col);
}

void FilaArticulo::pone(int col, const QString& texto)
{
    m_grid.setTextMatrix(m_fila, col, texto);
}

void FilaArticulo::poneNumero(int col, double numero)
{
    m_grid.setNumberMatrix(m_fila, col, numero);
}

void FilaArticulo::poneCampo(int col, const FilaGuardada& fila, Campo campo, bool recorta)
{
    // Example: a stored 7.5 goes in as a number, while a Null or text value goes in as text.
    if (const std::optional<double> numero = fila.guardado(campo))
        poneNumero(col, *numero);
    else
        pone(col, recorta ? fila.recortado(campo) : fila.texto(campo));
}

void FilaArticulo::escribe()
{
    // This method only turns niega on, never off.
    if (m_carga.reglas.niega)
        m_carga.niega = true;
    m_carga.pasos({
        [&] { pone(ColArticulo, m_linea.recortado(Campo::IdArticulo)); },
        [&] { pone(ColDescripcion, m_linea.recortado(Campo::Descripcion)); },
        [&] {
            // Both flags must be set before the next step, which shows a weight line in its base
            // unit.
            m_pedido = vb::SameText(m_linea.recortado(Campo::TC), QStringLiteral("NP"));
            m_dePeso = lineaDePeso();
        },
        [&] { pone(ColUnidad, m_linea.recortado(m_dePeso ? Campo::IdUnidadBase : Campo::IdUnidad)); },
        [&] { pone(ColUnidadOrigen, m_linea.recortado(Campo::IdUnidad)); },
        [&] { poneCampo(ColSecuenciaOrigen, m_linea, Campo::Secuencia); },
    });
    unidadesYCantidad();
    preciosLinea();
    datosArticulo();
    coeficiente();
    importesFila();
}

// An order line kept in another unit of an article sold by weight is shown
// in the weight unit.
bool FilaArticulo::lineaDePeso() const
{
    const QString kg = vb::Trim(startup::gUnidadKG);
    // Example: with gUnidadKG "KG", an NP line with base unit KG and unit BOL gives true. An NP
    // line already in KG gives false.
    return m_pedido && vb::SameText(m_linea.recortado(Campo::IdUnidadBase), kg)
           && !vb::SameText(m_linea.recortado(Campo::IdUnidad), kg);
}

void FilaArticulo::unidadesYCantidad()
{
    const Campo cantidad = Campo::Cantidad;
    m_carga.pasos({
        [&] {
            // This step must run before the quantity step, which subtracts the negated value.
            if (m_carga.niega)
                m_aplicado = -m_aplicado;
        },
        [&] {
            const double q = m_linea.numero(cantidad);
            if (m_carga.niega) {
                // Example: q 10 and applied 3 become 10*-1-(-3) = -7. This branch returns before
                // the clamp below, so the negative stays.
                poneNumero(ColCantidad, q * -1 - m_aplicado);
                return;
            }
            // One host takes the pending quantity, and a weight line takes CantKg instead of q
            // minus the applied quantity.
            if (m_carga.esHost(Programa::Quenzal))
                poneNumero(ColCantidad, m_pendiente);
            else if (m_dePeso)
                poneCampo(ColCantidad, m_linea, Campo::CantKg);
            else
                poneNumero(ColCantidad, q - m_aplicado);
            // A negative delivery note of which nothing is applied keeps its sign.
            const bool rmNegativo = m_carga.esTC(u"RM") && !m_linea.nulo(cantidad) && q < 0 && m_aplicado == 0;
            // Example: an RM line with q -5 and nothing applied keeps -5. q 4 with 6 applied gives
            // -2, which becomes 0.
            if (importeCelda(ColCantidad).scaled() < 0 && !rmNegativo)
                poneNumero(ColCantidad, 0);
        },
        [&] { pone(ColUnidadEquiv, m_linea.recortado(Campo::IdUnidadBase)); },
        [&] {
            // One host copies the quantity cell as it stands after the clamp above.
            if (m_carga.esHost(Programa::Quenzal))
                poneNumero(ColCantidadEquiv, m_pendiente);
            else if (m_carga.esHost(Programa::Quistrel))
                pone(ColCantidadEquiv, celda(ColCantidad));
            else
                poneCampo(ColCantidadEquiv, m_linea, Campo::CantidadUd);
        },
    });
}

void FilaArticulo::preciosLinea()
{
    const Campo importe = Campo::Importe;
    const Campo sinIva = Campo::ImporteSinIva;
    const bool convierte = m_carga.op.ConvertirMoneda;
    m_carga.pasos({
        [&] {
            // The taxless price is taken when the header condition is "1", both amounts are set,
            // importe exceeds it, and prices are not final. Example: 121 against 100 puts 100.
            if (convierte)
                poneNumero(ColImporte, m_linea.numero(importe) * m_carga.cotizacion());
            else if (m_carga.leidaCabecera.recortado(Campo::CondicionIva) == QLatin1String("1") && !m_linea.nulo(importe)
                     && !m_linea.nulo(sinIva) && m_linea.numero(importe) > m_linea.numero(sinIva)
                     && !m_carga.preciosFinales)
                poneCampo(ColImporte, m_linea, sinIva);
            else
                poneCampo(ColImporte, m_linea, importe);
        },
        [&] {
            // A Null Exento skips this as a marked one does; the price with tax is filled only for
            // a letter-B voucher.
            if (m_linea.nulo(Campo::Exento) || m_linea.marca(Campo::Exento))
                return;
            const QString letra =
                numbering::ObtieneLetraComprobante(m_carga.condIva, m_carga.leidaCabecera.texto(Campo::CondicionIva));
            if (letra != QLatin1String("B"))
                return;
            if (convierte)
                poneNumero(ColPrecioConIVA, m_linea.numero(importe) * m_carga.cotizacion());
            else if (m_carga.preciosFinales)
                poneNumero(ColPrecioConIVA, m_linea.numero(importe) - m_linea.numero(Campo::Impuestos));
            else
                poneCampo(ColPrecioConIVA, m_linea, importe);
        },
    });
    // Purchases get no discount, list, loan or depot columns.
    if (m_carga.sistemaCompras)
        return;
    m_carga.pasos({
        [&] { poneCampo(ColPorcDto, m_linea, Campo::PorcDto); },
        [&] { pone(ColLista, m_linea.recortado(Campo::IdLista)); },
        [&] {
            // Only a stored "1" gives "1"; any other text, Null included, gives "0".
            pone(ColEnComodato, m_carga.leidaCabecera.texto(Campo::EnComodato) == QLatin1String("1") ? QStringLiteral("1")
                                                                                                   : QStringLiteral("0"));
        },
        [&] {
            if (m_carga.depositoEnCptes)
                pone(ColDeposito, m_linea.recortado(Campo::IdDeposito));
        },
    });
}

// What the article master says of the line's article.
void FilaArticulo::datosArticulo()
{
    // With no master row, every article column here keeps its earlier text.
    if (!m_hallado)
        return;
    auto bandera = [&](int col, Campo campo) { pone(col, flag(m_ficha.marca(campo))); };
    auto recortado = [&](Campo campo) { return m_ficha.recortado(campo); };
    m_carga.pasos({
        [&] { pone(ColIdTipo, m_lecturas.descripcionTipo(m_ficha.texto(Campo::IdTipo))); },
        [&] { pone(ColPresentacion, recortado(Campo::Presentacion)); },
        [&] { bandera(ColEsExento, Campo::Exento); },
        [&] { bandera(ColPideSerie, Campo::UsaSerie); },
        [&] {
            bandera(ColPideLote, Campo::UsaLote);
            // Automatic lot assignment forces the lot mark on, whatever the master says.
            if (startup::gAsignacionAutomaticaDeLoteING || startup::gAsignacionAutomaticaDeLoteINGOP)
                pone(ColPideLote, QStringLiteral("-1"));
        },
        [&] { bandera(ColPerecedero, Campo::Perecedero); },
        [&] { pone(ColCoeficiente, QStringLiteral("1")); },
        [&] { pone(ColTipoCoeficiente, QStringLiteral("*")); },
        [&] { bandera(ColPideTalle, Campo::UsaTalle); },
        [&] { bandera(ColPideEquivalencia, Campo::PideEquivalencia); },
        [&] { bandera(ColPesable, Campo::Pesable); },
        [&] { pone(ColCodigoBarra, recortado(Campo::CodigoBarra)); },
        [&] { pone(ColCuentaContable, recortado(Campo::CuentaContable)); },
        [&] { pone(ColCodigoProveedor, recortado(Campo::CodigoArtProveedor)); },
        [&] {
            poneCampo(ColIVA, m_ficha, Campo::TasaIva, false);
            // A zero or empty master rate falls back to cmn.piva().
            if (importeCelda(ColIVA).scaled() == 0)
                poneNumero(ColIVA, m_carga.cmn.piva());
        },
        [&] { poneCampo(ColImporteSinIVAOrigen, m_linea, Campo::ImporteSinIva); },
    });
}

// The unit coefficient of a line kept in a unit other than its base unit.
void FilaArticulo::coeficiente()
{
    // Purchases read the base-unit equivalence; sales read CantidadUd.
    const Campo campo = m_carga.sistemaCompras ? Campo::EquivUdBase : Campo::CantidadUd;
    m_carga.pasos({[&] {
        const bool sinBase = m_linea.nulo(Campo::IdUnidadBase);
        const bool sinUnidad = m_linea.nulo(Campo::IdUnidad);
        // A Null coefficient field gives "1". Equal units, or a missing unit, leave the cell as
        // datosArticulo set it. Example: base KG, unit CAJA and CantidadUd 12 put 12.
        if (m_linea.nulo(campo))
            pone(ColCoeficiente, QStringLiteral("1"));
        else if (!sinBase && !sinUnidad
                 && !vb::SameText(m_linea.valor(Campo::IdUnidadBase).toString(), m_linea.valor(Campo::IdUnidad).toString()))
            poneCampo(ColCoeficiente, m_linea, campo);
    }});
}

} // namespace vouchers
