/*
 * Builds the window shared by the lot dialogs and does the arithmetic on its quantity column. The
 * protected constructor lays out the widgets in twips. CreaEditor has to follow it, because the
 * editor binds to the grid, box and toolbar the constructor made. Sums, proposals and acceptance
 * questions read the quantities back from the grid's text each time, so the cells are the only
 * record of what was taken. Oculta stores the outcome before closing, so FueAceptado answers
 * correctly after the dialog ends.
 */
#include "vouchers/dialogs/DialogoLotes.h"

#include "vouchers/dialogs/Toolbar.h"

#include "startup/Decoracion.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace vouchers::dialogs {

namespace {

// kTituloPregunta titles both the question and the under-quantity notice; kTituloAviso titles only
// the final critical message.
const QString kTituloPregunta = QStringLiteral("Aviso al Operador!!!");
const QString kTituloAviso = QStringLiteral("Aviso al Operador");
const QString kSegundaLinea = QStringLiteral("¿Desea Ajustar la Cantidad Solicitada en el Formulario?");

} // namespace

DialogoLotes::DialogoLotes(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida, Columnas columnas,
                           const QString& aceptar)
    : QDialog(parent), m_medida(std::move(medida)), m_columnas(columnas)
{
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The toolbar is 6675 wide, the same as the window, so every position passed to controls::Move
    // below uses these same twip units.
    setFixedSize(controls::twipsToPixels(6675), controls::twipsToPixels(4005));
    // A null measurer falls back to one on the dialog's own font, so AnchoX and AnchoDeTextos
    // always have a measurer to call.
    if (!m_medida)
        m_medida = std::make_unique<ui::FontTextMeasure>(font());

    Toolbar1 = new Toolbar(this);
    controls::Move(Toolbar1, 0, 0, 6675, 420);
    Toolbar1->AgregaBoton(style()->standardIcon(QStyle::SP_ArrowDown),
                          QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"));
    Toolbar1->AgregaBoton(style()->standardIcon(QStyle::SP_DialogResetButton),
                          QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"));

    lblArticulo = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    controls::Move(lblArticulo, 0, 480, 6615, 255);
    lblArticulo->setAlignment(Qt::AlignCenter);
    lblArticulo->setAutoFillBackground(true);
    QPalette verde = lblArticulo->palette();
    verde.setColor(QPalette::Window, QColor(192, 255, 192));
    lblArticulo->setPalette(verde);
    QFont letra(QStringLiteral("Times New Roman"), 9);
    letra.setItalic(true);
    lblArticulo->setFont(letra);

    MSFlexGrid1 = new controls::FlexGrid(this);
    controls::Move(MSFlexGrid1, 0, 720, 6615, 2895);

    TxtEdit = new QLineEdit(this);
    TxtEdit->setFrame(false);
    controls::Move(TxtEdit, 1080, 1350, 855, 285);
    // The box starts hidden and frameless; EditorCeldas moves it over the cell being edited and
    // shows it there.
    TxtEdit->hide();

    CmdAceptar = new QPushButton(aceptar, this);
    controls::Move(CmdAceptar, 1080, 3720, 1695, 255);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    controls::Move(CmdCancelar, 3720, 3720, 1695, 255);
    // In a QDialog, Enter presses an auto-default button. Turning auto-default off lets Enter
    // typed in the edit box reach the editor instead.
    for (QPushButton* b : {CmdAceptar, CmdCancelar})
        b->setAutoDefault(false);
    // Only Cancelar is connected here, and its click ends in Oculta(false).
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });

    startup::gUtil().PreparaFormulario(this, 0);
    startup::AsignaIconoYEstilo(this);
}

DialogoLotes::~DialogoLotes() = default;

void DialogoLotes::CreaEditor(AjustesEditor ajustes)
{
    // The editor keeps references to the grid, box and toolbar, so it can exist only after they
    // do. Editor() dereferences it and needs this call to have run first.
    m_editor = std::make_unique<EditorCeldas>(*MSFlexGrid1, *TxtEdit, *Toolbar1, std::move(ajustes));
}

void DialogoLotes::ArmaColumnas(const std::vector<ColumnaGrilla>& columnas)
{
    controls::FlexGrid& g = *MSFlexGrid1;
    for (const ColumnaGrilla& c : columnas) {
        g.setTextMatrix(0, c.columna, c.titulo);
        // kPropio keeps the grid's own width. Setting letras to 0 asks AnchoX for no letters,
        // which is the width that hides the column.
        if (c.letras != kPropio)
            g.setColWidth(c.columna, AnchoX(c.letras));
        if (c.alineacion != kPropio)
            g.setColAlignment(c.columna, c.alineacion);
    }
}

int DialogoLotes::AnchoX(int n) const
{
    // For example, n = 4 measures "XXXX" through the measurer.
    return m_medida->TextWidth(QString(n, QLatin1Char('X')));
}

double DialogoLotes::Lee(const QString& texto)
{
    // Uses the regional reading (ValorDoble), matching the quantities written with CStr.
    return startup::gUtil().ValorDoble(texto);
}

// Each column with text as wide as its longest text (that many letters X,
// or the text itself where its letters are wider), in whole pixels, plus the
// room the grid keeps around a cell's text: every text shows whole. A column
// without text keeps its width.
void DialogoLotes::AjustaAnchoColumnas()
{
    controls::FlexGrid& g = *MSFlexGrid1;
    // The margins are read once and added to every measured column.
    const int margenes = g.TextMargins();
    for (int c = 0; c < g.Cols(); ++c) {
        const int texto = AnchoDeTextos(c);
        if (texto > 0)
            g.setColWidth(c, controls::wholePixelTwips(texto) + margenes);
    }
}

// A text is measured as its letters side by side (kerning only narrows
// it), each letter once per column: measuring every text whole would cost
// more than loading the rows.
int DialogoLotes::AnchoDeTextos(int col) const
{
    const controls::FlexGridModel& celdas = MSFlexGrid1->cells();
    QHash<QChar, int> letras;
    qsizetype mayor = 0;
    int medido = 0;
    // Row 0 holds the headers and is included, so a column is never made narrower than its title.
    for (int r = 0; r < MSFlexGrid1->Rows(); ++r) {
        const QString& texto = celdas.text(r, col);
        mayor = std::max(mayor, texto.size());
        int ancho = 0;
        for (const QChar letra : texto) {
            auto medida = letras.constFind(letra);
            if (medida == letras.cend())
                medida = letras.insert(letra, m_medida->TextWidth(QString(letra)));
            ancho += *medida;
        }
        medido = std::max(medido, ancho);
    }
    // Example: the texts "7" and "12,5" give mayor 4, so the width is the larger of "XXXX" and the
    // widest letter sum. A column of only empty texts gives 0.
    return mayor == 0 ? 0 : std::max(AnchoX(static_cast<int>(mayor)), medido);
}

double DialogoLotes::SumaFilas(int MenosCual) const
{
    double suma = 0;
    // Starts at 1 to skip the header row. MenosCual -1 matches no row, so every data row counts.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        if (r != MenosCual)
            suma += Lee(MSFlexGrid1->TextMatrix(r, m_columnas.cantidad));
    return suma;
}

bool DialogoLotes::SumaIgualA(double cantidad)
{
    bool igual = false;
    const auto reporte = [](const vb::VbError& e) { return startup::gDB().TratamientoErrores(e, std::nullopt, QString()); };
    // When the step throws, the error goes to the database error box and igual stays false, so a
    // read failure counts as "not equal".
    vb::StepRunner(vb::OnError::Report, reporte).run({[&] {
        // As amounts, so that quantities that add up compare equal.
        vb::Currency suma;
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
            suma += startup::gUtil().ValorMoneda(MSFlexGrid1->TextMatrix(r, m_columnas.cantidad));
        // Example: the doubles 0.1 and 0.2 add up to slightly more than 0.3, but as Currency both
        // sides hold the same amount.
        igual = suma == vb::Currency::fromDouble(cantidad);
    }});
    return igual;
}

bool DialogoLotes::AceptaDiferencia(double& cantidad, bool mostrarForm, const QString& avisoMenor)
{
    // Both sides are compared as Currency, so rounding noise in the double sum never counts as
    // exceeding.
    const bool supera = vb::Currency::fromDouble(SumaFilas(-1)) > vb::Currency::fromDouble(cantidad);
    // "Not exceeding" covers both less and equal. With mostrarForm false, the caller's own notice
    // is shown and nothing is asked.
    if (!supera && !mostrarForm) {
        ui::prompter().MsgBox(avisoMenor, ui::style::vbInformation, kTituloPregunta);
        return false;
    }
    const QString primera =
        supera ? QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos")
               : QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos");
    const int respuesta = ui::prompter().MsgBox(primera + QStringLiteral("\r\n") + kSegundaLinea,
                                                ui::style::vbYesNo | ui::style::vbQuestion, kTituloPregunta);
    // Yes adopts the current sum as the requested quantity, written back through the reference
    // parameter.
    if (respuesta == ui::answer::vbYes) {
        cantidad = SumaFilas(-1);
        return true;
    }
    // No leaves cantidad untouched and tells the operator the total that must be reached.
    ui::prompter().MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + vb::CStr(cantidad),
                          ui::style::vbCritical, kTituloAviso);
    return false;
}

void DialogoLotes::Propone(double cantidad)
{
    controls::FlexGrid& g = *MSFlexGrid1;
    const int filas = g.Rows();
    // Two rows means the header plus one data row, so the whole quantity goes there without
    // checking its availability.
    if (filas == 2) {
        g.setTextMatrix(1, m_columnas.cantidad, vb::CStr(cantidad));
        return;
    }
    // The sum of the column is kept as it changes, not taken again per row.
    double suma = SumaFilas(-1);
    // resto starts at the whole quantity, as if every row were still at zero; EditorCeldas zeroes
    // the quantity column before it calls its proponer.
    double resto = cantidad;
    for (int r = 1; r < filas; ++r) {
        const double tomado = Lee(g.TextMatrix(r, m_columnas.cantidad));
        // A negative availability offers nothing.
        const double disponible = std::max(0.0, Lee(g.TextMatrix(r, m_columnas.disponible)));
        // A row absorbs the rest when the rest fits. Example: quantity 10, availabilities 4, 3 and
        // 8, all taken 0. Row 1 gets 4 (rest 6), row 2 gets 3 (rest 3), and row 3 gets 3, which
        // ends the walk.
        if (tomado + resto <= disponible) {
            g.setTextMatrix(r, m_columnas.cantidad, vb::CStr(tomado + resto));
            return;
        }
        g.setTextMatrix(r, m_columnas.cantidad, vb::CStr(disponible));
        // Reads back the text just written, so the sum follows the value exactly as CStr wrote it.
        suma += Lee(g.TextMatrix(r, m_columnas.cantidad)) - tomado;
        resto = cantidad - suma;
        // A rest that is zero as Currency ends the walk. If the rows run out first, the remainder
        // stays uncovered.
        if (vb::Currency::fromDouble(resto) == vb::Currency())
            return;
    }
}

void DialogoLotes::AgregaFilas(const std::vector<QStringList>& filas)
{
    controls::FlexGrid& g = *MSFlexGrid1;
    const int primera = g.Rows();
    // The rows are grown once and then filled. Fields beyond the grid's columns are dropped, and a
    // short list leaves its remaining cells as they were.
    g.setRows(primera + static_cast<int>(filas.size()));
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (int c = 0; c < filas[i].size() && c < g.Cols(); ++c)
            g.setTextMatrix(primera + static_cast<int>(i), c, filas[i][c]);
}

void DialogoLotes::CargaConAviso(const QString& rutina, const std::function<void()>& paso)
{
    try {
        // Only a VbError is caught; any other exception leaves this call.
        paso();
    } catch (const vb::VbError& error) {
        startup::gDB().TratamientoErrores(error, ui::style::vbOKOnly | ui::style::vbCritical, rutina);
    }
}

bool DialogoLotes::Reintenta(const vb::VbError& error)
{
    // Any answer other than Retry gives false.
    return startup::gDB().TratamientoErrores(error, std::nullopt, QStringLiteral("CampoValida")) == ui::answer::vbRetry;
}

void DialogoLotes::Oculta(bool aceptado)
{
    // Set before done(), so FueAceptado is correct once exec returns.
    m_aceptado = aceptado;
    done(aceptado ? QDialog::Accepted : QDialog::Rejected);
}

void DialogoLotes::CmdCancelar_Click()
{
    Oculta(false);
}

// QDialog sends both Escape and the window's close button through reject(), so both end in an
// unaccepted Oculta.
void DialogoLotes::reject()
{
    CmdCancelar_Click();
}

} // namespace vouchers::dialogs
