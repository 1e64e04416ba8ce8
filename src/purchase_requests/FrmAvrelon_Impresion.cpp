// Printing: a purchase request by its number and the active quote request.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/ColumnasListas.h"
#include "purchase_requests/FrmNroSolicitudCpra.h"

#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "db/Literal.h"
#include "platform/controls/ListView.h"
#include "platform/report/Reporte.h"
#include "platform/vb/StepRunner.h"

#include <QRadioButton>

#include <memory>

namespace purchase_requests {

// Every step that fails is skipped without a message.
void FrmAvrelon::cmdImprimir_Click()
{
    QString numero;
    std::unique_ptr<FrmNroSolicitudCpra> dialogo;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            const controls::ListItem* elegida = LvwCab->SelectedItem();
            if (optUsuarios->isChecked() && elegida)
                numero = celda(elegida, kColNroSolicitud);
        },
        [&] {
            dialogo = std::make_unique<FrmNroSolicitudCpra>(this);
            dialogo->NroSolCpra = numero;
            dialogo->Muestra();
        },
        [&] {
            numero = dialogo->NroSolCpra;
            dialogo.reset();
        },
        [&] { ImprimeSolicitudCpra(numero); },
    });
}

void FrmAvrelon::ImprimeSolicitudCpra(const QString& NroSolicitud)
{
    vb::StepRunner(vb::OnError::Skip).run({[&] {
        startup::gReporte().Imprime(QStringLiteral("SolicitudCpra"), {QString()},
                                    QStringLiteral("{SolicitudCpra.NroSolicitud}=") + db::Literal(NroSolicitud),
                                    startup::gDsnReportes, {QString(), QString(), QString(), QString()},
                                    {QString(), QString(), QString()});
    }});
}

// Prints the quote the save stored, under the id it stored it with (the
// header has moved on to a new number); a save that did not stand prints
// nothing, nor does a failed read of the company name (its box was shown).
// A failed print has its box here, titled as the toolbar's: Retry prints
// again without saving again.
void FrmAvrelon::ImprimeCotizacion()
{
    const std::optional<QString> id = guarda();
    if (!id)
        return;
    const std::optional<QString> empresa = startup::CfgLeida(QStringLiteral("NOMBRE"));
    if (!empresa)
        return;
    const QString formula = QStringLiteral("NombreEmpresa = ") + db::Literal(*empresa);
    report::Reporte& reporte = startup::gReporte();
    reporte.Opcion2 = true;
    reporte.Opcion3 = true;
    reporte.Opcion1 = false;
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("Fenlow1_click")); })
        .run({[&] {
            reporte.Imprime(QStringLiteral("SCOT-X"), {QString(), QString()},
                            QStringLiteral("{C_MV_CPTE.TC} = 'SCOT' AND {C_MV_CPTE.IDCOMPROBANTE} = ")
                                + db::Literal(*id),
                            startup::gDsnReportes, {formula}, {QString(), QString(), QString()});
        }});
}

} // namespace purchase_requests
