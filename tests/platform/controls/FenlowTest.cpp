/*
 * Tests Fenlow, a button bar that emits Comando with a word when a button is clicked or its key is
 * handled. Properties named Boton plus a number enable or disable the buttons, and one state can
 * govern several buttons or none. ProcesaTecla maps key codes to the words of enabled buttons and
 * sets the code to 0 only when it emits. lastWord reads the latest emission from a QSignalSpy.
 */
#include "platform/controls/Fenlow.h"
#include "platform/controls/KeyCodes.h"

#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

using controls::Fenlow;
namespace vbkey = controls::vbkey;

namespace {

// Gives the first argument of the latest Comando emission, or an empty string before any emission.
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
    // Button numbers start at 1 while Buttons() is zero-based, hence number - 1. The count equals
    // number after every click, so each click emits exactly once.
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
        // Each state starts true and can be set by name through the property system. After that,
        // Boton(number) reads false.
        EXPECT_TRUE(bar.property(name).toBool()) << name.constData();
        ASSERT_TRUE(bar.setProperty(name, false));
        EXPECT_FALSE(bar.Boton(number));
    }
    for (int number = 1; number <= Fenlow::ButtonCount; ++number)
        bar.button(number)->click();
    EXPECT_EQ(commands.count(), 0);
    // The state number and the button number differ here: Boton7 governs button 6.
    bar.setBoton7(true);
    EXPECT_TRUE(bar.button(6)->isEnabled());
}

// A button follows the state its row names: Grabar follows Boton2 and
// Borrar Boton7, so a window that keeps those False keeps both greyed and
// their keys idle; Boton6 and Boton8 grey nothing.
TEST(FenlowTest, EachButtonFollowsTheStateItsRowNames)
{
    // A fresh bar is built for each state, so exactly one state is false at a time. State 1 greys
    // three words, while states 6 and 8 grey none.
    const std::map<int, QSet<QString>> greyedBy = {
        {1, {"NUEVO", "PLANILLA", "REPORTE"}},
        {2, {"GRABAR"}},
        {3, {"CANCELAR"}},
        {4, {"CERRAR"}},
        {5, {"CONSULTAR"}},
        {6, {}},
        {7, {"BORRAR"}},
        {8, {}},
    };
    for (const auto& [state, words] : greyedBy) {
        SCOPED_TRACE(state);
        Fenlow bar;
        bar.setBoton(state, false);
        QSet<QString> greyed;
        for (const Fenlow::Button& b : Fenlow::Buttons())
            if (!bar.button(b.number)->isEnabled())
                greyed << QString::fromLatin1(b.word);
        EXPECT_EQ(greyed, words);
    }
    Fenlow bar;
    QSignalSpy commands(&bar, &Fenlow::Comando);
    bar.setBoton2(false);
    bar.setBoton7(false);
    // F9 and F6 are GRABAR's and BORRAR's keys. With their states false, the code comes back
    // unchanged and nothing is emitted.
    for (int key : {vbkey::F(9), vbkey::F(6)}) {
        int keyCode = key;
        bar.ProcesaTecla(keyCode);
        EXPECT_EQ(keyCode, key);
    }
    EXPECT_EQ(commands.count(), 0);
    bar.setBoton7(true);
    int keyCode = vbkey::F(6);
    bar.ProcesaTecla(keyCode);
    EXPECT_EQ(lastWord(commands), "BORRAR");
}

struct KeyCase {
    int keyCode;
    const char* word; // nullptr: no command, key left as it came
};

TEST(FenlowTest, ProcesaTeclaTurnsKeysIntoWords)
{
    // F3, F1, F4, Return, a letter and 0 are bound to no button. A handled key is zeroed in place,
    // because ProcesaTecla takes the code by reference.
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
        // Clearing the spy makes the count check only this key's emissions.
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
        // Buttons without a key are skipped. Each remaining key must belong to exactly one button.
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
    // StyleBar defaults to 1, with auto-raised buttons. Setting it to 0 by name makes the buttons
    // stay flat.
    EXPECT_EQ(bar.StyleBar(), 1);
    EXPECT_TRUE(bar.button(1)->autoRaise());
    ASSERT_TRUE(bar.setProperty("StyleBar", 0));
    EXPECT_EQ(bar.StyleBar(), 0);
    EXPECT_FALSE(bar.button(1)->autoRaise());
}

} // namespace
