/*
 * Two entry points to the article search. The full one turns away a blank code and hands every
 * other code to a ResolucionArticulo, whose Resuelve gives the answer. The short one fills an
 * ArticuloHallado by calling the full one read-only, by article code first, with no supplier,
 * price list or voucher type.
 */
#include "lookups/BuscaArticulo.h"

#include "lookups/ResolucionArticulo.h"

#include "platform/vb/Strings.h"

namespace lookups {

db::Lectura BuscaArticulo(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo, bool SoloLectura,
                   bool& PorCodigoBarra, QString& DescArticulo, const QString& CtaProveedor,
                   QString& UnidadBase, const QString& ListaPrecios, double& CantidadLeida,
                   vb::Currency& ImporteLeido, QString& LoteLeido, const QString& TipoCpte,
                   short& AvisoUNegocio, const ArticulosLeidos* Leidos)
{
    // A code of spaces alone answers SinFilas without building a resolution, so RsArticulo and
    // every other output stays as the caller passed it.
    if (vb::Trim(CodArticulo).isEmpty())
        return db::Lectura::SinFilas;
    return ResolucionArticulo(CodArticulo, RsArticulo, SoloLectura, PorCodigoBarra, DescArticulo, CtaProveedor,
                              UnidadBase, ListaPrecios, CantidadLeida, ImporteLeido, LoteLeido, TipoCpte,
                              AvisoUNegocio, Leidos)
        .Resuelve();
}

ArticuloHallado BuscaArticulo(const QString& CodArticulo, short AvisoUNegocio, const ArticulosLeidos* Leidos)
{
    ArticuloHallado a;
    a.codigo = CodArticulo;
    a.avisoUNegocio = AvisoUNegocio;
    bool porCodigoBarra = false;
    a.lectura = BuscaArticulo(a.codigo, a.rs, true, porCodigoBarra, a.descripcion, QString(), a.unidadBase, QString(),
                              a.cantidadLeida, a.importeLeido, a.loteLeido, QString(), a.avisoUNegocio, Leidos);
    return a;
}

} // namespace lookups
