/*
 * Runs the statements translated from one text either as they arrive or all at the end. The first
 * two are held; if the connection is in a transaction and neither begins, ends or marks one, a
 * savepoint is opened. They and every later statement then run at once, the first failure being
 * stored and later statements skipped. Otherwise statements wait for finish, which releases any
 * savepoint, then rethrows a stored failure or runs what is held; refused rolls back to the
 * savepoint instead.
 */
#include "platform/ado/sqlite/StreamedText.h"

#include <utility>

namespace ado::sqlite {

namespace {

const QString kSavepoint = QStringLiteral("SAVEPOINT streamed_text");
const QString kRelease = QStringLiteral("RELEASE streamed_text");
const QString kUndo = QStringLiteral("ROLLBACK TO streamed_text");

// Whether a translated statement begins, ends or marks a transaction: a
// savepoint of this run could not stay open across it.
bool movesTransaction(const TranslatedStatement& statement)
{
    // Statements carrying values are inserts and never count.
    if (!statement.values.isEmpty())
        return false; // a plain INSERT
    const QString& text = statement.text;
    qsizetype n = 0;
    while (n < text.size() && text[n].isLetter())
        ++n;
    const QStringView word = QStringView(text).left(n);
    for (const char* w : {"BEGIN", "COMMIT", "ROLLBACK", "END", "SAVEPOINT", "RELEASE"})
        if (word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

StreamedText::StreamedText(Steps steps) : m_steps(std::move(steps)) {}

void StreamedText::add(TranslatedStatement&& statement)
{
    if (m_failure)
        return;
    // A statement that moves the transaction ends streaming, and it and every later one wait for
    // finish.
    if (m_streaming && !movesTransaction(statement)) {
        runNow(statement);
        return;
    }
    m_streaming = false;
    m_held.append(std::move(statement));
    if (m_opened || m_held.size() != 2 || movesTransaction(m_held[0]) || movesTransaction(m_held[1])
        || !m_steps.inTransaction())
        return;
    m_steps.control(kSavepoint);
    m_opened = m_streaming = true;
    for (const TranslatedStatement& held : std::exchange(m_held, {}))
        runNow(held);
}

void StreamedText::runNow(const TranslatedStatement& statement)
{
    if (m_failure)
        return;
    try {
        m_steps.run(statement, false);
    } catch (...) {
        m_failure = std::current_exception();
    }
}

void StreamedText::finish()
{
    if (m_failure) {
        release(true);
        std::rethrow_exception(m_failure);
    }
    // alone is true only for a single statement run without a savepoint.
    const bool alone = !m_opened && m_held.size() == 1;
    release(false);
    for (const TranslatedStatement& held : std::exchange(m_held, {}))
        m_steps.run(held, alone);
}

void StreamedText::refused()
{
    if (m_opened && m_steps.inTransaction()) {
        try {
            m_steps.control(kUndo);
        } catch (...) {
            // the refusal is the error to tell
        }
    }
    release(true);
}

// A failure that ended the transaction took the savepoint with it.
void StreamedText::release(bool quietly)
{
    if (!m_opened || !m_steps.inTransaction())
        return;
    m_opened = false;
    try {
        m_steps.control(kRelease);
    } catch (...) {
        if (!quietly)
            throw;
    }
}

} // namespace ado::sqlite
