/*
 * Sets up the purchasing window's shell: loading with its first state, the toolbar's commands, a
 * keyboard hook on the window, and the unload that ends the program. Most routines run their work
 * as a list of steps through vb::StepRunner, whose error callback shows the box under the
 * routine's name and whose answer decides retry, next step or leave. Form_Load must run first: it
 * opens the session, sets mTablaActiva and the request field list, then calls Inicializa, which
 * reads the views and quote lists and resets the header. NUEVO, and GRABAR, BORRAR or CANCELAR
 * once validated or confirmed, go back through Inicializa. Form_Unload does its work once, whether
 * CERRAR or the close event calls it, and ends the program through the function held by
 * setFinPrograma.
 */
#include "purchase_requests/FrmAvrelon.h"

#include "numbering/NumberingText.h"
#include "startup/ControlAcceso.h"
#include "startup/Decoracion.h"
#include "startup/GlobalModule.h"
#include "startup/IniciaSesion.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "platform/ado/Types.h"
#include "platform/controls/Fenlow.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SSTab.h"
#include "platform/dravont2/Planilla.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

namespace purchase_requests {

namespace {

// One function shared by every window, built on first use; while it is empty, Form_Unload ends the
// event loop with QCoreApplication::exit(0).
FrmAvrelon::FinPrograma& finPrograma()
{
    static FrmAvrelon::FinPrograma fin;
    return fin;
}

// Inicializa and the toolbar handler pass over an invalid argument (error 5)
// and show any other error under their own routine name.
vb::ErrorReporter pasaInvalidos(const std::function<int(const vb::VbError&)>& muestra)
{
    return [muestra](const vb::VbError& e) {
        // Answering vbIgnore sends the runner on to the next step without a box; every other error
        // gets the routine's own box and its answer.
        return e.number() == vb::errnum::InvalidProcedureCall ? ui::answer::vbIgnore : muestra(e);
    };
}

} // namespace

FrmAvrelon::FinPrograma FrmAvrelon::setFinPrograma(FinPrograma fin)
{
    // std::exchange stores the new function and returns the old one, so a test can put the
    // previous one back afterwards.
    return std::exchange(finPrograma(), std::move(fin));
}

FrmAvrelon::FrmAvrelon(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Administración de Solicitudes de Compra"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The controls must exist before conectaEventos wires them and before ApagaConsulta touches
    // Fenlow1.
    creaControles();
    conectaEventos();
    // No header field has had the focus yet: no look-up is at hand.
    ApagaConsulta();
}

FrmAvrelon::~FrmAvrelon()
{
    // Nothing of the window runs once its destruction has begun: the
    // controls go after this body (a focused field loses the focus, a list is
    // emptied), and their events and signals must not reach it any more.
    if (mFiltroInstalado && windowHandle())
        windowHandle()->removeEventFilter(this);
    // The helper that relays the header fields' events goes first, so the focus changes caused by
    // destroying the fields reach nothing.
    delete mEventosCampos;
    for (QObject* hijo : findChildren<QObject*>())
        QObject::disconnect(hijo, nullptr, this, nullptr);
}

int FrmAvrelon::MuestraError(const vb::VbError& error, const QString& rutina)
{
    // A failed read has had its box: the routine is left without another.
    if (numbering::EsLecturaFallida(error))
        return ui::answer::vbAbort;
    // Any other error goes to the suite's box with no extra value, and its answer is handed back
    // to the runner unchanged.
    return startup::gUtil().MuestraError(error, QVariant(), rutina);
}

int FrmAvrelon::reintentaOSale(const vb::VbError& error, const QString& rutina)
{
    // Only Retry survives; Ignore (5) or any other answer becomes Abort, so the routine never goes
    // on past a failed step.
    return MuestraError(error, rutina) == ui::answer::vbRetry ? int(ui::answer::vbRetry) : int(ui::answer::vbAbort);
}

// ---- load -------------------------------------------------------------------

bool FrmAvrelon::Form_Load()
{
    QString connString;
    // On failure nothing below runs: no skin, no tables, no lists.
    if (!startup::IniciaSesion(false, QString(), connString, ado::adUseClient))
        return false;
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("Form_Load")); })
        .run({
            [this] { startup::AplicaSkin(this); },
            [] {
                // The extra start-up parameter is upper-cased and defaults to "0" when empty; for
                // example "abc" becomes "ABC".
                startup::gParametroAdicional = startup::gParametroAdicional.toUpper();
                if (startup::gParametroAdicional.isEmpty())
                    startup::gParametroAdicional = QStringLiteral("0");
            },
            [this] {
                // The request table's columns, kept as one string for the statements that read
                // requests.
                mCamposSolicitud = QStringLiteral(
                    "SOLICITUDCPRA.NroSolicitud, SOLICITUDCPRA.FechaCarga,SOLICITUDCPRA.FechaComprometido,"
                    "SOLICITUDCPRA.Usuario,SOLICITUDCPRA.comentario, SOLICITUDCPRA.FechaOrdenCpra,"
                    "SOLICITUDCPRA.ProveedorSug,SOLICITUDCPRA.UNegocio");
            },
            [this] { startup::gUtil().PreparaFormulario(this, 0); },
            [this] { mTablaActiva = QStringLiteral("SolicitudCpra"); },
            [this] { Inicializa(); },
        });
    return true;
}

void FrmAvrelon::Inicializa()
{
    // Passed as Off, so DetalleOn leaves the eighth toolbar button disabled after a reset.
    bool off = true;
    vb::StepRunner(vb::OnError::Report, pasaInvalidos([this](const vb::VbError& e) {
                       return MuestraError(e, QStringLiteral("Inicializa"));
                   }))
        .run({
            [this] { AbrirRecordset(mTablaActiva); },
            [this] { ArmaVistas(); },
            [this] { ColumnasArticulosCotizacion(); },
            [this] { ColumnasCotizacionesPendientes(); },
            [this] { CargaCotizacionesPendientes(); },
            [this] { LstPro->clear(); },
            [this, &off] { DetalleOn(off); },
            [this] { SSTab1->setTab(0); },
            [this] { LimpiaCotizacion(); },
            [this] { CargaCotizacionesAnuladas(); },
        });
}

// Fixes the toolbar's buttons 1, 2, 3, 6 and 7 whatever the argument; only button 8 follows Off,
// enabled when Off is false.
void FrmAvrelon::DetalleOn(bool& Off)
{
    Fenlow1->setBoton1(true);
    Fenlow1->setBoton2(false);
    Fenlow1->setBoton3(true);
    Fenlow1->setBoton6(false);
    Fenlow1->setBoton7(false);
    Fenlow1->setBoton8(!Off);
    // SUCURSAL, NUMERO and LETRA are never typed by the clerk; they stay disabled after each
    // reset.
    for (const char* campo : {"SUCURSAL", "NUMERO", "LETRA"})
        TxtFields[IndiceCampo(QString::fromLatin1(campo))]->setEnabled(false);
}

bool FrmAvrelon::AbrirRecordset(QString& lTablaActiva)
{
    return vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("Abrir Recordser")); })
        .run({
            [this] {
                // The recordset is created on the first call and reused on every later one.
                if (!mLrcs)
                    mLrcs = std::make_unique<ado::Recordset>();
            },
            [this, &lTablaActiva] {
                db::DB_Dll& db = startup::gDB();
                // With "SolicitudCpra" the statement is "SELECT TOP 1 * FROM SolicitudCpra",
                // opened dynamic with optimistic locking.
                QString sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + lTablaActiva;
                // A failed read is raised as LecturaFallida, so MuestraError answers Abort without
                // a second box and the run returns false.
                if (db.AbrirRecordset(sentencia, *mLrcs, &db.gCnn(), ado::adOpenDynamic, ado::adLockOptimistic,
                                      ado::adCmdUnspecified, true)
                    == db::Lectura::Fallida)
                    throw numbering::LecturaFallida();
            },
        });
}

void FrmAvrelon::ApagaConsulta()
{
    // Only the fifth toolbar button is switched off here.
    Fenlow1->setBoton5(false);
}

// ---- keyboard ------------------------------------------------------------------
// The window sees every key before the focused control: the filter sits on
// the window's own platform window, which receives each key once, before Qt
// hands it to the focused widget.

void FrmAvrelon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The platform window may not exist before the first show, so the filter is installed then,
    // and only once.
    if (!mFiltroInstalado && windowHandle()) {
        windowHandle()->installEventFilter(this);
        mFiltroInstalado = true;
    }
}

bool FrmAvrelon::eventFilter(QObject* watched, QEvent* event)
{
    // Exposure of the window is reported to alExponerse before any key handling.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        alExponerse();
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        int keyCode = controls::vbKeyCode(*tecla);
        // A key with no VB code passes straight through to the focused control.
        if (keyCode != 0) {
            Form_KeyDown(keyCode, controls::vbShiftState(tecla->modifiers()));
            // When the toolbar sets the code to 0 it has used the key, and the event is stopped
            // before the focused control sees it.
            if (keyCode == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAvrelon::Form_KeyDown(int& KeyCode, int /*Shift*/)
{
    Fenlow1->ProcesaTecla(KeyCode);
}

// ---- toolbar commands ----------------------------------------------------------

void FrmAvrelon::Fenlow1_Comando(const QString& Comando)
{
    // Commands are matched without regard to letter case.
    const auto es = [&Comando](QStringView palabra) { return vb::SameText(Comando, palabra); };
    // While a merge lets events run only CERRAR is taken.
    if (ui::BusyGuard::busy(this) && !es(u"CERRAR"))
        return;
    vb::StepRunner pasos(vb::OnError::Report, pasaInvalidos([this](const vb::VbError& e) {
                             return MuestraError(e, QStringLiteral("Fenlow1_click"));
                         }));
    if (es(u"NUEVO")) {
        pasos.run({[this] { Inicializa(); }});
    } else if (es(u"BORRAR")) {
        confirmaYReinicia(QStringLiteral("Confirma la baja de este registro?"),
                          ui::style::vbYesNo + ui::style::vbExclamation + ui::style::vbDefaultButton2,
                          QStringLiteral("Atención!"), true);
    } else if (es(u"GRABAR")) {
        // mValidandoTodo is set only while Datosvalidos runs; the last step clears it. Inicializa
        // runs only when the check passed and no field failed.
        bool validos = false;
        pasos.run({
            [this] { mValidandoTodo = true; },
            [this, &validos] { validos = Datosvalidos() && !mErrorValidacion; },
            [this, &validos] {
                if (validos)
                    Inicializa();
            },
            [this] { mValidandoTodo = false; },
        });
    } else if (es(u"PLANILLA")) {
        pasos.run({[this] { muestraPlanilla(); }});
    } else if (es(u"CONSULTAR")) {
        pasos.run({[this] { CmdConsultar(); }});
    } else if (es(u"REPORTE")) {
        pasos.run({[this] { ImprimeCotizacion(); }});
    } else if (es(u"CERRAR")) {
        // The Cancel value is not read: closing cannot be refused.
        int cancel = 0;
        Form_Unload(cancel);
    } else if (es(u"CANCELAR")) {
        confirmaYReinicia(QStringLiteral("¿Realmente desea abandonar la carga de datos?"),
                          ui::style::vbYesNo + ui::style::vbQuestion + ui::style::vbDefaultButton2,
                          QStringLiteral("Aviso al Operador"), false);
    }
}

void FrmAvrelon::muestraPlanilla()
{
    dravont2::Planilla().MuestraTabla(QStringLiteral("SolicitudCpraDet"), startup::gDB().gConnString,
                                      QStringLiteral("Reporte ") + windowTitle());
}


// BORRAR and CANCELAR: ask; on Yes (and, for BORRAR, a header that passes
// every check) start afresh and open the active table again.
void FrmAvrelon::confirmaYReinicia(const QString& mensaje, int estilo, const QString& titulo, bool validar)
{
    // For CANCELAR validar is false, so Yes alone is enough; for BORRAR the header must also pass
    // every check.
    bool si = false;
    bool seguir = false;
    vb::StepRunner(vb::OnError::Report, pasaInvalidos([this](const vb::VbError& e) {
                       return MuestraError(e, QStringLiteral("Fenlow1_click"));
                   }))
        .run({
            [&] { si = ui::prompter().MsgBox(mensaje, estilo, titulo) == ui::answer::vbYes; },
            [&] {
                if (si && validar)
                    mValidandoTodo = true;
            },
            [&] { seguir = si && (!validar || (Datosvalidos() && !mErrorValidacion)); },
            [&] {
                if (seguir)
                    Inicializa();
            },
            [&] {
                // The active table is opened again after the reset has finished.
                if (seguir)
                    AbrirRecordset(mTablaActiva);
            },
        });
}

// ---- unload ----------------------------------------------------------------------

void FrmAvrelon::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_Unload(cancel);
    // The close is always accepted, whatever Form_Unload did.
    event->accept();
}

void FrmAvrelon::Form_Unload(int& /*Cancel*/)
{
    // Closing cannot be refused; the second call (the close that follows the
    // end of the program) finds everything done.
    if (mDescargada)
        return;
    // Set before any step, so the close that hide or the end of the program may cause returns at
    // once.
    mDescargada = true;
    // Ends the local loop that waits for the purchase-voucher program, so that wait returns.
    if (mEsperaPrograma)
        mEsperaPrograma->quit();
    // With Skip, a failing step is passed over and the later steps still run, so the program
    // always reaches its end.
    vb::StepRunner(vb::OnError::Skip).run({
        [this] {
            if (mLrcs)
                startup::gDB().CierraRecordset(*mLrcs);
        },
        [] { startup::FinalizaSesion(); },
        [this] { hide(); },
        [] {
            // The installed function ends the program when there is one; otherwise the
            // application's event loop exits with 0.
            if (finPrograma())
                finPrograma()();
            else
                QCoreApplication::exit(0);
        },
    });
}

} // namespace purchase_requests
