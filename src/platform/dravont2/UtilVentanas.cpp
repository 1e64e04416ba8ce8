// The suite library's windows of Util: the error box, the window set-up and
// the calendar.
#include "platform/dravont2/Util.h"

#include "platform/dravont2/ErrorBoxGate.h"
#include "platform/dravont2/ErrorMessage.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "platform/win/Clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace dravont2 {

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// Reads d/m/y text with a day and month of one or two digits and a year of two or four, e.g.
// "5/3/24" gives 2024-03-05. Any other shape gives a null date, and an impossible day such as
// "31/02/2024" gives an invalid one.
QDate fechaDe(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})$)"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return {};
    int anio = m.captured(3).toInt();
    // The window applies to two-digit years only: 30-99 are 1930-1999, 00-29 2000-2029.
    if (m.captured(3).size() == 2)
        anio += anio < 30 ? 2000 : 1900;
    return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace

// The title is the error's source, with " - " and the routine appended when one is given. For
// example, source "Ventas" and routine "Graba" give "Ventas - Graba". The abort, retry and ignore
// box is shown through throughErrorBoxGate, whose result is returned.
int Util::MuestraError(const vb::VbError& error, const QVariant&, const QString& rutina) const
{
    QString titulo = error.source();
    if (!rutina.isEmpty())
        titulo += QStringLiteral(" - ") + rutina;
    return throughErrorBoxGate(error, [&] {
        return ui::prompter().MsgBox(errorMessage(error), ui::style::vbAbortRetryIgnore + ui::style::vbCritical, titulo);
    });
}

// Only top-level windows are touched. A missing icon takes the application's, and the window is
// centred over its parent's top-level frame or, with no parent, over its screen's available area.
// With neither, it stays where it is.
void Util::PreparaFormulario(QWidget* ventana, int) const
{
    if (!ventana || !ventana->isWindow())
        return;
    if (ventana->windowIcon().isNull())
        ventana->setWindowIcon(QApplication::windowIcon());
    const QWidget* padre = ventana->parentWidget();
    QScreen* pantalla = ventana->screen();
    const QRect area = padre ? padre->window()->frameGeometry()
                             : (pantalla ? pantalla->availableGeometry() : QRect());
    if (area.isValid())
        ventana->move(area.center() - ventana->rect().center());
}

void Util::PideFecha(QString& fecha) const
{
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Fecha"));
    auto* calendario = new QCalendarWidget(&dialogo);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setGridVisible(true);
    const QDate inicial = fechaDe(fecha);
    // Text that is not a valid date opens the calendar on today, as win::now gives it.
    calendario->setSelectedDate(inicial.isValid() ? inicial : win::now().date());
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(calendario);
    layout->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // Double-clicking a day or pressing Enter on it accepts, like OK.
    QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    PreparaFormulario(&dialogo);
    // Cancelling clears the caller's text; accepting writes the day back as dd/MM/yyyy, e.g.
    // 05/03/2024.
    fecha = ui::runModal(dialogo) == QDialog::Accepted ? calendario->selectedDate().toString(kFormatoFecha)
                                                       : QString();
}

} // namespace dravont2
