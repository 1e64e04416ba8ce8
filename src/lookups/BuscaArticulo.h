#pragma once

#include "lookups/ArticulosLeidos.h"

#include "db/Lectura.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"

#include <QString>

#include <memory>

namespace lookups {

// Resolves what was typed or scanned into an article field: the article's
// code, one of its bar codes (main, DUN, four more with units of their own),
// a supplier's code for the given supplier account or a supplier's code of a
// purchase price list; the typed text may carry a quantity prefix, a lot
// prefix or a scale layout (FormasCodigoArticulo).
//
// Found: answers ConFilas, `CodArticulo` becomes the article's IdArticulo,
// `RsArticulo` stands on its row of V_MA_ARTICULOS (created when the caller
// passes none) and `DescArticulo` holds its description. `UnidadBase` ends
// with the base unit of the last statement that returned a row.
// `PorCodigoBarra` searches the main bar code first; a text of three
// characters or fewer is never searched that way first (and the flag comes
// back false). In the suite's sales programs an article of another business
// unit is refused: `AvisoUNegocio` 0 shows a message and answers SinFilas,
// 1 answers ConFilas and sets it to 2. Errors go to the common error box; a
// failed read or an answer that leaves answers Fallida. A read-only search given `Leidos` (the caller's own
// read-ahead) takes its row by article code from it when it can.
class ArticulosLeidos;
db::Lectura BuscaArticulo(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo, bool SoloLectura,
                   bool& PorCodigoBarra, QString& DescArticulo, const QString& CtaProveedor,
                   QString& UnidadBase, const QString& ListaPrecios, double& CantidadLeida,
                   vb::Currency& ImporteLeido, QString& LoteLeido, const QString& TipoCpte,
                   short& AvisoUNegocio, const ArticulosLeidos* Leidos = nullptr);

// What BuscaArticulo gives back to a caller that hands it only the code.
struct ArticuloHallado {
    db::Lectura lectura = db::Lectura::SinFilas;
    QString codigo;                     // the article's IdArticulo once found, else the code as read
    std::unique_ptr<ado::Recordset> rs; // its row of V_MA_ARTICULOS, read only
    QString descripcion;
    QString unidadBase;
    double cantidadLeida = 0;           // a quantity prefix or the scale's quantity
    vb::Currency importeLeido;
    QString loteLeido;
    short avisoUNegocio = 0;            // 2: an article of another business unit, allowed
};

// BuscaArticulo of a code, read only, by article code first, with no
// supplier, price list or voucher type. `AvisoUNegocio` and `Leidos` as above.
ArticuloHallado BuscaArticulo(const QString& CodArticulo, short AvisoUNegocio = 0,
                              const ArticulosLeidos* Leidos = nullptr);

} // namespace lookups
