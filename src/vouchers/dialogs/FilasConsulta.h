#pragma once

#include "vouchers/dialogs/ConsultaCptesSql.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ado {
class Recordset;
}

namespace vouchers::dialogs {

// One list row of the voucher query.
struct FilaConsulta {
    bool agregar = true;
    QStringList textos; // the row text, then the sub-items
    QString imagen;     // tag or voucher code; empty for none
};

// Builds the voucher query's rows from the open statement's records by the
// filling group of the type. The group and the fields' places are settled
// once per fill; a date repeated down the list and a supplier's name are
// worked out once.
class FilasConsulta {
public:
    FilasConsulta(const ado::Recordset& rs, const TipoConsulta& tipo);
    ~FilasConsulta();
    FilasConsulta(const FilasConsulta&) = delete;
    FilasConsulta& operator=(const FilasConsulta&) = delete;

    // The row of the statement's current record; nothing when a read it
    // needed failed (its box has been shown).
    std::optional<FilaConsulta> fila();

private:
    struct Lectura;
    enum class Grupo { A, B, C, D, E, F, G };
    static Grupo grupoDe(const TipoConsulta& tipo);

    void transporte(FilaConsulta& f);
    void t3(FilaConsulta& f);
    void compras(FilaConsulta& f);
    bool asientos(FilaConsulta& f);
    void presupuestos(FilaConsulta& f);
    void ordenesCompra(FilaConsulta& f);
    void general(FilaConsulta& f);
    std::optional<QString> proveedor(const QString& cuenta);

    std::unique_ptr<Lectura> m_lee;
    const TipoConsulta& m_tipo;
    const Grupo m_grupo;
    const bool m_conComplemento;   // group G: the complement is shown
    const bool m_conObservaciones; // group G: the observations are shown
    const bool m_pedidosAbiertos;  // group G: open orders only
    QHash<QString, QString> m_proveedores; // one look-up per account, not per entry
};

} // namespace vouchers::dialogs
