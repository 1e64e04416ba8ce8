#pragma once

#include "vouchers/stock_posting/ItemsFila.h"
#include "vouchers/stock_posting/ParametrosStock.h"
#include "vouchers/stock_posting/RepartoFila.h"
#include "vouchers/stock_posting/SentenciaStock.h"

#include "articles/Stock.h"
#include "platform/vb/StepRunner.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace controls {
class FlexGrid;
}

namespace vouchers {
class ClsCmnCptes;
}

namespace vouchers::stock {

struct MemoriaAsiento;

// What the input rows read of an input article.
struct DatosInsumo {
    QString descripcion;
    vb::Currency costo;
    QString cuenta;
};

// The posting leaves early; the reason was shown already.
struct SalidaPosteo {};

// What one call of ActualizaStock prepares and carries from step to step.
struct PosteoStock {
    ClsCmnCptes& cmn;
    controls::FlexGrid& grid;
    QString TC;
    QString SucNroLetra;
    QString IdComplemento;
    QString fecha;
    ParametrosStock& p;

    QString fechaLiteral;
    // The date as that literal holds it.
    QString fechaTexto;
    // Deposit codes at their width ("ELDELGRID": each row's own); the
    // destination is empty when there is none.
    QString deposito;
    QString destino;
    bool motivoDesdeGrid = false;
    bool tcOrigenDesdeGrid = false;
    bool cpteOrigenDesdeGrid = false;
    // The origin voucher the rows name (none: NULL), as p.ComprobanteOrigen's
    // literal holds it.
    std::optional<QString> comprobanteOrigen;
    QString cuentaCopia;
    bool cargaInsumos = false;
    bool descargaInsumos = true;
    bool confirmaUDEquiv = false;
    bool esCompras = false;
    bool esOP = false;
    bool tieneSpnl = false;
    short signo = 0;
    int pasadas = 1;
    int pasada = 0;
    short signoPasada = 0;
    float secuencia = 0;
    short tipoMov = 0;
    bool enComodato = false;
    // The deposit each row left in the first pass (a transfer's way back).
    QHash<int, QString> depositoPrimeraPasada;
    // Look-ups of the call, by article.
    QHash<QString, QString> cuentaArticulo;
    QHash<QString, vb::Currency> costoArticulo;
    // The input voucher the last discharge run took, and the provisional
    // identifier its rows are written under until they get it: this
    // posting's own marker in place of the number.
    QString ultimoInsumos;
    QString marcaProvisional;
    QString provisional;
    // What the discharge reads of an article, once per posting (both runs of
    // a transfer): its origin (most come with the grid's article read) and
    // its inputs (none: an empty list), by the code trimmed in capitals.
    QHash<QString, QString> procedencia;
    QHash<QString, std::vector<articles::Insumo>> insumos;
    // The article each listed input code resolves to (none: not an article),
    // and what its rows read of it.
    QHash<QString, std::optional<QString>> insumoResuelto;
    QHash<QString, DatosInsumo> datosInsumo;
    // Hands a statement on: appended to SqlTemp, or run at once (a failure
    // leaves the posting).
    std::function<void(const SentenciaStock&)> entrega;
    // Runs a step under the posting's error box: Retry runs it again, Ignore
    // goes on after it, any other answer leaves the posting (SalidaPosteo).
    std::function<void(const vb::Step&)> paso;
};

// The "INSERT INTO V_MV_STOCK" of item `indice` of grid row `fila`, written
// into `sentencia` (the caller keeps it from item to item); it writes back the
// row's cells 8, 9 and 76 and the motive and origin arguments. Prepared in
// immediate mode, as text for SqlTemp otherwise.
void SentenciaMovimiento(PosteoStock& s, int fila, const RepartoFila& reparto, std::size_t indice,
                         SentenciaStock& sentencia);

// The supplier accounts and costs of the grid's articles, read in a few
// look-ups; an article not found there is looked up on its own when needed.
// The same look-ups give the rows' entries (`asiento`) the articles'
// inventory accounts and costs, and the discharge their origins.
void LeeArticulosDeGrilla(PosteoStock& s, MemoriaAsiento& asiento);
// The article's supplier account and cost, read once per call.
QString CuentaProveedorArticulo(PosteoStock& s, const QString& articulo25);
vb::Currency CostoArticulo(PosteoStock& s, const QString& articulo25);

} // namespace vouchers::stock
