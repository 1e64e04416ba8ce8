#pragma once

#include <Qt>

class QKeyEvent;

namespace controls {

// The classic key codes that key-down handlers receive and pass on
// (KeyCode), and the classic shift-state bits.
namespace vbkey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Pause = 19;
constexpr int Capital = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Key0 = 48;      // '0'..'9' are 48..57
constexpr int A = 65;         // 'A'..'Z' are 65..90
constexpr int Numpad0 = 96;   // keypad digits are 96..105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;       // F1..F16 are 112..127
constexpr int F(int n) { return F1 + n - 1; }
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
} // namespace vbkey

namespace vbshift {
constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;
} // namespace vbshift

// The classic code of a Qt key (keypad keys need the keypad modifier);
// 0 for a key that has none.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int vbKeyCode(const QKeyEvent& event);

// The classic Shift argument: Shift 1, Ctrl 2, Alt 4, added together.
int vbShiftState(Qt::KeyboardModifiers modifiers);

} // namespace controls
