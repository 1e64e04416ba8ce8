/*
 * Holds the test prompter, not owned; prompter() falls back to one QtPrompter made on first use.
 */
#include "platform/ui/Prompter.h"

#include "platform/ui/QtPrompter.h"

#include <utility>

namespace ui {

namespace {
Prompter* installed = nullptr;
} // namespace

Prompter& prompter()
{
    static QtPrompter qtPrompter;
    return installed ? *installed : qtPrompter;
}

Prompter* setPrompter(Prompter* p)
{
    return std::exchange(installed, p);
}

} // namespace ui
