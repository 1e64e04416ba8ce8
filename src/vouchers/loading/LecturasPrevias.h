#pragma once

#include "vouchers/loading/RepartosComprobante.h"

#include "lookups/BuscaArticulo.h"
#include "articles/EquivalenciasLeidas.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vouchers {

// What one load reads for all its lines at once, in place of a read per
// line, for its own use only: the articles and their unit equivalences
// (read when the object is made), and, when a line first asks, what was
// applied of the voucher's articles, its distribution, the VAT flag of its
// price lists, and the article types and master values the lines name. A
// silent read of many codes that fails leaves the lines to be read one by
// one; any other read that fails leaves the load (LecturaFallidaCarga).
class LecturasPrevias {
public:
    // The voucher and its lines' article codes as stored.
    LecturasPrevias(const QString& TC, const QString& SucNroLetra, const QStringList& articulos);

    // For the load's article searches and unit conversions.
    const lookups::ArticulosLeidos& articulos() const { return m_articulos; }
    const articles::EquivalenciasLeidas& equivalencias() const { return m_equivalencias; }

    // What delivery notes and orders applied of the article (query Q1); 0
    // when nothing is recorded.
    double aplicado(const QString& IdArticulo);
    // CantRepartoPend of the article.
    double repartoPendiente(const QString& IdArticulo, double& Aplicado);
    // Whether the article's sales price list holds its price with tax.
    bool listaConIva(const QString& IdArticulo, const QString& IdLista);
    // The description of an article type; "" when there is none.
    QString descripcionTipo(const QString& idTipo);
    // The cost or the measures flag (Costo, PIDEMEDIDAS) of the article
    // master's row whose trimmed code is the stored one, as DatosTabla gives
    // it; "" when there is none.
    QString datoArticulo(const QString& IdArticulo, const QString& campo);

private:
    void leeAplicados();
    void leeListas();
    void leeMaestro();

    QString m_TC;
    QString m_SucNroLetra;
    QStringList m_codigos; // as stored
    QStringList m_recortados;
    lookups::ArticulosLeidos m_articulos;
    articles::EquivalenciasLeidas m_equivalencias;
    std::optional<QHash<QString, double>> m_aplicados;
    std::optional<RepartosComprobante> m_repartos;
    // CONIVA by article and list as the database compares them; no article
    // is covered when that read failed, and a pair with two rows is read
    // by itself.
    struct Listas {
        QSet<QString> articulos;
        QHash<QString, QVariant> conIva;
        QSet<QString> dobles;
    };
    std::optional<Listas> m_listas;
    // One read per type.
    QHash<QString, QString> m_tipos;
    // The master rows of the lines' codes, by trimmed code as the database
    // compares it; a code read there once and only once is answered from
    // them, any other through DatosTabla. Empty when that read failed.
    struct Maestro {
        QHash<QString, QVariantMap> filas;
        QSet<QString> dobles;
    };
    std::optional<Maestro> m_maestro;
};

} // namespace vouchers
