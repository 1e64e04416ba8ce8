#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ado {
class Recordset;
}

namespace articles {

// The unit equivalences of a set of articles, read in a few statements for
// the length of one call that converts many lines (a voucher load). The
// conversions the caller hands it to (IdArticuloTieneEquivalencias and the
// routines over it) answer those articles from it instead of reading a row
// at a time; no other conversion sees it, and nothing outlives the call, so
// nothing goes stale. When the read fails the object holds nothing and the
// routine reads (and reports its errors) as it does without it.
class EquivalenciasLeidas {
public:
    // The articles as the routine is given them.
    explicit EquivalenciasLeidas(const QStringList& articulos);
    EquivalenciasLeidas(const EquivalenciasLeidas&) = delete;
    EquivalenciasLeidas& operator=(const EquivalenciasLeidas&) = delete;

    // The Coeficiente of each of an article's rows, by its two units.
    using Filas = QHash<QString, QVariant>;

    // The article's rows; nullptr when the article was not read ahead.
    const Filas* articulo(const QString& IdArticulo) const;
    // The Coeficiente of the row from `unidad` to `equivalente` (Null when
    // the row holds none); nullptr when there is no such row.
    const QVariant* coeficiente(const Filas& filas, const QString& unidad, const QString& equivalente) const;

private:
    bool leeTodas(const QStringList& codigos);
    // False when the read failed; `entera` tells whether it read the whole
    // table.
    bool leeEntera(bool& entera);
    bool leeListas(const QStringList& codigos);
    void tomaFilas(ado::Recordset& rs);
    const QString& unidad(const QString& codigo) const;

    QHash<QString, Filas> m_articulos;
    // The last article asked for: a line asks for the same one several times.
    mutable QString m_ultimo;
    mutable const Filas* m_filasUltimo = nullptr;
    // Units as compared: a voucher uses a handful of them.
    mutable QHash<QString, QString> m_unidades;
};

} // namespace articles
