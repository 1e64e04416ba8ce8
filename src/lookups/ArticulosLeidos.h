#pragma once

#include "platform/ado/Backend.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace ado {
class Recordset;
}

namespace lookups {

// The article rows of a set of codes, read in a few statements for the
// length of one call that resolves many of them (a voucher load). The
// searches the caller hands it to take a row from it by article code instead
// of reading one; every other step of the resolution runs as ever, and no
// other search sees it. A code the read-ahead cannot answer exactly (not
// read, not found, or matching two rows) is read as without it; so is every
// code when the read fails, and those reads show their errors as they always
// did. Nothing outlives the call, so nothing goes stale.
class ArticulosLeidos {
public:
    // The codes as BuscaArticulo is given them, and the columns of the
    // article view the caller reads from the rows the search gives it,
    // besides those the search reads itself (IdArticulo, Descripcion,
    // IdTipo, UdBase); none: every column. A row given then holds those
    // columns alone.
    explicit ArticulosLeidos(const QStringList& codigos, const QStringList& columnas = {});
    ArticulosLeidos(const ArticulosLeidos&) = delete;
    ArticulosLeidos& operator=(const ArticulosLeidos&) = delete;

    // Puts into `rs` the row the search by article code finds for a code
    // given by its `formas` (as the search compares them), as that search's
    // statement would have, and its UDBASE as text into `unidadBase`; false
    // when it cannot tell. The statement's text, the recordset's Source, is
    // written only if it is asked for.
    bool abre(const QStringList& formas, ado::Recordset& rs, QString& unidadBase) const;
    // startup::EsProgramaDe for the sales or the article-master programs, as
    // the settings said when the read-ahead was made, so the settings file is
    // not looked at once per article.
    bool esProgramaDe(const char* seccion) const;

private:
    bool leeTodas(const QStringList& formas, const QStringList& columnas);

    // A code as the database compares it: whether it was asked for, and
    // where its row stands in the results read (lectura -1: none came).
    struct Ubicacion {
        qsizetype lectura = -1;
        qsizetype fila = -1;
        bool pedida = false;
    };

    // A result read, held with the recordsets that show its rows.
    struct Lectura {
        Lectura(ado::ResultSet leida, int columnaUdBase)
            : compartida(std::make_shared<const ado::ResultSet>(std::move(leida))), filas(*compartida),
              udBase(columnaUdBase)
        {
        }
        std::shared_ptr<const ado::ResultSet> compartida;
        const ado::ResultSet& filas;
        int udBase; // the column of the base unit
    };

    std::vector<Lectura> m_lecturas;
    QHash<QString, Ubicacion> m_filas; // the forms asked for and the rows read
    bool m_programaDeVentas;
    bool m_programaMaestroArticulos;
};

// ArticulosLeidos::esProgramaDe of the caller's read-ahead when there is one,
// startup::EsProgramaDe otherwise.
bool esProgramaDe(const ArticulosLeidos* leidos, const char* seccion);

} // namespace lookups
