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
    // The same header and article rows, whatever the state of each: the
    // cancel compares the quote it has just marked cancelled.
    bool mismaCotizacion(const FotoCotizacion& otra) const
    {
        return m_cabecera == otra.m_cabecera && m_articulos == otra.m_articulos;
    }

private:
    QStringList m_cabecera;
    QStringList m_estado;
    QStringList m_articulos;
};

} // namespace purchase_requests
