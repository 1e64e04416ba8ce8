/*
 * Wraps startup::CfgLeida for the posting: an unread setting throws SalidaPosteo, a read one comes
 * back as given, and AjusteSI compares it with "SI".
 */
#include "vouchers/stock_posting/AjustesPosteo.h"

#include "vouchers/stock_posting/PosteoStock.h"

#include "startup/Cfg.h"

#include "platform/vb/Strings.h"

#include <optional>

namespace vouchers::stock {

QString Ajuste(const QString& clave)
{
    const std::optional<QString> valor = startup::CfgLeida(clave);
    if (!valor)
        throw SalidaPosteo{};
    return *valor;
}

bool AjusteSI(const QString& clave)
{
    return vb::SameText(Ajuste(clave), QStringLiteral("SI"));
}

} // namespace vouchers::stock
