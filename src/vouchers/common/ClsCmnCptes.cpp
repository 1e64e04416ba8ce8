#include "vouchers/common/ClsCmnCptes.h"

#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace vouchers {

namespace {

// The leading number of the setting, rounded to 16 bits; 0 (or a number out
// of range) leaves the default length.
short largoDescripcion(const QString& valor)
{
    constexpr short porDefecto = 100;
    try {
        const int largo = vb::CInt(vb::Val(valor));
        return largo == 0 ? porDefecto : static_cast<short>(largo);
    } catch (const vb::VbError&) {
        return porDefecto;
    }
}

} // namespace

ClsCmnCptes::ClsCmnCptes()
{
    dravont2::Util& util = startup::gUtil();
    PIVA = util.ValorMoneda(startup::Cfg(QStringLiteral("PIVA"))).toDouble();
    PIVARec = util.ValorMoneda(startup::Cfg(QStringLiteral("PIVARec"))).toDouble();
    AsientosXStock = vb::SameText(startup::Cfg(QStringLiteral("AsientosXStock")), u"SI");
    gLenDesc = largoDescripcion(startup::Cfg(QStringLiteral("LenDescripcion")));
}

} // namespace vouchers
