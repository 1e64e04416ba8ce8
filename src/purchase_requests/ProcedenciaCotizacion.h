#pragma once

#include "platform/vb/Currency.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace controls {
class ListItem;
}

namespace purchase_requests {

// What one ticked row of the request list gave to one row of the quote:
// by articles the ticked row's code, description and unit; by users the
// request number and user with the code, description and unit of one of its
// detail rows, with the pending lines behind it. `marca` names the ticked row (ProcedenciaCotizacion::marca*).
struct Aporte {
    QString marca;
    QString nroSolicitud;
    QString usuario;
    QString codigo;
    QString descripcion;
    QString unidad;
    vb::Currency cantidad;
    std::vector<qint64> lineas; // the request lines it took, read at the tick
};

// The provenance of the quote being built: for each article of the quote's
// article list (code and description, letter case ignored, blanks kept) its
// row and the shares that fed it; and the keys of the ticked request rows,
// which outlive a rebuild of that list. Unticking takes out exactly what a
// row gave, and the save marks exactly the request lines that fed the quote.
class ProcedenciaCotizacion {
public:
    static QString claveArticulo(const QString& codigo, const QString& descripcion);
    // Key of a ticked row: by articles its code, description and unit; by
    // users its request number.
    static QString marcaArticulo(const QString& codigo, const QString& descripcion, const QString& unidad);
    static QString marcaSolicitud(const QString& nroSolicitud);

    // The article's row in the quote's list, nullptr when it has none.
    controls::ListItem* fila(const QString& clave) const;
    void ponFila(const QString& clave, controls::ListItem* fila);
    void agrega(const QString& clave, const Aporte& aporte);
    const std::vector<Aporte>& aportes(const QString& clave) const;

    // What a ticked row had given to one article.
    struct Resto {
        QString clave;
        vb::Currency quitado;
    };
    // Takes out every share of the ticked row `marca`, in the order the
    // articles first received one.
    std::vector<Resto> quita(const QString& marca);
    // Request lines another station took: they leave every share that held
    // them, and each article they fed gives back what it had of them.
    std::vector<Resto> quitaLineas(const QHash<qint64, vb::Currency>& tomadas);
    // The article's row left the list (saved, or its quantity ran out).
    void olvida(const QString& clave);

    bool marcada(const QString& marca) const { return m_marcas.contains(marca); }
    void marca(const QString& marca, bool marcada);
    const QSet<QString>& marcas() const { return m_marcas; }
    // Unticks the rows that feed no article any more (a save took their lines).
    void podaMarcas();

    void limpia();

private:
    // Drops the article's shares left without lines; a ticked row that fed
    // it through them alone no longer feeds it.
    void quitaAportesVacios(const QString& clave);
    // The ticked row `marca` no longer feeds the article `clave`.
    void desliga(const QString& marca, const QString& clave);

    struct Articulo {
        controls::ListItem* fila = nullptr;
        std::vector<Aporte> aportes;
    };

    QHash<QString, Articulo> m_articulos;
    QHash<QString, std::vector<QString>> m_porMarca; // articles each ticked row fed
    QSet<QString> m_marcas;
};

} // namespace purchase_requests
