/*
 * Checks the Qt prompter, which builds message boxes and input dialogs from classic style codes
 * and maps pressed buttons back to classic answer numbers, and the scripted prompter that tests
 * put in its place. The build functions are checked on the returned widgets without showing them.
 * MsgBox and InputBox really block, so whenModalShown is armed first and acts as the user from
 * inside the box's own event loop. The scripted tests rely on ui::prompter() being the most
 * recently constructed ScriptedPrompter, and the one before it again once that is destroyed. The
 * scripted prompter reports its complaints as non-fatal gtest failures, which
 * EXPECT_NONFATAL_FAILURE catches.
 */
#include "platform/ui/QtPrompter.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ui::style;
using namespace ui::answer;

// One style code and the box it must produce: the exact set of standard buttons, which one is the
// default, and the icon.
struct BoxCase {
    int style;
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
};

TEST(QtPrompter, ButtonsIconAndDefaultFollowTheStyleCode)
{
    // Each style joins a button group, an icon flag and a default-button flag with bitwise OR. The
    // last row asks for a third default on a two-button group and expects the first button, Retry,
    // instead.
    const BoxCase cases[] = {
        {vbOKOnly, {QMessageBox::Ok}, QMessageBox::Ok, QMessageBox::NoIcon},
        {vbOKCancel | vbInformation, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Ok, QMessageBox::Information},
        {vbAbortRetryIgnore | vbCritical, {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
         QMessageBox::Abort, QMessageBox::Critical},
        {vbAbortRetryIgnore | vbCritical | vbDefaultButton3,
         {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, QMessageBox::Ignore, QMessageBox::Critical},
        {vbYesNoCancel | vbExclamation | vbDefaultButton3, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Cancel, QMessageBox::Warning},
        {vbYesNo | vbQuestion | vbDefaultButton2, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No,
         QMessageBox::Question},
        {vbRetryCancel | vbDefaultButton3, {QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Retry,
         QMessageBox::NoIcon},
    };
    for (const BoxCase& c : cases) {
        auto box = ui::QtPrompter::buildMessageBox(QStringLiteral("texto"), c.style, QStringLiteral("T"));
        // Counting the buttons as well as looking each one up means an extra button fails the
        // case, not only a missing one.
        EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size())) << c.style;
        for (QMessageBox::StandardButton b : c.buttons)
            EXPECT_TRUE(box->button(b)) << c.style << " " << b;
        // ASSERT ends the test here, so the next line never asks standardButton about a null
        // default.
        ASSERT_TRUE(box->defaultButton()) << c.style;
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton) << c.style;
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(box->text(), QStringLiteral("texto"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("T"));
    }
}

TEST(QtPrompter, EmptyTitleIsTheApplicationName)
{
    // An empty title falls back to the application name, so the name is set here to know what to
    // expect.
    QCoreApplication::setApplicationName(QStringLiteral("Avrelon"));
    EXPECT_EQ(ui::QtPrompter::buildMessageBox({}, vbOKOnly, {})->windowTitle(), QStringLiteral("Avrelon"));
    EXPECT_EQ(ui::QtPrompter::buildInputDialog({}, {}, {}, false)->windowTitle(), QStringLiteral("Avrelon"));
}

TEST(QtPrompter, ButtonsGiveTheClassicAnswers)
{
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::Ok), vbOK);
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::Cancel), vbCancel);
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::Abort), vbAbort);
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::Retry), vbRetry);
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::Ignore), vbIgnore);
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::Yes), vbYes);
    EXPECT_EQ(ui::QtPrompter::answerOf(QMessageBox::No), vbNo);
}

// Plays the user on the first modal box that appears; the box's own event
// loop runs the timer, so the box is there when it fires.
void whenModalShown(std::function<void(QWidget*)> play)
{
    // The timer has no parent and fires every 10 ms until a modal widget exists, so a box that
    // takes several ticks to appear is still found. play is captured by value, so it outlives this
    // function's return.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, play] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer is stopped before play runs, so it cannot fire again while the box's loop
            // is still running. deleteLater frees it only once control is back in an event loop.
            timer->stop();
            timer->deleteLater();
            play(modal);
        }
    });
    timer->start(10);
}

TEST(QtPrompter, MsgBoxReturnsThePressedButton)
{
    // The hook must be armed before MsgBox, which does not return until a button is clicked.
    // Clicking Retry must come back as vbRetry.
    whenModalShown([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Retry)->click(); });
    ui::QtPrompter prompter;
    EXPECT_EQ(prompter.MsgBox(QStringLiteral("Error"), vbAbortRetryIgnore | vbCritical), vbRetry);
}

TEST(QtPrompter, MaskedInputBox)
{
    // Masked input uses password echo and unmasked input uses normal echo.
    auto dialog = ui::QtPrompter::buildInputDialog(QStringLiteral("Clave"), QStringLiteral("T"), {}, true);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    EXPECT_EQ(ui::QtPrompter::buildInputDialog({}, {}, QStringLiteral("x"), false)->textEchoMode(), QLineEdit::Normal);

    // Accepting the dialog returns the text in its field.
    whenModalShown([](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        input->setTextValue(QStringLiteral("secreto"));
        input->accept();
    });
    ui::QtPrompter prompter;
    EXPECT_EQ(prompter.InputBox(QStringLiteral("Clave"), {}, {}, true), QStringLiteral("secreto"));
    // Rejecting gives std::nullopt rather than a string, so a cancel is told apart from an empty
    // answer.
    whenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(prompter.InputBox(QStringLiteral("Clave")), std::nullopt);
}

// A check of the test kit itself: other tests rely on their answers being used
// in the order they were queued (message and input boxes each from their own
// queue), on a standing answer that stops a loop of boxes, and on a record of
// each box as the program showed it.
TEST(ScriptedPrompter, AnswersAndRecordsEveryBox)
{
    // Constructing the scripted prompter makes it ui::prompter() for as long as it lives.
    testkit::ScriptedPrompter prompts;
    // answer and expect queue message-box answers, and expect also requires the prompt to show the
    // given text. input queues input-box answers. Each call returns the prompter, so the calls
    // chain.
    prompts.answer(vbRetry).expect(QStringLiteral("talonarios"), vbOK).input(QStringLiteral("0001")).input(std::nullopt);
    // Message and input calls interleave, but each kind takes its answer from its own queue in
    // order.
    EXPECT_EQ(ui::prompter().MsgBox(QStringLiteral("uno"), vbAbortRetryIgnore | vbCritical, QStringLiteral("T")), vbRetry);
    EXPECT_EQ(ui::prompter().InputBox(QStringLiteral("N\u00famero"), {}, {}, true), QStringLiteral("0001"));
    EXPECT_EQ(ui::prompter().MsgBox(QStringLiteral("Todos los talonarios del comprobante ")), vbOK);
    EXPECT_EQ(ui::prompter().InputBox(QStringLiteral("Clave")), std::nullopt);

    // After the queued vbYes, answerEvery answers the next two boxes with vbIgnore. A third box is
    // reported as a failure and answered with vbAbort, which ends a loop that keeps showing boxes.
    prompts.answer(vbYes).answerEvery(vbIgnore, 2);
    EXPECT_EQ(ui::prompter().MsgBox(QStringLiteral("dos")), vbYes);
    EXPECT_EQ(ui::prompter().MsgBox(QStringLiteral("error")), vbIgnore);
    EXPECT_EQ(ui::prompter().MsgBox(QStringLiteral("error")), vbIgnore);
    int tercero = 0;
    // The assignment sits inside the macro so that the answer the program got can still be checked
    // after the failure is caught.
    EXPECT_NONFATAL_FAILURE(tercero = ui::prompter().MsgBox(QStringLiteral("error")), "Still boxes after");
    EXPECT_EQ(tercero, vbAbort);

    // Six message boxes were shown: uno, the talonarios one, dos and error three times. Two input
    // boxes were shown.
    ASSERT_EQ(prompts.boxes().size(), 6u);
    EXPECT_EQ(prompts.boxes()[0].prompt, QStringLiteral("uno"));
    EXPECT_EQ(prompts.boxes()[0].style, vbAbortRetryIgnore | vbCritical);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("T"));
    EXPECT_EQ(prompts.boxes()[1].prompt, QStringLiteral("Todos los talonarios del comprobante "));
    ASSERT_EQ(prompts.inputs().size(), 2u);
    EXPECT_TRUE(prompts.inputs()[0].masked);
    EXPECT_EQ(prompts.inputs()[1].prompt, QStringLiteral("Clave"));
}

TEST(ScriptedPrompter, FailsOnABoxNobodyExpected)
{
    testkit::ScriptedPrompter prompts;
    int answer = 0;
    // With nothing queued, a message box fails and is answered with vbCancel.
    EXPECT_NONFATAL_FAILURE(answer = ui::prompter().MsgBox(QStringLiteral("sorpresa")), "Unexpected message box");
    EXPECT_EQ(answer, vbCancel);
    std::optional<QString> text = QStringLiteral("x");
    // An input box with nothing queued fails and is answered with nullopt, which overwrites the
    // preset "x".
    EXPECT_NONFATAL_FAILURE(text = ui::prompter().InputBox(QStringLiteral("?")), "Unexpected input box");
    EXPECT_EQ(text, std::nullopt);
}

TEST(ScriptedPrompter, FailsOnAWrongPromptAndOnUnusedAnswers)
{
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("Guardar"), vbYes);
    // Showing a prompt that lacks the expected text fails with a message saying the box does not
    // show it.
    EXPECT_NONFATAL_FAILURE(ui::prompter().MsgBox(QStringLiteral("Anular")), "does not show");
    // The inner braces make the destructor run inside the macro. The destructor reports answers
    // that were queued but never used.
    EXPECT_NONFATAL_FAILURE(
        {
            testkit::ScriptedPrompter unused;
            unused.answer(vbOK);
        },
        "never used");
}

TEST(ScriptedPrompter, RestoresThePreviousPrompter)
{
    // Prompters nest like a stack: each construction takes over ui::prompter(), and each
    // destruction hands back the one before, down to the one in force when the test began.
    ui::Prompter* qt = &ui::prompter();
    {
        testkit::ScriptedPrompter outer;
        {
            testkit::ScriptedPrompter inner;
            EXPECT_EQ(&ui::prompter(), &inner);
        }
        EXPECT_EQ(&ui::prompter(), &outer);
    }
    EXPECT_EQ(&ui::prompter(), qt);
}

} // namespace
