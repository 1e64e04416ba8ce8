#pragma once

#include "platform/vb/Currency.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace ado {
class Connection;
}

namespace purchase_requests {

// The pending request lines behind one ticked row, read when it is ticked:
// the save takes exactly these lines, whatever another station adds later.
struct LineasPendientes {
    std::vector<qint64> ids;
    vb::Currency cantidad;
};

// The key under which the lists group lines: the code, and the description
// and unit with letter case and trailing blanks ignored, as the server
// compares them.
QString claveLinea(const QString& codigo, const QString& descripcion, const QString& unidad);

// By articles: the pending lines of one code, description and unit.
LineasPendientes lineasDeArticulo(ado::Connection& cnn, const QString& codigo, const QString& descripcion,
                                  const QString& unidad);
// By users: the pending lines of one request, by claveLinea.
QHash<QString, LineasPendientes> lineasDeSolicitud(ado::Connection& cnn, const QString& nroSolicitud);

// The lines go to the quote `id`, taken one at a time in the order given; a
// line another station took meanwhile keeps its quote. Returns how many the quote holds now.
long tomaLineas(ado::Connection& cnn, const QString& id, const std::vector<qint64>& ids);

// Those of `ids` that the quote `id` holds.
QSet<qint64> lineasDeCotizacion(ado::Connection& cnn, const QString& id, const std::vector<qint64>& ids);

// Those of `ids` that are no longer pending, with their quantities.
QHash<qint64, vb::Currency> lineasNoPendientes(ado::Connection& cnn, const std::vector<qint64>& ids);

} // namespace purchase_requests
