/*
 * Derives a voucher load's destination effects from one rule table. para trims both type codes and
 * walks every rule. It sets a rule's flag when the source matches, or the rule takes any source,
 * and the destination is in the rule's list, compared without case. Several rules can set flags at
 * once.
 */
#include "vouchers/loading/ReglasDestino.h"

#include "platform/vb/Strings.h"

#include <QStringList>

namespace vouchers {

namespace {

struct Regla {
    const char* origen;            // nullptr: any source type
    QStringList destinos;
    bool ReglasDestino::*efecto;
};

const Regla kReglas[] = {
    {nullptr, {QStringLiteral("FC")}, &ReglasDestino::factura},
    {"NP", {QStringLiteral("FP")}, &ReglasDestino::factura},
    {"RM", {QStringLiteral("NC"), QStringLiteral("NCFP")}, &ReglasDestino::niega},
    {nullptr, {QStringLiteral("FP"), QStringLiteral("NCFP")}, &ReglasDestino::proforma},
    {"NP", {QStringLiteral("FC"), QStringLiteral("FP")}, &ReglasDestino::avisoHojas},
    {"FC", {QStringLiteral("NC")}, &ReglasDestino::conservaPreciosLista},
};

} // namespace

ReglasDestino ReglasDestino::para(const QString& TC, const QString& CpteDestino)
{
    ReglasDestino reglas;
    const QString origen = vb::Trim(TC);
    const QString destino = vb::Trim(CpteDestino);
    for (const Regla& r : kReglas) {
        // E.g. source NP with destination FP sets factura, proforma and avisoHojas.
        const bool origenVale = !r.origen || vb::SameText(origen, QString::fromLatin1(r.origen));
        if (origenVale && r.destinos.contains(destino, Qt::CaseInsensitive))
            reglas.*r.efecto = true;
    }
    return reglas;
}

} // namespace vouchers
