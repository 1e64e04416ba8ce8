#pragma once

#include <functional>

class QDialog;

namespace ui {

using ModalHandler = std::function<int(QDialog&)>;

// Shows `dialog` modally and returns its result (QDialog::exec()), or, while a
// test has installed a handler, lets the handler play the user and returns
// what it returns, without entering an event loop.
int runModal(QDialog& dialog);

// Installs a handler (an empty one restores exec()); returns the previous one.
ModalHandler setModalHandler(ModalHandler handler);

} // namespace ui
