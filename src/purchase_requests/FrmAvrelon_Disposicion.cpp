// The window's controls at their designed places, the layout rules of the
// maximised window and the two splitters. Every measure is in twips.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/AnchoParaTexto.h"
#include "purchase_requests/ColumnasListas.h"

#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/SplitterBar.h"
#include "platform/controls/Twips.h"
#include "platform/skin/SkinFramework.h"
#include "platform/ui/Colors.h"
#include "platform/vb/StepRunner.h"

#include <QEvent>
#include <QWindow>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include <vector>

namespace purchase_requests {

namespace {

using controls::Height;
using controls::Left;
using controls::Move;
using controls::pixelsToTwips;
using controls::Top;
using controls::Width;
using controls::setHeight;
using controls::setLeft;
using controls::setTop;
using controls::setWidth;

constexpr long kCelesteBgr = 0xFFE8C8; // light blue of the title bands and options
constexpr int kDescripcionMinima = 1500; // twips the description keeps however narrow the list

void pintaCeleste(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, ui::colorFromBgr(kCelesteBgr));
    w->setPalette(paleta);
}

QLabel* titulo(const QString& texto, QWidget* padre, bool banda)
{
    auto* label = new QLabel(texto, padre);
    QFont letra = label->font();
    letra.setBold(true);
    label->setFont(letra);
    if (banda)
        pintaCeleste(label);
    return label;
}

QLabel* etiqueta(const QString& texto, QWidget* padre, int left, int top, int width)
{
    auto* label = new QLabel(texto, padre);
    Move(label, left, top, width, 225);
    return label;
}

controls::ListView* lista(QWidget* padre, const char* nombre, bool casillas)
{
    auto* lv = new controls::ListView(padre);
    lv->setObjectName(QString::fromLatin1(nombre));
    lv->setCheckboxes(casillas);
    lv->setFullRowSelect(true);
    return lv;
}

// Controls of one row, left to right: each starts no earlier than 30 twips
// after the one before it ends, so a widened label pushes its fields along.
void enFila(std::initializer_list<QWidget*> fila)
{
    int finAnterior = 0;
    for (QWidget* w : fila) {
        if (finAnterior > 0)
            setLeft(w, std::max(Left(w), finAnterior + 30));
        finAnterior = Left(w) + Width(w);
    }
}

template <typename T>
T* nombrado(T* w, const char* nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

} // namespace

// ---- the controls ------------------------------------------------------------------

void FrmAvrelon::creaControles()
{
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);

    Fenlow1 = nombrado(new controls::Fenlow(this), "Fenlow1");
    Move(Fenlow1, 0, 0, 15000, 855);
    SkinFramework1 = nombrado(new skin::SkinFramework(this), "SkinFramework1");
    cmdImprimir = nombrado(new QToolButton(this), "cmdImprimir");
    cmdImprimir->setText(QStringLiteral("Imprimir Solicitud de Compra"));
    cmdImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    cmdImprimir->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Move(cmdImprimir, 6840, 0, 2355, 900);
    anchoParaTexto(cmdImprimir);

    SSTab1 = nombrado(new controls::SSTab(this), "SSTab1");
    Move(SSTab1, 0, 840, 15000, 9000);
    creaPestanaSolicitudes(SSTab1->addTab(QStringLiteral("Solicitudes de Compra")));
    creaPestanaCotizacion(SSTab1->addTab(QStringLiteral("Solicitud de Cotización")));
    creaPestanaAnuladas(SSTab1->addTab(QStringLiteral("Anuladas")));
}

void FrmAvrelon::creaPestanaSolicitudes(QWidget* pagina)
{
    lblcab = nombrado(titulo(QStringLiteral("Solicitudes de Compra"), pagina, true), "lblcab");
    Move(lblcab, 60, 390, 14900, 210);
    optArticulos = nombrado(new QRadioButton(QStringLiteral("Por &Artículos"), pagina), "optArticulos");
    Move(optArticulos, 2205, 420, 1300, 195);
    optArticulos->setChecked(true);
    optUsuarios = nombrado(new QRadioButton(QStringLiteral("Por &Usuarios - Proveedor - Unidad de Negocio"), pagina),
                           "optUsuarios");
    Move(optUsuarios, 3600, 420, 4600, 195);
    for (QRadioButton* opcion : {optArticulos, optUsuarios}) {
        pintaCeleste(opcion);
        anchoParaTexto(opcion);
    }

    LvwCab = lista(pagina, "LvwCab", true);
    Move(LvwCab, 60, 600, 14900, 4000);
    picNivel = nombrado(new controls::SplitterBar(pagina), "picNivel");
    Move(picNivel, 60, 4600, 14900, 60);
    lblDet = nombrado(titulo(QStringLiteral("Detalle de Solicitud de Compra"), pagina, true), "lblDet");
    Move(lblDet, 45, 4700, 14900, 200);
    LvwDet = lista(pagina, "LvwDet", false);
    Move(LvwDet, 30, 4900, 14900, 3500);
    // The options sit on the title band, above the upper list.
    optArticulos->raise();
    optUsuarios->raise();
}

void FrmAvrelon::creaPestanaCotizacion(QWidget* pagina)
{
    Label1 = nombrado(titulo(QStringLiteral("Proveedores"), pagina, false), "Label1");
    Move(Label1, 75, 435, 2745, 210);
    // Each line holds the account in 15 characters, 10 blanks and the
    // provider's name: the list is wide enough to show the name, and the
    // header frame starts just right of it.
    LstPro = nombrado(new QListWidget(pagina), "LstPro");
    Move(LstPro, 75, 660, 4300, 3900);

    FrmSol = nombrado(new QGroupBox(pagina), "FrmSol");
    Move(FrmSol, Left(LstPro) + Width(LstPro) + 30, 345, 10450, 4200);
    creaCabecera();

    picNivel2 = nombrado(new controls::SplitterBar(pagina), "picNivel2");
    Move(picNivel2, 60, 4600, 14900, 60);
    lblpen = nombrado(titulo(QStringLiteral("Solicitudes Pendientes"), pagina, false), "lblpen");
    Move(lblpen, 60, 4750, 14900, 200);
    LvwPen = lista(pagina, "LvwPen", true);
    Move(LvwPen, 60, 4950, 14900, 3500);
}

void FrmAvrelon::creaCabecera()
{
    struct Definicion {
        const char* dataField;
        int largo;
        const char* tag;
        int left;
        int top;
        int width;
    };
    static const Definicion kCampos[] = {
        {"SUCURSAL", 4, "", 1350, 150, 600},
        {"NUMERO", 8, "", 1980, 150, 1100},
        {"LETRA", 1, "", 3110, 150, 350},
        {"CCOSTO", 4, "CCOSTOS", 4350, 150, 600},
        {"cuenta", 15, "MA_CUENTAS", 1350, 480, 1700},
    };
    for (int i = 0; i < static_cast<int>(TxtFields.size()); ++i) {
        const Definicion& d = kCampos[i];
        TxtFields[i] = new CampoTexto(i, QString::fromLatin1(d.dataField), d.largo, QString::fromLatin1(d.tag), FrmSol);
        Move(TxtFields[i], d.left, d.top, d.width, 285);
    }
    QLabel* nro = etiqueta(QStringLiteral("Nº de Solicitud:"), FrmSol, 120, 180, 1200);
    QLabel* ccosto = etiqueta(QStringLiteral("C.Costo:"), FrmSol, 3600, 180, 700);
    QLabel* proveedor = etiqueta(QStringLiteral("Proveedor......:"), FrmSol, 120, 510, 1200);
    lblCCosto = nombrado(etiqueta(QStringLiteral("..."), FrmSol, 5000, 180, 2800), "lblCCosto");
    lblProv = nombrado(etiqueta(QStringLiteral("..."), FrmSol, 3110, 510, 4700), "lblProv");
    for (QLabel* label : {nro, ccosto, proveedor})
        anchoParaTexto(label);
    enFila({nro, TxtFields[0], TxtFields[1], TxtFields[2], ccosto, TxtFields[3], lblCCosto});
    enFila({proveedor, TxtFields[4], lblProv});

    cmdGuardar = nombrado(new QPushButton(QStringLiteral("&Guardar"), FrmSol), "cmdGuardar");
    cmdOC = nombrado(new QPushButton(QStringLiteral("Generar &OC"), FrmSol), "cmdOC");
    cmdAnular = nombrado(new QPushButton(QStringLiteral("&Anular"), FrmSol), "cmdAnular");
    for (QPushButton* b : {cmdGuardar, cmdOC, cmdAnular}) {
        Move(b, 9000, 105, 975, 750);
        anchoParaTexto(b);
        // A focused button takes Enter as it takes Space.
        b->setAutoDefault(true);
    }

    LvwArt = lista(FrmSol, "LvwArt", true);
    Move(LvwArt, 45, 825, 11900, 3300);
}

void FrmAvrelon::creaPestanaAnuladas(QWidget* pagina)
{
    lblAnul = nombrado(titulo(QStringLiteral("Solicitudes de Cotización Anuladas"), pagina, false), "lblAnul");
    Move(lblAnul, 0, 375, 14900, 225);
    LvwAnul = lista(pagina, "LvwAnul", false);
    Move(LvwAnul, 0, 615, 14900, 8000);
}

// ---- layout rules ---------------------------------------------------------------------
// Each rule is one step: a size that a control refuses leaves that control as
// it was, and the remaining rules still run.

// Showing a maximised window brings the size it had and then the screen's
// before it reaches the screen: the first layout waits for the window to be
// on the screen at its settled size, and every resize after that lays it
// out again.
void FrmAvrelon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The toolbar is aligned to the top and follows the window's width.
    Fenlow1->resize(width(), Fenlow1->height());
    if (mExpuesta)
        Form_Resize();
}

void FrmAvrelon::alExponerse()
{
    if (mExpuesta || !windowHandle() || !windowHandle()->isExposed())
        return;
    mExpuesta = true;
    Form_Resize();
}

// A change of state is followed by a resize when the size changes, which
// lays the window out; here only a restored window goes back to maximised,
// so the lists are not queried twice for one change.
void FrmAvrelon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        vuelveAMaximizar();
}

void FrmAvrelon::Form_Resize()
{
    if (mDescargada)
        return;
    if (isMaximized()) {
        vb::StepRunner(vb::OnError::Skip).run({
            // The window's measures are its outer ones, title bar included.
            [this] {
                setWidth(SSTab1, pixelsToTwips(frameGeometry().width()) - 100);
                setHeight(SSTab1, pixelsToTwips(frameGeometry().height()) - 1400);
            },
            [this] {
                setWidth(LvwCab, Width(SSTab1) - 100);
                setHeight(LvwCab, Height(SSTab1) / 2);
            },
            [this] { setWidth(lblcab, Width(LvwCab)); },
            [this] { colocaSolicitudes(); },
            [this] {
                setWidth(FrmSol, Width(SSTab1) - Width(LstPro) - 200);
                setHeight(FrmSol, Height(SSTab1) / 2 - 300);
            },
            [this] { colocaArticulos(); },
            [this] { setLeft(cmdAnular, Width(FrmSol) - Width(cmdAnular) - 50); },
            [this] { setLeft(cmdOC, Left(cmdAnular) - Width(cmdOC) + 20); },
            [this] { setLeft(cmdGuardar, Left(cmdOC) - Width(cmdGuardar) + 10); },
            [this] { colocaPendientes(); },
            // The lists are queried again at every layout; a failure there is
            // shown like the window's other errors.
            [this] {
                vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) {
                    return MuestraError(e, QStringLiteral("Form_Resize"));
                }).run({[this] { ArmaVistas(); }});
            },
            [this] {
                setWidth(LvwAnul, Width(SSTab1) - 100);
                setHeight(LvwAnul, Height(SSTab1) - 700);
            },
            [this] { setWidth(lblAnul, Width(LvwAnul)); },
        });
    }
    vuelveAMaximizar();
}

// A window that is neither maximised nor minimised is set back to maximised.
void FrmAvrelon::vuelveAMaximizar()
{
    if (!isMaximized() && !isMinimized())
        setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

// The lower list of the first tab, its title and the splitter above them.
void FrmAvrelon::colocaSolicitudes()
{
    vb::StepRunner(vb::OnError::Skip).run({
        [this] {
            setTop(LvwDet, Height(LvwCab) + Top(LvwCab) + 300);
            setWidth(LvwDet, Width(SSTab1) - 100);
            setHeight(LvwDet, Height(SSTab1) - Height(LvwCab) - 1000);
        },
        [this] {
            setTop(lblDet, Top(LvwDet) - 200);
            setWidth(lblDet, Width(LvwDet));
        },
        [this] {
            setWidth(picNivel, Width(LvwCab));
            setTop(picNivel, Top(lblDet) - 100);
        },
    });
}

// The quote's article list fills its frame, and its columns fit the list:
// the description gives up what the others need (down to a floor), and gets
// its designed width back when there is room again.
void FrmAvrelon::colocaArticulos()
{
    setWidth(LvwArt, Width(FrmSol) - 100);
    setHeight(LvwArt, Height(FrmSol) - 900);
    ajustaColumnasArticulos();
}

void FrmAvrelon::ajustaColumnasArticulos()
{
    auto columnas = LvwArt->ColumnHeaders();
    const int descripcion = mColArticulosCotizacion[kColDescripcion];
    if (columnas.Count() <= descripcion)
        return;
    const int visible = pixelsToTwips(LvwArt->width() - 2 * LvwArt->frameWidth()
                                      - LvwArt->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    int otras = 0;
    for (int c = 0; c < columnas.Count(); ++c)
        otras += c == descripcion ? 0 : columnas.Width(c);
    columnas.setWidth(descripcion, std::clamp(visible - otras, kDescripcionMinima, kAnchoDescripcion));
}

// The provider list, the pending list, its title and the splitter above them.
void FrmAvrelon::colocaPendientes()
{
    vb::StepRunner(vb::OnError::Skip).run({
        [this] { setHeight(LstPro, Height(FrmSol) - 300); },
        [this] {
            setTop(LvwPen, Height(FrmSol) + 600);
            setWidth(LvwPen, Width(SSTab1) - 100);
            setHeight(LvwPen, Height(SSTab1) - Height(FrmSol) - 700);
        },
        [this] {
            setTop(lblpen, Top(LvwPen) - 200);
            setWidth(lblpen, Width(LvwPen));
        },
        [this] {
            setWidth(picNivel2, Width(LvwPen));
            setTop(picNivel2, Top(lblpen) - 150);
        },
    });
}

// ---- splitters ---------------------------------------------------------------------------

void FrmAvrelon::picNivel_MouseDown(int, int, int, int)
{
    mArrastrando = true;
}

void FrmAvrelon::picNivel2_MouseDown(int, int, int, int)
{
    mArrastrando = true;
}

void FrmAvrelon::picNivel_MouseUp(int, int, int, int Y)
{
    aplicaArrastre(LvwCab, Y, {[this] { colocaSolicitudes(); }});
}

void FrmAvrelon::picNivel2_MouseUp(int, int, int, int Y)
{
    aplicaArrastre(FrmSol, Y,
                   {
                       [this] { colocaArticulos(); },
                       [this] { colocaPendientes(); },
                   });
}

// The control above the bar grows by the release point's height; the
// controls below it are placed again. No bound: a refused height leaves the
// control as it was.
void FrmAvrelon::aplicaArrastre(QWidget* superior, int Y, const std::vector<std::function<void()>>& recoloca)
{
    if (!mArrastrando)
        return;
    std::vector<vb::Step> pasos{[superior, Y] { setHeight(superior, Height(superior) + Y); }};
    pasos.insert(pasos.end(), recoloca.begin(), recoloca.end());
    vb::StepRunner(vb::OnError::Skip).run(pasos);
    mArrastrando = false;
}

} // namespace purchase_requests
