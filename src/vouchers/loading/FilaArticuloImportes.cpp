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
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <cmath>

namespace vouchers {

namespace {

constexpr long kBlanco = 16777215;

vb::Currency importe(const QString& texto)
{
    return startup::gUtil().ValorMoneda(texto);
}

} // namespace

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
        auto convertido = [&](int col, double valor) { pone(col, vb::Trim(vb::CStr(valor * m_carga.cotizacion()))); };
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
            pone(ColCosto, m_carga.sistemaCompras ? costoArticulo() : m_linea.recortado(Campo::Costo));
        },
        [&] { pone(ColPrecioSinIVA, m_linea.recortado(Campo::ImporteSinIva)); },
        [&] { pone(ColImpuestos, m_linea.recortado(Campo::Impuestos)); },
        [&] { pone(ColITC, m_linea.recortado(Campo::ITC)); },
        [&] { pone(ColTotal, m_linea.recortado(Campo::Total)); },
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
            m_carga.pasos({[&] { pone(ColTotal, m_linea.recortado(Campo::TotalFinal)); },
                           [&] { precioFinal(m_linea.numero(Campo::TotalFinal)); }});
        return;
    }
    if (!m_carga.preciosFinales)
        return;
    m_carga.pasos({
        [&] { pone(ColTotal, m_linea.recortado(Campo::TotalFinal)); },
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
    const vb::Currency q = importe(celda(ColCantidad));
    return textoMoneda(importe(celda(ColTotal)) + q * importe(celda(ColImpuestos)) + q * importe(celda(ColITC)));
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
                if (importe(m_linea.recortado(Campo::AlicIva)).scaled() > 0)
                    pone(ColIVA, m_linea.recortado(Campo::AlicIva));
            },
            [&] { pone(ColTotalMostrado, m_carga.preciosFinales ? textoMoneda(importe(celda(ColTotal))) : totalGravado()); },
        });
    } else {
        m_carga.pasos({
            [&] {
                const Campo lista = Campo::PrecioLista;
                if (m_linea.nulo(lista))
                    return;
                pone(ColPrecioLista, m_carga.op.ConvertirMoneda ? vb::CStr(m_linea.numero(lista) * m_carga.cotizacion())
                                                                : m_linea.texto(lista));
            },
            [&] { pone(ColTotalMostrado, totalGravado()); },
            [&] { pone(ColCodigoProveedorOrigen, m_linea.texto(Campo::CodigoArtProveedor)); },
        });
    }
    m_carga.pasos({
        [&] {
            const double resto =
                m_carga.esHost(Programa::Quenzal) ? m_pendiente : m_linea.numero(Campo::Cantidad) - m_aplicado;
            pone(ColRestoPorAplicar, vb::Trim(vb::CStr(resto)));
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
            [&] { pone(ColEspesor, m_linea.recortado(Campo::Espesor)); },
            [&] { pone(ColAncho, m_linea.recortado(Campo::Ancho)); },
            [&] { pone(ColUnidadOrigen, m_linea.recortado(Campo::IdUnidad)); },
            [&] {
                if (vb::SameText(celda(ColUnidad), startup::gMadTiras))
                    pone(ColCoeficiente, m_linea.recortado(Campo::EquivUdBase));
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
                pone(ColImporteUd, vb::Trim(vb::CStr(m_linea.numero(Campo::ImporteUd) * m_carga.cotizacion())));
            else
                pone(ColImporteUd, m_linea.recortado(Campo::ImporteUd));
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
    m_grid.setCellForeColor(kBlanco);
}

// Packages, weight and volume, the proforma and exempt marks; after a merge
// all of it goes to the row that took the line.
void FilaArticulo::cierreFila()
{
    m_carga.pasos({
        [&] {
            const bool pedidoEnPeso =
                m_pedido && vb::SameText(m_linea.recortado(Campo::IdUnidadBase), vb::Trim(startup::gUnidadKG));
            const QString bultos = m_linea.texto(pedidoEnPeso ? Campo::EquivUdBase : Campo::CantBl);
            // A merged line adds its packages to the row that took it, as it added its quantity.
            pone(ColBultos, m_fusionada ? textoMoneda(importe(celda(ColBultos)) + importe(bultos)) : bultos);
        },
        [&] { pone(ColCantidadPeso, m_linea.texto(Campo::CantKg)); },
        [&] { pone(ColCantidadVolumen, m_linea.texto(Campo::CantM3)); },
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
