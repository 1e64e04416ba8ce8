/*
 * Edits a customs dispatch: its number, origin code and customs office, or, when Aduana is
 * "PERECEDERO", only an expiry date typed into the number box. Mostrar copies the
 * Despacho/Origen/Aduana members into three boxes found by their data field, switches the layout
 * for the expiry case and runs modally. Aceptar validates the boxes and writes them back to the
 * members; Cancelar and the close box (without an earlier accept) clear the members. Origin codes
 * are looked up in v_ta_origen, and the description is shown beside the box. The lookup behind
 * Consultar is a function held in a static, which can be replaced.
 */
#include "vouchers/dialogs/FrmDespacho.h"

#include "lookups/Def_QConsulta.h"
#include "startup/Decoracion.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Strings.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace vouchers::dialogs {

namespace {

// A single static shared by every dialog. It starts as lookups::ConsultaDeCampo and is swapped
// through setConsultaPorTabla.
FrmDespacho::ConsultaPorTabla& consultaPorTabla()
{
    static FrmDespacho::ConsultaPorTabla consulta = lookups::ConsultaDeCampo;
    return consulta;
}

// All four values are in twips.
void coloca(QWidget* w, int x, int y, int ancho, int alto)
{
    controls::setLeft(w, x);
    controls::setTop(w, y);
    controls::setWidth(w, ancho);
    controls::setHeight(w, alto);
}

void avisa(const QString& texto)
{
    ui::prompter().MsgBox(texto, ui::style::vbInformation | ui::style::vbOKOnly, QStringLiteral("Atención"));
}

// Room for what the clerk types: the box's own limit, or the length of a
// value the program put there, so that value is kept whole.
void limita(QLineEdit* caja, int largo)
{
    // For example, a limit of 10 on a box that already holds 25 characters gives a maximum length
    // of 25.
    caja->setMaxLength(std::max(largo, static_cast<int>(caja->text().size())));
}

void poneTexto(QLineEdit* caja, const QString& texto, int largo)
{
    // The limit is raised before setText because QLineEdit truncates new text to maxLength.
    caja->setMaxLength(std::max(largo, static_cast<int>(texto.size())));
    caja->setText(texto);
}

constexpr int kLargoOrigen = 4;
constexpr int kLargoDespacho = 25;
constexpr int kLargoAduana = 50;
constexpr int kLargoVencimiento = 10;

} // namespace

FrmDespacho::ConsultaPorTabla FrmDespacho::setConsultaPorTabla(ConsultaPorTabla consulta)
{
    // Returns the previous lookup. An empty function puts back the default instead of leaving no
    // lookup.
    return std::exchange(consultaPorTabla(), consulta ? std::move(consulta) : ConsultaPorTabla(lookups::ConsultaDeCampo));
}

FrmDespacho::FrmDespacho(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Información del Despacho"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox(this);
    coloca(frame, 0, 0, 3975, 1380);
    struct Caja {
        const char* dataField;
        int top, width, maxLength;
    };
    // TxtFields ends up in this order: Origen at 0, Despacho at 1, Aduana at 2. ajustaEtiquetas
    // and the tab order depend on that order.
    const Caja cajas[] = {{"Origen", 600, 615, kLargoOrigen},
                          {"Despacho", 240, 2655, kLargoDespacho},
                          {"Aduana", 960, 2655, kLargoAduana}};
    for (const Caja& c : cajas) {
        auto* caja = new QLineEdit(frame);
        caja->setProperty(dravont2::Controles::kDataField, QString::fromUtf8(c.dataField));
        caja->setMaxLength(c.maxLength);
        coloca(caja, 1200, c.top, c.width, 285);
        caja->installEventFilter(this);
        TxtFields << caja;
    }
    LblDesc = new QLabel(QStringLiteral("..."), frame);
    coloca(LblDesc, 1920, 600, 1935, 255);
    // Labels 2 and 3 are created but stay hidden. Index 4 captions the number box.
    for (int i = 0; i < 5; ++i)
        Label5 << new QLabel(frame);
    Label5[4]->setText(QStringLiteral("Despacho Nº"));
    coloca(Label5[4], 120, 240, 1095, 255);
    Label5[0]->setText(QStringLiteral("Origen"));
    coloca(Label5[0], 120, 600, 1095, 255);
    Label5[1]->setText(QStringLiteral("Aduana"));
    coloca(Label5[1], 120, 960, 975, 255);
    for (int i : {2, 3})
        Label5[i]->hide();
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    coloca(CmdAceptar, 120, 1560, 1095, 255);
    CmdConsultar = new QPushButton(QStringLiteral("C&onsultar"), this);
    coloca(CmdConsultar, 1320, 1560, 1215, 255);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    coloca(CmdCancelar, 2640, 1560, 1215, 255);
    for (QPushButton* b : {CmdAceptar, CmdConsultar, CmdCancelar})
        b->setAutoDefault(false);
    // Tab order: Despacho, Origen, Aduana, then Aceptar, Cancelar, Consultar.
    setTabOrder(TxtFields[1], TxtFields[0]);
    setTabOrder(TxtFields[0], TxtFields[2]);
    setTabOrder(TxtFields[2], CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, CmdConsultar);
    setFixedSize(controls::twipsToPixels(4065), controls::twipsToPixels(2280));
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
}

QLineEdit* FrmDespacho::campo(const QString& dataField) const
{
    const int i = dravont2::Controles().IndiceCampo(dataField, TxtFields);
    return i < 0 ? nullptr : static_cast<QLineEdit*>(TxtFields[i]);
}

void FrmDespacho::Mostrar()
{
    startup::gUtil().PreparaFormulario(this, 0);
    startup::AsignaIconoYEstilo(this);
    AsignarDatos();
    // The mode comes from the Aduana member after it has been copied into its box. In expiry mode
    // that box is then cleared, so accepting writes an empty Aduana.
    m_vencimiento = vb::SameText(vb::Trim(Aduana), u"PERECEDERO");
    CmdConsultar->setVisible(!m_vencimiento);
    Label5[4]->setText(m_vencimiento ? QStringLiteral("Vencimiento") : QStringLiteral("Despacho Nro."));
    for (int i : {0, 1}) {
        Label5[i]->setVisible(!m_vencimiento);
        if (m_vencimiento)
            Label5[i]->clear();
    }
    for (const char* nombre : {"Origen", "Aduana"}) {
        QLineEdit* caja = campo(QString::fromUtf8(nombre));
        caja->setVisible(!m_vencimiento);
        if (m_vencimiento)
            caja->clear();
    }
    QLineEdit* numero = campo(QStringLiteral("Despacho"));
    // The tag is set in expiry mode and cleared otherwise, so a tag set on an earlier call does
    // not carry over.
    numero->setProperty(dravont2::Controles::kTag, m_vencimiento ? QStringLiteral("FECHA") : QString());
    limita(numero, m_vencimiento ? kLargoVencimiento : kLargoDespacho);
    // Runs after the captions are set, because the widths it checks depend on their text.
    ajustaEtiquetas();
    ui::runModal(*this);
}

// A caption wider in this font than its design room pushes the boxes (and
// the window) right instead of being cut.
void FrmDespacho::ajustaEtiquetas()
{
    // The overflow is measured against the x of the Origen box. For example, a label at x 8 with a
    // text width of 90 and a column at 80 gives 8+90+4-80 = 22 pixels. When every label fits, the
    // result stays 0.
    const int columna = TxtFields[0]->x();
    int exceso = 0;
    for (QLabel* etiqueta : Label5)
        if (!etiqueta->isHidden())
            exceso = std::max(exceso, etiqueta->x() + etiqueta->sizeHint().width() + 4 - columna);
    if (exceso == 0)
        return;
    // Every label, hidden ones included, is widened to reach the moved column.
    for (QLabel* etiqueta : Label5)
        etiqueta->resize(columna + exceso - etiqueta->x(), etiqueta->height());
    for (QWidget* w : TxtFields + QList<QWidget*>{LblDesc})
        w->move(w->x() + exceso, w->y());
    QWidget* marco = TxtFields[0]->parentWidget();
    marco->resize(marco->width() + exceso, marco->height());
    setFixedSize(width() + exceso, height());
}

// A failed read leaves the description as it was.
db::Lectura FrmDespacho::buscaOrigen(const QString& codigo)
{
    // There are three outcomes: ConFilas shows the description, SinFilas clears it, and Fallida
    // leaves it unchanged.
    ado::Recordset rs;
    const db::Lectura lectura =
        startup::gDB().ExisteEnTabla(QStringLiteral("v_ta_origen"), codigo, QStringLiteral("IdOrigen"), &rs);
    if (lectura != db::Lectura::Fallida)
        LblDesc->setText(lectura == db::Lectura::ConFilas
                             ? startup::gUtil().ValorCampo(rs[QStringLiteral("Descripcion")]).toString()
                             : QString());
    return lectura;
}

void FrmDespacho::AsignarDatos()
{
    poneTexto(campo(QStringLiteral("Despacho")), vb::Trim(Despacho), kLargoDespacho);
    poneTexto(campo(QStringLiteral("Origen")), vb::Trim(Origen), kLargoOrigen);
    poneTexto(campo(QStringLiteral("Aduana")), vb::Trim(Aduana), kLargoAduana);
    // Shows the description of a preloaded origin code.
    CampoValida(campo(QStringLiteral("Origen")));
}

void FrmDespacho::TomarDatos()
{
    Despacho = vb::Trim(campo(QStringLiteral("Despacho"))->text());
    Origen = vb::Trim(campo(QStringLiteral("Origen"))->text());
    Aduana = vb::Trim(campo(QStringLiteral("Aduana"))->text());
}

void FrmDespacho::InicializaDatos()
{
    Despacho.clear();
    Origen.clear();
    Aduana.clear();
}

bool FrmDespacho::CampoValida(QLineEdit* caja)
{
    // Only the origin box is checked. An empty code passes without a lookup, and an unknown code
    // (SinFilas) also passes here, only clearing the description. Only a failed read returns
    // false.
    if (!vb::SameText(caja->property(dravont2::Controles::kDataField).toString(), u"Origen"))
        return true;
    const QString codigo = vb::Trim(caja->text());
    return codigo.isEmpty() || buscaOrigen(codigo) != db::Lectura::Fallida;
}

void FrmDespacho::CmdAceptar_Click()
{
    TomarDatos();
    QLineEdit* origen = campo(QStringLiteral("ORIGEN"));
    if (!CampoValida(origen))
        return;
    if (!m_vencimiento) {
        // In dispatch mode all three values are required, and the origin is looked up again so a
        // typed code is confirmed before it is accepted.
        if (Origen.isEmpty() || Despacho.isEmpty() || Aduana.isEmpty())
            return avisa(QStringLiteral("Debe completar todos los campos"));
        // An unknown origin would be stored as if it were valid.
        const db::Lectura existe = buscaOrigen(Origen);
        if (existe == db::Lectura::Fallida)
            return;
        if (existe == db::Lectura::SinFilas)
            return avisa(QStringLiteral("El origen ") + Origen + QStringLiteral(" no existe"));
    } else {
        // In expiry mode only the date must be filled in. Its format is not checked here.
        if (Despacho.isEmpty())
            return avisa(QStringLiteral("Debe completar la fecha de vencimiento"));
    }
    // Set before accept, so a later closeEvent keeps the accepted values.
    m_aceptado = true;
    accept();
}

void FrmDespacho::CmdCancelar_Click()
{
    // Clears the members, so the caller gets nothing back.
    InicializaDatos();
    reject();
}

void FrmDespacho::CmdConsultar_Click()
{
    poneTexto(campo(QStringLiteral("Origen")), vb::Trim(consultaPorTabla()(QStringLiteral("v_ta_origen"))), kLargoOrigen);
    // Validates the box that last had focus, not necessarily the origin box. For any box other
    // than origin, CampoValida does nothing.
    CampoValida(static_cast<QLineEdit*>(TxtFields[m_ultimoCampo]));
}

bool FrmDespacho::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three data boxes are handled here. Other widgets go to the default filter.
    const int indice = TxtFields.indexOf(static_cast<QWidget*>(watched));
    if (indice < 0)
        return QDialog::eventFilter(watched, event);
    auto* caja = static_cast<QLineEdit*>(TxtFields[indice]);
    if (event->type() == QEvent::FocusIn) {
        m_ultimoCampo = indice;
    } else if (event->type() == QEvent::FocusOut) {
        caja->setStyleSheet(QStringLiteral("background: white; color: black;"));
    } else if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const int codigo = controls::vbKeyCode(*tecla);
        // F2 and F5 are not consumed here, so they reach the dialog's keyPressEvent as Aceptar and
        // Consultar.
        if (codigo == 113 || codigo == 116) // F2, F5: the window's keys
            return false;
        const dravont2::Controles controles;
        // An accept key validates the box, moves the focus and is consumed, so the box never sees
        // it.
        if (controles.EsTeclaAceptar(codigo)) {
            CampoValida(caja);
            controles.PasaFoco(codigo);
            return true;
        }
        // A printable key goes through FiltraTecla. A returned 0 discards the key, and a different
        // code inserts that character in place of the typed one.
        if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            int ascii = tecla->text().at(0).unicode();
            controles.FiltraTecla(caja, ascii);
            if (ascii == 0)
                return true;
            if (ascii != tecla->text().at(0).unicode()) {
                caja->insert(QString(QChar(ascii)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmDespacho::keyPressEvent(QKeyEvent* event)
{
    const int codigo = controls::vbKeyCode(*event);
    // Esc is swallowed because QDialog's handler would reject on Esc without running
    // CmdCancelar_Click.
    if (codigo == 113)
        CmdAceptar_Click();
    else if (codigo == 116)
        CmdConsultar_Click();
    else if (event->key() != Qt::Key_Escape) // Esc has no binding
        QDialog::keyPressEvent(event);
}

void FrmDespacho::closeEvent(QCloseEvent* event)
{
    // The close box hands back nothing, not half-typed data as if accepted.
    if (!m_aceptado)
        InicializaDatos();
    QDialog::closeEvent(event);
}

} // namespace vouchers::dialogs
