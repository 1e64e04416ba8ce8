// The keys: quantities typed on the list, typing passed on to the search
// box, the window's own keys and F12's stock shortage.
#include "lookups/Lib_FrmCons3.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/RowListView.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"
#include "startup/GlobalModule.h"

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>

namespace lookups {

int Lib_FrmCons3::filaSeleccionada() const
{
    const int fila = ListView1->selectedRow();
    // The thrown error is reported by the caller's runner and stops its later quantity steps.
    if (fila < 0)
        throw vb::VbError(vb::errnum::ObjectNotSet, QStringLiteral("No hay una fila seleccionada"));
    return fila;
}

// The prompt starts from the cell's current text. The amount is stored with two decimals and the
// row is checked, whatever the amount.
void Lib_FrmCons3::CantidadIngresada(int fila, int columna)
{
    const std::optional<QString> respuesta = ui::prompter().InputBox(
        QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"),
        ListView1->rows().cell(fila, columna));
    const double cantidad = startup::gUtil().ValorDoble(respuesta.value_or(QString()));
    ListView1->rows().setCell(fila, columna, vb::Format(cantidad, QStringLiteral("########0.00")));
    ListView1->rows().setChecked(fila, true);
}

// Adds `cuanto` to the cell. A total of zero or less unchecks the row and shows "0.00". Otherwise
// the total is shown with one decimal and the row checked. Example: "2.00" with Delete gives
// "1.0"; "1.00" with Delete gives "0.00", unchecked.
void Lib_FrmCons3::CantidadSuma(int fila, int columna, double cuanto)
{
    controls::RowListModel& filas = ListView1->rows();
    const double cantidad = startup::gUtil().ValorDoble(filas.cell(fila, columna)) + cuanto;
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
    // Quantity keys apply only with UsaCantidades: Insert adds one, Shift+Insert asks for the
    // amount, and Delete without Shift takes one away.
    const bool cantidad = UsaCantidades
        && ((KeyCode == Insert && (Shift == controls::vbshift::ShiftMask || sinShift))
            || (KeyCode == Delete && sinShift));
    // Space on a checked list is left to the list to toggle the row.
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
                // Columns are found by the ColumnaCantidad header and made 0-based; a missing
                // header throws, and the runner reports it.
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
    // m_indiceBusqueda is the search box focused last; an index with no box ignores the key.
    if (!escribe || m_indiceBusqueda >= static_cast<int>(CmbSearch.size()))
        return;
    QComboBox* caja = CmbSearch[m_indiceBusqueda];
    if (KeyCode == Back) {
        // Backspace drops the last character and does nothing on an empty box.
        caja->setEditText(caja->currentText().chopped(std::min<qsizetype>(1, caja->currentText().size())));
    } else if (!texto.isEmpty() && texto[0].isPrint()) {
        caja->setEditText(caja->currentText() + texto);
    }
    // Focus moves to the box, so further typing lands there directly.
    caja->setFocus();
}

void Lib_FrmCons3::ListView1_ColumnClick(int columna)
{
    ListView1->sortByColumnClick(columna);
}

// ---- the window's keys --------------------------------------------------------------

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const int codigo = controls::vbKeyCode(*tecla);
        // F12 on any watched control reports a shortage, but only in article lists.
        if (codigo == controls::vbkey::F(12) && m_esArticulos) {
            InformaFaltante();
            return true;
        }
        if (watched == ListView1) {
            const bool propia = codigo == controls::vbkey::Space && CheckBoxes;
            const bool navega = codigo >= controls::vbkey::PageUp && codigo <= controls::vbkey::Down;
            // Esc cancels and Tab moves the focus, as from any other control.
            const bool ventana = codigo == controls::vbkey::Escape || codigo == controls::vbkey::Tab;
            // Space on a checked list, the keys from PageUp to Down, Esc and Tab go on to the list
            // and the dialog. Any other key goes to ListView1_KeyDown and is consumed.
            if (propia || navega || ventana)
                return false;
            ListView1_KeyDown(codigo, controls::vbShiftState(tecla->modifiers()), tecla->text());
            return true;
        }
        // Only the search boxes carry kIndice. In them F5 narrows the statement, with errors
        // skipped, and the up, down and page keys move focus to the list.
        const QVariant indice = watched->property(kIndice);
        if (indice.isValid()) {
            using namespace controls::vbkey;
            if (codigo == F(5)) {
                vb::StepRunner(vb::OnError::Skip).run({[&] { NuevaBusqueda(indice.toInt()); }});
                return true;
            }
            if (codigo == Down || codigo == Up || codigo == PageDown || codigo == PageUp) {
                ListView1->setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QVariant indice = watched->property(kIndice);
        if (indice.isValid()) {
            // Entering a box makes it the current search column and paints it cyan; leaving clears
            // the colour.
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
    // This handles F12 when focus is on the window itself rather than a watched control.
    if (controls::vbKeyCode(*event) == controls::vbkey::F(12) && m_esArticulos) {
        InformaFaltante();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Nothing happens without a selected row. The code and description are read by header, and are
// empty when the header is missing. After a Yes, a row is written with the time, the code
// formatted to 25, the trimmed description and the user.
void Lib_FrmCons3::InformaFaltante()
{
    const int fila = ListView1->selectedRow();
    if (fila < 0)
        return;
    const QString codigo = celdaDeColumna(fila, QStringLiteral("idarticulo"));
    const QString descripcion = celdaDeColumna(fila, QStringLiteral("Descripcion"));
    const int respuesta = ui::prompter().MsgBox(
        QStringLiteral("Desea informar el articulo ") + vb::Trim(codigo) + QLatin1Char(' ') + vb::Trim(descripcion)
            + QStringLiteral("\r\ncomo un faltante de stock?"),
        ui::style::vbYesNo + ui::style::vbQuestion, QStringLiteral("Atención!"));
    if (respuesta != ui::answer::vbYes)
        return;
    db::DB_Dll& base = startup::gDB();
    // A shortage that could not be recorded is told: Retry writes it again.
    vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("InformaFaltante"))).run({[&] {
        // The values go in as bound "?" parameters, not joined into the statement.
        base.gCnn().Execute(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                                           "VALUES (?,?,?,?)"),
                            {win::now(), startup::gUtil().FormateaCodigo(codigo, 25), vb::Trim(descripcion),
                             base.gUsuario});
    }});
}

} // namespace lookups
