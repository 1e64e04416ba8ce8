#pragma once


#include <QHash>
#include <QString>

#include <optional>

namespace vouchers {

// What a voucher made by distribution gave each article, and what stock has
// delivered against it since: one read of each for all the voucher's
// articles, or for one article.
class RepartosComprobante {
public:
    // Every article of the voucher, or only `IdArticulo` when one is given.
    // Database errors reach the caller; a failed read raises
    // LecturaFallidaCarga.
    RepartosComprobante(const QString& TC, const QString& SucNroLetra,
                        const std::optional<QString>& IdArticulo = std::nullopt);

    // The article's quantity still to deliver: its first distribution row
    // less what stock delivered (0 once stock holds more). `Aplicado`
    // receives the delivered quantity.
    double pendiente(const QString& IdArticulo, double& Aplicado) const;

private:
    QHash<QString, double> m_distribuido;
    QHash<QString, double> m_entregado;
};

} // namespace vouchers
