#pragma once

#include "purchase_requests/CampoTexto.h"
#include "purchase_requests/ColumnasListas.h"
#include "purchase_requests/FotoCotizacion.h"
#include "purchase_requests/ProcedenciaCotizacion.h"

#include "numbering/ast.h"

#include "db/Lectura.h"

#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QEventLoop;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace controls {
class Fenlow;
class ListItem;
class ListView;
class SplitterBar;
class SSTab;
}
namespace lookups {
struct ArticuloHallado;
}
namespace skin {
class SkinFramework;
}
namespace vb {
class StepRunner;
class VbError;
using ErrorReporter = std::function<int(const VbError&)>;
}
namespace vouchers {
class ClsCmnCptes;
}

namespace purchase_requests {

struct Cotizacion;
class GuardadoCotizacion;
enum class EstadoCotizacion;
struct LineaOC;

// The purchasing office's main window: pending purchase requests by article
// or by user, the quote request being prepared, the pending and the cancelled
// quote requests. It is the program's start-up object: Form_Load connects and
// records the login, and unloading it ends the program.
class FrmAvrelon : public QWidget {
    Q_OBJECT

public:
    explicit FrmAvrelon(QWidget* parent = nullptr);
    ~FrmAvrelon() override;

    // What ends the program once the window is unloaded (the application's
    // event loop by default); tests put a recorder in its place. Returns the
    // previous one; an empty function restores the default.
    using FinPrograma = std::function<void()>;
    static FinPrograma setFinPrograma(FinPrograma fin);

    // ---- controls ---------------------------------------------------------
    controls::Fenlow* Fenlow1;
    skin::SkinFramework* SkinFramework1;
    QToolButton* cmdImprimir;
    controls::SSTab* SSTab1;
    // first tab
    QLabel* lblcab;
    QRadioButton* optArticulos;
    QRadioButton* optUsuarios;
    controls::ListView* LvwCab;
    controls::SplitterBar* picNivel;
    QLabel* lblDet;
    controls::ListView* LvwDet;
    // second tab
    QLabel* Label1;
    QListWidget* LstPro;
    QGroupBox* FrmSol;
    std::array<CampoTexto*, 5> TxtFields;
    QLabel* lblProv;
    QLabel* lblCCosto;
    QPushButton* cmdGuardar;
    QPushButton* cmdOC;
    QPushButton* cmdAnular;
    controls::ListView* LvwArt;
    controls::SplitterBar* picNivel2;
    QLabel* lblpen;
    controls::ListView* LvwPen;
    // third tab
    QLabel* lblAnul;
    controls::ListView* LvwAnul;

    // ---- shell --------------------------------------------------------------
    // False when no connection could be opened: the program must end.
    bool Form_Load();
    void Inicializa();
    void DetalleOn(bool& Off);
    // False when the table could not be read (its box has been shown).
    bool AbrirRecordset(QString& lTablaActiva);
    bool Datosvalidos();
    void ApagaConsulta();

    void Form_Resize();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Unload(int& Cancel);
    void Fenlow1_Comando(const QString& Comando);
    void picNivel_MouseDown(int Button, int Shift, int X, int Y);
    void picNivel_MouseUp(int Button, int Shift, int X, int Y);
    void picNivel2_MouseDown(int Button, int Shift, int X, int Y);
    void picNivel2_MouseUp(int Button, int Shift, int X, int Y);

    // ---- request browser ------------------------------------------------------
    // False when the upper list could not be read (its box has been shown).
    bool ArmaVistas();
    void ColumnasArticulos(controls::ListView* lista);
    void ColumnasSolicitudes(controls::ListView* lista);
    // Rows of the view, restricted to `fila` of the other view when given;
    // false when they could not be read (its box has been shown).
    bool CargaArticulos(controls::ListView* lista, controls::ListItem* fila);
    bool CargaSolicitudes(controls::ListView* lista, controls::ListItem* fila);
    // The statements of the two views, as CargaArticulos and CargaSolicitudes run them;
    // the values they bind go to `valores`.
    QString SentenciaArticulos(controls::ListItem* fila, QVariantList& valores) const;
    QString SentenciaSolicitudes(controls::ListItem* fila, QVariantList& valores) const;
    void LvwCab_ItemClick(controls::ListItem* Item);
    void LvwCab_ColumnClick(int columna);
    void LvwDet_ColumnClick(int columna);
    void optArticulos_Click();
    void optUsuarios_Click();

    // ---- pending and cancelled quote requests ---------------------------------
    void ColumnasCotizacionesPendientes();
    // False when the list could not be read (its box has been shown): the list stays empty.
    bool CargaCotizacionesPendientes();
    bool CargaCotizacionesAnuladas();

    // ---- quote request ----------------------------------------------------------
    void ColumnasArticulosCotizacion();
    void NuevoNumeroCotizacion();
    void LimpiaCotizacion();
    void CampoValida(CampoTexto* campo);
    // Look-up for the header field that last had the focus.
    void CmdConsultar();
    // Saves and prints the active quote request.
    void ImprimeCotizacion();

    // ---- printing ----------------------------------------------------------------
    // Asks the request number (the selected request's in the by-users view)
    // and prints that purchase request; nothing is reported.
    void cmdImprimir_Click();
    void ImprimeSolicitudCpra(const QString& NroSolicitud);

    // ---- purchase-order hand-off ---------------------------------------------------
    // Starts the purchase-voucher program with the ticked rows as payload and
    // waits for it to end, then starts a new quote.
    void cmdOC_Click();

    // ---- storage positions -----------------------------------------------------------
    // False when a read failed (its box has been shown): nothing is assigned.
    bool Lctr_DarUbicacion(QString& IdArticulo, QString& IdDeposito, QString& IdUnidad, QString& IdLote,
                           float& CantidadPedida, float& CantidadAsignada, QString& UbicacionAsignada);
    // Index of the header field whose DataField is `campo` (case ignored), -1 when none.
    int IndiceCampo(const QString& campo) const;

    // ---- quote builder ---------------------------------------------------------------
    void LvwCab_ItemCheck(controls::ListItem* Item);
    // Raises numbering::LecturaFallida when the provider's name could not be read.
    void AgregaProveedor(QString& Cuenta);
    void MarcaArticulosDelProveedor(const QString& Cuenta);
    void LstPro_Click();
    bool HayArticulosMarcados();
    void QuitaArticulosMarcados();
    // Puts back the ticks of the upper list after it was rebuilt (by key) and
    // the view lock that goes with them.
    void RestauraMarcas();

    // ---- header field events -------------------------------------------------------------
    void TxtFields_GotFocus(int Index);
    void TxtFields_LostFocus(int Index);
    void TxtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtFields_KeyPress(int Index, int& KeyAscii);
    void TxtFields_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void TxtFields_Validate(int Index, bool& Cancel);

    // The lookup list of a table code: the value of `campoDevuelto` in the
    // chosen row, "" when the user chose nothing. The lookup service's list
    // unless another is installed (an empty one restores it); returns the
    // previous one.
    using ConsultaTabla = std::function<QString(const QString& tabla, const QString& campoDevuelto,
                                                const QString& condicion)>;
    static ConsultaTabla setConsultaTabla(ConsultaTabla consulta);

    // ---- saving, cancelling and loading quote requests --------------------------------
    void cmdGuardar_Click();
    void cmdAnular_Click();
    void LvwPen_ItemCheck(controls::ListItem* Item);

    // ---- the lists' columns ------------------------------------------------------
    // The columns `lista` shows now (the request lists' follow the view).
    const ColumnasLista& columnasDe(const controls::ListView* lista) const;
    ColumnasLista& columnasDe(const controls::ListView* lista);
    // The row's text in the column `clave` of its list.
    QString celda(const controls::ListItem* fila, ClaveColumna clave) const;

    // ---- what tests read of the form-level state ---------------------------------
    const QString& tablaActiva() const { return mTablaActiva; }
    const std::array<int, 2>& ordenListas() const { return mOrdenLista; }
    bool arrastrando() const { return mArrastrando; }
    bool errorValidacion() const { return mErrorValidacion; }
    bool validandoTodo() const { return mValidandoTodo; }
    const CampoTexto* campoActivo() const { return mCampoActivo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // building the window
    void creaControles();
    void creaPestanaSolicitudes(QWidget* pagina);
    void creaPestanaCotizacion(QWidget* pagina);
    void creaCabecera();
    void creaPestanaAnuladas(QWidget* pagina);
    // every signal of the controls to its handler
    void conectaEventos();
    // layout rules
    void colocaSolicitudes();
    void colocaPendientes();
    void colocaArticulos();
    void ajustaColumnasArticulos();
    void vuelveAMaximizar();
    void alExponerse();
    void aplicaArrastre(QWidget* superior, int Y, const std::vector<std::function<void()>>& recoloca);
    // request browser: the column set and the rows the chosen view puts on
    // the upper list (superior) or on the lower one
    bool llevaArticulos(bool superior) const;
    void columnasDeVista(controls::ListView* lista, bool superior);
    bool cargaDeVista(controls::ListView* lista, bool superior, controls::ListItem* fila);
    void ordenaLista(controls::ListView* lista, int& orden, int columna);
    // quote lists
    bool cargaCotizaciones(controls::ListView* lista, const QString& sentencia);
    // toolbar commands
    void muestraPlanilla();
    void confirmaYReinicia(const QString& mensaje, int estilo, const QString& titulo, bool validar);
    // The window's error box, the suite library's, which asks through the
    // database class's one error box (so a lost transaction answers Abort):
    // the answer decides retry (4), next step (5) or leave.
    int MuestraError(const vb::VbError& error, const QString& rutina);
    // The same box for a routine that goes on past no failure: Retry, or
    // leave (Ignore is taken as Abort).
    int reintentaOSale(const vb::VbError& error, const QString& rutina);
    void fallaCampo(CampoTexto* campo, const QString& mensaje);
    // quote builder
    // False when an error left the merge (a failed read): the row is to be unticked.
    bool fusionaFilaDeArticulo(controls::ListItem* Item, const QString& marca, vb::StepRunner& pasos);
    bool fusionaSolicitud(controls::ListItem* Item, const QString& marca, vb::StepRunner& pasos);
    void quitaMarcada(const QString& marca, vb::StepRunner& pasos);
    void fusionaArticulo(const Aporte& aporte, const QString& marca, const QString& presentacion,
                         bool buscaArticulo);
    void quitaAportes(const std::vector<ProcedenciaCotizacion::Resto>& restos);
    // The builder's key of a row of the quote's article list.
    QString claveDeFila(const controls::ListItem* fila) const;
    QString proveedorDe(const QString& codigo);
    void bloqueaVista(bool bloquea);
    void desmarcaSolicitudes();
    // header
    void conectaCampos();
    void aceptaCampo(CampoTexto* campo);
    QString eleccionConsulta(CampoTexto* consultado, const QString& tag);
    void consultaCotizacion();
    void validaUnaVez(CampoTexto* campo);
    // The steps of a field's check (CampoValida), over what they share.
    struct ValidacionCampo;
    void iniciaValidacion(ValidacionCampo& v);
    void exigeProveedor(ValidacionCampo& v);
    void buscaCuentaTipeada(ValidacionCampo& v);
    void validaProveedor(ValidacionCampo& v);
    void marcaDelProveedor(const ValidacionCampo& v);
    void validaCentroCosto(ValidacionCampo& v);
    static void completaConCeros(const ValidacionCampo& v);
    static void cierraLectura(ValidacionCampo& v);
    bool leida(db::Lectura lectura);
    CampoTexto* campo(const char* dataField) const;
    // saving
    QString idCotizacion() const;
    // The save of Guardar: the id of the quote it stored, nothing when it did not save.
    std::optional<QString> guarda();
    bool tieneNumero();
    bool numeroCompleto() const;
    QString motivoSinNumero() const;
    bool grabaCotizacion(const QString& id);
    // What became of the last save of `id` whose outcome was left unknown.
    enum class GrabacionPrevia { Ninguna, Grabada, Incierta };
    GrabacionPrevia grabacionPrevia(const QString& id);
    void refrescaTrasGrabar(const QString& id);
    // False when the number could not be recorded (its box has been shown).
    bool registraNumero();
    vouchers::ClsCmnCptes& cmnCptes();
    // hand-off and positions
    std::vector<LineaOC> lineasMarcadas();
    qint64 lanzaDorvanel(const QString& payload);
    bool esperaFinDe(qint64 pid);
    void buscaPosicion(const QString& condicion, const QString& IdArticulo, const QString& IdDeposito,
                       const QString& IdLote, float CantidadPedida, float& CantidadAsignada,
                       QString& UbicacionAsignada);
    void cargaCotizacion(controls::ListItem* Item);
    // Makes the pending quote of the row the active one.
    void activaCotizacion(controls::ListItem* Item);
    // The pending quote `id` read anew as the active one.
    void vuelveACargar(const QString& id);
    struct FichaArticulo {
        QString presentacion;
        QString marca;
    };
    FichaArticulo fichaDe(lookups::ArticuloHallado hallado);
    static lookups::ArticuloHallado articuloGrabado(const QString& codigo);
    void ponFicha(controls::ListItem* fila, const FichaArticulo& ficha);
    // Raises numbering::LecturaFallida when the article could not be read.
    void completaArticulo(controls::ListItem* fila, const QString& codigo);

    // saving: what the save's outcome leads to
    vb::ErrorReporter errorDeGrabacion();
    Cotizacion cotizacionDeLaVentana(const QString& id);
    void rechazaNumeroOcupado(const QString& id);
    void rechazaNoPendiente(const QString& id, EstadoCotizacion estado, const QString& consecuencia);
    void recargaSinTomadas(const QString& id, const GuardadoCotizacion& guardado);
    void recargaCambiada(const QString& id, const QString& consecuencia);
    // False when a read of the lists or of the new number failed.
    bool dejaSinCotizacionActiva();
    // after an action: the window read again, step by step; false when a
    // step's read failed, which ends the reading (FrmAvrelon_Relectura.cpp)
    bool relee(const std::vector<std::function<bool()>>& pasos);
    // The same, leaving the window as the failed read left it.
    bool leeEnOrden(const std::vector<std::function<bool()>>& pasos);
    bool numeroNuevo();
    bool cotizacionLimpia();
    void dejaCotizacionNueva();
    void vaciaCabecera();
    // What the action did to quote `id` (`hecho`) stands, but the lists were left unread.
    void avisaListasSinActualizar(const QString& id, const QString& hecho);
    // hand-off: false (and the clerk told) when the quote is no longer pending
    // or another station stored it anew
    bool cotizacionVigente();

    // ---- form-level state ---------------------------------------------------------
    ColumnasLista mColArticulos = ColumnasDeArticulos();
    ColumnasLista mColSolicitudes = ColumnasDeSolicitudes();
    ColumnasLista mColArticulosCotizacion = ColumnasDeArticulosCotizacion();
    ColumnasLista mColPendientes = ColumnasDeCotizaciones(300, QStringLiteral("U.Negocio"));
    ColumnasLista mColAnuladas = ColumnasDeCotizaciones(0, QStringLiteral("C.Costo"));
    QString mTablaActiva;
    std::unique_ptr<ado::Recordset> mLrcs;
    QString mCamposSolicitud;
    bool mArrastrando = false;
    std::array<int, 2> mOrdenLista{0, 0};
    bool mErrorValidacion = false;
    bool mValidandoTodo = false;
    CampoTexto* mCampoActivo = nullptr;
    std::unique_ptr<ado::Recordset> mRsArticulo;
    std::unique_ptr<vouchers::ClsCmnCptes> mCmnCptes;
    // Which ticked request rows fed each quote row, and the ticked keys.
    ProcedenciaCotizacion mProcedencia;
    // The id of the saved quote request loaded from the pending list; empty
    // while a new one is being built.
    QString mCotizacionCargada;
    // The loaded quote as it was stored when it was loaded.
    FotoCotizacion mFotoCargada;
    // A save whose commit lost its link and could not be checked: the
    // quote's id and the action row it wrote, asked about at the next Guardar.
    std::optional<std::pair<QString, QVariant>> mGrabacionIncierta;
    // How the header's last new number was asked for; a save without a
    // number tells the clerk why it has none.
    numbering::ResultadoPropuesta mPropuestaNumero = numbering::ResultadoPropuesta::Propuesto;
    // The provider whose articles were ticked last; checking the same one
    // again leaves the ticks as they are.
    QString mCuentaMarcada;
    bool mDescargada = false;
    QEventLoop* mEsperaPrograma = nullptr; // the wait for the purchase-voucher program
    bool mFiltroInstalado = false;
    QObject* mEventosCampos = nullptr; // hands the header fields' events to the window
    bool mValidandoCampo = false;
    // The last field check failed on a read (its box shown), not on the value.
    bool mLecturaFallida = false;
    bool mExpuesta = false; // the window has reached the screen
};

} // namespace purchase_requests
