/*
 * Shows the classic message and input boxes with Qt dialogs. A style code is read by bits: the low
 * three choose the buttons, 0x70 the icon and 0x300 the default button. MsgBox builds the box over
 * the active window, runs it modally and maps the pressed button back to a classic answer.
 * InputBox builds an input dialog the same way and answers its text only when the dialog is
 * accepted.
 */
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace ui {

namespace {

// A button of a style code and the Spanish text it shows.
struct ButtonChoice {
    QMessageBox::StandardButton button;
    const char* text;
};

// The buttons of a style code, in the classic order (the default button
// counts in this order).
std::vector<ButtonChoice> buttonsOf(int styleCode)
{
    static const ButtonChoice ok{QMessageBox::Ok, "Aceptar"};
    static const ButtonChoice cancel{QMessageBox::Cancel, "Cancelar"};
    static const ButtonChoice abort{QMessageBox::Abort, "Anular"};
    static const ButtonChoice retry{QMessageBox::Retry, "Reintentar"};
    static const ButtonChoice ignore{QMessageBox::Ignore, "Omitir"};
    static const ButtonChoice yes{QMessageBox::Yes, "S\u00ed"};
    static const ButtonChoice no{QMessageBox::No, "No"};
    // Code 0, and the codes 6 and 7 that have no case here, show OK alone.
    switch (styleCode & 0x7) {
    case style::vbOKCancel: return {ok, cancel};
    case style::vbAbortRetryIgnore: return {abort, retry, ignore};
    case style::vbYesNoCancel: return {yes, no, cancel};
    case style::vbYesNo: return {yes, no};
    case style::vbRetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon iconOf(int styleCode)
{
    // A pattern other than the four icons, such as 80, shows no icon.
    switch (styleCode & 0x70) {
    case style::vbCritical: return QMessageBox::Critical;
    case style::vbQuestion: return QMessageBox::Question;
    case style::vbExclamation: return QMessageBox::Warning;
    case style::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

std::unique_ptr<QMessageBox> QtPrompter::buildMessageBox(const QString& prompt, int buttons,
                                                         const QString& title, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(iconOf(buttons), titleOr(title), prompt,
                                             QMessageBox::NoButton, parent);
    const std::vector<ButtonChoice> choices = buttonsOf(buttons);
    for (const ButtonChoice& choice : choices)
        box->addButton(choice.button)->setText(QString::fromUtf8(choice.text));
    // vbDefaultButton2 (256) gives index 1; an index past the buttons, such as vbDefaultButton3
    // with vbYesNo, falls back to the first button.
    const size_t defaultIndex = static_cast<size_t>((buttons & 0x300) >> 8);
    box->setDefaultButton(choices[defaultIndex < choices.size() ? defaultIndex : 0].button);
    // A lone button answers Escape; otherwise Escape is Cancel when the box has one, so
    // abort-retry-ignore and yes-no get no escape button.
    if (choices.size() == 1)
        box->setEscapeButton(choices.front().button);
    else if (box->button(QMessageBox::Cancel))
        box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<QInputDialog> QtPrompter::buildInputDialog(const QString& prompt,
                                                           const QString& title,
                                                           const QString& defaultText,
                                                           bool masked, QWidget* parent)
{
    // Text mode with Spanish button texts; the caller owns the dialog through the returned
    // pointer.
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(titleOr(title));
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultText);
    dialog->setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setOkButtonText(QStringLiteral("Aceptar"));
    dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    return dialog;
}

int QtPrompter::answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return answer::vbOK;
    case QMessageBox::Abort: return answer::vbAbort;
    case QMessageBox::Retry: return answer::vbRetry;
    case QMessageBox::Ignore: return answer::vbIgnore;
    case QMessageBox::Yes: return answer::vbYes;
    case QMessageBox::No: return answer::vbNo;
    // Cancel, and any button not listed above, answers vbCancel.
    default: return answer::vbCancel;
    }
}

int QtPrompter::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    auto box = buildMessageBox(prompt, buttons, title, QApplication::activeWindow());
    box->exec();
    // When no button was clicked, as when the box is closed without one, the answer is Cancel.
    QAbstractButton* clicked = box->clickedButton();
    return answerOf(clicked ? box->standardButton(clicked) : QMessageBox::Cancel);
}

std::optional<QString> QtPrompter::InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText, bool masked)
{
    // Anything but Accepted, including closing the window, answers nullopt, so a cancel is told
    // apart from an empty text.
    auto dialog = buildInputDialog(prompt, title, defaultText, masked, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

} // namespace ui
