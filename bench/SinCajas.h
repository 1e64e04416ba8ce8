#pragma once

#include "platform/ui/Prompter.h"

#include <iostream>
#include <optional>

// A prompter for benchmarks: any box is a failure of the run, counted and
// written to the error stream.
class SinCajas : public ui::Prompter {
public:
    int cajas = 0;
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        ++cajas;
        std::cerr << "box: " << prompt.toStdString() << '\n';
        return ui::answer::vbOK;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
};
