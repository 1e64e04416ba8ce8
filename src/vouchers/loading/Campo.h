#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

namespace vouchers {

// The fields a load reads from the voucher's header, its lines and each
// line's article (FilaGuardada finds each once per opened recordset).
enum class Campo {
    // the stored line
    IdArticulo,
    Descripcion,
    IdUnidad,
    IdUnidadBase,
    Secuencia,
    TC,
    Recepcion,
    Cantidad,
    CantidadUd,
    CantidadPreparada,
    CantidadAFacturar,
    CantKg,
    CantM3,
    CantBl,
    EquivUdBase,
    Importe,
    ImporteSinIva,
    Impuestos,
    ITC,
    Total,
    TotalFinal,
    Costo,
    PorcDto,
    AlicIva,
    PrecioLista,
    Exento,
    IdLista,
    IdDeposito,
    Presentacion,
    NroLote,
    NroSerie,
    ControladoPor,
    IdOrigen,
    CodigoArtProveedor,
    Espesor,
    Ancho,
    UdPr,
    ImporteUd,
    // the header
    IdReparto,
    Cuenta,
    IdComprobante,
    Cotizacion,
    CondicionIva,
    EnComodato,
    // the article
    IdTipo,
    UsaSerie,
    UsaLote,
    UsaTalle,
    Perecedero,
    PideEquivalencia,
    Pesable,
    CodigoBarra,
    CuentaContable,
    TasaIva,
    DescripAbrev,
    Procedencia,
};

inline constexpr std::size_t kCampos = std::size_t(Campo::Procedencia) + 1;

// The field's name as the database knows it (case ignored).
const QString& nombre(Campo campo);

// The names of the fields above that the article view holds: all a load can
// read from a line's article, and all the article search's read-ahead
// selects for it.
const QStringList& camposDelArticulo();

} // namespace vouchers
