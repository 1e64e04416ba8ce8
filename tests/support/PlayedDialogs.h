#pragma once

#include "platform/ui/ModalRunner.h"

#include <utility>

namespace testkit {

// Plays the user at every modal dialog shown while it lives: `handler` gets
// the dialog instead of an event loop and returns its result.
class PlayedDialogs {
public:
    explicit PlayedDialogs(ui::ModalHandler handler) : m_previous(ui::setModalHandler(std::move(handler))) {}
    ~PlayedDialogs() { ui::setModalHandler(m_previous); }
    PlayedDialogs(const PlayedDialogs&) = delete;
    PlayedDialogs& operator=(const PlayedDialogs&) = delete;

private:
    ui::ModalHandler m_previous;
};

} // namespace testkit
