// The purchase-order hand-off: the purchase-voucher program is started with
// the quote as payload and the window waits for it to end.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/ColumnasListas.h"
#include "purchase_requests/EstadoCotizacion.h"
#include "purchase_requests/ParametroOC.h"

#include "startup/GlobalModule.h"
#include "startup/MenuExes.h"

#include "db/DB_Dll.h"
#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Process.h"
#include "platform/win/ProcessEndWatch.h"
#include "platform/win/ProgramFolder.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <optional>
#include <utility>
#include <vector>

namespace purchase_requests {

void FrmAvrelon::cmdOC_Click()
{
    if (ui::BusyGuard::busy(this))
        return;
    if (!HayArticulosMarcados()) {
        ui::prompter().MsgBox(QStringLiteral("No se encontraron Artículos seleccionados para la Orden de Compra"),
                              ui::style::vbInformation + ui::style::vbOKOnly, QStringLiteral("Aviso al Usuario"));
        return;
    }
    if (!Datosvalidos() || !cotizacionVigente())
        return;
    const qint64 pid = lanzaDorvanel(ParametroOC(campo("SUCURSAL")->text(), campo("NUMERO")->text(),
                                                 campo("LETRA")->text(), campo("CUENTA")->text(), lineasMarcadas()));
    if (pid <= 0 || !esperaFinDe(pid))
        return;
    const QString id = idCotizacion();
    if (!relee({
            [this] { return CargaCotizacionesPendientes(); },
            [this] {
                QuitaArticulosMarcados();
                return true;
            },
            [this] { return cotizacionLimpia(); },
        }))
        avisaListasSinActualizar(id, QStringLiteral("se entregó para la orden de compra"));
}

// Read right before the start: a quote another station cancelled, or one the
// purchase-voucher program finished meanwhile, is not handed on again; one
// another station stored anew is shown as it stands, and not handed on. A
// read that fails ends the check, whatever the answer.
bool FrmAvrelon::cotizacionVigente()
{
    const QString id = idCotizacion();
    const QString consecuencia = QStringLiteral("no se genera la orden de compra");
    std::optional<EstadoCotizacion> estado;
    std::optional<bool> comoSeCargo;
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return reintentaOSale(e, QStringLiteral("cmdOC_Click")); })
        .run({
            [&] { estado = estadoCotizacion(startup::gDB().gCnn(), id); },
            [&] {
                comoSeCargo = !vb::SameText(mCotizacionCargada, id)
                    || FotoCotizacion::lee(startup::gDB().gCnn(), id) == mFotoCargada;
            },
        });
    if (!estado || !comoSeCargo)
        return false;
    if (*estado == EstadoCotizacion::Anulada || *estado == EstadoCotizacion::Finalizada) {
        rechazaNoPendiente(id, *estado, consecuencia);
        return false;
    }
    if (!*comoSeCargo)
        recargaCambiada(id, consecuencia);
    return *comoSeCargo;
}

std::vector<LineaOC> FrmAvrelon::lineasMarcadas()
{
    std::vector<LineaOC> lineas;
    for (int i = 1; i <= LvwArt->ListItems().Count(); ++i) {
        const controls::ListItem* fila = LvwArt->ListItems().Item(i);
        if (fila->Checked())
            lineas.push_back({celda(fila, kColCodigo), celda(fila, kColDescripcion), celda(fila, kColCantidad)});
    }
    return lineas;
}

// Starts the purchase-voucher program of the program folder; a start that
// fails is shown (Retry starts it again) and gives 0.
qint64 FrmAvrelon::lanzaDorvanel(const QString& payload)
{
    qint64 pid = 0;
    vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("cmdOC_Click")); })
        .run({[&] {
            pid = startup::LanzaPrograma(
                startup::gUtil().CarpetaConBarra(win::programFolder()) + QStringLiteral("Dorvanel"), payload);
        }});
    return pid;
}

// Waits for the program to end while the window keeps answering; the busy
// mark makes every command that would change the quote refuse meanwhile.
// False when the window was closed first: the program keeps running and
// nothing is refreshed.
bool FrmAvrelon::esperaFinDe(qint64 pid)
{
    ui::BusyGuard ocupada(this);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The commands refused meanwhile look so: greyed until the wait ends.
    Fenlow1->setWaiting(true);
    std::vector<std::pair<QPushButton*, bool>> botones;
    for (QPushButton* boton : {cmdGuardar, cmdOC, cmdAnular}) {
        botones.emplace_back(boton, boton->isEnabled());
        boton->setEnabled(false);
    }
    const auto habilita = qScopeGuard([this, &botones] {
        Fenlow1->setWaiting(false);
        for (const auto& [boton, habilitado] : botones)
            boton->setEnabled(habilitado);
    });
    // Ended by the program's end, or by the window's unload.
    QEventLoop espera;
    const win::ProcessEndWatch fin(pid);
    connect(&fin, &win::ProcessEndWatch::ended, &espera, &QEventLoop::quit);
    const QScopedValueRollback enEspera(mEsperaPrograma, &espera);
    if (!mDescargada)
        espera.exec();
    const bool termino = win::exitCodeOf(pid).has_value();
    return termino && !mDescargada;
}

} // namespace purchase_requests
