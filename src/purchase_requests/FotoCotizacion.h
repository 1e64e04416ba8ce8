#pragma once

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

namespace purchase_requests {

// A saved quote request as stored at one moment: its header row (state
// included) and its article rows. A loaded quote keeps the one read when it
// was loaded; saved again, it is written only over the same one, so that a
// change another station stored meanwhile is not undone unseen.
class FotoCotizacion {
public:
    static FotoCotizacion lee(ado::Connection& cnn, const QString& id);

    bool operator==(const FotoCotizacion& otra) const = default;

private:
    QStringList m_cabecera;
    QStringList m_articulos;
};

} // namespace purchase_requests
