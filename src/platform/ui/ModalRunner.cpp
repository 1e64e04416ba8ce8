#include "platform/ui/ModalRunner.h"

#include <QDialog>

#include <utility>

namespace ui {

namespace {
ModalHandler& installed()
{
    static ModalHandler handler;
    return handler;
}
} // namespace

int runModal(QDialog& dialog)
{
    // A copy: the handler may install another one while it runs.
    const ModalHandler handler = installed();
    return handler ? handler(dialog) : dialog.exec();
}

ModalHandler setModalHandler(ModalHandler handler)
{
    return std::exchange(installed(), std::move(handler));
}

} // namespace ui
