#pragma once

#include "platform/ui/Prompter.h"

#include <QMessageBox>

#include <memory>

class QInputDialog;
class QWidget;

namespace ui {

// The prompter of the running program: QMessageBox and QInputDialog with the
// classic buttons, icon and default button.
class QtPrompter : public Prompter {
public:
    int MsgBox(const QString& prompt, int buttons = style::vbOKOnly,
               const QString& title = {}) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {},
                                    bool masked = false) override;

    // The boxes as they are shown, apart so they can be checked without a user.
    static std::unique_ptr<QMessageBox> buildMessageBox(const QString& prompt, int buttons,
                                                        const QString& title,
                                                        QWidget* parent = nullptr);
    static std::unique_ptr<QInputDialog> buildInputDialog(const QString& prompt,
                                                          const QString& title,
                                                          const QString& defaultText,
                                                          bool masked, QWidget* parent = nullptr);
    // The classic answer of a pressed button (vbCancel when the box was closed).
    static int answerOf(QMessageBox::StandardButton button);
};

} // namespace ui
