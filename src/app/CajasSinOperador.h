#pragma once

#include "platform/ui/Prompter.h"

// Once the session is ending (a logout or a service stop) nobody is left to
// answer a box, and one that waited would hold the stop: each box answers at
// once as a closed one does (Cancelar) and its text goes to the user's error
// log instead of the screen.
class CajasSinOperador : public ui::Prompter {
public:
    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool masked) override;
};
