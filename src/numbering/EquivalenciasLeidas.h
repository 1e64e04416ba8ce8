#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace numbering {

// The unit equivalences of a set of articles, read in a few statements for
// the length of one call that converts many lines (a voucher load). While
// the object lives, IdArticuloTieneEquivalencias answers those articles from
// it instead of reading a row at a time; nothing outlives the call, so
// nothing goes stale. When the read fails the object holds nothing and the
// routine reads (and reports its errors) as it does without it.
class EquivalenciasLeidas {
public:
    // The articles as the routine is given them.
    explicit EquivalenciasLeidas(const QStringList& articulos);
    ~EquivalenciasLeidas();
    EquivalenciasLeidas(const EquivalenciasLeidas&) = delete;
    EquivalenciasLeidas& operator=(const EquivalenciasLeidas&) = delete;

    // The one in force, or nullptr.
    static const EquivalenciasLeidas* actual();

    // Whether the article's rows were read.
    bool cubre(const QString& articulo) const;
    // The Coeficiente of the article's row from `unidad` to `equivalente`
    // (Null when the row holds none); nullptr when there is no such row.
    const QVariant* coeficiente(const QString& articulo, const QString& unidad, const QString& equivalente) const;

private:
    bool leeTodas(const QStringList& codigos);

    QSet<QString> m_articulos;
    QHash<QString, QVariant> m_coeficientes;
    const EquivalenciasLeidas* m_anterior;
};

} // namespace numbering
