// The program's entry: the main window is the start-up object. Its load
// connects and records the login; its unload ends the program.
#include "purchase_requests/FrmAvrelon.h"

#include "db/FrmAccesoAsker.h"
#include "lookups/Lib_ClsCons3.h"
#include "startup/IniciaSesion.h"
#include "vouchers/dialogs/FrmCargaLotesySeries.h"
#include "vouchers/dialogs/FrmLoteyPosicion.h"
#include "vouchers/dialogs/FrmConsComprobantes.h"
#include "platform/ui/GuardedApplication.h"

#include "app/SessionEndSignals.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

namespace {

// For the start-up test and for screenshots: AVRELON_CAPTURA names a PNG file
// that receives the shown window; AVRELON_CIERRE_MS closes the window through
// its own "CERRAR" that many milliseconds after it is shown. A capture that
// cannot be written is a failure of that handler, reported like any other:
// the window then stays open.
void programaCierre(purchase_requests::FrmAvrelon& ventana)
{
    const QString captura = qEnvironmentVariable("AVRELON_CAPTURA");
    bool hayCierre = false;
    const int ms = qEnvironmentVariableIntValue("AVRELON_CIERRE_MS", &hayCierre);
    if (!hayCierre)
        return;
    QTimer::singleShot(ms, &ventana, [&ventana, captura] {
        if (!captura.isEmpty() && !ventana.grab().save(captura))
            throw std::runtime_error(("No se pudo guardar la captura en " + captura).toStdString());
        ventana.Fenlow1_Comando(QStringLiteral("CERRAR"));
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // A failure no handler expected ends in an error box, not the program.
    ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Avrelon"));
    startup::setPreparaConsultas(&lookups::PreparaConsultas);
    // An empty server or user at start asks for the connection in the dialog.
    db::setConnectionAsker(&db::frmAccesoAsker());
    // The dialogs the common voucher class opens.
    vouchers::dialogs::RegistraCargaLotesySeries();
    vouchers::dialogs::RegistraLoteyPosicion();
    vouchers::dialogs::RegistraConsultaComprobantes();

    // Caught from here on: one that comes during the start-up ends its open
    // box and the start-up, and the program ends without showing the window.
    SessionEndSignals finDeSesion;
    purchase_requests::FrmAvrelon ventana;
    const bool cargada = ventana.Form_Load();
    if (!cargada)
        return finDeSesion.signalled() ? 0 : 1;
    // A logout or a service stop ends the event loop and then closes the
    // window: its unload records the exit time.
    finDeSesion.closeWith([&ventana] { ventana.close(); });
    int estado = 0;
    if (!finDeSesion.signalled()) {
        // Without a window manager (a bare X server) maximising does not
        // resize: start at the screen's size.
        ventana.setGeometry(ventana.screen()->availableGeometry());
        ventana.showMaximized();
        programaCierre(ventana);
        estado = QApplication::exec();
    }
    finDeSesion.closeIfSignalled();
    return estado;
}
