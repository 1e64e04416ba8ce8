#include "vouchers/dialogs/FrmConsComprobantes.h"

#include "vouchers/dialogs/ColumnasConsulta.h"

#include "startup/Cfg.h"
#include "startup/Decoracion.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace vouchers::dialogs {

namespace {

const QString MarcaNombre = QStringLiteral("Buscar por nombre...");
const QString MarcaNumero = QStringLiteral("Buscar por Numero...");
constexpr int ErrorPropiedad = 380;

bool es(const QString& tc, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (tc.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The fields of the open statement by name; a field the statement variant
// does not select reads as an empty value.
class Campos {
public:
    explicit Campos(const ado::Recordset& rs) : m_rs(rs)
    {
        for (int i = 0; i < rs.fields().Count(); ++i)
            m_nombres.insert(rs.fields().Item(i).Name().toUpper());
    }
    QVariant valor(const QString& nombre) const
    {
        if (!m_nombres.contains(nombre.toUpper()))
            return QString();
        return startup::gUtil().ValorCampo(m_rs[nombre]);
    }
    QString texto(const QString& nombre) const { return valor(nombre).toString(); }
    bool verdadero(const QString& nombre) const
    {
        const QVariant v = valor(nombre);
        if (v.toString().isEmpty())
            return false;
        return v.toString() != QLatin1String("0") && v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }

private:
    const ado::Recordset& m_rs;
    QSet<QString> m_nombres;
};

QDateTime fechaHora(const QVariant& v)
{
    QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(v.toString().left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

QString formatoFecha(const QVariant& v, const QString& patron)
{
    if (v.toString().isEmpty())
        return {};
    const QDateTime dt = fechaHora(v);
    return dt.isValid() ? vb::Format(dt, patron) : v.toString();
}

QString textoFecha(const Campos& c)
{
    return formatoFecha(c.valor(QStringLiteral("fecha")), startup::FmtFecha());
}

} // namespace

// One list row as the filling groups build it.
struct FrmConsComprobantes::Fila {
    bool agregar = true;
    QString texto;
    QStringList sub;
    QString imagen; // tag or voucher code; empty for none
};

FrmConsComprobantes::FrmConsComprobantes(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida)
    : QDialog(parent), m_medida(std::move(medida))
{
    armaVentana();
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
    for (QPushButton* b : {CmdBuscar, CmdAceptar, CmdCancelar})
        b->setAutoDefault(false);
    setFixedSize(controls::twipsToPixels(9090), controls::twipsToPixels(5220));
    TxtNombre->installEventFilter(this);
    TxtNumero->installEventFilter(this);

    connect(CmdBuscar, &QPushButton::clicked, this, [this] { ConsultaCptes(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(ListView1, &controls::ListView::DblClick, this, [this] { CmdAceptar_Click(); });
    connect(ListView1, &controls::ListView::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == 13)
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
    if (m_llenando)
        return;
    m_llenando = true;
    PedidoConsulta pedido;
    SentenciaConsulta sentencia;
    ado::Recordset rs;
    db::DB_Dll& db = startup::gDB();
    vb::StepRunner(vb::OnError::Report, [&db](const vb::VbError& e) {
        return e.number() == ErrorPropiedad ? 5 : static_cast<int>(db.TratamientoErrores(e));
    }).run({
        [&] {
            ListView1->ListItems().Clear();
            ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
            ListView1->setCheckboxes(false);
        },
        [&] {
            m_tipo = ResuelveTipo(TC);
            TC = m_tipo.TC;
        },
        [&] { ListView1->setCheckboxes(es(TC, {"OC"})); },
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
            pedido.UsaRemitoContado = startup::Cfg(QStringLiteral("UsaRemitoContado")).compare(
                                          QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            pedido.EntregaParcialRemito = startup::Cfg(QStringLiteral("EntregaParcialRemito")).compare(
                                              QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            sentencia = ArmaSentencia(pedido);
        },
        [&] {
            db.AbrirRecordset(sentencia.sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                              ado::adCmdUnspecified, true, sentencia.parametros);
        },
        [&] { llenaFilas(rs); },
        [&] { db.CierraRecordset(rs); },
    });
    m_llenando = false;
}

void FrmConsComprobantes::llenaFilas(ado::Recordset& rs)
{
    if (rs.BOF() && rs.Eof())
        return;
    const Campos c(rs);
    const QString& tc = m_tipo.TC;
    ui::BusyGuard guarda(this);
    for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
        Fila f;
        const auto importe = [&] { return c.texto(QStringLiteral("importe")); };
        const bool anulada = c.verdadero(QStringLiteral("Anulada"));
        if (m_tipo.Transporte) { // A
            f.sub = {c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("IdComplemento")), textoFecha(c),
                     c.texto(QStringLiteral("CuentaProveedor"))};
        } else if (es(tc, {"T3"})) { // B
            f.texto = c.texto(QStringLiteral("Id"));
            f.sub = {textoFecha(c), c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("IdComplemento")),
                     c.texto(QStringLiteral("FECHAENVIADO")), c.texto(QStringLiteral("FECHARECIBIDO"))};
        } else if (es(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) { // C
            f.texto = textoFecha(c);
            f.sub = {c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("Cuenta")),
                     c.texto(QStringLiteral("Nombre")), importe()};
            f.imagen = anulada ? QStringLiteral("Anulado") : tc;
        } else if (es(tc, {"NCPE", "NDPR"})) { // D
            const QString cuenta = c.texto(QStringLiteral("Cuenta"));
            f.texto = textoFecha(c);
            f.sub = {c.texto(QStringLiteral("Sucursal")) + c.texto(QStringLiteral("Numero")) + c.texto(QStringLiteral("letra")),
                     cuenta,
                     startup::gDB().DatosTabla(QStringLiteral("VT_PROVEEDORES"), cuenta, QStringLiteral("RAZON_SOCIAL")).toString(),
                     c.texto(QStringLiteral("Detalle")), importe()};
            f.imagen = tc;
        } else if (es(tc, {"PR"})) { // E
            f.texto = textoFecha(c);
            f.sub = {c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("Nombre")), QString(),
                     c.texto(QStringLiteral("comentarios")), importe()};
            f.imagen = anulada ? QStringLiteral("Anulado") : QStringLiteral("PR");
        } else if (es(tc, {"OC"})) { // F
            const QString id = c.texto(QStringLiteral("IdComprobante"));
            f.texto = textoFecha(c);
            f.sub = {c.texto(QStringLiteral("Cuenta")) + QLatin1Char(' ') + c.texto(QStringLiteral("Nombre")), id, importe(),
                     c.texto(QStringLiteral("comentarios")),
                     startup::gDB()
                         .DatosTabla(QStringLiteral("v_mv_stock"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
                                     QStringLiteral("TC_origen"), 8,
                                     QStringLiteral("TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN = '")
                                         + QString(id).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''))
                         .toString()};
            f.imagen = anulada ? QStringLiteral("Anulado")
                               : (c.verdadero(QStringLiteral("Garantia")) ? QStringLiteral("OCG") : QStringLiteral("OC"));
        } else { // G
            const QString grabacion = vb::Trim(c.texto(QStringLiteral("FechaHora_Grabacion")));
            f.texto = grabacion.isEmpty() ? textoFecha(c)
                                          : formatoFecha(c.valor(QStringLiteral("FechaHora_Grabacion")),
                                                         QStringLiteral("dd/mm/yyyy hh:mm:ss"));
            f.sub << c.texto(QStringLiteral("IdComprobante"))
                  << (es(tc, {"OT", "FC", "NP"}) ? c.texto(QStringLiteral("IdComplemento")) : QString())
                  << c.texto(QStringLiteral("Nombre"));
            if (es(tc, {"NP", "FC", "RM"}))
                f.sub << c.texto(QStringLiteral("Observaciones"));
            f.sub << importe();
            f.imagen = tc;
            if (anulada)
                f.imagen = QStringLiteral("Anulado");
            if (c.verdadero(QStringLiteral("APROBADO")))
                f.imagen = QStringLiteral("Aprobado");
            if (m_tipo.Pendiente && es(tc, {"NP"})) {
                const bool preparada = !c.texto(QStringLiteral("FechaPreparacion")).isEmpty();
                if (es(c.texto(QStringLiteral("TC")), {"NP"}) && !preparada)
                    f.agregar = false;
                else if (preparada)
                    f.imagen = QStringLiteral("Aprobado");
            }
        }
        if (f.agregar)
            agregaFila(f);
        // Pending events run now and then, keeping the window responsive
        // without paying for an event pass per row.
        if (n % 64 == 0 && !guarda.letEventsRun())
            return;
    }
}

void FrmConsComprobantes::agregaFila(const Fila& f)
{
    controls::ListItem* item = ListView1->ListItems().Add(f.texto);
    for (int i = 0; i < f.sub.size(); ++i)
        item->setSubItems(i + 1, f.sub[i]);
    if (!f.imagen.isEmpty())
        ListView1->setSmallIcon(item, ObtieneIndiceImagen(ImageList1, f.imagen));
}

void FrmConsComprobantes::ordenaPor(int columna)
{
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
    if (!fila)
        NroComprobante.clear();
    else
        escribeResultado(fila);
    accept();
}

void FrmConsComprobantes::escribeResultado(controls::ListItem* fila)
{
    auto sub = [fila](int i) { return i < fila->columnCount() ? fila->SubItems(i) : QString(); };
    if (es(TC, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"})) {
        NroComprobante = sub(1);
        IdComplemento = sub(2);
    } else if (es(TC, {"FCC", "NCC", "LNCC", "NCPE", "NDPR", "NCCP", "NDC", "LNDC", "RMC"})) {
        NroComprobante = sub(1);
        Proveedor = sub(2);
    } else if (es(TC, {"PR"})) {
        NroComprobante = sub(1);
        IdComplemento = QStringLiteral("0");
    } else if (es(TC, {"T3"})) {
        NroComprobante = fila->Text();
        IdComplemento = QStringLiteral("0");
    } else if (es(TC, {"OC"})) {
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
    if (m_llenando)
        return;
    ListView1->ListItems().Clear();
    QDialog::done(result);
}

void RegistraConsultaComprobantes()
{
    vouchers::RegistraConsultaComprobantes([] { return std::make_unique<FrmConsComprobantes>(); });
}

} // namespace vouchers::dialogs
