#pragma once

#include "platform/ui/Prompter.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace testkit {

// A message box as the program showed it.
struct ShownBox {
    QString prompt;
    int style = 0;
    QString title;
};

// An input box as the program showed it.
struct ShownInput {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false;
};

// Plays the user at every message and input box while it lives: answers come
// from a queue, every box is recorded, and a box nobody scripted fails the
// test (and gets Cancel, so nothing waits). Answers left over when it goes
// out of scope fail the test too: a box the test expected never came.
//
//   ScriptedPrompter prompts;
//   prompts.answer(ui::answer::vbRetry).answer(ui::answer::vbIgnore);
//   ... run the code ...
//   EXPECT_EQ(prompts.boxes().size(), 2u);
class ScriptedPrompter : public ui::Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // The next message box gets `answer`.
    ScriptedPrompter& answer(int answer);
    // The next message box must show a prompt containing `promptPart`; it gets `answer`.
    ScriptedPrompter& expect(const QString& promptPart, int answer);
    // Once the queued answers are used, every message box gets `answer`; past
    // `atMost` such boxes the test fails (a loop of boxes the answer cannot
    // end) and the box gets Abort instead.
    ScriptedPrompter& answerEvery(int answer, int atMost = 50);
    // The next input box returns `text` (nullopt: the user cancels).
    ScriptedPrompter& input(std::optional<QString> text);

    const std::vector<ShownBox>& boxes() const { return m_boxes; }
    const std::vector<ShownInput>& inputs() const { return m_inputs; }

    int MsgBox(const QString& prompt, int buttons = ui::style::vbOKOnly,
               const QString& title = {}) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {},
                                    bool masked = false) override;

private:
    struct ScriptedAnswer {
        std::optional<QString> promptPart;
        int answer;
    };

    ui::Prompter* m_previous;
    std::deque<ScriptedAnswer> m_answers;
    std::optional<int> m_everyAnswer;
    int m_everyLeft = 0;
    std::deque<std::optional<QString>> m_texts;
    std::vector<ShownBox> m_boxes;
    std::vector<ShownInput> m_inputs;
};

} // namespace testkit
