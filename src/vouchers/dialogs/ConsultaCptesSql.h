#pragma once


#include <QString>
#include <QVariant>

// The statement of the voucher query for one run: the voucher type (or pseudo
// type) resolved, the search condition and the statement of its group.
namespace vouchers::dialogs {

// A requested type with its pseudo type resolved.
struct TipoConsulta {
    QString TC;         // the real code, "RM" for the transport listing
    QString TCColumnas; // the code the columns are laid out for ("RM-T" for transport)
    bool Pendiente = false;
    bool Transporte = false;
};

TipoConsulta ResuelveTipo(const QString& TC);

// What one run reads besides the type.
struct PedidoConsulta {
    TipoConsulta Tipo;
    QString Filtro;
    QString Nombre; // the name box's text, or empty when it takes no part
    QString Numero; // the number box's text, or empty when it takes no part
    bool UsaRemitoContado = false;
    bool EntregaParcialRemito = false;
};

// True when a search box takes part: neither empty nor its own placeholder.
bool ParticipaBusqueda(const QString& texto, const QString& marcador);

// The search condition of one run: "<column> LIKE ? ESCAPE '!'" with the
// pattern to bind, the typed text between two "%" and its own wildcards
// escaped; empty when neither box takes part. The number box wins.
struct Busqueda {
    QString condicion;
    QString patron;
};
Busqueda CondicionBusqueda(const QString& Nombre, const QString& Numero);

// The filter without a leading "where" token; anything else unchanged.
QString QuitaWhereInicial(const QString& Filtro);

// The statement groups, in the order in which the first that matches a
// request serves it.
enum class GrupoConsulta {
    RemitosCompraPendientes = 1, // pending purchase delivery notes
    RemitosPendientes,           // pending delivery notes
    Terceros,                    // vouchers of other parties ("T3")
    Asientos,                    // accounting entries
    Compras,                     // purchase vouchers
    OrdenesTrabajoPendientes,    // pending work orders
    OrdenesTrabajo,              // work orders
    PedidosAbiertos,             // open orders
    AprobadosPR,                 // approved "PR" vouchers
    OrdenesCompra,               // purchase orders
    AbiertosFP,                  // open "FP" vouchers
    Transporte,                  // delivery notes in transport
    DelTipo,                     // any other type: its vouchers
};

GrupoConsulta GrupoSentencia(const TipoConsulta& tipo);

// The statement of the run and the values bound to its markers.
struct SentenciaConsulta {
    QString sql;
    QVariantList parametros;
};
SentenciaConsulta ArmaSentencia(const PedidoConsulta& pedido);
// The column of the purchase-order statement that holds the order's
// reception voucher.
extern const QString CampoRecepcion;

} // namespace vouchers::dialogs
