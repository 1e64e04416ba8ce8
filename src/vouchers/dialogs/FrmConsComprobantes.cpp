/*
 * Runs the voucher query dialog. armaVentana builds and wires the fixed-position controls, and
 * Mostrar runs a first query before showing the dialog modally. ConsultaCptes rebuilds the list
 * from a statement built from the type, Filtro and the two search boxes. FilasConsulta turns each
 * record into a row, and rows join the list in batches while events keep running. m_llenando marks
 * a fill in progress; while it is set, a new search, acceptance, closing and done are all ignored.
 * On acceptance escribeResultado copies the chosen row's columns into NroComprobante and,
 * depending on the type, into IdComplemento or Proveedor.
 */
#include "vouchers/dialogs/FrmConsComprobantes.h"

#include "vouchers/dialogs/ColumnasConsulta.h"
#include "vouchers/dialogs/FilasConsulta.h"

#include "numbering/TipoEnLista.h"
#include "startup/Cfg.h"
#include "startup/Decoracion.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/EventPacer.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QHash>
#include <QTimer>

#include <optional>

namespace vouchers::dialogs {

using numbering::TipoEnLista;

namespace {

// The boxes start out holding these texts, and ConsultaCptes gives each box's text and its marker
// to ParticipaBusqueda before using it as a filter.
const QString MarcaNombre = QStringLiteral("Buscar por nombre...");
const QString MarcaNumero = QStringLiteral("Buscar por Numero...");

// The settings of the delivery notes the statement depends on; false when
// one could not be read (its box has told).
bool leeAjustesRemito(PedidoConsulta& pedido)
{
    // Both settings are read before either is stored, so a failure on the second one leaves pedido
    // untouched.
    const std::optional<QString> contado = startup::CfgLeida(QStringLiteral("UsaRemitoContado"));
    if (!contado)
        return false;
    const std::optional<QString> parcial = startup::CfgLeida(QStringLiteral("EntregaParcialRemito"));
    if (!parcial)
        return false;
    pedido.UsaRemitoContado = vb::SameText(*contado, u"SI");
    pedido.EntregaParcialRemito = vb::SameText(*parcial, u"SI");
    return true;
}

// A value the list cannot take is passed over; any other failure asks.
vb::ErrorReporter avisoConsulta(db::DB_Dll& db)
{
    // The reporter keeps a reference to db, so it must not outlive that object.
    return [&db](const vb::VbError& e) {
        return e.number() == vb::errnum::InvalidPropertyValue ? ui::answer::vbIgnore
                                                               : static_cast<int>(db.TratamientoErrores(e));
    };
}

} // namespace

FrmConsComprobantes::FrmConsComprobantes(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida)
    : QDialog(parent), m_medida(std::move(medida))
{
    armaVentana();
    // The default measure uses the dialog's font, so column widths follow the window's text.
    if (!m_medida)
        m_medida = std::make_unique<ui::FontTextMeasure>(font());
    CargaImagenesConsulta(ImageList1);
    ListView1->setSmallIcons(&ImageList1);
}

FrmConsComprobantes::~FrmConsComprobantes() = default;

void FrmConsComprobantes::armaVentana()
{
    setWindowTitle(QStringLiteral("Consulta de Comprobantes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto coloca = [](QWidget* w, int x, int y, int ancho, int alto) {
        controls::setLeft(w, x);
        controls::setTop(w, y);
        controls::setWidth(w, ancho);
        controls::setHeight(w, alto);
    };
    TxtNombre = new QLineEdit(MarcaNombre, this);
    TxtNombre->setToolTip(QStringLiteral("Ingrese parte del nombre buscado"));
    coloca(TxtNombre, 120, 120, 3615, 285);
    TxtNumero = new QLineEdit(MarcaNumero, this);
    TxtNumero->setToolTip(QStringLiteral("Ingrese parte del numero buscado"));
    coloca(TxtNumero, 3840, 120, 3495, 285);
    CmdBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
    coloca(CmdBuscar, 7440, 120, 1575, 255);
    ListView1 = new controls::ListView(this);
    ListView1->setFullRowSelect(true);
    coloca(ListView1, 0, 480, 9015, 4095);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    coloca(CmdAceptar, 2198, 4680, 2055, 495);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    coloca(CmdCancelar, 4838, 4680, 2055, 495);
    // With auto-default off, Return in a search box presses no button; eventFilter moves the focus
    // instead.
    for (QPushButton* b : {CmdBuscar, CmdAceptar, CmdCancelar})
        b->setAutoDefault(false);
    // The fixed size is given in twips, like the positions above, and converted to pixels.
    setFixedSize(controls::twipsToPixels(9090), controls::twipsToPixels(5220));
    TxtNombre->installEventFilter(this);
    TxtNumero->installEventFilter(this);

    connect(CmdBuscar, &QPushButton::clicked, this, [this] { ConsultaCptes(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(ListView1, &controls::ListView::DblClick, this, [this] { CmdAceptar_Click(); });
    connect(ListView1, &controls::ListView::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == controls::vbkey::Return)
            CmdAceptar_Click();
    });
    connect(ListView1, &controls::ListView::ColumnClick, this, [this](int columna) { ordenaPor(columna); });
}

void FrmConsComprobantes::Mostrar()
{
    ConsultaCptes();
    ui::runModal(*this);
}

void FrmConsComprobantes::ConsultaCptes()
{
    // The fill lets events run, so a click on Buscar during a fill would otherwise start a second
    // one on the same list and recordset.
    if (m_llenando)
        return;
    m_llenando = true;
    PedidoConsulta pedido;
    SentenciaConsulta sentencia;
    ado::Recordset rs;
    bool leida = false;
    db::DB_Dll& db = startup::gDB();
    vb::StepRunner(vb::OnError::Report, avisoConsulta(db)).run({
        [&] {
            ListView1->ListItems().Clear();
            ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
            ListView1->setCheckboxes(false);
        },
        [&] {
            // ResuelveTipo may settle on a different code, and TC is written back so later steps
            // and escribeResultado use the resolved type.
            m_tipo = ResuelveTipo(TC);
            TC = m_tipo.TC;
        },
        [&] { ListView1->setCheckboxes(TipoEnLista(TC, {u"OC"})); },
        [&] { Encolumnar(*ListView1, m_tipo.TCColumnas, *m_medida); },
        [&] {
            startup::gUtil().PreparaFormulario(this, 0);
            startup::AsignaIconoYEstilo(this);
        },
        [&] {
            pedido.Tipo = m_tipo;
            pedido.Filtro = Filtro;
            if (ParticipaBusqueda(TxtNombre->text(), MarcaNombre))
                pedido.Nombre = TxtNombre->text();
            if (ParticipaBusqueda(TxtNumero->text(), MarcaNumero))
                pedido.Numero = TxtNumero->text();
            // When a setting cannot be read, leida stays false, no statement is opened and the
            // list stays empty.
            if (!leeAjustesRemito(pedido))
                return;
            sentencia = ArmaSentencia(pedido);
            leida = true;
        },
        [&] {
            if (!leida)
                return;
            // leida now records whether the statement opened, so the filling step below skips a
            // failed open.
            leida = db.AbrirRecordset(sentencia.sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                      ado::adCmdUnspecified, true, sentencia.parametros)
                    != db::Lectura::Fallida;
        },
        [&] {
            // A read that failed shows no list rather than part of one.
            if (!leida || !llenaFilas(rs))
                ListView1->ListItems().Clear();
        },
        [&] { db.CierraRecordset(rs); },
    });
    m_llenando = false;
}

bool FrmConsComprobantes::llenaFilas(ado::Recordset& rs)
{
    // An empty result is a success that leaves the already cleared list empty.
    if (rs.BOF() && rs.Eof())
        return true;
    FilasConsulta armador(rs, m_tipo);
    QHash<QString, int> imagenes; // a few keys asked once per row
    controls::ListView::ListItemList::Batch filas(ListView1);
    ui::BusyGuard guarda(this);
    ui::EventPacer eventos;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::optional<FilaConsulta> f = armador.fila();
        // A failed read ends the fill with false, and ConsultaCptes then clears the whole list.
        if (!f)
            return false;
        if (f->agregar)
            filas.Add(f->textos, false, indiceImagen(f->imagen, imagenes));
        // The rows built so far join the list before pending events run,
        // so it grows while the user scrolls it.
        if (eventos.due()) {
            filas.Join();
            // When letEventsRun returns false, the fill stops early and keeps the rows already
            // joined as a success.
            if (!guarda.letEventsRun())
                return true;
            eventos.ran();
        }
    }
    return true;
}

int FrmConsComprobantes::indiceImagen(const QString& clave, QHash<QString, int>& imagenes)
{
    // A row with no image key gets index 0.
    if (clave.isEmpty())
        return 0;
    auto imagen = imagenes.constFind(clave);
    // The cache lives for one fill, so each distinct key is looked up in the image list only once.
    if (imagen == imagenes.cend())
        imagen = imagenes.insert(clave, ObtieneIndiceImagen(ImageList1, clave));
    return *imagen;
}

void FrmConsComprobantes::ordenaPor(int columna)
{
    // The direction flips on every click, even on a new column. For example, an ascending list
    // clicked on another column sorts that column descending.
    ListView1->setSortOrder(ListView1->SortOrder() == controls::SortOrder::Ascending ? controls::SortOrder::Descending
                                                                                     : controls::SortOrder::Ascending);
    ListView1->setSortKey(columna);
    ListView1->setSorted(true);
}

void FrmConsComprobantes::CmdAceptar_Click()
{
    if (m_llenando)
        return;
    controls::ListItem* fila = ListView1->SelectedItem();
    // With no row selected, the number is cleared and the dialog is still accepted.
    if (!fila)
        NroComprobante.clear();
    else
        escribeResultado(fila);
    accept();
}

void FrmConsComprobantes::escribeResultado(controls::ListItem* fila)
{
    // A column beyond the list's count gives an empty string instead of reading the item.
    auto sub = [this, fila](int i) { return i < ListView1->columnCount() ? fila->SubItems(i) : QString(); };
    if (TipoEnLista(TC, {u"OT", u"NP", u"FC", u"RM", u"ND", u"NC", u"NCFP", u"OP", u"FP", u"GF"})) {
        NroComprobante = sub(1);
        IdComplemento = sub(2);
    } else if (TipoEnLista(TC, {u"FCC", u"NCC", u"LNCC", u"NCPE", u"NDPR", u"NCCP", u"NDC", u"LNDC", u"RMC"})) {
        NroComprobante = sub(1);
        Proveedor = sub(2);
    } else if (TipoEnLista(TC, {u"PR"})) {
        NroComprobante = sub(1);
        IdComplemento = QStringLiteral("0");
    } else if (TipoEnLista(TC, {u"T3"})) {
        // T3 takes the row's main text rather than a sub-item.
        NroComprobante = fila->Text();
        IdComplemento = QStringLiteral("0");
    } else if (TipoEnLista(TC, {u"OC"})) {
        // OC joins column 2 of every checked row with commas, for example "12,15". When no row is
        // checked, it falls back to column 2 of the selected row.
        NroComprobante.clear();
        IdComplemento = QStringLiteral("0");
        for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
            controls::ListItem* item = ListView1->ListItems().Item(i);
            if (!item->Checked())
                continue;
            if (!NroComprobante.isEmpty())
                NroComprobante += QLatin1Char(',');
            NroComprobante += item->SubItems(2);
        }
        if (NroComprobante.isEmpty())
            NroComprobante = sub(2);
    } else {
        NroComprobante = sub(1);
    }
}

bool FrmConsComprobantes::eventFilter(QObject* watched, QEvent* event)
{
    auto* caja = qobject_cast<QLineEdit*>(watched);
    if (caja && event->type() == QEvent::FocusIn) {
        // Typing replaces the placeholder.
        QTimer::singleShot(0, caja, [caja] { caja->setSelection(0, vb::Trim(caja->text()).size()); });
    } else if (caja && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        (caja == TxtNombre ? static_cast<QWidget*>(TxtNumero) : CmdBuscar)->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmConsComprobantes::closeEvent(QCloseEvent* event)
{
    // The fill owns the list and the recordset until it ends.
    if (m_llenando)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void FrmConsComprobantes::done(int result)
{
    // Ignored during a fill; otherwise the list is emptied before the dialog closes.
    if (m_llenando)
        return;
    ListView1->ListItems().Clear();
    QDialog::done(result);
}

void RegistraConsultaComprobantes()
{
    // Each time the common voucher code opens the query, the factory creates a new dialog.
    vouchers::RegistraConsultaComprobantes([] { return std::make_unique<FrmConsComprobantes>(); });
}

} // namespace vouchers::dialogs
