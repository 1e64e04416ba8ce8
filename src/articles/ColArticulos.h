#pragma once

namespace articles {

// The article grid: one voucher line per row, the format the voucher window,
// the layout, the loading, the stock posting, the counts, the totals and the
// article routines share.
// Columns 42-44, 47-58, 65, 66, 70-73 and 82 are carried for the suite's other
// programs and read by none here.
enum ColArticulos : int {
    ColArticulo = 0,            // article code, the key
    ColDescripcion = 1,
    ColLista = 2,               // price list of the line
    ColEspesor = 3,             // measures mode
    ColAncho = 4,               // measures mode; posted as the storage position
    ColUnidad = 5,
    ColDeposito = 6,            // blank: the voucher's deposit
    ColCantidad = 7,            // quantity in the line's unit
    ColCoeficiente = 8,         // to the base unit; the length in measures mode
    ColUnidadEquiv = 9,
    ColCantidadEquiv = 10,
    ColPorcDto = 11,
    ColUnidadPrecio = 12,       // measures mode
    ColImporteUd = 13,          // measures mode
    ColImporte = 14,            // unit price
    ColTotal = 15,
    ColEsExento = 16,           // -1 exempt from VAT
    ColPrecioSinIVA = 17,
    ColTotalMostrado = 18,
    ColPideSerie = 19,
    ColPideLote = 20,
    ColNroLote = 21,            // lot list; lot-and-serial items on outflows
    ColNroSerie = 22,           // serial list; quantities of column 21 on outflows
    ColRestoPorAplicar = 23,
    ColTipoArticulo = 24,       // article type, grouped by the control totals
    ColRubroArticulo = 25,      // article category, grouped by the control totals
    ColListaConIVA = 26,
    ColPrecioConIVA = 27,
    ColCantidadInsumo = 28,     // "-1": booked in the entry pass of a production order
    ColImporteDescuento = 29,
    ColTipoCoeficiente = 30,
    ColStockDisponible = 31,
    ColStockMinimo = 32,
    ColIVA = 33,
    ColCpteOrigen = 34,
    ColIdCpteOrigen = 35,
    ColLoteOrigen = 36,
    ColLoteAduana = 37,
    ColCosto = 38,
    ColCuentaContable = 39,
    ColImpuestos = 40,
    ColUnidadBase = 41,
    ColIVARNI = 45,
    ColPerecedero = 46,
    ColIdTipo = 59,
    ColPresentacion = 60,
    ColPideTalle = 61,
    ColCantidadVolumen = 62,
    ColBultos = 63,
    ColCantidadPeso = 64,
    ColUnidadOrigen = 67,
    ColInsumosPorPorcentaje = 68,
    ColNumeroOrigen = 69,
    ColCantidadUdBase = 74,
    ColCodigoProveedorOrigen = 75,
    ColPesable = 76,
    ColCodigoBarra = 77,
    ColImporteSinIVAOrigen = 78,
    ColPrecioLista = 79,
    ColIdInsert = 80,
    ColIdCompulsa = 81,
    ColPideMedidas = 83,
    ColLargoAnterior = 84,
    ColOferta = 85,
    ColMotivoStock = 86,
    ColControladoPor = 87,      // "ML/M2" in measures mode
    ColEnComodato = 88,
    ColMKBaseFamilia = 89,
    ColCodError = 90,
    ColMoneda = 91,
    ColCotizacion = 92,
    ColITC = 93,
    ColPideEquivalencia = 94,
    ColSecuenciaOrigen = 95,
    ColRedondeoLinea = 96,
    ColCodigoProveedor = 97,
    ColColorDefault = 98,
    ColSexoDefault = 99,
    ColCodigoPercepcion = 100,
    ColumnasArticulos = 101,
};

} // namespace articles
