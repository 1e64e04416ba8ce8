#pragma once

#include "purchase_requests/EstadoCotizacion.h"
#include "purchase_requests/FotoCotizacion.h"
#include "purchase_requests/ProcedenciaCotizacion.h"
#include "db/Transaccion.h"

#include "platform/vb/StepRunner.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace ado {
class Connection;
}
namespace db {
class DB_Dll;
}
namespace vouchers {
class ClsCmnCptes;
}

namespace purchase_requests {

// One ticked row of the quote's article list, as the save writes it.
struct ArticuloCotizado {
    QString codigo;              // as listed
    QString descripcion;         // whole
    QString cantidad;            // as shown
    std::vector<Aporte> aportes; // the request lines behind it; none for a loaded quote
};

struct Cotizacion {
    QString id;
    QString cuenta;
    QString nombre;
    QString ccosto; // at its width
    bool reGraba = false; // a loaded quote saved again under its id
    std::vector<ArticuloCotizado> articulos;
    FotoCotizacion cargada; // a loaded quote as stored when it was loaded: saved again only over it
};

// How a save or a cancel ended; anything but Hecha (or Incierta, which may
// have stored it) left the database as it was.
enum class Resultado {
    Hecha,
    NumeroOcupado, // a new quote whose id another station saved first
    NoPendiente,   // cancelled or finished meanwhile (estado() says which)
    Cambiada,      // a loaded quote another station stored anew since it was loaded
    LineasTomadas, // another station took request lines the quote holds
    Fallida,       // an error the clerk saw in the error box
    Incierta,      // the link died at the commit and the database could not be asked whether it stood
};

// The writes of a quote request, each in one transaction on the connection:
// the save (header, article rows, the request lines they take and the action
// row) and the cancel. Every statement's failure is shown in the error box;
// Retry runs it again while the transaction holds, any other answer rolls
// everything back.
class GuardadoCotizacion {
public:
    // `muestraError` shows the error box and answers as the program's error
    // boxes do (Util::MuestraError): the save takes Retry or leaves.
    GuardadoCotizacion(db::DB_Dll& db, vouchers::ClsCmnCptes& cmnCptes, vb::ErrorReporter muestraError);

    Resultado graba(const Cotizacion& cotizacion);
    // `cargada`: the quote as the window loaded it, when it loaded this one.
    Resultado anula(const QString& id, const std::optional<FotoCotizacion>& cargada);

    // After Incierta: the action row the save wrote, by which a later
    // question (grabada) finds the quote this save stored.
    const QVariant& accion() const { return m_accion; }
    // Whether the quote `id` stands with the action row `accion` only one
    // save wrote: the question after a lost commit, for Transaccion::pregunta.
    static bool grabada(ado::Connection& cnn, const QString& id, const QVariant& accion);

    // After NoPendiente: what the quote became.
    EstadoCotizacion estado() const { return m_estado; }
    // After LineasTomadas: the articles whose lines another station took
    // ("code description") and those lines with their quantities.
    const QStringList& articulosTomados() const { return m_articulosTomados; }
    const QHash<qint64, vb::Currency>& lineasTomadas() const { return m_lineasTomadas; }

private:
    bool corre(const std::vector<vb::Step>& pasos);
    Resultado termina(Resultado resultado);
    Resultado confirma(const db::Transaccion::Comprobacion& grabada);
    static bool anulada(ado::Connection& cnn, const QString& id);

    // the save's steps
    std::vector<vb::Step> escrituras(const Cotizacion& c);
    Resultado devuelveTomadas(const Cotizacion& c);
    bool numeroLibre(const QString& id);
    bool borraPendiente(const QString& id);
    void leeCantidadesGrabadas(const QString& id);
    void insertaCabecera(const Cotizacion& c);
    void insertaArticulo(const Cotizacion& c, const ArticuloCotizado& a);
    void tomaLineasDe(const Cotizacion& c);
    static std::vector<qint64> lineasDe(const Cotizacion& c);
    static QStringList articulosCon(const Cotizacion& c, const std::function<bool(qint64)>& tiene);
    void escribeAcciones(const Cotizacion& c);
    void leeAccionEscrita(const QString& id);
    void buscaLineasTomadas(const Cotizacion& c);

    db::DB_Dll& m_db;
    ado::Connection& m_cnn;
    vouchers::ClsCmnCptes& m_cmnCptes;
    vb::ErrorReporter m_muestraError;
    std::optional<db::Transaccion> m_tx;
    EstadoCotizacion m_estado = EstadoCotizacion::Pendiente;
    QVariant m_accion; // the id of the action row this save wrote
    QHash<QString, double> m_cantidadesGrabadas;
    QStringList m_articulosTomados;
    QHash<qint64, vb::Currency> m_lineasTomadas;
    bool m_interbloqueo = false; // given up to another station's save of the same lines
};

} // namespace purchase_requests
