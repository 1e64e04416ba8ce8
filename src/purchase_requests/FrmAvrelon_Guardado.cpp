// Saving the quote request being built (or re-saving a loaded one) and
// cancelling a saved one.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/ColumnasListas.h"
#include "purchase_requests/GuardadoCotizacion.h"
#include "purchase_requests/TipoCotizacion.h"

#include "numbering/ast.h"
#include "startup/GlobalModule.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QLabel>

namespace purchase_requests {

namespace {

using controls::ListItem;

const QString kTituloUsuario = QStringLiteral("Aviso al Usuario");
const QString kSolicitudNumero = QStringLiteral("La solicitud de cotización número: ");

void avisa(const QString& texto)
{
    ui::prompter().MsgBox(texto, ui::style::vbExclamation + ui::style::vbOKOnly, kTituloUsuario);
}

void avisaGrabacionIncierta(const QString& id)
{
    avisa(kSolicitudNumero + id + QStringLiteral(" pudo haberse grabado: se perdió la conexión al confirmarla y "
                                                 "no se pudo comprobar.\r\nSigue en pantalla; revise las "
                                                 "solicitudes pendientes antes de volver a grabar."));
}

} // namespace

vouchers::ClsCmnCptes& FrmAvrelon::cmnCptes()
{
    if (!mCmnCptes)
        mCmnCptes = std::make_unique<vouchers::ClsCmnCptes>();
    return *mCmnCptes;
}

QString FrmAvrelon::idCotizacion() const
{
    return campo("SUCURSAL")->text() + campo("NUMERO")->text() + campo("LETRA")->text();
}

void FrmAvrelon::cmdGuardar_Click()
{
    guarda();
}

std::optional<QString> FrmAvrelon::guarda()
{
    if (ui::BusyGuard::busy(this))
        return std::nullopt;
    if (!HayArticulosMarcados()) {
        ui::prompter().MsgBox(QStringLiteral("Acción cancelada!!!\r\nNo se encontraron artículos seleccionados para la "
                                             "solicitud de cotización."),
                              ui::style::vbInformation + ui::style::vbOKOnly, kTituloUsuario);
        return std::nullopt;
    }
    if (!Datosvalidos() || !tieneNumero())
        return std::nullopt;
    const QString id = idCotizacion();
    switch (grabacionPrevia(id)) {
    case GrabacionPrevia::Grabada:
        avisa(kSolicitudNumero + id + QStringLiteral(" quedó grabada."));
        break;
    case GrabacionPrevia::Incierta:
        avisaGrabacionIncierta(id);
        return std::nullopt;
    case GrabacionPrevia::Ninguna:
        if (!grabaCotizacion(id))
            return std::nullopt;
        break;
    }
    refrescaTrasGrabar(id);
    return id;
}

// The save left unknown is asked about again, on the link as it is now:
// only when its quote is not stored is the quote saved anew.
FrmAvrelon::GrabacionPrevia FrmAvrelon::grabacionPrevia(const QString& id)
{
    const auto previa = std::exchange(mGrabacionIncierta, std::nullopt);
    if (!previa || !vb::SameText(previa->first, id))
        return GrabacionPrevia::Ninguna;
    ado::Connection& cnn = startup::gDB().gCnn();
    try {
        const bool grabada = db::Transaccion::pregunta(cnn, [&](ado::Connection& enlace) {
            return GuardadoCotizacion::grabada(enlace, id, previa->second);
        });
        return grabada ? GrabacionPrevia::Grabada : GrabacionPrevia::Ninguna;
    } catch (const vb::VbError&) {
        cnn.errors().Clear();
        mGrabacionIncierta = previa;
        return GrabacionPrevia::Incierta;
    }
}

// A quote is stored only under a whole number. A header without one asks
// the numbering again (the books may have been refilled since); still
// without one (the receipt books used up, or the number could not be
// obtained) the clerk is told why and the quote stays on screen.
bool FrmAvrelon::tieneNumero()
{
    if (numeroCompleto())
        return true;
    NuevoNumeroCotizacion();
    if (numeroCompleto())
        return true;
    avisa(QStringLiteral("No se pudo obtener el número de la cotización") + motivoSinNumero()
          + QStringLiteral("; no se grabó.\r\nSigue en pantalla sin grabar."));
    return false;
}

bool FrmAvrelon::numeroCompleto() const
{
    return !vb::Trim(campo("SUCURSAL")->text()).isEmpty() && !vb::Trim(campo("NUMERO")->text()).isEmpty();
}

// Why the numbering gave no number, as the end of a sentence ("" when its
// own box said it).
QString FrmAvrelon::motivoSinNumero() const
{
    return mPropuestaNumero == numbering::ResultadoPropuesta::TalonariosAgotados
        ? QStringLiteral(": todos los talonarios del comprobante SCOT se encuentran utilizados")
        : QString();
}

// The save runs in one transaction (GuardadoCotizacion); here the window
// answers its outcome. The common voucher services read their settings when
// created, so they are created before the transaction opens.
bool FrmAvrelon::grabaCotizacion(const QString& id)
{
    GuardadoCotizacion guardado(startup::gDB(), cmnCptes(), errorDeGrabacion());
    switch (guardado.graba(cotizacionDeLaVentana(id))) {
    case Resultado::Hecha:
        return true;
    case Resultado::NumeroOcupado:
        rechazaNumeroOcupado(id);
        break;
    case Resultado::NoPendiente:
        rechazaNoPendiente(id, guardado.estado(), QStringLiteral("no se grabó"));
        break;
    case Resultado::LineasTomadas:
        recargaSinTomadas(id, guardado);
        break;
    case Resultado::Cambiada:
        recargaCambiada(id, QStringLiteral("no se grabó"));
        break;
    case Resultado::Fallida:
        avisa(kSolicitudNumero + id + QStringLiteral(" no se grabó.\r\nSigue en pantalla sin grabar."));
        break;
    case Resultado::Incierta:
        mGrabacionIncierta.emplace(id, guardado.accion());
        avisaGrabacionIncierta(id);
        break;
    }
    return false;
}

vb::ErrorReporter FrmAvrelon::errorDeGrabacion()
{
    return [this](const vb::VbError& e) { return MuestraError(e, QString()); };
}

// The ticked rows of the article list, with the request lines behind each;
// a loaded quote took its lines when it was first saved.
Cotizacion FrmAvrelon::cotizacionDeLaVentana(const QString& id)
{
    const bool reGraba = !mCotizacionCargada.isEmpty() && vb::SameText(mCotizacionCargada, id);
    Cotizacion c{id, campo("cuenta")->text(), lblProv->text(),
                 startup::gUtil().FormateaCodigo(campo("CCOSTO")->text(), 4), reGraba, {}, mFotoCargada};
    for (int i = 1; i <= LvwArt->ListItems().Count(); ++i) {
        const ListItem* fila = LvwArt->ListItems().Item(i);
        if (!fila->Checked())
            continue;
        c.articulos.push_back({celda(fila, kColCodigo), celda(fila, kColDescripcion),
                               celda(fila, kColCantidad),
                               reGraba ? std::vector<Aporte>{} : mProcedencia.aportes(claveDeFila(fila))});
    }
    return c;
}

// The number is recorded as used outside the transaction, after the commit.
bool FrmAvrelon::registraNumero()
{
    QString letra = campo("LETRA")->text();
    QString sentencia;
    return numbering::ActualizaNumeracion(
        kTipoCotizacion, QStringLiteral("COMPRAS"), campo("SUCURSAL")->text(),
        QString::number(static_cast<qint64>(vb::Val(campo("NUMERO")->text())) + 1), letra, false, sentencia, false,
        false);
}

// Another station saved this number first: it stays used, the header moves
// on and the quote being built is kept for a new save. A read that fails
// ends the reading after its box; the header then keeps no number, which
// the next save asks for.
void FrmAvrelon::rechazaNumeroOcupado(const QString& id)
{
    const bool leido = leeEnOrden({
        [this] { return registraNumero(); },
        [this] { return numeroNuevo(); },
        [this] { return CargaCotizacionesPendientes(); },
    });
    if (!leido)
        campo("NUMERO")->clear();
    const QString propuesta = numeroCompleto()
        ? QStringLiteral("Se propone el número: ") + idCotizacion() + QStringLiteral(". Vuelva a grabar.")
        : QStringLiteral("No se pudo proponer otro número")
            + (leido ? motivoSinNumero() : QStringLiteral(": falló la lectura de la numeración"))
            + QStringLiteral(".\r\nSigue en pantalla sin grabar.");
    avisa(kSolicitudNumero + id + QStringLiteral(" ya fue grabada en otro puesto; no se grabó.\r\n") + propuesta);
}

// A quote cancelled or finished at another station is no longer the active one.
void FrmAvrelon::rechazaNoPendiente(const QString& id, EstadoCotizacion estado, const QString& consecuencia)
{
    avisa(kSolicitudNumero + id + QLatin1Char(' ') + motivoNoPendiente(estado) + QStringLiteral("; ") + consecuencia
          + QLatin1Char('.'));
    dejaSinCotizacionActiva();
}

// The lines another station took leave the quote; what is left of it stays
// ticked as it was, and the request lists show what is still pending.
void FrmAvrelon::recargaSinTomadas(const QString& id, const GuardadoCotizacion& guardado)
{
    QStringList marcadas;
    for (int i = 1; i <= LvwArt->ListItems().Count(); ++i) {
        const ListItem* fila = LvwArt->ListItems().Item(i);
        if (fila->Checked())
            marcadas << claveDeFila(fila);
    }
    leeEnOrden({
        [&] {
            quitaAportes(mProcedencia.quitaLineas(guardado.lineasTomadas()));
            return true;
        },
        [&] {
            for (const QString& clave : marcadas) {
                if (ListItem* fila = mProcedencia.fila(clave))
                    fila->setChecked(true);
            }
            mProcedencia.podaMarcas();
            return true;
        },
        [&] { return ArmaVistas(); },
    });
    avisa(kSolicitudNumero + id + QStringLiteral(" no se grabó: otro puesto tomó líneas de solicitud de estos "
                                                 "artículos:\r\n")
          + guardado.articulosTomados().join(QStringLiteral("\r\n"))
          + QStringLiteral("\r\nSe quitaron de la cotización. Revísela y vuelva a grabar."));
}

// Another station stored the loaded quote anew: it is shown as it stands
// now, for the clerk to look at before saving it again.
void FrmAvrelon::recargaCambiada(const QString& id, const QString& consecuencia)
{
    avisa(kSolicitudNumero + id + QStringLiteral(" fue modificada en otro puesto desde que se cargó; ") + consecuencia
          + QStringLiteral(".\r\nSe presenta como quedó grabada."));
    leeEnOrden({
        [this] { return CargaCotizacionesPendientes(); },
        [&] {
            vuelveACargar(id);
            return true;
        },
    });
}

// After the commit: the number recorded and the window read again. A
// failure there can no longer undo the save, and the clerk is told the
// quote is stored: a number left unrecorded (its box shown) ends the
// reading, and a read that fails ends it with its own box.
void FrmAvrelon::refrescaTrasGrabar(const QString& id)
{
    if (!registraNumero()) {
        dejaCotizacionNueva();
        avisa(kSolicitudNumero + id + QStringLiteral(" se grabó.\r\nNo se pudo registrar su número como usado en el "
                                                     "talonario.\r\nNo se pudieron actualizar las listas."));
        return;
    }
    if (!relee({
            [this] { return CargaCotizacionesPendientes(); },
            [this] { return numeroNuevo(); },
            [this] {
                QuitaArticulosMarcados();
                mProcedencia.podaMarcas();
                return true;
            },
            [this] { return ArmaVistas(); },
            [this] { return cotizacionLimpia(); },
        }))
        avisaListasSinActualizar(id, QStringLiteral("se grabó"));
}

bool FrmAvrelon::dejaSinCotizacionActiva()
{
    return relee({
        [this] { return CargaCotizacionesPendientes(); },
        [this] {
            QuitaArticulosMarcados();
            return true;
        },
        [this] { return cotizacionLimpia(); },
        [this] { return CargaCotizacionesAnuladas(); },
    });
}

void FrmAvrelon::avisaListasSinActualizar(const QString& id, const QString& hecho)
{
    avisa(kSolicitudNumero + id + QLatin1Char(' ') + hecho
          + QStringLiteral(".\r\nNo se pudieron actualizar las listas."));
}

void FrmAvrelon::cmdAnular_Click()
{
    if (ui::BusyGuard::busy(this))
        return;
    const QString id = idCotizacion();
    if (ui::prompter().MsgBox(QStringLiteral("¿Confirma la anulación de la solicitud de cotización número: ") + id
                                  + QStringLiteral(" ?"),
                              ui::style::vbYesNo + ui::style::vbQuestion, QStringLiteral("ATENCIÓN"))
        != ui::answer::vbYes)
        return;
    const std::optional<FotoCotizacion> cargada =
        vb::SameText(mCotizacionCargada, id) ? std::optional(mFotoCargada) : std::nullopt;
    GuardadoCotizacion guardado(startup::gDB(), cmnCptes(), errorDeGrabacion());
    switch (guardado.anula(id, cargada)) {
    case Resultado::Hecha:
        if (!dejaSinCotizacionActiva())
            avisaListasSinActualizar(id, QStringLiteral("se anuló"));
        break;
    case Resultado::NoPendiente:
        rechazaNoPendiente(id, guardado.estado(), QStringLiteral("no se anuló"));
        break;
    case Resultado::Cambiada:
        recargaCambiada(id, QStringLiteral("no se anuló"));
        break;
    case Resultado::Incierta:
        avisa(kSolicitudNumero + id + QStringLiteral(" pudo haberse anulado: se perdió la conexión al confirmarlo y "
                                                     "no se pudo comprobar.\r\nRevise las solicitudes anuladas."));
        break;
    default:
        avisa(kSolicitudNumero + id + QStringLiteral(" no se anuló."));
        break;
    }
}

} // namespace purchase_requests
