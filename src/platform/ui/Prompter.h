#pragma once

#include "platform/vb/Answer.h"

#include <QString>

#include <optional>

namespace ui {

// Classic message-box style codes: buttons + icon + default button.
namespace style {
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
} // namespace style

// Classic answers.
namespace answer = vb::answer;

// Every message box and input box of the program goes through the current
// prompter, so tests can answer them.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows `prompt` with the style's buttons and icon under `title`
    // (the application's title when empty) and returns the classic answer.
    virtual int MsgBox(const QString& prompt, int buttons = style::vbOKOnly,
                       const QString& title = {}) = 0;

    // Asks for a text; nullopt when cancelled. `masked` hides what is typed.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title = {},
                                            const QString& defaultText = {},
                                            bool masked = false) = 0;
};

// The prompter in force (a Qt one unless a test installed another).
Prompter& prompter();
// Installs `p` (not owned; nullptr restores the Qt prompter) and returns the previous one.
Prompter* setPrompter(Prompter* p);

} // namespace ui
