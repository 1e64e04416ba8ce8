/*
 * Installs itself as the prompter and restores the previous one on destruction. MsgBox records
 * each box, then uses the next queued answer and checks its expected prompt part; only an empty
 * queue falls back to answerEvery, and with neither the test fails and the box gets Cancel.
 * InputBox records each box and takes queued texts the same way, returning nullopt when none is
 * left.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace testkit {

ScriptedPrompter::ScriptedPrompter() : m_previous(ui::setPrompter(this))
{
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Leftovers fail the test; an answerEvery fallback that never fired is not reported.
    ui::setPrompter(m_previous);
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " scripted message-box answer(s) never used";
    if (!m_texts.empty())
        ADD_FAILURE() << m_texts.size() << " scripted input-box answer(s) never used";
}

ScriptedPrompter& ScriptedPrompter::answer(int answer)
{
    m_answers.push_back({std::nullopt, answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect(const QString& promptPart, int answer)
{
    m_answers.push_back({promptPart, answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerEvery(int answer, int atMost)
{
    m_everyAnswer = answer;
    m_everyLeft = atMost;
    return *this;
}

ScriptedPrompter& ScriptedPrompter::input(std::optional<QString> text)
{
    m_texts.push_back(std::move(text));
    return *this;
}

int ScriptedPrompter::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    m_boxes.push_back({prompt, buttons, title});
    if (m_answers.empty() && m_everyAnswer) {
        // With atMost 50, boxes 1 to 50 get the answer; box 51 fails and gets Abort, and with the
        // fallback reset, later boxes count as unexpected.
        if (m_everyLeft-- > 0)
            return *m_everyAnswer;
        // The size minus one leaves out the box just recorded.
        ADD_FAILURE() << "Still boxes after " << m_boxes.size() - 1 << ": \"" << prompt.toStdString() << "\"";
        m_everyAnswer.reset();
        return ui::answer::vbAbort;
    }
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << prompt.toStdString() << "\" (title \""
                      << title.toStdString() << "\", style " << buttons << ")";
        return ui::answer::vbCancel;
    }
    const ScriptedAnswer next = m_answers.front();
    m_answers.pop_front();
    // A mismatch fails the test, but the answer is still used up and returned.
    if (next.promptPart && !prompt.contains(*next.promptPart))
        ADD_FAILURE() << "Message box \"" << prompt.toStdString() << "\" does not show \""
                      << next.promptPart->toStdString() << "\"";
    return next.answer;
}

std::optional<QString> ScriptedPrompter::InputBox(const QString& prompt, const QString& title,
                                                  const QString& defaultText, bool masked)
{
    m_inputs.push_back({prompt, title, defaultText, masked});
    if (m_texts.empty()) {
        ADD_FAILURE() << "Unexpected input box: \"" << prompt.toStdString() << "\" (title \""
                      << title.toStdString() << "\")";
        return std::nullopt;
    }
    std::optional<QString> next = m_texts.front();
    m_texts.pop_front();
    return next;
}

} // namespace testkit
