/*
 * Translates Qt key codes and modifiers into classic key codes and shift-state bits. Digits,
 * letters and function keys map by their offset from the start of each range; other keys are
 * looked up, first in the keypad operator table when the keypad modifier is set, then in the
 * named-key table, and an unknown key gives 0. Modifiers become a bit set, each modifier adding
 * its own mask.
 */
#include "platform/controls/KeyCodes.h"

#include <QKeyEvent>

namespace controls {

namespace {

struct KeyPair {
    int qt;
    int vb;
};

// Keys whose classic code is not a letter, a digit or a function key.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, vbkey::Back},    {Qt::Key_Tab, vbkey::Tab},
    {Qt::Key_Backtab, vbkey::Tab},       {Qt::Key_Clear, vbkey::Clear},
    {Qt::Key_Return, vbkey::Return},     {Qt::Key_Enter, vbkey::Return},
    {Qt::Key_Shift, vbkey::Shift},       {Qt::Key_Control, vbkey::Control},
    {Qt::Key_Alt, vbkey::Menu},          {Qt::Key_Pause, vbkey::Pause},
    {Qt::Key_CapsLock, vbkey::Capital},  {Qt::Key_Escape, vbkey::Escape},
    {Qt::Key_Space, vbkey::Space},       {Qt::Key_PageUp, vbkey::PageUp},
    {Qt::Key_PageDown, vbkey::PageDown}, {Qt::Key_End, vbkey::End},
    {Qt::Key_Home, vbkey::Home},         {Qt::Key_Left, vbkey::Left},
    {Qt::Key_Up, vbkey::Up},             {Qt::Key_Right, vbkey::Right},
    {Qt::Key_Down, vbkey::Down},         {Qt::Key_Insert, vbkey::Insert},
    {Qt::Key_Delete, vbkey::Delete},     {Qt::Key_NumLock, vbkey::NumLock},
    {Qt::Key_ScrollLock, vbkey::ScrollLock},
};

// Operator keys of the keypad.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, vbkey::Multiply}, {Qt::Key_Plus, vbkey::Add},
    {Qt::Key_Minus, vbkey::Subtract},    {Qt::Key_Period, vbkey::Decimal},
    {Qt::Key_Comma, vbkey::Decimal},     {Qt::Key_Slash, vbkey::Divide},
};

// Linear scan over a short table; 0 when no entry matches, which callers take as no code.
int lookUp(const KeyPair* first, const KeyPair* last, int qtKey)
{
    for (auto* p = first; p != last; ++p)
        if (p->qt == qtKey)
            return p->vb;
    return 0;
}

} // namespace

int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? vbkey::Numpad0 : vbkey::Key0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vbkey::A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16)
        return vbkey::F1 + (qtKey - Qt::Key_F1);
    // Only keypad keys try the operator table, so a main-row '+' or '*' finds no code and gives 0,
    // while keypad arrows and Enter fall through to the named keys.
    if (keypad) {
        if (int code = lookUp(std::begin(kKeypadKeys), std::end(kKeypadKeys), qtKey))
            return code;
    }
    return lookUp(std::begin(kNamedKeys), std::end(kNamedKeys), qtKey);
}

int vbKeyCode(const QKeyEvent& event)
{
    return vbKeyCode(event.key(), event.modifiers());
}

int vbShiftState(Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Shift gives ShiftMask | CtrlMask; other modifiers, such as Meta or Keypad, add nothing.
    int shift = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        shift |= vbshift::ShiftMask;
    if (modifiers.testFlag(Qt::ControlModifier))
        shift |= vbshift::CtrlMask;
    if (modifiers.testFlag(Qt::AltModifier))
        shift |= vbshift::AltMask;
    return shift;
}

} // namespace controls
