/*
 * Shows the pending charges of the account in Cliente as a checkbox list, lets the user lower the
 * amount of a ticked row through a right-click menu and an input box, and on Aceptar rebuilds
 * gCargosReales() from the ticked rows. Mostrar builds the columns, loads the rows and opens the
 * dialog modally only when the loading reads succeeded. Each step that can fail runs through a
 * vb::StepRunner that reports the error under the routine's name. A row's key is "D" followed by
 * the charge Id, and CmdAceptar_Click strips that letter back off.
 */
#include "vouchers/dialogs/FrmCtrlCargosReales.h"

#include "startup/Decoracion.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"
#include "ui_shared/FrmMenus.h"
#include "ui_shared/PopupMenu.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Regional.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vouchers::dialogs {

namespace {

// The popup menu's answer that leads to CambiaImporte; it is compared to PRespuesta ignoring case.
const QString CambiarImporte = QStringLiteral("CambiarImporte");
// The list's columns after the date, the row's own text.
constexpr int ColMatricula = 1;
constexpr int ColConcepto = 2;
constexpr int ColImporte = 3;
constexpr int ColObservaciones = 4;

// Builds the error handler shared by every StepRunner here. It captures the routine name by value,
// so the handler stays valid after this call returns.
vb::ErrorReporter reporte(const QString& rutina)
{
    return [rutina](const vb::VbError& e) { return startup::gUtil().MuestraError(e, {}, rutina); };
}

} // namespace

FrmCtrlCargosReales::FrmCtrlCargosReales(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida)
    : QDialog(parent), m_medida(std::move(medida))
{
    setWindowTitle(QStringLiteral("Control de cargos Reales"));
    Label1 = new QLabel(QStringLiteral("Control de Cargos Reales"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Label1->setBackgroundRole(QPalette::ToolTipBase);
    QFont titulo(QStringLiteral("Times New Roman"));
    titulo.setPointSizeF(8.25);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label1->setFont(titulo);
    ListView1 = new controls::ListView(this);
    ListView1->setCheckboxes(true);
    ListView1->setFullRowSelect(true);
    LblMensaje = new QLabel(
        QStringLiteral("Puede modifcar el Importe a Aplicar, seleccionandolo con el boton derecho del mouse..."), this);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setAutoDefault(false);
    controls::setLeft(LblMensaje, 120);
    controls::setTop(LblMensaje, 4320);
    controls::setWidth(LblMensaje, 6495);
    controls::setHeight(LblMensaje, 255);
    LblMensaje->setWordWrap(true);
    controls::setLeft(CmdAceptar, 6720);
    controls::setWidth(CmdAceptar, 2895);
    controls::setHeight(CmdAceptar, 255);
    controls::setTop(ListView1, 240);
    controls::setHeight(Label1, 255);
    // The sizes are design values in twips. The hint's top of 4320 puts it in the strip below the
    // list, which resizeEvent sizes from the window height.
    resize(controls::twipsToPixels(9615), controls::twipsToPixels(4620));
    // Room below the hint for the lines its text needs in this font.
    setMinimumHeight(controls::twipsToPixels(4320) + LblMensaje->heightForWidth(controls::twipsToPixels(9615 - 240)));
    // With no measurer given, the column widths follow the dialog's own font, not the title
    // label's font.
    if (!m_medida)
        m_medida = std::make_unique<ui::FontTextMeasure>(font());
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    // Only the button number is passed on. Listview1_MouseDown ignores the position and works on
    // the selected row.
    connect(ListView1, &controls::ListView::MouseDown, this, [this](int Button, int, int, int) { Listview1_MouseDown(Button); });
}

FrmCtrlCargosReales::~FrmCtrlCargosReales() = default;

void FrmCtrlCargosReales::Mostrar()
{
    startup::gUtil().PreparaFormulario(this, 0);
    startup::AsignaIconoYEstilo(this);
    // The columns must exist before CargarDatos fills the subitems by column index.
    InicializaGrid();
    // A read that failed has shown its box: no list to choose from.
    if (!CargarDatos())
        return;
    ui::runModal(*this);
}

void FrmCtrlCargosReales::InicializaGrid()
{
    struct Columna {
        const char* titulo;
        int letras;
    };
    // Each width is the measured width of that many 'X' characters. For example, "Importe
    // Pendiente" gets the width of 15 X's, which matches the 15 characters importeTexto pads to.
    static const Columna columnas[] = {
        {"Fecha", 14}, {"Matricula", 10}, {"Concepto", 25}, {"Importe Pendiente", 15}, {"Observaciones", 30},
    };
    std::vector<vb::Step> pasos{[&] { ListView1->ListItems().Clear(); }, [&] { ListView1->ColumnHeaders().Clear(); }};
    for (const Columna& c : columnas)
        pasos.push_back([&] {
            ListView1->ColumnHeaders().Add(QString::fromUtf8(c.titulo), m_medida->TextWidth(QString(c.letras, QLatin1Char('X'))));
        });
    vb::StepRunner(vb::OnError::Report, reporte(QStringLiteral("InicializaGrid"))).run(pasos);
}

QString FrmCtrlCargosReales::importeTexto(const QString& importe) const
{
    // Formats the amount as money and right-aligns it to 15 characters, so the amounts line up in
    // the Importe column.
    return startup::gUtil().AlineaDerecha(startup::FmtMoneda(importe, -1, false), 15);
}

bool FrmCtrlCargosReales::CargarDatos()
{
    const dravont2::Util& util = startup::gUtil();
    db::DB_Dll& db = startup::gDB();
    ado::Recordset rs;
    QString sql;
    controls::ListItem* fila = nullptr;
    // Carries the result from one step to the next. If the account name could not be read, the
    // query step does nothing and the load fails.
    bool leido = false;
    std::vector<vb::Step> pasos{
        [&] {
            const db::DatoLeido nombre = db.DatosTabla(QStringLiteral("ma_cuentas"), Cliente, QStringLiteral("Descripcion"));
            leido = !nombre.fallido();
            if (leido)
                Label1->setText(Cliente + QLatin1Char(' ') + nombre.valor.toString());
        },
        [&] {
            if (!leido)
                return;
            // Leaves out charges whose balance is zero and keeps those with no balance yet. The
            // account code is quoted through db::Literal.
            sql = QStringLiteral("SELECT * FROM V_MV_CARGOSAPLICADOS with(nolock) WHERE CUENTA = ") + db::Literal(Cliente)
                + QStringLiteral(" AND (SALDO <> 0 OR SALDO IS NULL)");
            leido = db.AbrirRecordset(sql, rs) != db::Lectura::Fallida;
        },
    };
    vb::StepRunner runner(vb::OnError::Report, reporte(QStringLiteral("CargarDatos")));
    if (!runner.run(pasos) || !leido)
        return false;
    // The amount text uses the regional decimal separator, so ValorMoneda reads it back correctly
    // when an amount is changed or accepted.
    const QChar decimal = win::regional().decimalSeparator;
    // The fields are fetched once and reused for every row as the recordset advances.
    const ado::Field id = rs[QStringLiteral("Id")];
    const ado::Field fecha = rs[QStringLiteral("fecha")];
    const ado::Field matricula = rs[QStringLiteral("Matricula")];
    const ado::Field concepto = rs[QStringLiteral("Concepto")];
    const ado::Field saldo = rs[QStringLiteral("Saldo")];
    const ado::Field importe = rs[QStringLiteral("importe")];
    const ado::Field observaciones = rs[QStringLiteral("Observaciones")];
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool seguir = runner.run({
            [&] { fila = ListView1->ListItems().Add(QString(), QStringLiteral("D") + vb::Trim(id.Text())); },
            // The regional short date; a charge without a date shows an empty one.
            [&] { fila->setText(win::dateText(fecha.Value())); },
            [&] { fila->setSubItems(ColMatricula, vb::Trim(matricula.Text())); },
            [&] { fila->setSubItems(ColConcepto, vb::Trim(concepto.Text())); },
            [&] {
                // A charge with a null balance shows its full importe as the amount still pending.
                const vb::Currency monto = util.ValorMoneda(util.ValorCampo(saldo.IsNull() ? importe : saldo));
                fila->setSubItems(ColImporte, importeTexto(monto.toString(decimal)));
            },
            [&] { fila->setSubItems(ColObservaciones, vb::Trim(observaciones.Text())); },
        });
        // If a step fails on a row, the error has been reported and loading stops. The rows loaded
        // so far are still shown, so the method returns true.
        if (!seguir)
            return true;
    }
    return true;
}

void FrmCtrlCargosReales::Listview1_MouseDown(int Button)
{
    vb::StepRunner(vb::OnError::Report, reporte(QStringLiteral("Listview1_MouseDown"))).run({[&] {
        controls::ListItem* fila = ListView1->SelectedItem();
        // Acts only on a right click (button 2) on a selected row that is ticked.
        if (!fila || Button != 2 || !fila->Checked())
            return;
        ui_shared::FrmMenus& menus = ui_shared::FrmMenus::instancia();
        // A dismissed menu must not repeat an earlier answer.
        menus.PRespuesta.clear();
        ui_shared::PopupMenu(*menus.Menu(QStringLiteral("MNU_EmergenteXXVIII")), QCursor::pos());
        if (vb::SameText(menus.PRespuesta, CambiarImporte))
            CambiaImporte();
    }});
}

void FrmCtrlCargosReales::CambiaImporte()
{
    controls::ListItem* fila = ListView1->SelectedItem();
    if (!fila)
        return;
    const dravont2::Util& util = startup::gUtil();
    const QString actual = fila->SubItems(ColImporte);
    // A cancelled input box yields an empty string, which the positive-amount check below treats
    // as no change.
    QString nuevo = ui::prompter()
                        .InputBox(QStringLiteral("Ingrese el Nuevo Importe debe ser Menor o Igual a ") + actual,
                                  QStringLiteral("Control de Cargos Reales"), actual)
                        .value_or(QString());
    // A higher amount is refused and the old one kept. For example, with 150,00 pending, typing
    // 200 shows the message and leaves 150,00.
    if (util.ValorMoneda(nuevo) > util.ValorMoneda(actual)) {
        ui::prompter().MsgBox(QStringLiteral("El Importe debe ser menor o igual al Importe original"),
                              ui::style::vbCritical | ui::style::vbOKOnly, QStringLiteral("Cambio de Importe"));
        nuevo = actual;
    }
    // Only a positive amount is written. An empty input, zero or a negative value leaves the row
    // unchanged.
    if (util.ValorMoneda(nuevo) > vb::Currency())
        fila->setSubItems(ColImporte, importeTexto(nuevo));
}

void FrmCtrlCargosReales::CmdAceptar_Click()
{
    const dravont2::Util& util = startup::gUtil();
    // The list is reset first. Each ticked row then fills the last entry and appends a blank one,
    // so back() needs an entry after the reset, and the list ends with one blank entry.
    std::vector<vb::Step> pasos{[] { ReiniciaCargosReales(); }};
    // List items are indexed from 1.
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i)
        pasos.push_back([this, i, &util] {
            controls::ListItem* fila = ListView1->ListItems().Item(i);
            if (!fila->Checked())
                return;
            CargoReal& ultimo = gCargosReales().back();
            // A key such as "D123" gives the Id 123.
            ultimo.Id = fila->Key().mid(1).toInt();
            ultimo.Importe = util.ValorMoneda(fila->SubItems(ColImporte));
            gCargosReales().emplace_back();
        });
    // The dialog closes only when every step ran without an error.
    if (vb::StepRunner(vb::OnError::Report, reporte(QStringLiteral("CmdAceptar_Click"))).run(pasos))
        accept();
}

void FrmCtrlCargosReales::keyPressEvent(QKeyEvent* event)
{
    // Esc accepts: the dialog has no cancel.
    if (event->key() == Qt::Key_Escape)
        CmdAceptar_Click();
    else
        QDialog::keyPressEvent(event);
}

void FrmCtrlCargosReales::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // 240 twips leaves a 120 margin on each side. 1100 leaves room for the title, the hint and the
    // button.
    const int ancho = controls::Width(this) - 240;
    controls::setWidth(ListView1, ancho);
    controls::setHeight(ListView1, controls::Height(this) - 1100);
    controls::setTop(CmdAceptar, controls::Height(this) - controls::Height(CmdAceptar) - controls::Height(Label1) - 180);
    controls::setWidth(Label1, ancho);
    // The hint keeps its place but spans the window, in as many lines as its
    // text needs, so no font cuts it short.
    controls::setWidth(LblMensaje, ancho);
    // The hint keeps at least its design height of 255 twips. heightForWidth gives pixels, which
    // are converted to twips here.
    controls::setHeight(LblMensaje, std::max(255, controls::pixelsToTwips(LblMensaje->heightForWidth(LblMensaje->width()))));
}

} // namespace vouchers::dialogs
