#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/FlexGridCells.h"

#include "db/DB_Dll.h"
#include "numbering/LecturaPrevia.h"
#include "numbering/Stock.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <cmath>

namespace vouchers {

namespace {

constexpr long kBlanco = 16777215;

bool mismoTexto(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void CargaComprobante::importesFila()
{
    pasos({
        [&] {
            if (linNulo(Campo::IdUnidadBase))
                pone(ColUnidadBase, celda(ColUnidad));
            else
                pone(ColUnidadBase, lin(Campo::IdUnidadBase));
        },
        [&] {
            if (!linNulo(Campo::Presentacion))
                pone(ColPresentacion, lin(Campo::Presentacion));
        },
    });
    importesLinea();
    if (!m_op.ConvertirMoneda && !m_sistemaCompras)
        listaYPreciosFinales();
    lotesEImpuestos();
    if (startup::gMaderera && !m_sistemaCompras)
        medidasMaderera();
    cierreFila();
}

void CargaComprobante::importesLinea()
{
    if (m_op.ConvertirMoneda) {
        auto convertido = [&](int col, double importe) { pone(col, vb::Trim(textoNumero(importe * cotizacion()))); };
        pasos({
            [&] { convertido(ColCosto, linNum(Campo::Costo)); },
            [&] { convertido(ColPrecioSinIVA, linNum(Campo::ImporteSinIva)); },
            [&] { convertido(ColImpuestos, linNum(Campo::Impuestos)); },
            [&] { convertido(ColITC, moneda(m_lineas, Campo::ITC).toDouble()); },
            [&] { convertido(ColTotal, linNum(Campo::Total)); },
        });
        return;
    }
    pasos({
        [&] {
            // A purchase line is loaded at the current cost of its stored article.
            if (!m_sistemaCompras)
                pone(ColCosto, lin(Campo::Costo));
            else
                pone(ColCosto, costoArticulo());
        },
        [&] { pone(ColPrecioSinIVA, lin(Campo::ImporteSinIva)); },
        [&] { pone(ColImpuestos, lin(Campo::Impuestos)); },
        [&] { pone(ColITC, lin(Campo::ITC)); },
        [&] { pone(ColTotal, lin(Campo::Total)); },
    });
}

void CargaComprobante::listaYPreciosFinales()
{
    const Campo totalFinal = Campo::TotalFinal;
    const Campo total = Campo::Total;
    if (!linNulo(Campo::IdLista)) {
        pasos({[&] { pone(ColListaConIVA, listaConIva() ? QStringLiteral("-1") : QStringLiteral("0")); }});
        if (m_reglas.conservaPreciosLista)
            return;
        if (m_preciosFinales && mismoImporte(m_lineas) && std::fabs(linNum(totalFinal)) > std::fabs(linNum(total)))
            pasos({[&] { pone(ColTotal, lin(totalFinal)); }, [&] { precioFinal(totalFinal); }});
        return;
    }
    if (!m_preciosFinales)
        return;
    pasos({
        [&] { pone(ColTotal, lin(totalFinal)); },
        [&] {
            if (linNum(total) <= 0)
                precioFinal(totalFinal);
            else if (moneda(m_lineas, Campo::PorcDto).scaled() <= 0)
                precioFinal(total);
        },
    });
}

// Whether the line's sales price list holds the article's price with tax.
// The voucher's articles are read in all their lists when the first line
// asks; a pair that read cannot answer alone (it failed, or the pair has two
// rows) is read by itself.
bool CargaComprobante::listaConIva()
{
    const QString articulo = valor(m_lineas, Campo::IdArticulo);
    const QString lista = startup::gUtil().FormateaCodigo(valor(m_lineas, Campo::IdLista), 4);
    if (!m_listas)
        leeListas();
    const QString clave = numbering::ClaveCodigo(articulo) + QChar(0x1F) + numbering::ClaveCodigo(lista);
    if (m_listas->articulos.contains(numbering::ClaveCodigo(articulo)) && !m_listas->dobles.contains(clave)) {
        const auto fila = m_listas->conIva.constFind(clave);
        return fila != m_listas->conIva.cend() && marcaDe(*fila);
    }
    QString sql = QStringLiteral("SELECT CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = '") + sinComillas(articulo)
                  + QStringLiteral("' AND IDLISTA = '") + sinComillas(lista) + QStringLiteral("' AND TIPOLISTA = 'V'");
    ado::Recordset rs;
    startup::gDB().AbrirRecordset(sql, rs);
    return !rs.BOF() && marca(rs, QStringLiteral("CONIVA"));
}

void CargaComprobante::leeListas()
{
    m_listas.emplace();
    Listas leidas;
    const bool completas = numbering::LeePorListas(
        QStringLiteral("SELECT IDARTICULO, IDLISTA, CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = 'V' AND "
                       "IDARTICULO IN ("),
        m_articulosLineas, [&leidas](ado::Recordset& rs) {
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString clave =
                    numbering::ClaveCodigo(rs[0].Text()) + QChar(0x1F) + numbering::ClaveCodigo(rs[1].Text());
                if (leidas.conIva.contains(clave))
                    leidas.dobles.insert(clave);
                leidas.conIva.insert(clave, rs[2].Value());
            }
            return true;
        });
    if (!completas)
        return;
    for (const QString& articulo : std::as_const(m_articulosLineas))
        leidas.articulos.insert(numbering::ClaveCodigo(articulo));
    m_listas = std::move(leidas);
}

// The unit price from a stored total; a line of quantity 0 keeps its price.
void CargaComprobante::precioFinal(Campo total)
{
    const double cantidad = linNum(Campo::Cantidad);
    if (cantidad == 0)
        return;
    pone(ColImporte, startup::FmtMoneda(vb::Trim(textoNumero(linNum(total) / cantidad)), -1, false));
}

// The line total with both per-unit taxes for the whole quantity.
QString CargaComprobante::totalGravado() const
{
    const vb::Currency q = importeDe(celda(ColCantidad));
    return textoMoneda(importeDe(celda(ColTotal)) + q * importeDe(celda(ColImpuestos)) + q * importeDe(celda(ColITC)));
}

void CargaComprobante::lotesEImpuestos()
{
    if (!mismoTexto(lin(Campo::TC), QStringLiteral("NP")))
        pasos({
            [&] { pone(ColNroLote, lin(Campo::NroLote)); },
            [&] { pone(ColNroSerie, lin(Campo::NroSerie)); },
            [&] { pone(ColLoteAduana, lin(Campo::ControladoPor)); },
            [&] { pone(ColLoteOrigen, lin(Campo::IdOrigen)); },
        });
    pasos({[&] { pone(ColEsExento, marca(m_lineas, Campo::Exento) ? QStringLiteral("-1") : QStringLiteral("0")); }});
    if (!m_sistemaCompras) {
        pasos({
            [&] {
                if (importeDe(lin(Campo::AlicIva)).scaled() > 0)
                    pone(ColIVA, lin(Campo::AlicIva));
            },
            [&] {
                pone(ColTotalMostrado, m_preciosFinales ? textoMoneda(importeDe(celda(ColTotal)))
                                                        : totalGravado());
            },
        });
    } else {
        pasos({
            [&] {
                const Campo lista = Campo::PrecioLista;
                if (linNulo(lista))
                    return;
                pone(ColPrecioLista, m_op.ConvertirMoneda ? textoNumero(linNum(lista) * cotizacion()) : valor(m_lineas, lista));
            },
            [&] { pone(ColTotalMostrado, totalGravado()); },
            [&] { pone(ColCodigoProveedorOrigen, valor(m_lineas, Campo::CodigoArtProveedor)); },
        });
    }
    pasos({
        [&] {
            pone(ColRestoPorAplicar, vb::Trim(textoNumero(esHost(Programa::Quenzal) ? m_pendiente
                                                                        : linNum(Campo::Cantidad) - m_aplicado)));
        },
        [&] { pone(ColNumeroOrigen, vb::Trim(m_SucNroLetra)); },
    });
}

// Timber: the measures the article takes, the cells it does not use hidden,
// then the line merged into an earlier row of the same measures.
void CargaComprobante::medidasMaderera()
{
    bool medidas = false;
    pasos({
        [&] {
            QString pide = vb::Trim(datoArticulo(QStringLiteral("PIDEMEDIDAS")));
            if (pide.isEmpty())
                pide = QStringLiteral("FALSO");
            medidas = startup::TextoABooleano(pide, true);
        },
        [&] { pone(ColPideMedidas, medidas ? QStringLiteral("1") : QStringLiteral("0")); },
    });
    if (medidas)
        pasos({
            [&] { pone(ColEspesor, lin(Campo::Espesor)); },
            [&] { pone(ColAncho, lin(Campo::Ancho)); },
            [&] { pone(ColUnidadOrigen, lin(Campo::IdUnidad)); },
            [&] {
                if (mismoTexto(celda(ColUnidad), startup::gMadTiras))
                    pone(ColCoeficiente, lin(Campo::EquivUdBase));
                else
                    pintaBlanco(ColCoeficiente);
            },
        });
    else
        pasos({[&] { pintaBlanco(ColEspesor); }, [&] { pintaBlanco(ColAncho); }, [&] { pintaBlanco(ColCoeficiente); }});
    pasos({
        [&] { pone(ColUnidadPrecio, lin(Campo::UdPr)); },
        [&] {
            if (m_op.ConvertirMoneda)
                pone(ColImporteUd, vb::Trim(textoNumero(linNum(Campo::ImporteUd) * cotizacion())));
            else
                pone(ColImporteUd, lin(Campo::ImporteUd));
        },
        [&] {
            const int linea = m_fila;
            m_fila = m_fusion.fusiona(m_articulos);
            m_fusionada = m_fila != linea;
        },
    });
}

// A column of the article master's row of the line's stored code (not the
// article its search resolved, which differs for a bar or supplier code);
// empty when the master has no such row.
QString CargaComprobante::datoArticulo(const QString& campo)
{
    return startup::gDB()
        .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), linCrudo(Campo::IdArticulo).toString(), campo,
                    QStringLiteral("IdArticulo"), 8, {}, true, false)
        .toString();
}

// The master's cost comes back as the invariant text of the number ("7.5"):
// the cell takes it in the regional form.
QString CargaComprobante::costoArticulo()
{
    const QString costo = datoArticulo(QStringLiteral("Costo"));
    return costo.isEmpty() ? costo : textoNumero(vb::Val(costo));
}

// White text on the white grid hides a measure the article does not take.
void CargaComprobante::pintaBlanco(int col)
{
    m_articulos.setCol(col);
    m_articulos.setRow(m_fila);
    m_articulos.setCellForeColor(kBlanco);
}

// Packages, weight and volume, the proforma and exempt marks; after a merge
// all of it goes to the row that took the line.
void CargaComprobante::cierreFila()
{
    pasos({
        [&] {
            const bool pedidoEnPeso = mismoTexto(lin(Campo::TC), QStringLiteral("NP"))
                                      && mismoTexto(lin(Campo::IdUnidadBase), vb::Trim(startup::gUnidadKG));
            const QString bultos = valor(m_lineas, pedidoEnPeso ? Campo::EquivUdBase : Campo::CantBl);
            // A merged line adds its packages to the row that took it, as it added its quantity.
            pone(ColBultos, m_fusionada ? textoMoneda(importeDe(celda(ColBultos)) + importeDe(bultos)) : bultos);
        },
        [&] { pone(ColCantidadPeso, valor(m_lineas, Campo::CantKg)); },
        [&] { pone(ColCantidadVolumen, valor(m_lineas, Campo::CantM3)); },
        [&] {
            // Article marks need the article: a line whose article is gone gets none.
            if (!m_hallado || !m_reglas.proforma)
                return;
            const QString d = recortado(*m_articulo, Campo::DescripAbrev);
            if (mismoTexto(d, QStringLiteral("PROFORMA")))
                pone(ColEsExento, QStringLiteral("1"));
            else if (d.size() > 8 && mismoTexto(d.left(8), QStringLiteral("PROFORMA")))
                pone(ColIVA, d.mid(8));
        },
        [&] {
            if (m_hallado && recortado(m_cabecera, Campo::CondicionIva) == QLatin1String("3")
                && mismoTexto(recortado(*m_articulo, Campo::Procedencia), QStringLiteral("EXENTO LEY")))
                pone(ColEsExento, QStringLiteral("1"));
        },
        [&] {
            if (m_articulo)
                startup::gDB().CierraRecordset(*m_articulo);
        },
        [&] {
            m_articulos.setRow(m_fila);
            FlexGridCells celdas(m_articulos);
            numbering::CalculaPesoVolumenFila(celdas, m_equivalencias.get());
        },
    });
}

} // namespace vouchers
