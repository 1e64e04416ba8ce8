/*
 * Maps each Campo to the column name the database uses, through a static array read by the
 * enumerator's position, and builds the list of article-view column names from a fixed set of 20
 * Campo values. Both are function-local statics, so each is built on its first call, and every
 * later call returns a reference to the same object.
 */
#include "vouchers/loading/Campo.h"

#include <iterator>

namespace vouchers {

const QString& nombre(Campo campo)
{
    // In the order of Campo.
    static const QString nombres[] = {
        QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"), QStringLiteral("IdUnidad"),
        QStringLiteral("IdUnidadBase"), QStringLiteral("Secuencia"), QStringLiteral("TC"), QStringLiteral("Recepcion"),
        QStringLiteral("Cantidad"), QStringLiteral("CantidadUd"), QStringLiteral("Cantidadpreparada"),
        QStringLiteral("CANTIDADAFACTURAR"), QStringLiteral("CANT_KG"), QStringLiteral("CANT_M3"),
        QStringLiteral("Cant_BL"), QStringLiteral("Equiv_UDBase"), QStringLiteral("importe"),
        QStringLiteral("Importe_S_IVA"), QStringLiteral("Impuestos"), QStringLiteral("iTC"), QStringLiteral("Total"),
        QStringLiteral("TotalFinal"), QStringLiteral("Costo"), QStringLiteral("PorcDto"), QStringLiteral("AlicIVA"),
        QStringLiteral("Precio_Lista"), QStringLiteral("exento"), QStringLiteral("IdLista"),
        QStringLiteral("IdDeposito"), QStringLiteral("Presentacion"), QStringLiteral("Nro_Lote"),
        QStringLiteral("Nro_Serie"), QStringLiteral("ControladoPor"), QStringLiteral("IdOrigen"),
        QStringLiteral("CodigoArtProveedor"), QStringLiteral("Espesor"), QStringLiteral("Ancho"),
        QStringLiteral("Ud_Pr"), QStringLiteral("Importe_Ud"), QStringLiteral("IdReparto"), QStringLiteral("Cuenta"),
        QStringLiteral("IdComprobante"), QStringLiteral("Cotizacion"), QStringLiteral("CondicionIva"),
        QStringLiteral("EnComodato"), QStringLiteral("idTipo"), QStringLiteral("UsaSerie"), QStringLiteral("UsaLote"),
        QStringLiteral("UsaTalle"), QStringLiteral("Perecedero"), QStringLiteral("PIDEEQUIVALENCIA"),
        QStringLiteral("pesable"), QStringLiteral("CodigoBarra"), QStringLiteral("CuentaContable"),
        QStringLiteral("TasaIVA"), QStringLiteral("Descripabrev"), QStringLiteral("procedencia"),
    };
    // The array length is tied to kCampos (Procedencia + 1), so adding an enumerator without a
    // name stops the build; a name put in the wrong place still compiles.
    static_assert(std::size(nombres) == kCampos, "a name for every field");
    // The enumerator's underlying value is its index: Campo::Descripcion is 1 and gives
    // "Descripcion". campo must be one of the enumerators.
    return nombres[std::size_t(campo)];
}

const QStringList& camposDelArticulo()
{
    // The lambda runs once, on the first call; the list keeps the order of the braces below, and
    // it mixes stored-line fields such as Costo with article fields such as Pesable.
    static const QStringList nombres = [] {
        QStringList n;
        for (const Campo campo :
             {Campo::IdArticulo, Campo::Descripcion, Campo::IdUnidad, Campo::Impuestos, Campo::Costo, Campo::Exento,
              Campo::Presentacion, Campo::CodigoArtProveedor, Campo::IdTipo, Campo::UsaSerie, Campo::UsaLote,
              Campo::UsaTalle, Campo::Perecedero, Campo::PideEquivalencia, Campo::Pesable, Campo::CodigoBarra,
              Campo::CuentaContable, Campo::TasaIva, Campo::DescripAbrev, Campo::Procedencia})
            n << nombre(campo);
        return n;
    }();
    return nombres;
}

} // namespace vouchers
