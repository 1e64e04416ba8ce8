#include "ui_shared/ProgressSign.h"

#include "startup/GlobalModule.h"
#include "ui_shared/Dll_Display.h"

#include <QCoreApplication>

#include <memory>

namespace ui_shared {

namespace {

std::unique_ptr<Dll_Display>& slot()
{
    static std::unique_ptr<Dll_Display> display;
    return display;
}

} // namespace

Dll_Display& gDisplay()
{
    std::unique_ptr<Dll_Display>& display = slot();
    if (!display) {
        display = std::make_unique<Dll_Display>();
        startup::setProgressSignRelease(&releaseDisplay);
        // A run that ends without the clean-up still closes the window while
        // the application is there.
        static const bool once = (qAddPostRoutine(&releaseDisplay), true);
        (void)once;
    }
    return *display;
}

void releaseDisplay()
{
    slot().reset();
}

} // namespace ui_shared
