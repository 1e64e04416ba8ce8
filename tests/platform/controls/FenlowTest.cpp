#include "platform/controls/Fenlow.h"
#include "platform/controls/KeyCodes.h"

#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using controls::Fenlow;
namespace vbkey = controls::vbkey;

namespace {

QString lastWord(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

// The words the main window acts on: every one has a button.
TEST(FenlowTest, EachButtonRaisesItsWord)
{
    Fenlow bar;
    QSignalSpy commands(&bar, &Fenlow::Comando);
    QSet<QString> words;
    for (int number = 1; number <= Fenlow::ButtonCount; ++number) {
        bar.button(number)->click();
        ASSERT_EQ(commands.count(), number);
        words << lastWord(commands);
        EXPECT_EQ(lastWord(commands), QString::fromLatin1(Fenlow::Buttons()[number - 1].word));
    }
    const QSet<QString> expected = {"NUEVO", "BORRAR",   "GRABAR", "PLANILLA",
                                    "CONSULTAR", "REPORTE", "CERRAR", "CANCELAR"};
    EXPECT_EQ(words, expected);
    // Boton5 is the look-up of the focused field.
    EXPECT_EQ(QString::fromLatin1(Fenlow::Buttons()[4].word), "CONSULTAR");
}

TEST(FenlowTest, DisabledButtonRaisesNothing)
{
    Fenlow bar;
    QSignalSpy commands(&bar, &Fenlow::Comando);
    for (int number = 1; number <= Fenlow::ButtonCount; ++number) {
        const QByteArray name = "Boton" + QByteArray::number(number);
        EXPECT_TRUE(bar.property(name).toBool()) << name.constData();
        ASSERT_TRUE(bar.setProperty(name, false));
        EXPECT_FALSE(bar.Boton(number));
        bar.button(number)->click();
    }
    EXPECT_EQ(commands.count(), 0);
    bar.setBoton6(true);
    EXPECT_TRUE(bar.button(6)->isEnabled());
}

// A button follows the state its row names: the detail states Boton2, 7
// and 8 leave Grabar, Planilla and Imprimir at hand.
TEST(FenlowTest, EachButtonFollowsTheStateItsRowNames)
{
    Fenlow bar;
    for (int state : {2, 7, 8})
        bar.setBoton(state, false);
    for (int number = 1; number <= Fenlow::ButtonCount; ++number)
        EXPECT_TRUE(bar.button(number)->isEnabled()) << Fenlow::Buttons()[number - 1].word;
    bar.setBoton1(false);
    for (const Fenlow::Button& b : Fenlow::Buttons())
        EXPECT_EQ(bar.button(b.number)->isEnabled(), b.enabledBy != 1) << b.word;
    QSignalSpy commands(&bar, &Fenlow::Comando);
    int keyCode = vbkey::F(8);
    bar.ProcesaTecla(keyCode);
    EXPECT_EQ(commands.count(), 0);
    bar.setBoton1(true);
    bar.ProcesaTecla(keyCode);
    EXPECT_EQ(lastWord(commands), "REPORTE");
}

struct KeyCase {
    int keyCode;
    const char* word; // nullptr: no command, key left as it came
};

TEST(FenlowTest, ProcesaTeclaTurnsKeysIntoWords)
{
    const KeyCase cases[] = {
        // F5 opens a field's look-up, the suite's convention; saving is on F9.
        {vbkey::F(2), "NUEVO"},      {vbkey::F(5), "CONSULTAR"}, {vbkey::F(9), "GRABAR"},
        {vbkey::F(3), nullptr},
        {vbkey::F(6), "BORRAR"},     {vbkey::F(7), "PLANILLA"},  {vbkey::F(8), "REPORTE"},
        {vbkey::Escape, "CANCELAR"}, {vbkey::F(1), nullptr},     {vbkey::F(4), nullptr},
        {vbkey::Return, nullptr},    {vbkey::A + 13, nullptr},   {0, nullptr},
    };
    Fenlow bar;
    QSignalSpy commands(&bar, &Fenlow::Comando);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keyCode);
        commands.clear();
        int keyCode = c.keyCode;
        bar.ProcesaTecla(keyCode);
        if (c.word) {
            ASSERT_EQ(commands.count(), 1);
            EXPECT_EQ(lastWord(commands), c.word);
            EXPECT_EQ(keyCode, 0);
        } else {
            EXPECT_EQ(commands.count(), 0);
            EXPECT_EQ(keyCode, c.keyCode);
        }
    }
}

TEST(FenlowTest, KeyOfADisabledButtonDoesNothing)
{
    Fenlow bar;
    QSignalSpy commands(&bar, &Fenlow::Comando);
    bar.setBoton5(false);
    int keyCode = vbkey::F(5);
    bar.ProcesaTecla(keyCode);
    EXPECT_EQ(commands.count(), 0);
    EXPECT_EQ(keyCode, vbkey::F(5));
}

TEST(FenlowTest, EveryKeyRunsOneButtonAndCaptionsAreSpanish)
{
    QSet<int> keys;
    for (const Fenlow::Button& b : Fenlow::Buttons()) {
        if (b.keyCode == Fenlow::NoKey)
            continue;
        EXPECT_FALSE(keys.contains(b.keyCode)) << b.word;
        keys << b.keyCode;
    }
    Fenlow bar;
    EXPECT_EQ(bar.button(4)->text(), "Cerrar");
    EXPECT_TRUE(bar.button(4)->toolTip().contains(QChar(0x00F3))) << "aplicación";
}

TEST(FenlowTest, StyleBarSetByNameChoosesFlatOrRaised)
{
    Fenlow bar;
    EXPECT_EQ(bar.StyleBar(), 1);
    EXPECT_TRUE(bar.button(1)->autoRaise());
    ASSERT_TRUE(bar.setProperty("StyleBar", 0));
    EXPECT_EQ(bar.StyleBar(), 0);
    EXPECT_FALSE(bar.button(1)->autoRaise());
}

} // namespace
