/*
 * Adds the query mask and the saved column widths for the two tropa views. The caller's table name
 * is compared with each row of tropas. A match writes one mask record to the program folder's
 * CONSULTAS.TQF, then that view's widths through GrabaAnchosConsulta.
 */
#include "lookups/CreaMascarasTropa.h"

#include "lookups/AnchosConsulta.h"
#include "lookups/MascaraConsulta.h"

#include "platform/win/ProgramFolder.h"
#include "platform/vb/Strings.h"

namespace lookups {

namespace {

// A tropa view: its name, the mask title, its bar-separated columns and, in the same order, one
// bar-terminated width per column.
struct Tropa {
    const char* tabla;
    const char* titulo;
    const char* campos;
    const char* anchos;
};

constexpr Tropa tropas[] = {
    {"v_mv_tropa", "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
     "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
    {"V_MV_TROPA_STOCK", "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
     "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
};

} // namespace

void CreaMascarasTropa(const QString& Tabla)
{
    // Both rows are tested for every call. For the matching row the mask is written before the
    // widths, so a failed mask write leaves no widths written.
    for (const Tropa& t : tropas) {
        if (!vb::SameText(Tabla, QString::fromLatin1(t.tabla)))
            continue;
        MascaraConsulta m;
        m.MascaraTitulo = QString::fromLatin1(t.titulo);
        m.MascaraTabla = Tabla; // with the caller's letter case
        m.MascaraCampos = QString::fromLatin1(t.campos);
        AgregaMascara(win::programFolder() + QStringLiteral("/CONSULTAS.TQF"), m);
        GrabaAnchosConsulta(Tabla, QString::fromLatin1(t.anchos));
    }
}

} // namespace lookups
