/*
 * Counts the filled rows of up to three voucher grids, checks that count against the line limit
 * set for the voucher type and letter, and writes the current row's detail into status bar panels.
 * ValidaCantidadLineasCpte builds a list of steps (an optional read of the limit, then the count)
 * and hands it to a step runner that reports errors. CuentaItems runs its counts the same way.
 * Both pass results back through optional out pointers. These pointers are written after the
 * runner returns, whatever it reached, so they hold what had been worked out by then.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/FilasGrilla.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/StatusBar.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace vouchers {

namespace {

// Lines the form holds for the type and letter; 0 for no limit.
std::vector<vb::Step> leeCantLineas(const QString& TC, const QString& letra, QString& sql, ado::Recordset& rs,
                                    int& CantLineas)
{
    // The three steps share sql, rs and CantLineas by reference, so all of them must outlive the
    // run. The recordset is closed in its own step, only after the value has been read from it.
    return {
        [&] {
            sql = QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC = ") + db::Literal(TC)
                + QStringLiteral(" AND LETRA = ") + db::Literal(letra) + QStringLiteral(" ORDER BY ID");
            numbering::LeeOSale(sql, rs);
        },
        [&] {
            dravont2::Util& util = startup::gUtil();
            // No row gives 0, which the caller takes as no limit. Otherwise the field goes through
            // ValorMoneda and is then turned into a whole number by CLng.
            CantLineas = numbering::SinFilas(rs)
                ? 0
                : vb::CLng(util.ValorMoneda(util.ValorCampo(rs[QStringLiteral("CantLineas")])).toDouble());
        },
        [&] { startup::gDB().CierraRecordset(rs); },
    };
}

// Trimmed code and description of the grid's current row, joined with a dash: "A12" and "Tornillo"
// give "A12 - Tornillo".
QString codigoYDescripcion(controls::FlexGrid& grid, int codigo, int descripcion)
{
    return vb::Trim(grid.TextMatrix(grid.Row(), codigo)) + QStringLiteral(" - ")
        + vb::Trim(grid.TextMatrix(grid.Row(), descripcion));
}

} // namespace

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& letra, controls::FlexGrid* MSFlexGrid1,
                                           controls::FlexGrid* MSFlexGrid2, controls::FlexGrid* MSFlexGrid3,
                                           int* CantLineas, int* CantLineasUsadas, int Agragarle,
                                           int LineasAnteriores)
{
    // Both in/out values start from what the caller passed, and a null pointer counts as 0.
    int lineas = CantLineas ? *CantLineas : 0;
    int usadas = CantLineasUsadas ? *CantLineasUsadas : 0;
    bool caben = false;
    QString sql;
    ado::Recordset rs;
    std::vector<vb::Step> pasos;
    // Electronic vouchers always fit. They report a limit of 0 and pass the used count back
    // unchanged.
    if (esElectronica) {
        lineas = 0;
        caben = true;
    } else {
        // With LineasAnteriores at -1 nothing is read, and the caller's CantLineas serves as the
        // limit.
        if (LineasAnteriores != -1)
            pasos = leeCantLineas(TC, letra, sql, rs, lineas);
        pasos.push_back([&] {
            if (lineas == 0) {
                caben = true;
                return;
            }
            usadas = 0;
            // Only the grids that are given are counted. With a limit of 20, rows 12 + 5 + 0 and
            // Agragarle 3, 20 >= 20 fits; with Agragarle 4 it does not.
            for (controls::FlexGrid* grid : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3})
                if (grid)
                    usadas += FilasLlenas(*grid);
            caben = lineas >= usadas + Agragarle;
        });
        // The onLeave handler sets the answer to false, so a run that leaves early never reports
        // that the lines fit.
        vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("ValidaCantidadLineasCpte")))
            .onLeave([&] { caben = false; })
            .run(pasos);
    }
    if (CantLineas)
        *CantLineas = lineas;
    if (CantLineasUsadas)
        *CantLineasUsadas = usadas;
    return caben;
}

int ClsCmnCptes::CuentaItems(controls::FlexGrid* MSFlexGrid1, controls::FlexGrid* MSFlexGrid2,
                             controls::FlexGrid* MSFlexGrid3, int* CantTareas, int* CantArticulos,
                             int* CantOtrosConceptos, double* TotUnidades)
{
    int tareas = 0;
    int articulos = 0;
    int otros = 0;
    // Units add up in vb::Currency and become a double only when handed back.
    vb::Currency unidades;
    int total = 0;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("CuentaItems&"))).run({
        [&] { tareas = MSFlexGrid1 ? FilasLlenas(*MSFlexGrid1) : 0; },
        [&] {
            if (!MSFlexGrid2)
                return;
            const dravont2::Util& util = startup::gUtil();
            // Each row that RecorreFilasLlenas visits counts as one article and adds its trimmed
            // quantity cell. Rows holding 2 and 1.5 give 2 articles and 3.5 units.
            RecorreFilasLlenas(*MSFlexGrid2, [&](int fila) {
                ++articulos;
                unidades += util.ValorMoneda(vb::Trim(MSFlexGrid2->TextMatrix(fila, ColCantidad)));
            });
        },
        [&] { otros = MSFlexGrid3 ? FilasLlenas(*MSFlexGrid3) : 0; },
        [&] { total = tareas + articulos + otros; },
    });
    if (CantTareas)
        *CantTareas = tareas;
    if (CantArticulos)
        *CantArticulos = articulos;
    if (CantOtrosConceptos)
        *CantOtrosConceptos = otros;
    if (TotUnidades)
        *TotUnidades = unidades.toDouble();
    return total;
}

void ClsCmnCptes::MuestraDetalleTareas(controls::FlexGrid& MSFlexGrid1, controls::StatusBar& StatB)
{
    // Tasks always go to panel 4, as code and description.
    StatB.setPanelText(4, codigoYDescripcion(MSFlexGrid1, ColTarea, ColTareaDescripcion));
}

void ClsCmnCptes::MuestraDetalleArticulos(controls::FlexGrid& MSFlexGrid2, controls::StatusBar& StatB, int Columna)
{
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { StatB.setPanelText(Columna, codigoYDescripcion(MSFlexGrid2, ColArticulo, ColDescripcion)); },
        [&] {
            // Panels are searched from 1 for the key "Stock", in any case. Only the first match is
            // written, and with no such panel no stock is shown.
            for (int panel = 1; panel <= StatB.PanelCount(); ++panel) {
                if (!vb::SameText(StatB.PanelKey(panel), u"Stock"))
                    continue;
                // Stock comes from the hidden stock-available column of the current row.
                const double stock = startup::gUtil().ValorDoble(
                    MSFlexGrid2.TextMatrix(MSFlexGrid2.Row(), ColStockDisponible));
                StatB.setPanelText(panel, QStringLiteral("Stock: ") + vb::CStr(stock));
                return;
            }
        },
    });
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(controls::FlexGrid& MSFlexGrid3, controls::StatusBar& StatB)
{
    // Other concepts show only their trimmed detail text, also in panel 4.
    StatB.setPanelText(4, vb::Trim(MSFlexGrid3.TextMatrix(MSFlexGrid3.Row(), ColOtroDetalle)));
}

void ClsCmnCptes::MuestraDetalle(const QString& Detalle, controls::StatusBar& StatB, int Columna)
{
    StatB.setPanelText(Columna, Detalle);
}

} // namespace vouchers
