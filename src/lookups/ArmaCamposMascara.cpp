/*
 * Builds the column list for a lookup from the query mask file. mascaraQueSirve walks the mask
 * records in file order and returns the first one that serves the table, noting when it is the
 * V_MA_ARTICULOS record serving STK_MA_ARTICULOS. listaDeColumnas turns the stored "|"-separated
 * columns into a comma list. ArmaCamposMascara takes its first entry as the search column and adds
 * the depot columns in the article case.
 */
#include "lookups/ArmaCamposMascara.h"

#include "lookups/Lib_ClsCons3.h"
#include "lookups/MascaraConsulta.h"

#include "startup/AjustesCargados.h"

#include "platform/vb/Strings.h"

#include <optional>

namespace lookups {

namespace {

const QString kStkArticulos = QStringLiteral("STK_MA_ARTICULOS");
const QString kVArticulos = QStringLiteral("V_MA_ARTICULOS");

struct Servida {
    MascaraConsulta mascara;
    bool porArticulos = false; // the V_MA_ARTICULOS record serving STK_MA_ARTICULOS
};

std::optional<Servida> mascaraQueSirve(const QString& tabla)
{
    // The scan stops at the first record that serves, so a V_MA_ARTICULOS record placed before an
    // STK_MA_ARTICULOS one serves STK_MA_ARTICULOS.
    for (const MascaraConsulta& m : LeeMascaras(gConsulta().gRutaMascaraConsultas)) {
        const QString propia = m.tablaLimpia();
        if (vb::SameText(propia, tabla))
            return Servida{m, false};
        if (vb::SameText(propia, kVArticulos) && vb::SameText(tabla, kStkArticulos))
            return Servida{m, true};
    }
    return std::nullopt;
}

// "|A|B|" as "A,B"; the article tables' columns as "TABLA.A,TABLA.B".
QString listaDeColumnas(const QString& tabla, const QString& guardada)
{
    QString campos = vb::Trim(guardada);
    // The prefix is the requested table name, even when the V_MA_ARTICULOS record serves. For
    // example, for STK_MA_ARTICULOS "|A|B|" becomes "|A|B", then
    // ",STK_MA_ARTICULOS.A,STK_MA_ARTICULOS.B", then loses its leading comma. Other tables turn
    // "|A|B|" into "A,B".
    if (vb::SameText(tabla, kStkArticulos) || vb::SameText(tabla, kVArticulos)) {
        if (campos.endsWith(QLatin1Char('|')))
            campos.chop(1);
        campos = vb::Trim(campos.replace(QLatin1Char('|'), QLatin1Char(',') + tabla + QLatin1Char('.')));
    } else {
        campos = vb::Trim(campos.replace(QLatin1Char('|'), QLatin1Char(',')));
    }
    if (campos.startsWith(QLatin1Char(',')))
        campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(',')))
        campos.chop(1);
    return campos;
}

} // namespace

void ArmaCamposMascara(const QString& Tabla, QString& Campos, QString& PrimerCampo)
{
    PrimerCampo.clear();
    const QString tabla = vb::Trim(Tabla);
    if (const std::optional<Servida> servida = mascaraQueSirve(tabla)) {
        Campos = listaDeColumnas(tabla, servida->mascara.MascaraCampos);
        // A one-column list is its own first column.
        PrimerCampo = Campos.section(QLatin1Char(','), 0, 0);
        // The depot columns are added after PrimerCampo is taken, and without a table prefix;
        // Stock and PuntoPedido are added only when gMostrarStockenConsultas is set.
        if (servida->porArticulos)
            Campos += startup::gMostrarStockenConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                        : QStringLiteral(",Deposito");
    }
    // A serving record with an empty column list ends up here too.
    if (vb::Trim(Campos).isEmpty())
        Campos = QStringLiteral("*");
}

} // namespace lookups
