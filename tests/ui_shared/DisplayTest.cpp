/*
 * Tests for Dll_Display, driven through CartelInicio, CartelMostrar, CartelCerrar and
 * setSiempre_Visible, and checked on the Lbf_CtrlDisplay window that ventana() returns. postClick
 * queues a mouse press and release, so a click reaches its widget only when events are next
 * processed, as a click made during busy work would. lineas reads the texts of the window's three
 * labels. Each test gets a fresh Dll_Display from the fixture. The last test instead uses the
 * shared sign from gDisplay() and resets the global module before and after.
 */
#include "startup/GlobalModule.h"
#include "ui_shared/Dll_Display.h"
#include "ui_shared/Lbf_CtrlDisplay.h"
#include "ui_shared/ProgressSign.h"

#include "support/RegionalProfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using ui_shared::Dll_Display;
using ui_shared::Lbf_CtrlDisplay;

namespace {

// A click that waits in the event queue, as a user's click made while the
// operation was busy.
void postClick(QWidget* target)
{
    // The centre of the target in its own coordinates, and the same point on screen, are both
    // carried by each event.
    const QPointF inside = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(inside);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press carries the left button as held and the release carries none, as a real
        // release does. postEvent takes ownership of each event.
        QCoreApplication::postEvent(target, new QMouseEvent(type, inside, global, Qt::LeftButton,
                                                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                             Qt::NoModifier));
    }
}

QStringList lineas(const Lbf_CtrlDisplay& ventana)
{
    return {ventana.LblCtrol[0]->text(), ventana.LblCtrol[1]->text(), ventana.LblCtrol[2]->text()};
}

class DisplayTest : public ::testing::Test {
protected:
    Dll_Display display;
};

} // namespace

TEST_F(DisplayTest, AnUpdateLoadsTheWindowHiddenCentredAndTranslucent)
{
    bool cancelado = true;
    // CartelMostrar without a prior CartelInicio creates the window but leaves it hidden, and sets
    // cancelado back to false.
    display.CartelMostrar(cancelado, QStringLiteral("uno"));
    Lbf_CtrlDisplay* ventana = display.ventana();
    ASSERT_NE(ventana, nullptr);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Procesando Datos"));
    EXPECT_EQ(ventana->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(ventana->size(), QSize(523, 198));
    // The children sit where they were drawn in twips.
    EXPECT_EQ(ventana->LblCtrol[2]->geometry(), QRect(0, 64, 521, 17));
    EXPECT_EQ(ventana->Image1->geometry(), QRect(232, 88, 73, 65));
    EXPECT_EQ(ventana->CmdDisplayCancelar->geometry(), QRect(208, 160, 113, 25));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen: a 1024 by 768 screen gives (250, 285), from (1024 - 523) / 2
    // and (768 - 198) / 2.
    EXPECT_EQ(ventana->pos(), QPoint((pantalla.width() - 523) / 2, (pantalla.height() - 198) / 2));
    // An opacity of 200 out of 255 is about 0.78.
    EXPECT_NEAR(ventana->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_TRUE(ventana->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ventana->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // not in the task bar
    EXPECT_EQ(ventana->imagenActual(), 1);
}

TEST_F(DisplayTest, StartShowsTheTitleAndTheCancelButtonOnlyWhenAllowed)
{
    // Any nonzero permission, negative included, shows the cancel button.
    for (short permite : {short(0), short(1), short(-1)}) {
        SCOPED_TRACE(permite);
        display.CartelInicio(QStringLiteral("Grabando Stock...."), permite);
        ASSERT_NE(display.ventana(), nullptr);
        EXPECT_TRUE(display.ventana()->isVisible());
        EXPECT_EQ(display.ventana()->windowTitle(), QStringLiteral("Grabando Stock...."));
        EXPECT_EQ(display.ventana()->CmdDisplayCancelar->isVisible(), permite != 0);
    }
}

TEST_F(DisplayTest, LinesLeftOutKeepTheirTextAndNullGivesAnEmptyLine)
{
    bool cancelado = false;
    display.CartelMostrar(cancelado, QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres"));
    // std::nullopt leaves a line as it was, while a null QVariant below clears it, and 7 shows as
    // its number.
    display.CartelMostrar(cancelado, std::nullopt, QStringLiteral("nuevo"));
    EXPECT_EQ(lineas(*display.ventana()), QStringList({"uno", "nuevo", "tres"}));

    display.CartelMostrar(cancelado, QVariant(), 7, std::nullopt);
    EXPECT_EQ(lineas(*display.ventana()), QStringList({"", "7", "tres"}));

    // A value that has no text (a point) also gives an empty line.
    display.CartelMostrar(cancelado, std::nullopt, std::nullopt, QVariant::fromValue(QPointF(1, 2)));
    EXPECT_EQ(display.ventana()->LblCtrol[2]->text(), QString());
}

// Numbers and dates read as the program writes them everywhere else: in the
// regional form, never the invariant one.
TEST_F(DisplayTest, NumbersAndDatesShowInTheRegionalForm)
{
    // With the regional profile in place, 1234.5 shows as 1234,5 and dates show as day/month/year.
    testkit::SpanishRegional regional;
    bool cancelado = false;
    display.CartelMostrar(cancelado, 1234.5, QDate(2024, 12, 13), QDateTime(QDate(2024, 12, 13), QTime(10, 5, 7)));
    EXPECT_EQ(lineas(*display.ventana()), QStringList({"1234,5", "13/12/2024", "13/12/2024 10:05:07"}));

    // Texts stay as given, whatever they look like.
    display.CartelMostrar(cancelado, QStringLiteral("2024-12-13"), QStringLiteral("1234.5"), 12);
    EXPECT_EQ(lineas(*display.ventana()), QStringList({"2024-12-13", "1234.5", "12"}));
}

TEST_F(DisplayTest, ACancelClickCountsFromTheCallAfterTheOneThatHandlesIt)
{
    display.CartelInicio(QStringLiteral("Proceso"), 1);
    bool cancelado = false;
    display.CartelMostrar(cancelado, QStringLiteral("a"));
    ASSERT_FALSE(cancelado);

    // The posted click waits in the queue while CartelMostrar reads the cancel state, and is
    // handled only when pending events run afterwards. Handling it turns the button text into
    // Abortado.
    postClick(display.ventana()->CmdDisplayCancelar);
    display.CartelMostrar(cancelado, QStringLiteral("b"));
    EXPECT_FALSE(cancelado) << "the click is handled only after the answer was read";
    EXPECT_EQ(display.ventana()->CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
    // Once the click has been handled, every later call reports the cancellation.
    for (int vez = 0; vez < 2; ++vez) {
        display.CartelMostrar(cancelado);
        EXPECT_TRUE(cancelado);
    }

    // A second start changes title and button but not the cancel state or the lines.
    display.CartelInicio(QStringLiteral("Otro"), 0);
    display.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(display.ventana()->LblCtrol[0]->text(), QStringLiteral("b"));

    // After closing, a new window starts afresh.
    QPointer<Lbf_CtrlDisplay> anterior = display.ventana();
    // Closing deletes the window, which the QPointer turning null shows.
    display.CartelCerrar();
    EXPECT_TRUE(anterior.isNull());
    EXPECT_EQ(display.ventana(), nullptr);
    display.CartelInicio(QStringLiteral("Proceso"), 1);
    EXPECT_EQ(display.ventana()->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(lineas(*display.ventana()), QStringList({"", "", ""}));
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
}

// A click queued on another window's button is dropped, while the zero-delay timer on that same
// window still runs. Only input to other windows is discarded while the sign processes events.
TEST_F(DisplayTest, PendingInputForOtherWindowsIsDroppedWhileOtherEventsRun)
{
    QWidget otra;
    QPushButton* boton = new QPushButton(QStringLiteral("Grabar"), &otra);
    otra.show();
    int clics = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++clics; });
    bool corrio = false;
    QTimer::singleShot(0, &otra, [&] { corrio = true; });

    display.CartelInicio(QStringLiteral("Proceso"), 1);
    postClick(boton);
    bool cancelado = false;
    display.CartelMostrar(cancelado);

    EXPECT_EQ(clics, 0);
    EXPECT_TRUE(corrio);
}

TEST_F(DisplayTest, AnimationCyclesThroughTwelveDistinctImages)
{
    display.CartelInicio(QStringLiteral("Proceso"), 0);
    Lbf_CtrlDisplay& ventana = *display.ventana();
    EXPECT_TRUE(ventana.Timer1->isActive());
    EXPECT_EQ(ventana.Timer1->interval(), 100);
    // Twelve frames, each different from the first. Each timer tick advances imagenActual through
    // 1 to 12 and wraps back to 1. Image1 then shows the frame at index imagenActual - 1.
    ASSERT_EQ(ventana.ImageList1.size(), 12);
    for (int i = 1; i < 12; ++i)
        EXPECT_NE(ventana.ImageList1[i].toImage(), ventana.ImageList1[0].toImage()) << "image " << i + 1;

    const int esperadas[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
    for (int esperada : esperadas) {
        ventana.Timer1_Timer();
        EXPECT_EQ(ventana.imagenActual(), esperada);
        EXPECT_EQ(ventana.Image1->pixmap().toImage(), ventana.ImageList1[esperada - 1].toImage());
    }
}

TEST_F(DisplayTest, AlwaysVisibleLoadsTheWindowAndKeepsItShown)
{
    // Setting always-visible creates the window hidden with the stay-on-top flag. Clearing it
    // later removes the flag but leaves a shown window visible.
    display.setSiempre_Visible(true);
    ASSERT_NE(display.ventana(), nullptr);
    EXPECT_FALSE(display.ventana()->isVisible());
    EXPECT_TRUE(display.ventana()->windowFlags() & Qt::WindowStaysOnTopHint);

    display.CartelInicio(QStringLiteral("Proceso"), 0);
    display.setSiempre_Visible(false);
    EXPECT_TRUE(display.ventana()->isVisible());
    EXPECT_FALSE(display.ventana()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(ProgressSignTest, OneSignForTheRunReleasedByTheCleanUpAtExit)
{
    // The reset makes gDisplay() start from a fresh sign. releaseSessionObjects then deletes its
    // window, and the closing reset leaves nothing behind for later tests.
    startup::resetGlobalModule();
    Dll_Display& sign = ui_shared::gDisplay();
    EXPECT_EQ(&ui_shared::gDisplay(), &sign);
    sign.CartelInicio(QStringLiteral("Grabando Stock...."), 0);
    QPointer<Lbf_CtrlDisplay> ventana = sign.ventana();

    startup::releaseSessionObjects();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(ui_shared::gDisplay().ventana(), nullptr);
    startup::resetGlobalModule();
}
