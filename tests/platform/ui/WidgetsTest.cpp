/*
 * Checks small UI helpers: classic BGR color numbers against QColor, twips against pixels, the
 * swappable handler through which runModal runs dialogs, and BusyGuard. BusyGuard marks a window
 * busy while held and lets events run, and it reports when the window has closed meanwhile.
 */
#include "platform/ui/BusyGuard.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Colors, ClassicBgrNumbers)
{
    // Red sits in the low byte of the number, then green, then blue: 0x123456 gives red 0x56,
    // green 0x34 and blue 0x12.
    const struct {
        long bgr;
        QColor color;
    } cases[] = {
        {255, QColor(255, 0, 0)},         {65535, QColor(255, 255, 0)},
        {16711680, QColor(0, 0, 255)},    {16776960, QColor(0, 255, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)}, {0, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::colorFromBgr(c.bgr), c.color) << c.bgr;
        EXPECT_EQ(ui::bgrFromColor(c.color), c.bgr) << c.bgr;
    }
}

TEST(Twips, FifteenToThePixel)
{
    // 1440 twips / 15 = 96 pixels.
    EXPECT_EQ(ui::twipsToPixels(1440), 96);
    EXPECT_EQ(ui::twipsToPixels(22), 1);
    EXPECT_EQ(ui::twipsToPixels(7), 0);
    EXPECT_EQ(ui::pixelsToTwips(96), 1440);
}

TEST(ModalRunner, HandlerPlaysTheUserAndIsRestored)
{
    QDialog dialog;
    int seen = 0;
    // setModalHandler returns the handler it replaces. While a handler is set, runModal calls it
    // instead of running the dialog and returns its result.
    const ui::ModalHandler previous = ui::setModalHandler([&](QDialog& d) {
        ++seen;
        EXPECT_EQ(&d, &dialog);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(ui::runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(seen, 1);
    // Putting the previous handler back returns this test's handler, which is not null.
    EXPECT_FALSE(ui::setModalHandler(previous) == nullptr);

    // Without a handler the dialog runs its own loop.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(QDialog::Rejected); });
    // With the handler gone, the dialog's own loop runs until the zero-delay timer ends it, and
    // seen stays 1.
    EXPECT_EQ(ui::runModal(dialog), QDialog::Rejected);
    EXPECT_EQ(seen, 1);
}

TEST(BusyGuard, MarksTheWindowBusyWhileHeld)
{
    QWidget window;
    EXPECT_FALSE(ui::BusyGuard::busy(&window));
    {
        ui::BusyGuard guard(&window);
        EXPECT_TRUE(ui::BusyGuard::busy(&window));
        {
            // The guards count: when the nested one ends, the window stays busy because the outer
            // guard still holds it.
            ui::BusyGuard nested(&window);
        }
        EXPECT_TRUE(ui::BusyGuard::busy(&window));
        EXPECT_TRUE(guard.letEventsRun());
    }
    EXPECT_FALSE(ui::BusyGuard::busy(&window));
}

TEST(BusyGuard, StopsWhenTheWindowClosesMeanwhile)
{
    auto* window = new QWidget;
    // The window is on the heap with WA_DeleteOnClose, so closing it schedules its deletion.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    ui::BusyGuard guard(window);
    QTimer::singleShot(0, window, [window] { window->close(); });
    // letEventsRun processes the queued close and returns false because the window closed.
    EXPECT_FALSE(guard.letEventsRun());
    // Deferred deletes are flushed by hand, so the window is really destroyed before the second
    // call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard.letEventsRun()); // destroyed: still safe to ask
}

} // namespace
