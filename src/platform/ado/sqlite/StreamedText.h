#pragma once

#include "platform/ado/sqlite/SqlServerDialect.h"

#include <QList>

#include <exception>
#include <functional>

namespace ado::sqlite {

// Runs a text's statements as they are translated, so a long script's
// translations are never all held at once. It does so once the text is
// known to hold more than one statement and a transaction is open, inside a
// savepoint of its own: a statement the dialect refuses further on still
// leaves the whole text unrun, as when every statement was translated first.
// A text of one statement, or one run outside a transaction, is held whole
// and run once its translation ends; so is the rest of a text from a
// statement that begins or ends a transaction on, after the savepoint ends.
// A statement that fails while the text streams ends the run: the rest is
// still translated (a refusal there undoes the text and is the error) but
// not run, and the failure is raised when the text ends.
class StreamedText {
public:
    struct Steps {
        // Runs one statement; `alone` when it is the text's only one.
        std::function<void(const TranslatedStatement&, bool alone)> run;
        std::function<bool()> inTransaction;
        // Runs a savepoint statement, raising a failure.
        std::function<void(const QString&)> control;
    };

    explicit StreamedText(Steps steps);

    // The next statement of the text, as translated.
    void add(TranslatedStatement&& statement);
    // The translation ended: the savepoint ends, what is held runs, and a
    // failure met meanwhile is raised.
    void finish();
    // The translation refused the text: what ran of it is undone.
    void refused();

private:
    void runNow(const TranslatedStatement& statement);
    // Ends the savepoint, quietly when the failure to tell is another.
    void release(bool quietly);

    Steps m_steps;
    QList<TranslatedStatement> m_held;
    bool m_opened = false;    // the savepoint is open
    bool m_streaming = false; // statements run as they come
    std::exception_ptr m_failure;
};

} // namespace ado::sqlite
