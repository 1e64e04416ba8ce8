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
#include <QHash>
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
// does not select reads as an empty value. Names are resolved once per fill.
class Campos {
public:
    explicit Campos(const ado::Recordset& rs) : m_rs(rs)
    {
        for (int i = rs.fields().Count() - 1; i >= 0; --i)
            m_indices.insert(rs.fields().Item(i).Name().toUpper(), i); // the first of a repeated name wins
    }
    QVariant valor(const QString& nombre) const
    {
        const int i = indice(nombre);
        return i < 0 ? QVariant(QString()) : startup::gUtil().ValorCampo(m_rs[i]);
    }
    QString texto(const QString& nombre) const { return valor(nombre).toString(); }
    bool verdadero(const QString& nombre) const
    {
        const QString v = texto(nombre);
        return !v.isEmpty() && v != QLatin1String("0") && v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    // Null, or a text of blanks; a date or a number is never empty.
    bool vacio(const QString& nombre) const
    {
        const QVariant v = valor(nombre);
        return v.typeId() == QMetaType::QString ? vb::Trim(v.toString()).isEmpty() : v.isNull();
    }

private:
    int indice(const QString& nombre) const
    {
        const auto hecho = m_porNombre.constFind(nombre);
        if (hecho != m_porNombre.cend())
            return *hecho;
        const int i = m_indices.value(nombre.toUpper(), -1);
        m_porNombre.insert(nombre, i);
        return i;
    }

    const ado::Recordset& m_rs;
    QHash<QString, int> m_indices;
    mutable QHash<QString, int> m_porNombre;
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

// The date texts of one fill in one pattern: a date repeated down the list
// is formatted once.
class TextosFecha {
public:
    explicit TextosFecha(QString patron) : m_patron(std::move(patron)) {}
    QString operator()(const QVariant& v)
    {
        if (v.typeId() != QMetaType::QDateTime)
            return formatea(v);
        const QDateTime fecha = v.toDateTime();
        auto hecho = m_hechos.constFind(fecha);
        if (hecho == m_hechos.cend())
            hecho = m_hechos.insert(fecha, formatea(v));
        return *hecho;
    }

private:
    QString formatea(const QVariant& v) const
    {
        if (v.toString().isEmpty())
            return {};
        const QDateTime dt = fechaHora(v);
        return dt.isValid() ? vb::Format(dt, m_patron) : v.toString();
    }

    QString m_patron;
    QHash<QDateTime, QString> m_hechos;
};

} // namespace

// One list row as the filling groups build it.
struct FrmConsComprobantes::Fila {
    Fila()
    {
        textos.reserve(7);
        textos.append(QString());
    }
    bool agregar = true;
    QStringList textos; // the row text, then the sub-items
    QString imagen;     // tag or voucher code; empty for none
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
    TextosFecha fechaCorta(startup::FmtFecha());
    TextosFecha fechaGrabacion(QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    const auto textoFecha = [&] { return fechaCorta(c.valor(QStringLiteral("fecha"))); };
    QHash<QString, QString> proveedores; // one look-up per account, not per entry
    QHash<QString, int> imagenes;
    ui::BusyGuard guarda(this);
    for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
        Fila f;
        const auto importe = [&] { return c.texto(QStringLiteral("importe")); };
        const bool anulada = c.verdadero(QStringLiteral("Anulada"));
        if (m_tipo.Transporte) { // A
            f.textos.append({c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("IdComplemento")), textoFecha(),
                     c.texto(QStringLiteral("CuentaProveedor"))});
        } else if (es(tc, {"T3"})) { // B
            f.textos[0] = c.texto(QStringLiteral("Id"));
            f.textos.append({textoFecha(), c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("IdComplemento")),
                     c.texto(QStringLiteral("FECHAENVIADO")), c.texto(QStringLiteral("FECHARECIBIDO"))});
        } else if (es(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) { // C
            f.textos[0] = textoFecha();
            f.textos.append({c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("Cuenta")),
                     c.texto(QStringLiteral("Nombre")), importe()});
            f.imagen = anulada ? QStringLiteral("Anulado") : tc;
        } else if (es(tc, {"NCPE", "NDPR"})) { // D
            const QString cuenta = c.texto(QStringLiteral("Cuenta"));
            auto proveedor = proveedores.constFind(cuenta);
            if (proveedor == proveedores.cend())
                proveedor = proveedores.insert(
                    cuenta,
                    startup::gDB().DatosTabla(QStringLiteral("VT_PROVEEDORES"), cuenta, QStringLiteral("RAZON_SOCIAL")).toString());
            f.textos[0] = textoFecha();
            f.textos.append({c.texto(QStringLiteral("Sucursal")) + c.texto(QStringLiteral("Numero")) + c.texto(QStringLiteral("letra")),
                     cuenta, *proveedor, c.texto(QStringLiteral("Detalle")), importe()});
            f.imagen = tc;
        } else if (es(tc, {"PR"})) { // E
            f.textos[0] = textoFecha();
            f.textos.append({c.texto(QStringLiteral("IdComprobante")), c.texto(QStringLiteral("Nombre")), QString(),
                     c.texto(QStringLiteral("comentarios")), importe()});
            f.imagen = anulada ? QStringLiteral("Anulado") : QStringLiteral("PR");
        } else if (es(tc, {"OC"})) { // F
            f.textos[0] = textoFecha();
            f.textos.append({c.texto(QStringLiteral("Cuenta")) + QLatin1Char(' ') + c.texto(QStringLiteral("Nombre")),
                     c.texto(QStringLiteral("IdComprobante")), importe(), c.texto(QStringLiteral("comentarios")),
                     c.texto(CampoRecepcion)});
            f.imagen = anulada ? QStringLiteral("Anulado")
                               : (c.verdadero(QStringLiteral("Garantia")) ? QStringLiteral("OCG") : QStringLiteral("OC"));
        } else { // G
            f.textos[0] = c.vacio(QStringLiteral("FechaHora_Grabacion"))
                        ? textoFecha()
                        : fechaGrabacion(c.valor(QStringLiteral("FechaHora_Grabacion")));
            f.textos << c.texto(QStringLiteral("IdComprobante"))
                  << (es(tc, {"OT", "FC", "NP"}) ? c.texto(QStringLiteral("IdComplemento")) : QString())
                  << c.texto(QStringLiteral("Nombre"));
            if (es(tc, {"NP", "FC", "RM"}))
                f.textos << c.texto(QStringLiteral("Observaciones"));
            f.textos << importe();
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
            agregaFila(f, imagenes);
        // Pending events run now and then, keeping the window responsive
        // without paying for an event pass per row.
        if (n % 64 == 0 && !guarda.letEventsRun())
            return;
    }
}

void FrmConsComprobantes::agregaFila(const Fila& f, QHash<QString, int>& imagenes)
{
    int icono = 0;
    if (!f.imagen.isEmpty()) {
        auto imagen = imagenes.constFind(f.imagen);
        if (imagen == imagenes.cend())
            imagen = imagenes.insert(f.imagen, ObtieneIndiceImagen(ImageList1, f.imagen));
        icono = *imagen;
    }
    ListView1->ListItems().AddFilled(f.textos, false, {}, icono);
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
