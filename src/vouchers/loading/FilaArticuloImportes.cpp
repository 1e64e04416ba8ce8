#include "vouchers/loading/FilaArticulo.h"

#include "vouchers/loading/Carga.h"
#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/FusionLineas.h"
#include "vouchers/loading/LecturasPrevias.h"
#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/FlexGridCells.h"

#include "db/DB_Dll.h"
#include "articles/Stock.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Colors.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <cmath>

namespace vouchers {

namespace {

// An empty cell (a line's Null amounts leave theirs so) is worth 0, as its
// text reads.
vb::Currency importe(const QString& texto)
{
    return texto.isEmpty() ? vb::Currency() : startup::gUtil().ValorMoneda(texto);
}

// The amount of a number's text, from the number where it gives it exactly;
// the text is made only when it must be read.
template <typename Texto>
vb::Currency importe(std::optional<double> numero, const Texto& texto)
{
    if (numero)
        if (const std::optional<vb::Currency> exacta = monedaExacta(*numero))
            return *exacta;
    return importe(texto());
}

} // namespace

vb::Currency FilaArticulo::importeCelda(int col) const
{
    return importe(m_grid.NumberMatrix(m_fila, col), [&] { return celda(col); });
}

void FilaArticulo::importesFila()
{
    m_carga.pasos({
        [&] {
            if (m_linea.nulo(Campo::IdUnidadBase))
                pone(ColUnidadBase, celda(ColUnidad));
            else
                pone(ColUnidadBase, m_linea.recortado(Campo::IdUnidadBase));
        },
        [&] {
            if (!m_linea.nulo(Campo::Presentacion))
                pone(ColPresentacion, m_linea.recortado(Campo::Presentacion));
        },
    });
    importesLinea();
    if (!m_carga.op.ConvertirMoneda && !m_carga.sistemaCompras)
        listaYPreciosFinales();
    lotesEImpuestos();
    if (startup::gMaderera && !m_carga.sistemaCompras)
        medidasMaderera();
    cierreFila();
}

void FilaArticulo::importesLinea()
{
    if (m_carga.op.ConvertirMoneda) {
        auto convertido = [&](int col, double valor) { poneNumero(col, valor * m_carga.cotizacion()); };
        m_carga.pasos({
            [&] { convertido(ColCosto, m_linea.numero(Campo::Costo)); },
            [&] { convertido(ColPrecioSinIVA, m_linea.numero(Campo::ImporteSinIva)); },
            [&] { convertido(ColImpuestos, m_linea.numero(Campo::Impuestos)); },
            [&] { convertido(ColITC, m_linea.moneda(Campo::ITC).toDouble()); },
            [&] { convertido(ColTotal, m_linea.numero(Campo::Total)); },
        });
        return;
    }
    m_carga.pasos({
        [&] {
            // A purchase line is loaded at the current cost of its stored article.
            if (m_carga.sistemaCompras)
                pone(ColCosto, costoArticulo());
            else
                poneCampo(ColCosto, m_linea, Campo::Costo);
        },
        [&] { poneCampo(ColPrecioSinIVA, m_linea, Campo::ImporteSinIva); },
        [&] { poneCampo(ColImpuestos, m_linea, Campo::Impuestos); },
        [&] { poneCampo(ColITC, m_linea, Campo::ITC); },
        [&] { poneCampo(ColTotal, m_linea, Campo::Total); },
    });
}

// The master's cost by the line's stored code, which comes back as the
// invariant text of the number ("7.5"): the cell takes it in the regional form.
QString FilaArticulo::costoArticulo()
{
    const QString costo = m_lecturas.datoArticulo(m_linea.valor(Campo::IdArticulo).toString(), QStringLiteral("Costo"));
    return costo.isEmpty() ? costo : vb::CStr(vb::Val(costo));
}

void FilaArticulo::listaYPreciosFinales()
{
    if (!m_linea.nulo(Campo::IdLista)) {
        m_carga.pasos({[&] {
            const bool conIva = m_lecturas.listaConIva(m_linea.texto(Campo::IdArticulo), m_linea.texto(Campo::IdLista));
            pone(ColListaConIVA, conIva ? QStringLiteral("-1") : QStringLiteral("0"));
        }});
        if (m_carga.reglas.conservaPreciosLista)
            return;
        // The stored price carries no tax: Importe_S_IVA and importe both set and equal.
        const bool sinImpuesto = !m_linea.nulo(Campo::ImporteSinIva) && !m_linea.nulo(Campo::Importe)
                                 && m_linea.numero(Campo::ImporteSinIva) == m_linea.numero(Campo::Importe);
        if (m_carga.preciosFinales && sinImpuesto
            && std::fabs(m_linea.numero(Campo::TotalFinal)) > std::fabs(m_linea.numero(Campo::Total)))
            m_carga.pasos({[&] { poneCampo(ColTotal, m_linea, Campo::TotalFinal); },
                           [&] { precioFinal(m_linea.numero(Campo::TotalFinal)); }});
        return;
    }
    if (!m_carga.preciosFinales)
        return;
    m_carga.pasos({
        [&] { poneCampo(ColTotal, m_linea, Campo::TotalFinal); },
        [&] {
            const double total = m_linea.numero(Campo::Total);
            if (total <= 0)
                precioFinal(m_linea.numero(Campo::TotalFinal));
            else if (m_linea.moneda(Campo::PorcDto).scaled() <= 0)
                precioFinal(total);
        },
    });
}

// The unit price from a stored total; a line of quantity 0 keeps its price.
void FilaArticulo::precioFinal(double total)
{
    const double cantidad = m_linea.numero(Campo::Cantidad);
    if (cantidad == 0)
        return;
    pone(ColImporte, startup::FmtMoneda(vb::Trim(vb::CStr(total / cantidad)), -1, false));
}

// The line total with both per-unit taxes for the whole quantity.
QString FilaArticulo::totalGravado() const
{
    const vb::Currency q = importeCelda(ColCantidad);
    return textoMoneda(importeCelda(ColTotal) + q * importeCelda(ColImpuestos) + q * importeCelda(ColITC));
}

void FilaArticulo::lotesEImpuestos()
{
    if (!m_pedido)
        m_carga.pasos({
            [&] { pone(ColNroLote, m_linea.recortado(Campo::NroLote)); },
            [&] { pone(ColNroSerie, m_linea.recortado(Campo::NroSerie)); },
            [&] { pone(ColLoteAduana, m_linea.recortado(Campo::ControladoPor)); },
            [&] { pone(ColLoteOrigen, m_linea.recortado(Campo::IdOrigen)); },
        });
    m_carga.pasos({[&] { pone(ColEsExento, m_linea.marca(Campo::Exento) ? QStringLiteral("-1") : QStringLiteral("0")); }});
    if (!m_carga.sistemaCompras) {
        m_carga.pasos({
            [&] {
                const Campo alicuota = Campo::AlicIva;
                if (importe(m_linea.guardado(alicuota), [&] { return m_linea.recortado(alicuota); }).scaled() > 0)
                    poneCampo(ColIVA, m_linea, alicuota);
            },
            [&] { pone(ColTotalMostrado, m_carga.preciosFinales ? textoMoneda(importeCelda(ColTotal)) : totalGravado()); },
        });
    } else {
        m_carga.pasos({
            [&] {
                const Campo lista = Campo::PrecioLista;
                if (m_linea.nulo(lista))
                    return;
                if (m_carga.op.ConvertirMoneda)
                    poneNumero(ColPrecioLista, m_linea.numero(lista) * m_carga.cotizacion());
                else
                    poneCampo(ColPrecioLista, m_linea, lista, false);
            },
            [&] { pone(ColTotalMostrado, totalGravado()); },
            [&] { pone(ColCodigoProveedorOrigen, m_linea.texto(Campo::CodigoArtProveedor)); },
        });
    }
    m_carga.pasos({
        [&] {
            const double resto =
                m_carga.esHost(Programa::Quenzal) ? m_pendiente : m_linea.numero(Campo::Cantidad) - m_aplicado;
            poneNumero(ColRestoPorAplicar, resto);
        },
        [&] { pone(ColNumeroOrigen, vb::Trim(m_carga.SucNroLetra)); },
    });
}

// Timber: the measures the article takes, the cells it does not use hidden,
// then the line merged into an earlier row of the same measures.
void FilaArticulo::medidasMaderera()
{
    bool medidas = false;
    m_carga.pasos({
        [&] {
            // Read by the line's stored code, as the cost of a purchase line.
            QString pide = vb::Trim(
                m_lecturas.datoArticulo(m_linea.valor(Campo::IdArticulo).toString(), QStringLiteral("PIDEMEDIDAS")));
            if (pide.isEmpty())
                pide = QStringLiteral("FALSO");
            medidas = startup::TextoABooleano(pide, true);
        },
        [&] { pone(ColPideMedidas, medidas ? QStringLiteral("1") : QStringLiteral("0")); },
    });
    if (medidas)
        m_carga.pasos({
            [&] { poneCampo(ColEspesor, m_linea, Campo::Espesor); },
            [&] { poneCampo(ColAncho, m_linea, Campo::Ancho); },
            [&] { pone(ColUnidadOrigen, m_linea.recortado(Campo::IdUnidad)); },
            [&] {
                if (vb::SameText(celda(ColUnidad), startup::gMadTiras))
                    poneCampo(ColCoeficiente, m_linea, Campo::EquivUdBase);
                else
                    pintaBlanco(ColCoeficiente);
            },
        });
    else
        m_carga.pasos({[&] { pintaBlanco(ColEspesor); }, [&] { pintaBlanco(ColAncho); },
                       [&] { pintaBlanco(ColCoeficiente); }});
    m_carga.pasos({
        [&] { pone(ColUnidadPrecio, m_linea.recortado(Campo::UdPr)); },
        [&] {
            if (m_carga.op.ConvertirMoneda)
                poneNumero(ColImporteUd, m_linea.numero(Campo::ImporteUd) * m_carga.cotizacion());
            else
                poneCampo(ColImporteUd, m_linea, Campo::ImporteUd);
        },
        [&] {
            const int linea = m_fila;
            m_fila = m_fusion.fusiona(m_grid);
            m_fusionada = m_fila != linea;
        },
    });
}

// White text on the white grid hides a measure the article does not take.
void FilaArticulo::pintaBlanco(int col)
{
    m_grid.setCol(col);
    m_grid.setRow(m_fila);
    m_grid.setCellForeColor(ui::kWhite);
}

// Packages, weight and volume, the proforma and exempt marks; after a merge
// all of it goes to the row that took the line.
void FilaArticulo::cierreFila()
{
    m_carga.pasos({
        [&] {
            const bool pedidoEnPeso =
                m_pedido && vb::SameText(m_linea.recortado(Campo::IdUnidadBase), vb::Trim(startup::gUnidadKG));
            const Campo bultos = pedidoEnPeso ? Campo::EquivUdBase : Campo::CantBl;
            // A merged line adds its packages to the row that took it, as it added its quantity.
            if (m_fusionada)
                pone(ColBultos, textoMoneda(importeCelda(ColBultos)
                                            + importe(m_linea.guardado(bultos), [&] { return m_linea.texto(bultos); })));
            else
                poneCampo(ColBultos, m_linea, bultos, false);
        },
        [&] { poneCampo(ColCantidadPeso, m_linea, Campo::CantKg, false); },
        [&] { poneCampo(ColCantidadVolumen, m_linea, Campo::CantM3, false); },
        [&] {
            // Article marks need the article: a line whose article is gone gets none.
            if (!m_hallado || !m_carga.reglas.proforma)
                return;
            const QString d = m_ficha.recortado(Campo::DescripAbrev);
            if (vb::SameText(d, QStringLiteral("PROFORMA")))
                pone(ColEsExento, QStringLiteral("1"));
            else if (d.size() > 8 && vb::SameText(d.left(8), QStringLiteral("PROFORMA")))
                pone(ColIVA, d.mid(8));
        },
        [&] {
            if (m_hallado && m_carga.leidaCabecera.recortado(Campo::CondicionIva) == QLatin1String("3")
                && vb::SameText(m_ficha.recortado(Campo::Procedencia), QStringLiteral("EXENTO LEY")))
                pone(ColEsExento, QStringLiteral("1"));
        },
        [&] {
            if (m_articulo)
                startup::gDB().CierraRecordset(*m_articulo);
        },
        [&] {
            m_grid.setRow(m_fila);
            FlexGridCells celdas(m_grid);
            articles::CalculaPesoVolumenFila(celdas, &m_lecturas.equivalencias());
        },
    });
}

} // namespace vouchers
