/*
 * Drives the floating edit box from three sources. The grid's KeyPress opens the box on the
 * current cell. The box's event filter turns Enter, Up, Down and Escape into writes and moves. The
 * grid's LeaveCell and GotFocus signals confirm an edit that was left open. The edited cell is
 * kept in m_fila and m_columna, so the text lands there even after the grid's current cell has
 * moved. Validation is the dialog's campoValida, where true means refused; a refusal raised
 * through the grid's signals is answered once, and the grid is sent back to the edited cell on the
 * next event-loop turn.
 */
#include "vouchers/dialogs/EditorCeldas.h"

#include "vouchers/dialogs/Toolbar.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Controles.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vouchers::dialogs {

namespace {

using controls::vbkey::Down;
using controls::vbkey::Escape;
using controls::vbkey::Return;
using controls::vbkey::Up;

// Length limit for the box on every column except the quantity column.
constexpr int kLargoTexto = 25;
// Beyond any text: the caret goes after the end.
constexpr int kCaretAlFinal = 1000;

} // namespace

EditorCeldas::EditorCeldas(controls::FlexGrid& grilla, QLineEdit& caja, Toolbar& barra, AjustesEditor ajustes,
                           QObject* parent)
    : QObject(parent), m_grilla(grilla), m_caja(caja), m_ajustes(std::move(ajustes))
{
    m_caja.hide();
    // The filter sees the box's keys before QLineEdit does, so the editor can answer Enter, the
    // arrows and Escape first.
    m_caja.installEventFilter(this);
    connect(&m_grilla, &controls::FlexGrid::KeyPress, this,
            [this](int& KeyAscii) { MsflexGridEdt(m_grilla, m_caja, KeyAscii); });
    connect(&m_grilla, &controls::FlexGrid::LeaveCell, this, [this] { desdeLaGrilla(); });
    connect(&m_grilla, &controls::FlexGrid::GotFocus, this, [this] { desdeLaGrilla(); });
    connect(&barra, &Toolbar::ButtonClick, this, [this](int boton) { Toolbar1_ButtonClick(boton); });
}

bool EditorCeldas::Abierto() const
{
    return !m_caja.isHidden();
}

void EditorCeldas::MsflexGridEdt(controls::FlexGrid& MsFlexGrid, QLineEdit& Edt, int KeyAscii)
{
    const int col = MsFlexGrid.Col();
    // Other columns never open the box; a columnaEditable of -1 matches no column.
    if (col != m_ajustes.columnaEditable())
        return;
    Text_Propiedades(Edt, col);
    // Control keys up to and including space open the box on the cell's current text with the
    // caret at the end. kCaretAlFinal only caps that position.
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        Edt.setText(MsFlexGrid.Text());
        Edt.setCursorPosition(std::min<int>(kCaretAlFinal, static_cast<int>(Edt.text().size())));
    } else {
        // The first character goes through the box's own filter, so the
        // whole text follows one case rule.
        int tecla = KeyAscii;
        dravont2::Controles().FiltraTecla(&Edt, tecla);
        // A key that the filter turns into 0 opens the box empty.
        Edt.setText(tecla ? QString(QChar(static_cast<char16_t>(tecla))) : QString());
        Edt.setCursorPosition(static_cast<int>(Edt.text().size()));
    }
    controls::Move(&Edt, controls::Left(&MsFlexGrid) + MsFlexGrid.CellLeft(),
                   controls::Top(&MsFlexGrid) + MsFlexGrid.CellTop(), MsFlexGrid.CellWidth(),
                   MsFlexGrid.CellHeight());
    // The cell is recorded here; escribe writes to this cell later, whichever cell is current by
    // then.
    m_fila = MsFlexGrid.Row();
    m_columna = col;
    Edt.show();
    Edt.raise();
    pasoDeScroll();
    Edt.setFocus();
}

void EditorCeldas::Text_Propiedades(QLineEdit& Texto, int Col)
{
    // Each call resets all three properties first, so the quantity column's settings never carry
    // over to another column.
    Texto.setProperty(dravont2::Controles::kDataField, QString());
    Texto.setMaxLength(kLargoTexto);
    Texto.setProperty(dravont2::Controles::kTag, QString());
    if (Col == m_ajustes.columnaCantidad()) {
        Texto.setProperty(dravont2::Controles::kDataField, QStringLiteral("Cantidad"));
        Texto.setMaxLength(dravont2::Controles::kSinLimite);
        Texto.setProperty(dravont2::Controles::kTag, QString());
    }
}

// The current cell reaching below the grid's lower edge scrolls one row.
void EditorCeldas::pasoDeScroll()
{
    if (controls::Height(&m_grilla) < m_grilla.CellTop() + m_grilla.CellHeight())
        m_grilla.setTopRow(m_grilla.TopRow() + 1);
}

void EditorCeldas::escribe()
{
    if (!Abierto())
        return;
    // Writes to the recorded cell, not the current one, then closes the box.
    m_grilla.setTextMatrix(m_fila, m_columna, m_caja.text());
    m_caja.hide();
}

bool EditorCeldas::Confirma()
{
    if (!Abierto())
        return true;
    // campoValida returning true means the value was refused: the box stays open and takes the
    // focus.
    if (m_ajustes.campoValida(m_caja)) {
        m_caja.setFocus();
        return false;
    }
    escribe();
    return true;
}

// A click on the grid or a change of its current cell while the box is open.
void EditorCeldas::desdeLaGrilla()
{
    // m_volviendo ignores the cell changes made by vuelveALaCelda itself. m_recienRehusado ignores
    // further signals until the deferred return has run, so one user action shows only one
    // refusal.
    if (!Abierto() || m_volviendo || m_recienRehusado)
        return;
    if (Confirma())
        return;
    rehusado();
}

void EditorCeldas::rehusado()
{
    m_recienRehusado = true;
    // A zero timer defers the return, so the grid finishes its own cell change before it is moved
    // back.
    QTimer::singleShot(0, this, [this] {
        m_recienRehusado = false;
        vuelveALaCelda();
    });
}

void EditorCeldas::vuelveALaCelda()
{
    // The box may have been closed in the meantime; in that case the grid stays where the user
    // went.
    if (!Abierto())
        return;
    m_volviendo = true;
    // Row and column are set only when they differ, and m_volviendo is raised around both changes.
    if (m_grilla.Row() != m_fila)
        m_grilla.setRow(m_fila);
    if (m_grilla.Col() != m_columna)
        m_grilla.setCol(m_columna);
    m_volviendo = false;
    m_caja.setFocus();
}

bool EditorCeldas::TxtEdit_KeyDown(int KeyCode)
{
    const bool propia = KeyCode == Escape || KeyCode == Up || KeyCode == Down;
    // Any other key returns false and goes on to the filter's character handling.
    if (!propia && !dravont2::Controles().EsTeclaAceptar(KeyCode))
        return false;
    // Each of these keys, Escape included, is validated first. A refusal consumes the key and
    // leaves the box open.
    if (m_ajustes.campoValida(m_caja))
        return true;
    EditKeyCode(m_grilla, m_caja, KeyCode, 0);
    pasoDeScroll();
    return true;
}

void EditorCeldas::EditKeyCode(controls::FlexGrid& MsFlexGrid, QLineEdit& Edt, int KeyCode, int /*Shift*/)
{
    // Error numbers listed in erroresSalteados are answered with Ignore and no box; any other
    // error goes to the error box under the name EditKeyCode.
    const auto reporte = [this](const vb::VbError& error) -> int {
        const auto& salteados = m_ajustes.erroresSalteados;
        if (std::find(salteados.begin(), salteados.end(), error.number()) != salteados.end())
            return ui::answer::vbIgnore;
        return startup::gDB().TratamientoErrores(error, std::nullopt, QStringLiteral("EditKeyCode"));
    };
    vb::StepRunner pasos(vb::OnError::Report, reporte);
    switch (KeyCode) {
    case Escape:
        // Escape hides the box without writing, so the typed text is dropped.
        pasos.run({[&] { Edt.hide(); }, [&] { MsFlexGrid.setFocus(); }});
        break;
    case Return:
        pasos.run({[&] { escribe(); }, [&] { MsFlexGrid.setFocus(); },
                   [&] {
                       // Enter moves down one row and keeps the column. On the last row it gives
                       // the focus to focoAlFinal when that is set.
                       if (MsFlexGrid.Row() < MsFlexGrid.Rows() - 1)
                           MsFlexGrid.setRow(MsFlexGrid.Row() + 1);
                       else if (m_ajustes.focoAlFinal)
                           m_ajustes.focoAlFinal->setFocus();
                   }});
        break;
    case Up:
        pasos.run({[&] { escribe(); }, [&] { MsFlexGrid.setFocus(); },
                   [&] {
                       // Up stops at the first row below the fixed rows.
                       if (MsFlexGrid.Row() > MsFlexGrid.FixedRows())
                           MsFlexGrid.setRow(MsFlexGrid.Row() - 1);
                   }});
        break;
    case Down:
        pasos.run({[&] { escribe(); }, [&] { MsFlexGrid.setFocus(); },
                   [&] {
                       if (MsFlexGrid.Row() < MsFlexGrid.Rows() - 1) {
                           MsFlexGrid.setRow(MsFlexGrid.Row() + 1);
                           // Down also returns to column 0, unlike Enter.
                           MsFlexGrid.setCol(0);
                       }
                   }});
        break;
    default:
        break;
    }
}

void EditorCeldas::CompletaTodoIgual()
{
    const int col = m_ajustes.columnaCompleta;
    QString valor;
    int filas = 0;
    // The trimmed text of row 1 is the value to copy. If the row count cannot be read, filas stays
    // 0 and nothing is filled.
    std::vector<vb::Step> pasos{[&] { valor = vb::Trim(m_grilla.TextMatrix(1, col)); },
                                [&] { filas = m_grilla.Rows(); }};
    vb::StepRunner(vb::OnError::Skip).run(pasos);
    for (int r = 1; r < filas; ++r)
        vb::StepRunner(vb::OnError::Skip).run({[&] {
            // Only cells that are blank after trimming are filled; cells that already hold text
            // keep it.
            if (vb::Trim(m_grilla.TextMatrix(r, col)).isEmpty())
                m_grilla.setTextMatrix(r, col, valor);
        }});
}

void EditorCeldas::Toolbar1_ButtonClick(int boton)
{
    const int editable = m_ajustes.columnaEditable();
    // Buttons 1 and 2 act from the row below the current one, so the current row keeps its text.
    // Example: on row 2 of 5 holding "7", button 1 writes "7" to rows 3 and 4.
    const int desde = m_grilla.Row() + 1;
    if (boton == 1 && m_grilla.Col() == editable) {
        const QString valor = vb::Trim(m_grilla.Text());
        for (int r = desde; r < m_grilla.Rows(); ++r)
            m_grilla.setTextMatrix(r, editable, valor);
    } else if (boton == 2 && m_grilla.Col() == editable) {
        for (int r = desde; r < m_grilla.Rows(); ++r)
            m_grilla.setTextMatrix(r, editable, m_ajustes.blanco);
    } else if (boton == 3 && m_ajustes.proponer) {
        const int cantidad = m_ajustes.columnaCantidad();
        // Every quantity is zeroed before proponer runs, so a proposal starts from an empty
        // column. Afterwards the current cell is placed on the quantity of the last row.
        m_grilla.setRow(0);
        for (int r = 1; r < m_grilla.Rows(); ++r)
            m_grilla.setTextMatrix(r, cantidad, QStringLiteral("0"));
        m_ajustes.proponer();
        m_grilla.setRow(m_grilla.Rows() - 1);
        m_grilla.setCol(cantidad);
    }
}

// The box's KeyDown and KeyPress: the keys the editor answers first, then the
// library's filter on each typed character.
bool EditorCeldas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_caja || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    if (TxtEdit_KeyDown(controls::vbKeyCode(*tecla)))
        return true;
    return esCaracterDeLaCaja(event);
}

bool EditorCeldas::esCaracterDeLaCaja(QEvent* event)
{
    const QString texto = static_cast<QKeyEvent*>(event)->text();
    // Only a single printable character is filtered; anything else is left to QLineEdit.
    if (texto.size() != 1 || !texto.at(0).isPrint())
        return false;
    const int original = texto.at(0).unicode();
    int KeyAscii = original;
    dravont2::Controles().FiltraTecla(&m_caja, KeyAscii);
    // An unchanged character is left to QLineEdit's own insertion.
    if (KeyAscii == original)
        return false;
    // A changed character is inserted in place of the typed one, and 0 swallows the key. For
    // example, a filter that turns 'a' into 'A' inserts 'A' and consumes the event.
    if (KeyAscii != 0)
        m_caja.insert(QString(QChar(static_cast<char16_t>(KeyAscii))));
    return true;
}

} // namespace vouchers::dialogs
