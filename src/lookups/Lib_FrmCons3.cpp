/*
 * Builds and runs the lookup window: a title strip with two buttons, a panel holding one editable
 * search box per column above a row list, a horizontal scroll bar that slides that panel, and
 * Accept, Cancel and New Search buttons. Cargar loads `sql` once. CargaSentencia opens a
 * forward-only read-only recordset, makes the columns and boxes (Encolumnar), fills the rows
 * (Leer), then takes saved widths (LeerAnchos) and lays the window out (CalcularAncho). Typing in
 * a box selects the first row that starts with that text; F5 narrows `sql` with a LIKE condition
 * and reloads, and New Search goes back to the first statement. Accept leaves the choice in
 * Valores and ValorDevuelto, Cancel clears them, and Descargar writes the column widths back when
 * GrabarCfg is set.
 */
#include "lookups/Lib_FrmCons3.h"

#include "lookups/AnchosConsulta.h"
#include "lookups/MascaraConsulta.h"
#include "lookups/MantenimientoConsulta.h"
#include "lookups/ClausulasSentencia.h"
#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Regional.h"
#include "startup/Cfg.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"
#include "startup/MenuExes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace lookups {

using controls::Left;
using controls::Width;
using controls::Height;
using controls::setLeft;
using controls::setTop;
using controls::setWidth;
using controls::setHeight;

namespace {

// Letters given to a column whose declared size is zero or negative; Encolumnar also caps every
// column at 60 letters.
constexpr int kLetrasMinimas = 10;   // a column whose size the database does not know
// Dynamic property on each search box holding the column name that NuevaBusqueda puts into its
// LIKE condition.
const char* const kDataField = "DataField";
// Dynamic property on each box and its line edit holding the box's index; eventFilter uses its
// presence to tell a search box's line edit from the list.
const char* const kIndice = "CmbIndex";

// Creates a child button placed through controls::Move, in the same units as every layout number
// in this file.
QPushButton* boton(QWidget* padre, const QString& texto, int left, int top, int width, int height)
{
    auto* b = new QPushButton(texto, padre);
    controls::Move(b, left, top, width, height);
    return b;
}

// Room for the text of a number.
using EspacioNumero = std::array<char, 40>;

// The usual number's text as ASCII without a QString: whole numbers as
// integers; the rest in the shortest fixed form that reads back the same
// number, when that form has at most fifteen significant digits (then it is
// the fifteen-digit form with its trailing zeros dropped); the regional
// decimal separator. A null view for any other value or number.
QByteArrayView textoRapidoDeNumero(const QVariant& valor, EspacioNumero& espacio)
{
    // One past the buffer's end; to_chars never writes beyond it.
    char* const fin = espacio.data() + espacio.size();
    // Writes n as decimal digits and views them; the view points into `espacio`, so it is valid
    // only while that buffer lives and is not rewritten.
    auto entero = [&](qint64 n) { return QByteArrayView(espacio.data(), std::to_chars(espacio.data(), fin, n).ptr); };
    // Only ints, long longs, doubles and floats get a fast text; any other type returns a null
    // view, and the caller takes the slow path.
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return entero(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    default:
        return {};
    }
    const double numero = valor.toDouble();
    // Whole values below 1e15 print as integers: 3.0 becomes "3", -250.0 becomes "-250".
    if (std::abs(numero) < 1e15 && std::trunc(numero) == numero)
        return entero(static_cast<qint64>(numero));
    const QChar separador = win::regional().decimalSeparator;
    // Magnitudes below 1e-4 or from 1e15 up, and a separator that one ASCII char cannot hold, fall
    // back to the slow path.
    if (!(std::abs(numero) >= 1e-4 && std::abs(numero) < 1e15) || separador.unicode() >= 0x80)
        return {};
    // Fixed form with no precision gives the shortest digits that read back as the same double:
    // 0.1 gives "0.1", not its long exact expansion.
    const std::to_chars_result r = std::to_chars(espacio.data(), fin, numero, std::chars_format::fixed);
    // Counts significant digits, leading zeros excluded, and swaps '.' for the regional separator
    // in place: 12.5 with a comma separator becomes "12,5" with three significant digits.
    int significativas = 0;
    for (char* c = espacio.data(); c != r.ptr; ++c) {
        if (*c == '.')
            *c = static_cast<char>(separador.unicode());
        else if (*c >= '0' && *c <= '9' && (significativas > 0 || *c != '0'))
            ++significativas;
    }
    // 0.1+0.2 prints as 0.30000000000000004, seventeen significant digits, so it gets a null view,
    // and textoDeValor rounds it to fifteen digits instead.
    return significativas <= 15 ? QByteArrayView(espacio.data(), r.ptr) : QByteArrayView();
}

// A field's value as the list shows it: numbers with the regional decimal
// separator, dates in the short regional form, Null as "".
QString textoDeValor(const QVariant& valor)
{
    // Null becomes empty before any conversion, so a Null number never shows as 0.
    if (valor.isNull())
        return {};
    EspacioNumero espacio;
    const QByteArrayView rapido = textoRapidoDeNumero(valor, espacio);
    if (!rapido.isNull())
        return QString::fromLatin1(rapido);
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double numero = valor.toDouble();
        // Fifteen significant digits without an exponent, trailing zeros dropped.
        QString t = std::abs(numero) >= 1e-4 && std::abs(numero) < 1e15 ? QString::number(numero, 'g', 15)
                                                                          : QString::number(numero, 'f', 10);
        // Zeros are dropped only after a decimal point, so "1500" keeps its zeros; a text with an
        // exponent is left as it is.
        if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        // The regional separator goes in only after the zeros and the point have been dropped.
        return t.replace(QLatin1Char('.'), win::regional().decimalSeparator);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time at exactly midnight shows the date alone; any other time adds hours, minutes
        // and seconds in the VB-style pattern vb::Format takes.
        return vb::Format(dt, dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                        : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    case QMetaType::QDate:
        return vb::Format(QDateTime(valor.toDate(), QTime(0, 0)), QStringLiteral("dd/mm/yyyy"));
    default:
        // Texts and every other type go through QVariant::toString.
        return valor.toString();
    }
}

// Where a field's text is while its row is read: texts stay in the
// recordset, numbers and other values are written here.
struct TextoLeido {
    // The fast text of this field's number, when it has one.
    EspacioNumero numero;
    // The four-place right-aligned code that codigoDeCelda builds for this field.
    EspacioNumero codigo;   // a digit code right-aligned
    // The UTF-8 of a value the fast paths refuse; the returned view points into it.
    QByteArray otro;
};

// A field's text as the list shows it, as UTF-8, made without a QString for
// texts and usual numbers.
QByteArrayView textoDeCampo(const ado::Field& campo, const QVariant* valorLeido, TextoLeido& espacio)
{
    // When the field gives its UTF-8 directly, that is used, and no QVariant is made or read.
    const QByteArrayView utf8 = campo.Utf8();
    if (!utf8.isNull())
        return utf8;
    // A value already read for the colour or the check is reused, so the field is not read twice.
    const QVariant valor = valorLeido ? *valorLeido : campo.Value();
    const QByteArrayView rapido = textoRapidoDeNumero(valor, espacio.numero);
    if (!rapido.isNull())
        return rapido;
    // The slow path keeps its bytes in `espacio.otro`, which must not change until the row has
    // been written to the list.
    espacio.otro = textoDeValor(valor).toUtf8();
    return espacio.otro;
}

// Blanks only, as the classic Trim, without copying the text; over UTF-8
// too (a blank is never part of a longer character).
template <typename Vista>
Vista recortaBlancos(Vista t)
{
    // Works over QStringView and QByteArrayView alike; only ' ' is trimmed, and tabs and line
    // breaks stay.
    while (!t.isEmpty() && t.front() == u' ')
        t = t.sliced(1);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

// A field's amount in ten-thousandths, as Util.ValorMoneda keeps it:
// numbers as they come, texts in the regional reading.
qint64 importeDe(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Numbers are scaled by 10000 and rounded: 12.34567 gives 123457.
        return static_cast<qint64>(std::nearbyint(valor.toDouble() * 10000));
    default:
        // Null, texts, dates and the rest go through Util's field reading and money parsing.
        return dravont2::Util().ValorMoneda(dravont2::Util().ValorCampo(valor)).scaled();
    }
}

// Util.FormateaCodigo without a width over a cell's UTF-8: a code of digits
// with blanks around it is trimmed and right-aligned in four places (written
// in `espacio`); any other text is kept as it is.
QByteArrayView codigoDeCelda(QByteArrayView texto, EspacioNumero& espacio)
{
    constexpr qsizetype kAncho = 4;
    const QByteArrayView codigo = recortaBlancos(texto);
    // Empty text, or text with any non-digit, keeps its blanks: " A12 " comes back as " A12 ".
    if (codigo.isEmpty() || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return texto;
    // Codes of four digits or more are only trimmed: " 12345" gives "12345".
    if (codigo.size() >= kAncho)
        return codigo;
    // Shorter codes are padded on the left inside `espacio`: " 42 " gives "  42", two blanks and
    // then the digits.
    const qsizetype blancos = kAncho - codigo.size();
    std::fill_n(espacio.data(), blancos, ' ');
    std::copy(codigo.begin(), codigo.end(), espacio.data() + blancos);
    return QByteArrayView(espacio.data(), kAncho);
}

// Null, or only blanks, counts as no colour; coloresDeStock turns it into NoColor.
bool colorEnBlanco(const QVariant& color)
{
    return color.isNull() || vb::Trim(color.toString()).isEmpty();
}

// Builds the StepRunner reporter that shows an error through AvisoError under the name `rutina`
// and answers with the user's choice.
vb::ErrorReporter avisoDe(const QString& rutina)
{
    return [rutina](const vb::VbError& e) { return startup::AvisoError(e, std::nullopt, rutina); };
}

} // namespace

// Caption of the column the quantity keys edit; ListView1_KeyDown finds it by header through
// IndiceColumna.
QString Lib_FrmCons3::ColumnaCantidad()
{
    return QStringLiteral("**Cantidad**");
}

// Creates and wires every control with fixed positions; no rows are read until Cargar.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    controls::Move(this, 60, 300, 7260, 5115);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPointSizeF(8.25);

    CmdNuevo = boton(this, QStringLiteral("N&uevo"), 0, 0, 1095, 375);
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    controls::Move(Label1, 1080, 0, 6135, 375);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette naranja = Label1->palette();
    naranja.setColor(QPalette::Window, QColor(255, 192, 128));
    Label1->setPalette(naranja);
    // Marcar is created after the title label, so it is drawn on top of the orange strip it
    // overlaps.
    CmdTodos = boton(this, QStringLiteral("&Marcar"), 1680, 0, 1455, 375);
    for (QWidget* w : {static_cast<QWidget*>(CmdNuevo), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(CmdTodos)})
        w->setFont(calibri);

    picFields = new QWidget(this);
    controls::Move(picFields, 0, 360, 7200, 4215);
    // The first search box is made here, so CmbSearch is never empty; Encolumnar adds one for each
    // further column.
    CmbSearch.push_back(nuevaCaja(0));
    ListView1 = new controls::RowListView(picFields);
    controls::Move(ListView1, 0, 360, 7335, 3495);
    // The list's keys reach eventFilter before the list handles them.
    ListView1->installEventFilter(this);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    controls::Move(HScroll1, 0, 4200, 7215, 255);
    // An arrow click or a click in the trough moves the panel by 480.
    HScroll1->setSingleStep(480);
    HScroll1->setPageStep(480);

    Frame1 = new QWidget(this);
    controls::Move(Frame1, 15, 4560, 7080, 375);
    CmdAceptar = boton(Frame1, QStringLiteral("&Aceptar"), 323, 0, 1695, 375);
    CmdAceptar->setDefault(true);
    CmdCancelar = boton(Frame1, QStringLiteral("&Cancelar"), 2760, 0, 1695, 375);
    CmdNueva = boton(Frame1, QStringLiteral("&Nueva Busqueda"), 5160, 0, 1695, 375);

    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNueva_Click);
    connect(CmdNuevo, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNuevo_Click);
    connect(CmdTodos, &QPushButton::clicked, this, &Lib_FrmCons3::CmdTodos_Click);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Lib_FrmCons3::HScroll1_Change);
    // Double-clicking a row accepts it, as Aceptar does.
    connect(ListView1, &controls::RowListView::DblClick, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(ListView1, &controls::RowListView::ColumnClick, this, &Lib_FrmCons3::ListView1_ColumnClick);
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

// Makes the search box for column `index` on the panel; edits to its text search the list, and its
// line edit's keys and focus reach eventFilter with the index in kIndice.
QComboBox* Lib_FrmCons3::nuevaCaja(int index)
{
    auto* caja = new QComboBox(picFields);
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::InsertAlphabetically);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setProperty(kIndice, index);
    // Box 0 starts bound to IdArticulo; Encolumnar replaces the field of every shown box with its
    // column's name.
    caja->setProperty(kDataField, index == 0 ? QStringLiteral("IdArticulo") : QString());
    // Every box starts at the panel's top left; LeerAnchos and CalcularAncho place it over its
    // column.
    controls::Move(caja, 0, 0, 1815, 315);
    caja->lineEdit()->setProperty(kIndice, index);
    caja->lineEdit()->installEventFilter(this);
    // The index is captured, so box i always searches column i.
    connect(caja, &QComboBox::editTextChanged, this, [this, index] { CmbSearch_Change(index); });
    // Puts each new box after the previous one in the tab chain; box 0 is paired with itself.
    caja->setTabOrder(index == 0 ? static_cast<QWidget*>(caja) : CmbSearch[index - 1], caja);
    return caja;
}

// ---- load --------------------------------------------------------------------

void Lib_FrmCons3::Cargar()
{
    // Loads only once per window; reloads go through CargaSentencia directly.
    if (m_cargada)
        return;
    m_cargada = true;
    CargaSentencia();
}

void Lib_FrmCons3::CargaSentencia()
{
    // `fin` turns every later step into a no-op once the statement is blank or cannot be opened;
    // the steps run in order, and errors are reported under FORM_LOAD.
    bool fin = false;
    // UsarUDBC picks the lookup database over the main one; Descargar sets it back to false.
    db::DB_Dll& base = UsarUDBC ? startup::gDBConsulta() : startup::gDB();
    vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("FORM_LOAD"))).run({
        [&] { m_esArticulos = sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive); },
        [&] {
            // Each load starts from an empty choice, so values from an earlier load are dropped.
            Valores = QStringList();
            Cantidades = QVariantList();
        },
        [&] {
            ListView1->rows().clearRows();
            QFont fuente = ListView1->font();
            fuente.setBold(true);
            fuente.setPointSize(10);
            ListView1->setFont(fuente);
        },
        [&] {
            // A blank statement shows the window with no rows.
            if (vb::Trim(sql).isEmpty()) {
                dravont2::Util().PreparaFormulario(this, 0);
                fin = true;
            }
        },
        [&] {
            if (fin)
                return;
            // Adds a blank to the end of `sql` on every load, so each reload makes it one blank
            // longer, and takes its main table for the widths file and the Nuevo button.
            sql += QLatin1Char(' ');
            m_tablaConsulta = TablaPrincipal(sql);
        },
        [&] {
            if (fin)
                return;
            // The first statement loaded is kept for Nueva Busqueda; every load records the
            // current one.
            if (m_sqlInicial.isEmpty())
                m_sqlInicial = sql;
            m_sqlActual = sql;
        },
        [&] {
            if (fin)
                return;
            // The database layer has reported a statement it could not open.
            fin = base.AbrirRecordset(sql, m_rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
                == db::Lectura::Fallida;
            // m_cargaFallida lets the service tell a refused statement from an empty result and
            // skip showing the window.
            m_cargaFallida = fin;
        },
        [&] { if (!fin) ListView1->setCheckboxes(CheckBoxes); },
        [&] {
            if (fin || Encolumnar())
                return;
            // A column's name that could not be read fails the load as a
            // refused statement does.
            fin = m_cargaFallida = true;
            base.CierraRecordset(m_rs);
        },
        [&] { if (!fin) Leer(1, 0); },
        [&] { if (!fin && OrdenarPorLwv) ListView1->rows().setSorted(true); },
        [&] { if (!fin && !vb::Trim(FiltroInicial).isEmpty()) CmbSearch[0]->setEditText(FiltroInicial); },
        [&] { if (!fin) base.CierraRecordset(m_rs); },
        [&] { if (!fin) LeerAnchos(); },
        [&] { if (!fin) CalcularAncho(); },
        [&] { if (!fin) dravont2::Util().PreparaFormulario(this, 0); },
    });
}

// As wide as `letras` letters X in the font the rows are drawn with, and
// never narrower than the caption, in whole pixels, plus the room the list
// keeps around a cell's text: a code of the declared size shows whole.
int Lib_FrmCons3::anchoColumna(int letras, const QString& titulo) const
{
    const ui::FontTextMeasure fuente(ListView1->font());
    // Medidor, when set, measures in place of the list's font.
    const ui::TextMeasure& medida = Medidor ? *Medidor : fuente;
    const int texto = std::max(medida.TextWidth(QString(letras, QLatin1Char('X'))), medida.TextWidth(titulo));
    return controls::wholePixelTwips(texto) + ListView1->TextMargins();
}

// Makes one column per field and shows one search box per column, hiding the surplus boxes;
// answers false only when a price caption cannot be read, leaving the columns made so far.
bool Lib_FrmCons3::Encolumnar()
{
    ListView1->clearColumns();
    const ado::Fields campos = m_rs.fields();
    // In the article tables, PRECIO1 to PRECIO8 take their captions from NOM_PCLASE1 to
    // NOM_PCLASE8.
    const bool articulos = sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive)
        || sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
    const int total = campos.Count();
    for (int i = 0; i < total; ++i) {
        const ado::Field campo = campos.Item(i);
        long n = campo.DefinedSize();
        // Currency and numeric fields get 12 letters whatever their declared size.
        if (campo.Type() == ado::adCurrency || campo.Type() == ado::adNumeric)
            n = 12;
        else if (n <= 0)
            n = kLetrasMinimas;
        // Boxes are made on demand and kept across reloads; only those beyond the field count are
        // hidden.
        if (i >= static_cast<int>(CmbSearch.size()))
            CmbSearch.push_back(nuevaCaja(i));
        CmbSearch[i]->setProperty(kDataField, campo.Name());
        CmbSearch[i]->setVisible(true);
        // A field declared with 255 characters gets 60 letters.
        n = std::min<long>(n, 60);
        QString titulo = campo.Name();
        if (articulos) {
            const QString nombre = campo.Name();
            // Exactly seven letters, PRECIO and then a digit from 1 to 8: PRECIO3 matches, PRECIO9
            // and PRECIO10 do not.
            if (nombre.size() == 7 && vb::SameText(QStringView(nombre).left(6), u"PRECIO") && nombre[6] >= QLatin1Char('1')
                && nombre[6] <= QLatin1Char('8')) {
                const std::optional<QString> clase = startup::CfgLeida(QStringLiteral("NOM_PCLASE") + nombre[6]);
                if (!clase)
                    return false;
                titulo = *clase;
            }
        } else if (vb::SameText(vb::Trim(ValoresDefault), u"@10")) {
            n += 10;
        }
        ListView1->addColumn(titulo, anchoColumna(static_cast<int>(n), titulo));
    }
    for (std::size_t i = total; i < CmbSearch.size(); ++i)
        CmbSearch[i]->setVisible(false);
    return true;
}

// The stock colours as numbers, read once per load; NoColor for a blank one.
Lib_FrmCons3::ColoresStock Lib_FrmCons3::coloresDeStock() const
{
    auto numero = [](const QVariant& color) {
        // Each colour is read as a number through Util.ValorDoble and cut to a long.
        return colorEnBlanco(color) ? controls::RowListModel::NoColor
                                    : static_cast<long>(dravont2::Util().ValorDoble(color));
    };
    return {numero(StkNivel1), numero(StkNivel2), numero(StkNivel3), numero(StkNivel4)};
}

// Needs both the PUNTOPEDIDO and Stock columns. Amounts are compared in ten-thousandths: point 0
// and stock 5 gives nivel1; point 10 and stock 12 gives nivel2; point 10 and stock 3 gives nivel3;
// a stock equal to the point, or no point with no positive stock, gives nivel4.
long Lib_FrmCons3::colorDeFila(const ColoresStock& colores, const std::vector<QVariant>& valores, int campoPunto,
                               int campoStock) const
{
    if (campoPunto < 0 || campoStock < 0)
        return controls::RowListModel::NoColor;
    const qint64 punto = importeDe(valores[campoPunto]);
    const qint64 stock = importeDe(valores[campoStock]);
    const qint64 cero = 0;
    if (punto == cero && stock > cero)
        return colores.nivel1;
    if (punto > cero && stock > punto)
        return colores.nivel2;
    if (punto > cero && stock < punto)
        return colores.nivel3;
    return colores.nivel4;
}

// A row starts checked when the trimmed text of its returned field appears anywhere in
// ValoresDefault, case ignored. This is a substring test, so with ValoresDefault "1203" a value of
// "20" is checked too.
bool Lib_FrmCons3::marcadaAlCargar(const std::vector<QVariant>& valores, int campoDevuelto) const
{
    if (!CheckBoxes || campoDevuelto < 0 || ValoresDefault.isEmpty())
        return false;
    const QVariant& valor = valores[campoDevuelto];
    return !valor.isNull() && ValoresDefault.contains(vb::Trim(textoDeValor(valor)), Qt::CaseInsensitive);
}

void Lib_FrmCons3::Leer(long, int)
{
    // An empty recordset adds no rows and does not start a fill.
    if (m_rs.BOF() && m_rs.Eof())
        return;
    const ado::Fields campos = m_rs.fields();
    const int total = campos.Count();
    // Each index is negative when the column is absent, which switches that feature off for this
    // load.
    const int campoPunto = campos.indexOf(QStringLiteral("PUNTOPEDIDO"));
    const int campoStock = campos.indexOf(QStringLiteral("Stock"));
    const int campoDevuelto = campos.indexOf(CampoDevuelto);
    // Rows are coloured only for article statements whose MuestraStock is "SI", case ignored and
    // blanks trimmed.
    const bool colorea = m_esArticulos && vb::SameText(vb::Trim(MuestraStock), u"SI");
    const ColoresStock colores = coloresDeStock();
    controls::RowListModel& filas = ListView1->rows();
    // The values the colour and the check need; the rest only as texts.
    std::vector<QVariant> valores(total);
    // Marks the fields whose QVariant is kept; every other field gives only its text.
    std::vector<char> conValor(total, 0);
    for (const int campo : {campoPunto, campoStock, campoDevuelto})
        if (campo >= 0)
            conValor[campo] = 1;
    // Buffers and views are reused row after row; each view is written to the list before the next
    // row rewrites it.
    std::vector<TextoLeido> espacios(total);
    std::vector<QByteArrayView> textos(total);
    // endFill closes the fill even when the reading stops early.
    filas.beginFill(m_rs.RecordCount());
    // A row that fails is asked about as a whole: Retry reads it again,
    // Ignore goes on with the next one, anything else stops the reading.
    while (!m_rs.Eof()) {
        try {
            for (int i = 0; i < total; ++i) {
                const ado::Field campo = campos.Item(i);
                if (conValor[i])
                    valores[i] = campo.Value();
                textos[i] = textoDeCampo(campo, conValor[i] ? &valores[i] : nullptr, espacios[i]);
            }
            const int fila = filas.appendRow();
            // Column 0 is only trimmed; every other column goes through codigoDeCelda, so a short
            // digit code is right-aligned.
            filas.setCellUtf8(fila, 0, recortaBlancos(textos[0]));
            filas.setChecked(fila, marcadaAlCargar(valores, campoDevuelto));
            for (int i = 1; i < total; ++i)
                filas.setCellUtf8(fila, i, codigoDeCelda(textos[i], espacios[i].codigo));
            if (colorea) {
                const long color = colorDeFila(colores, valores, campoPunto, campoStock);
                if (color != controls::RowListModel::NoColor)
                    filas.setRowStyle(fila, color, true);
            }
            // MoveNext comes last, so a throw above it leaves the same record current for Retry.
            m_rs.MoveNext();
        } catch (const vb::VbError& error) {
            const int respuesta = startup::AvisoError(error, std::nullopt, QStringLiteral("FORM_LOAD"));
            if (respuesta == ui::answer::vbIgnore)
                m_rs.MoveNext();
            else if (respuesta != ui::answer::vbRetry)
                break;
        }
    }
    filas.endFill();
}

void Lib_FrmCons3::LeerAnchos()
{
    // Nothing happens unless ArchivoExistente names an existing file for CONSULTASLEN.TQF in the
    // program folder.
    if (!QFileInfo(ArchivoExistente(win::programFolder() + QStringLiteral("/CONSULTASLEN.TQF"))).isFile())
        return;
    // Stk_ma_articulos lookups use the widths saved for VT_MA_ARTICULOS, and that name stays for
    // GrabarAnchos and the Nuevo button.
    if (vb::SameText(m_tablaConsulta, u"Stk_ma_articulos"))
        m_tablaConsulta = QStringLiteral("VT_MA_ARTICULOS");
    const int columnas = ListView1->rows().columns();
    // Every matching line is applied in file order, so a later line wins column by column.
    for (const AnchoConsulta& linea : LeeAnchosConsulta()) {
        if (!vb::SameText(linea.tabla, m_tablaConsulta))
            continue;
        QString resto = linea.anchos;
        for (int i = 0; i < columnas; ++i) {
            // Widths are '|'-terminated: "1200|800|" sets two columns. At the first missing width
            // all reading stops, later lines included.
            const qsizetype barra = resto.indexOf(QLatin1Char('|'));
            if (barra < 0)
                return;
            // The file's numbers have "." for decimals whatever the regional
            // settings: the program's own tropa widths are written so.
            const int ancho = static_cast<int>(std::lround(vb::Val(resto.left(barra))));
            ListView1->setColumnWidthTwips(i, ancho);
            setLeft(CmbSearch[i], ListView1->columnLeftTwips(i));
            // A negative width gives the box zero width.
            setWidth(CmbSearch[i], std::max(0, ancho));
            resto = resto.mid(barra + 1);
        }
    }
}

// Places each box over its column, 50 narrower than it. The list and the panel get the columns'
// total plus 360, and the scroll bar gets the total.
void Lib_FrmCons3::CalcularAncho()
{
    long total = 0;
    const int columnas = ListView1->rows().columns();
    for (int i = 0; i < columnas; ++i) {
        const int ancho = ListView1->columnWidthTwips(i);
        setLeft(CmbSearch[i], ListView1->columnLeftTwips(i));
        setWidth(CmbSearch[i], std::max(0, ancho - 50));
        total += ancho;
    }
    setWidth(ListView1, total + 360);
    setWidth(picFields, total + 360);
    setWidth(HScroll1, total);
    const long panel = Width(picFields);
    // The range is 0.6 of the panel width plus 480: a panel of 10000 gives 6288, and any panel
    // above 32700 gives 32700.
    HScroll1->setMaximum(panel > 32700 ? 32700 : static_cast<int>(std::nearbyint((panel + 480) * 0.6)));
    // The screen's width in twips, taken as 1280 pixels while the window has no screen.
    const int pantalla = controls::pixelsToTwips(screen() ? screen()->geometry().width() : 1280);
    // The window fits the list plus 280 while the list plus 360 is narrower than the screen;
    // otherwise it takes the screen width less 480.
    setWidth(this, Width(ListView1) + 360 < pantalla ? Width(ListView1) + 280 : pantalla - 480);
}

// ---- resize and unload ------------------------------------------------------------

void Lib_FrmCons3::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Resize();
}

// The panel fills the window between the title strip and the buttons; the
// list fills the panel below the search boxes, above the scroll bar.
void Lib_FrmCons3::Resize()
{
    const int H = Height(this);
    const int W = Width(this);
    const int frame = Height(Frame1);
    const int barra = Height(HScroll1);
    // With a window 5000 high, a frame of 375 and a bar of 255, the panel is 5000-375-360-255-120
    // = 3890 and the list 3530; neither goes below zero.
    setHeight(picFields, std::max(0, H - frame - 360 - barra - 120));
    setHeight(ListView1, std::max(0, Height(picFields) - 360));
    // The panel and the list only grow here, so a window narrower than the columns keeps their
    // width for the scroll bar to slide.
    setWidth(picFields, std::max(Width(picFields), W - 120));
    setWidth(ListView1, std::max(Width(ListView1), W - 140));
    setTop(HScroll1, 360 + Height(picFields) + 30);
    setWidth(HScroll1, std::max(0, W - 120));
    // The buttons' frame sits 60 above the window's bottom edge.
    setTop(Frame1, H - frame - 60);
    setLeft(Frame1, 0);
    setWidth(Frame1, W);
    setLeft(CmdAceptar, 100);
    setLeft(CmdCancelar, (W - Width(CmdCancelar)) / 2);
    setLeft(CmdNueva, W - (Width(CmdCancelar) + 150));
    // With Nueva Busqueda hidden, a narrow window halves Aceptar and gives Cancelar that width at
    // the right; a wide one moves Cancelar into Nueva Busqueda's place.
    if (CmdNueva->isHidden()) {
        if (Width(CmdAceptar) + Width(CmdCancelar) + 400 > W) {
            setWidth(CmdAceptar, Width(CmdAceptar) / 2);
            setWidth(CmdCancelar, Width(CmdAceptar));
            setLeft(CmdCancelar, W - (Width(CmdCancelar) + 150));
            setLeft(CmdNueva, Left(CmdCancelar));
        } else {
            setLeft(CmdCancelar, Left(CmdNueva));
        }
    }
    // The title strip fills the width beside Nuevo.
    setWidth(Label1, std::max(0, W - Width(CmdNuevo)));
}

// The error reporter shows each error as a critical box and answers Ignore.
void Lib_FrmCons3::Descargar()
{
    vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) {
        ui::prompter().MsgBox(e.description(), ui::style::vbCritical, QStringLiteral("Aviso al Operador"));
        return ui::answer::vbIgnore;
    }).run({
        [&] { UsarUDBC = false; },
        [&] { GrabarAnchos(); },
        [&] { ListView1->rows().clearRows(); },
    });
}

void Lib_FrmCons3::GrabarAnchos()
{
    // Widths are written only when GrabarCfg is set, as '|'-terminated twips under
    // m_tablaConsulta, the form LeerAnchos reads.
    if (!GrabarCfg)
        return;
    QString anchos;
    for (int i = 0; i < ListView1->rows().columns(); ++i)
        anchos += QString::number(ListView1->columnWidthTwips(i)) + QLatin1Char('|');
    GrabaAnchosConsulta(m_tablaConsulta, anchos);
}

// ---- searching ---------------------------------------------------------------------

QString Lib_FrmCons3::TextoCelda(int fila, int columna) const
{
    // Row and column are 1-based here, as Busqueda's answer is.
    return ListView1->rows().cell(fila - 1, columna - 1);
}

// Answers the 1-based number of the first row whose cell starts with QueValor, blanks trimmed on
// both, case ignored; 0 when none. Clave is the 0-based column, as a box index is, and 0 or less
// means column 0. An empty text matches the first row.
long Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor)
{
    const QStringView buscado = recortaBlancos(QueValor);
    const controls::RowListModel& filas = ListView1->rows();
    const int columna = Clave <= 0 ? 0 : static_cast<int>(Clave);
    for (int r = 0; r < filas.rows(); ++r)
        if (recortaBlancos(filas.cellView(r, columna)).startsWith(buscado, Qt::CaseInsensitive))
            return r + 1;
    return 0;
}

// Answers the 1-based index of the first column whose trimmed caption equals Columna, case
// ignored; 0 when none. PRECIO columns carry their NOM_PCLASE captions, so their field names are
// not found.
int Lib_FrmCons3::IndiceColumna(const QString& Columna)
{
    const QString buscada = vb::Trim(Columna);
    const controls::RowListModel& filas = ListView1->rows();
    for (int c = 0; c < filas.columns(); ++c)
        if (vb::SameText(vb::Trim(filas.caption(c)), buscada))
            return c + 1;
    return 0;
}

void Lib_FrmCons3::CmbSearch_Change(int Index)
{
    // A text that matches no row leaves the selection as it was.
    const long fila = Busqueda(Index, vb::Trim(CmbSearch[Index]->currentText()));
    if (fila != 0)
        ListView1->setSelectedRow(static_cast<int>(fila) - 1);
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index)
{
    // Remembers the last focused box; the list sends typed keys there.
    m_indiceBusqueda = Index;
}

// Appends a LIKE on the box's column to `sql` through AgregaCondicion, clears the box and reloads.
// Conditions add up, so each F5 narrows the last result until Nueva Busqueda.
void Lib_FrmCons3::NuevaBusqueda(int Index)
{
    QComboBox* caja = CmbSearch[Index];
    const QString prefijo = PrefijoArticulos(sql);
    QString literal;
    // With UsaConsultaLIKE, blanks become wildcards inside a '%'-wrapped text: "caja roja" gives
    // '%caja%roja%'. Otherwise '*' becomes '%' in the box and the match is from the start: "ca*ja"
    // gives 'ca%ja%'.
    if (CfgUsaConsultaLIKE) {
        literal = QLatin1Char('%') + dravont2::Util().Reemplaza(caja->currentText(), QStringLiteral(" "),
                                                                QStringLiteral("%"))
            + QLatin1Char('%');
    } else {
        caja->setEditText(dravont2::Util().Reemplaza(caja->currentText(), QStringLiteral("*"), QStringLiteral("%")));
        literal = caja->currentText() + QLatin1Char('%');
    }
    // The prefix from PrefijoArticulos goes before the column name; TextoEnLiteral prepares the
    // text for the quoted literal.
    const QString condicion = prefijo + caja->property(kDataField).toString() + QStringLiteral(" like '")
        + db::TextoEnLiteral(literal) + QLatin1Char('\'');
    sql = AgregaCondicion(sql, condicion);
    caja->setEditText(QString());
    m_sqlActual = sql;
    CargaSentencia();
}

// ---- the list's keys ----------------------------------------------------------------

int Lib_FrmCons3::filaSeleccionada() const
{
    // Throws instead of answering -1, so the runner in ListView1_KeyDown reports a missing
    // selection.
    const int fila = ListView1->selectedRow();
    if (fila < 0)
        throw vb::VbError(vb::errnum::ObjectNotSet, QStringLiteral("No hay una fila seleccionada"));
    return fila;
}

// Asks for a quantity with the cell's text as the default; a cancelled box reads as empty text.
// The amount is written with two decimals, and the row is checked whatever the amount.
void Lib_FrmCons3::CantidadIngresada(int fila, int columna)
{
    const std::optional<QString> respuesta = ui::prompter().InputBox(
        QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"),
        ListView1->rows().cell(fila, columna));
    const double cantidad = dravont2::Util().ValorDoble(respuesta.value_or(QString()));
    ListView1->rows().setCell(fila, columna, vb::Format(cantidad, QStringLiteral("########0.00")));
    ListView1->rows().setChecked(fila, true);
}

// A positive sum is written with one decimal and checks the row (2.5 plus 1 gives 3.5); a zero or
// negative sum writes 0.00 and unchecks it (0.5 minus 1).
void Lib_FrmCons3::CantidadSuma(int fila, int columna, double cuanto)
{
    controls::RowListModel& filas = ListView1->rows();
    const double cantidad = dravont2::Util().ValorDoble(filas.cell(fila, columna)) + cuanto;
    if (cantidad <= 0) {
        filas.setChecked(fila, false);
        filas.setCell(fila, columna, vb::Format(0.0, QStringLiteral("########0.00")));
        return;
    }
    filas.setCell(fila, columna, vb::Format(cantidad, QStringLiteral("########0.0")));
    filas.setChecked(fila, true);
}

void Lib_FrmCons3::ListView1_KeyDown(int KeyCode, int Shift, const QString& texto)
{
    using namespace controls::vbkey;
    const bool sinShift = Shift == 0;
    // Quantity keys work only with UsaCantidades: Insert alone adds one, Shift+Insert asks for the
    // amount, and Delete alone takes one away.
    const bool cantidad = UsaCantidades
        && ((KeyCode == Insert && (Shift == controls::vbshift::ShiftMask || sinShift))
            || (KeyCode == Delete && sinShift));
    // Space with checkboxes is left to the list, which toggles the row.
    if (KeyCode == Space && CheckBoxes)
        return;
    if (KeyCode == Return) {
        CmdAceptar_Click();
        return;
    }
    int fila = -1;
    int columna = -1;
    if (cantidad) {
        vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("ListView1_KeyDown"))).run({
            [&] { fila = filaSeleccionada(); },
            [&] {
                // IndiceColumna is 1-based; a list with no **Cantidad** column throws, and the
                // runner reports it.
                columna = IndiceColumna(ColumnaCantidad()) - 1;
                if (columna < 0)
                    throw vb::VbError(vb::errnum::IndexOutOfBounds, QStringLiteral("La lista no tiene la columna ") + ColumnaCantidad());
            },
            [&] {
                if (KeyCode == Insert && Shift != 0)
                    CantidadIngresada(fila, columna);
                else
                    CantidadSuma(fila, columna, KeyCode == Insert ? 1 : -1);
            },
        });
        return;
    }
    // Typing goes on in the search box with the key's own text; a key that
    // types nothing (F1..F12, arrows) adds nothing.
    const bool escribe = (KeyCode >= 47 && KeyCode <= 93) || (KeyCode >= Numpad0 && KeyCode <= 125)
        || KeyCode == Back || KeyCode == Space;
    // A box index beyond CmbSearch drops the key.
    if (!escribe || m_indiceBusqueda >= static_cast<int>(CmbSearch.size()))
        return;
    QComboBox* caja = CmbSearch[m_indiceBusqueda];
    if (KeyCode == Back) {
        // Backspace removes the last character; an empty box stays empty.
        caja->setEditText(caja->currentText().chopped(std::min<qsizetype>(1, caja->currentText().size())));
    } else if (!texto.isEmpty() && texto[0].isPrint()) {
        caja->setEditText(caja->currentText() + texto);
    }
    // The focus moves to the box, so the next keys go there directly.
    caja->setFocus();
}

void Lib_FrmCons3::ListView1_ColumnClick(int columna)
{
    ListView1->sortByColumnClick(columna);
}

// ---- the window's keys --------------------------------------------------------------

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event)
{
    // Handles the keys of the list and of each box's line edit, and the focus of the boxes.
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const int codigo = controls::vbKeyCode(*tecla);
        // F12 on any watched control offers to report the selected article as missing, for article
        // statements only.
        if (codigo == controls::vbkey::F(12) && m_esArticulos) {
            InformaFaltante();
            return true;
        }
        if (watched == ListView1) {
            const bool propia = codigo == controls::vbkey::Space && CheckBoxes;
            const bool navega = codigo >= controls::vbkey::PageUp && codigo <= controls::vbkey::Down;
            // Esc cancels and Tab moves the focus, as from any other control.
            const bool ventana = codigo == controls::vbkey::Escape || codigo == controls::vbkey::Tab;
            // These keys go on to the list's own handling; every other key goes to
            // ListView1_KeyDown and stops there.
            if (propia || navega || ventana)
                return false;
            ListView1_KeyDown(codigo, controls::vbShiftState(tecla->modifiers()), tecla->text());
            return true;
        }
        // Only the boxes' line edits carry kIndice among the watched objects.
        const QVariant indice = watched->property(kIndice);
        if (indice.isValid()) {
            using namespace controls::vbkey;
            if (codigo == F(5)) {
                // F5 narrows the search on that box's column; any error is skipped without a
                // message.
                vb::StepRunner(vb::OnError::Skip).run({[&] { NuevaBusqueda(indice.toInt()); }});
                return true;
            }
            // The arrow and page keys move the focus to the list and are swallowed, so the combo
            // box keeps its entry.
            if (codigo == Down || codigo == Up || codigo == PageDown || codigo == PageUp) {
                ListView1->setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The focused box turns cyan and its index is remembered; leaving it clears the colour.
        const QVariant indice = watched->property(kIndice);
        if (indice.isValid()) {
            const bool entra = event->type() == QEvent::FocusIn;
            if (entra)
                CmbSearch_GotFocus(indice.toInt());
            CmbSearch[indice.toInt()]->setStyleSheet(entra ? QStringLiteral("QComboBox { background: cyan; }")
                                                           : QString());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* event)
{
    // F12 pressed while the dialog itself has the focus works as it does in eventFilter.
    if (controls::vbKeyCode(*event) == controls::vbkey::F(12) && m_esArticulos) {
        InformaFaltante();
        return;
    }
    QDialog::keyPressEvent(event);
}

// With no row selected, nothing happens. On Yes, inserts the time, the code formatted to 25
// places, the trimmed description and the user into V_MV_FALTANTES as bound parameters.
void Lib_FrmCons3::InformaFaltante()
{
    const int fila = ListView1->selectedRow();
    if (fila < 0)
        return;
    // Columns are found by caption, so a list without idarticulo or Descripcion sends empty text.
    const QString codigo = celdaDeColumna(fila, QStringLiteral("idarticulo"));
    const QString descripcion = celdaDeColumna(fila, QStringLiteral("Descripcion"));
    const int respuesta = ui::prompter().MsgBox(
        QStringLiteral("Desea informar el articulo ") + vb::Trim(codigo) + QLatin1Char(' ') + vb::Trim(descripcion)
            + QStringLiteral("\r\ncomo un faltante de stock?"),
        ui::style::vbYesNo + ui::style::vbQuestion, QStringLiteral("Atención!"));
    if (respuesta != ui::answer::vbYes)
        return;
    db::DB_Dll& base = startup::gDB();
    try {
        base.gCnn().Execute(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                                           "VALUES (?,?,?,?)"),
                            {win::now(), dravont2::Util().FormateaCodigo(codigo, 25), vb::Trim(descripcion),
                             base.gUsuario});
    } catch (const vb::VbError&) {
        // The connection keeps the error; the window says nothing, as before.
    }
}

// ---- buttons and answer -----------------------------------------------------------------

// The row's value under the header `columna`; "" when no header matches.
QString Lib_FrmCons3::celdaDeColumna(int fila, const QString& columna)
{
    const int c = IndiceColumna(columna);
    return c > 0 ? ListView1->rows().cell(fila, c - 1) : QString();
}

// The selected row's value under the header `columna`; a name that matches
// no header repeats the value taken last.
QString Lib_FrmCons3::valorEnColumna(int fila, const QString& columna, QString& ultimo)
{
    // With CmpsDevueltos {"Codigo", "Nada"}, Valores gets the code twice, since "Nada" matches no
    // header.
    const int c = IndiceColumna(columna);
    if (c > 0)
        ultimo = ListView1->rows().cell(fila, c - 1);
    return ultimo;
}

// With checkboxes, Valores gets the returned column's value from each checked row. Without them,
// it gets the selected row's value for each name in CmpsDevueltos, and ValorDevuelto gets
// CampoDevuelto's value. The dialog closes as accepted only when run answers true.
void Lib_FrmCons3::CmdAceptar_Click()
{
    QString ultimo;
    const bool completo = vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("CmdAceptar_Click"))).run({
        [&] {
            // A lookup cancelled earlier leaves Valores as an empty optional; it becomes an empty
            // list again, so an accepted lookup always has a list.
            if (!Valores)
                Valores = QStringList();
        },
        [&] {
            if (!CheckBoxes)
                return;
            const controls::RowListModel& filas = ListView1->rows();
            // An empty CampoDevuelto is set to the first caption and stays set for the caller.
            if (CampoDevuelto.isEmpty())
                CampoDevuelto = filas.caption(0);
            for (int r = 0; r < filas.rows(); ++r)
                if (filas.checked(r))
                    Valores->append(valorEnColumna(r, CampoDevuelto, ultimo));
        },
        [&] {
            if (CheckBoxes)
                return;
            const int fila = ListView1->selectedRow();
            // With no selection, nothing is appended and ValorDevuelto keeps its earlier value.
            if (fila < 0)
                return;
            if (CmpsDevueltos)
                for (const QString& nombre : *CmpsDevueltos)
                    Valores->append(valorEnColumna(fila, nombre, ultimo));
            // A blank CampoDevuelto, or one that matches no caption, gives the value taken last
            // for CmpsDevueltos, or empty text when there was none.
            const int c = vb::Trim(CampoDevuelto).isEmpty() ? 0 : IndiceColumna(CampoDevuelto);
            ValorDevuelto = c > 0 ? ListView1->rows().cell(fila, c - 1) : ultimo;
        },
    });
    if (completo)
        QDialog::accept();
}

// Clears the answer: ValorDevuelto becomes empty, and CmpsDevueltos and Valores become empty
// optionals, which the service reads as a cancelled lookup.
void Lib_FrmCons3::CmdCancelar_Click()
{
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::reject();
}

// Esc and the close button come through reject, so they clear the answer as Cancelar does.
void Lib_FrmCons3::reject()
{
    CmdCancelar_Click();
}

// Reloads the first statement, dropping every condition added by F5.
void Lib_FrmCons3::CmdNueva_Click()
{
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { sql = m_sqlInicial; },
        [&] { CargaSentencia(); },
        [&] { CmbSearch[0]->setFocus(); },
    });
}

// Starts the maintenance program for the lookup's table through MenuExes with a SHELL: prefix; the
// list is not reloaded afterwards.
void Lib_FrmCons3::CmdNuevo_Click()
{
    vb::StepRunner(vb::OnError::Skip).run({[&] {
        ProgramaMantenimiento programa = MantenimientoDeTabla(m_tablaConsulta);
        qint64 tarea = 0;
        startup::MenuExes(QStringLiteral("SHELL:") + programa.programa, programa.parametro, tarea);
    }});
}

// Flips every row's check: checked rows become unchecked and the others become checked.
void Lib_FrmCons3::CmdTodos_Click()
{
    controls::RowListModel& filas = ListView1->rows();
    for (int r = 0; r < filas.rows(); ++r)
        filas.setChecked(r, !filas.checked(r));
}

// Moves the panel left by the bar's value, and the boxes and the list move with it.
void Lib_FrmCons3::HScroll1_Change()
{
    setLeft(picFields, -HScroll1->value());
}

} // namespace lookups
