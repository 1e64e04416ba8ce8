/*
 * Checks the helpers that place widgets in twips at 15 twips per pixel, and the small controls
 * built on them. Qt keys and modifiers become classic key codes and shift masks. A tab control
 * shows one page per tab, and a splitter bar reports mouse positions in twips. A status bar
 * numbers its panels from 1 and finds them by key. Refused values surface as VbError numbers, and
 * the widget keeps its earlier state.
 */
#include "platform/controls/KeyCodes.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/SplitterBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/Twips.h"
#include "platform/vb/VbError.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TwipsTest, ConvertsAtFifteenTwipsPerPixel)
{
    // Conversion rounds to the nearest pixel: 22 twips is 1.47 pixels and gives 1, 23 twips is
    // 1.53 and gives 2, and -150 keeps its sign as -10.
    const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {300, 20}, {855, 57},
                                         {2300, 153}, {22, 1}, {23, 2}, {-150, -10}};
    for (auto [twips, pixels] : cases)
        EXPECT_EQ(controls::twipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(controls::pixelsToTwips(57), 855);
}

TEST(TwipsTest, PlacesAnyWidgetInTwips)
{
    QWidget parent;
    QWidget child(&parent);
    // The arguments are left, top, width and height in twips, each divided by 15: 60, 600, 9000
    // and 3000 become 4, 40, 600 and 200 pixels.
    controls::Move(&child, 60, 600, 9000, 3000);
    EXPECT_EQ(child.geometry(), QRect(4, 40, 600, 200));
    controls::setTop(&child, 300);
    controls::setLeft(&child, 45);
    controls::setWidth(&child, 1500);
    controls::setHeight(&child, 750);
    EXPECT_EQ(controls::Left(&child), 45);
    EXPECT_EQ(controls::Top(&child), 300);
    EXPECT_EQ(controls::Width(&child), 1500);
    EXPECT_EQ(controls::Height(&child), 750);

    // A negative height is refused and the widget stays as it was.
    try {
        controls::setHeight(&child, -15);
        ADD_FAILURE() << "negative height accepted";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    EXPECT_THROW(controls::Move(&child, 0, 0, -1, 10), vb::VbError);
    // This is the geometry left by the four setters above (45, 300, 1500 and 750 twips), and
    // neither refused call changed it.
    EXPECT_EQ(child.geometry(), QRect(3, 20, 100, 50));
}

TEST(KeyCodesTest, QtKeysBecomeClassicCodes)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // Keypad keys get codes of their own: keypad 7 is 103 where the main 7 is 55, and the main-row
    // minus has no code, so it reads 0.
    const Case cases[] = {
        {Qt::Key_F3, {}, 114},       {Qt::Key_F2, {}, 113},         {Qt::Key_A, {}, 65},
        {Qt::Key_Z, {}, 90},         {Qt::Key_7, {}, 55},           {Qt::Key_Return, {}, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_Minus, Qt::KeypadModifier, 109}, {Qt::Key_Delete, {}, 46},
        {Qt::Key_Backspace, {}, 8},  {Qt::Key_Escape, {}, 27},      {Qt::Key_Down, {}, 40},
        {Qt::Key_Minus, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controls::vbKeyCode(c.qtKey, c.modifiers), c.code) << c.qtKey;
    // Shift states add up as a mask: Shift with Control gives 3, and Alt alone gives 4.
    EXPECT_EQ(controls::vbShiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
    EXPECT_EQ(controls::vbShiftState(Qt::AltModifier), 4);
}

class SSTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab.resize(600, 400);
        for (const char* caption :
             {"Solicitudes de Compra", "Solicitud de Cotización", "Anuladas"})
            tab.addTab(QString::fromUtf8(caption));
    }
    controls::SSTab tab;
};

TEST_F(SSTabTest, ShowsOnePageAndReportsTheTabLeft)
{
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    QSignalSpy clicks(&tab, &controls::SSTab::Click);
    EXPECT_EQ(tab.Tabs(), 3);
    EXPECT_EQ(tab.Tab(), 0);
    EXPECT_EQ(tab.TabCaption(1), QString::fromUtf8("Solicitud de Cotización"));
    EXPECT_TRUE(tab.page(0)->isVisible());

    tab.setTab(2);
    ASSERT_EQ(clicks.count(), 1);
    // The Click signal carries the tab that was left, 0 here, not the one just shown.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(tab.page(2)->isVisible());
    EXPECT_FALSE(tab.page(0)->isVisible());

    tab.setTabCaption(2, "Otra");
    EXPECT_EQ(tab.TabCaption(2), "Otra");
    EXPECT_THROW(tab.setTab(3), vb::VbError);
}

TEST_F(SSTabTest, HidingTheShownTabShowsAnotherOne)
{
    tab.setTab(0);
    tab.setTabVisible(0, false);
    EXPECT_FALSE(tab.TabVisible(0));
    EXPECT_NE(tab.Tab(), 0);
    EXPECT_TRUE(tab.TabVisible(tab.Tab()));
    tab.setTabVisible(0, true);
    tab.setTab(0);
    EXPECT_EQ(tab.Tab(), 0);
}

TEST_F(SSTabTest, ControlsOnAPageUseTheTabsCoordinates)
{
    QWidget list(tab.page(0));
    controls::Move(&list, 60, 600, 3000, 1500);
    // Pages share the tab control's origin, so 60 and 600 twips land at pixel (4, 40) of the tab
    // itself.
    EXPECT_EQ(list.mapTo(&tab, QPoint(0, 0)), QPoint(4, 40));
}

TEST(SplitterBarTest, ReportsPressAndReleaseRelativeToTheBarInTwips)
{
    QWidget window;
    controls::SplitterBar bar(&window);
    bar.setGeometry(0, 100, 300, 4);
    EXPECT_EQ(bar.cursor().shape(), Qt::SizeVerCursor);
    QSignalSpy downs(&bar, &controls::SplitterBar::MouseDown);
    QSignalSpy ups(&bar, &controls::SplitterBar::MouseUp);
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(10, 2));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(10, -20));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);
    ASSERT_EQ(ups.count(), 1);
    // Release positions are relative to the bar and converted to twips: 10 and -20 pixels become
    // 150 and -300, negative above the bar.
    EXPECT_EQ(ups.at(0).at(2).toInt(), 150);
    EXPECT_EQ(ups.at(0).at(3).toInt(), -300);
}

} // namespace

namespace {

TEST(StatusBarTest, PanelsAreNumberedFromOneAndFoundByKey)
{
    controls::StatusBar bar;
    EXPECT_EQ(bar.AddPanel("Usuario", "ana"), 1);
    EXPECT_EQ(bar.AddPanel("Base"), 2);
    bar.setPanelText(2, "Demo");
    // Keys match without regard to case, so "base" finds the panel added as "Base", and an unknown
    // key gives 0 rather than an error.
    EXPECT_EQ(bar.PanelText(bar.PanelIndex("base")), "Demo");
    EXPECT_EQ(bar.PanelKey(1), "Usuario");
    EXPECT_EQ(bar.PanelIndex("otra"), 0);
    EXPECT_THROW(bar.PanelText(3), vb::VbError);
    EXPECT_THROW(bar.AddPanel("USUARIO"), vb::VbError);
    EXPECT_EQ(bar.PanelCount(), 2);
}

} // namespace
