/*
 * Wraps each backend the program opens in a layer that records every statement and transaction
 * call into a shared RecordingState and, on command, breaks the link or has the server refuse.
 * Every execute, prepared run, begin, commit and rollback goes through counted, which numbers the
 * call, applies a refusal or a cut before it, runs failWhenTold and then the real call, and cuts
 * after it when told. A cut (dieAfter) destroys the wrapped backend, after which every call that
 * reaches inner() throws a lost link. RecordingOpener puts the wrapper over the previous backend
 * opener and puts that opener back when destroyed.
 */
#include "RecordingBackend.h"

#include "platform/vb/VbError.h"

#include <QRegularExpression>

#include <utility>

namespace testkit {

ado::ProviderFailure lostLinkFailure(const QString& sqlState)
{
    const long number = vb::errnum::E_FAIL;
    return ado::ProviderFailure(number, {ado::Error{number, QStringLiteral("Communication link failure"),
                                                    QStringLiteral("SQLOLEDB"), sqlState, 0}});
}

ado::Error serverError(long native, const QString& sqlState, const QString& text)
{
    return ado::Error{vb::errnum::DB_E_ERRORSINCOMMAND, text, QStringLiteral("SQLOLEDB"), sqlState, native};
}

namespace {

// The statements of a batch joined by line ends, blank ones left out.
QStringList batchStatements(const QString& sql)
{
    QStringList statements;
    // Pieces keep their own spacing; only whitespace-only pieces are dropped, so "A\r\n\r\nB"
    // yields "A" and "B".
    for (const QString& piece : sql.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!piece.trimmed().isEmpty())
            statements << piece;
    return statements;
}

} // namespace

// Provider and catalog are cached so providerName and currentCatalog still answer once the wrapped
// backend is gone; `inner` must not be null here.
RecordingBackend::RecordingBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<RecordingState> state)
    : m_inner(std::move(inner)), m_state(std::move(state)), m_provider(m_inner->providerName()),
      m_catalog(m_inner->currentCatalog())
{
}

ado::Backend& RecordingBackend::inner()
{
    // After a cut m_inner is null, so every call routed through here fails as a lost link.
    if (!m_inner)
        throw lostLinkFailure();
    return *m_inner;
}

void RecordingBackend::dieAfter(const QStringList& before)
{
    // The statements ahead of the cut run directly on the wrapped backend, neither counted nor
    // added to callTexts; a refusal among them skips the rest, but the cut still happens.
    try {
        for (const QString& statement : before)
            inner().execute(statement, {}, 0);
    } catch (const ado::ProviderFailure&) {
        // refused before the cut: the link dies all the same
    }
    // Saved before the reset, because currentCatalog falls back to it once the backend is gone.
    m_catalog = inner().currentCatalog();
    m_inner.reset(); // closes the handle: the engine rolls back what was open
    ++m_state->cuts;
    // std::exchange empties onCut before calling it, so it runs for one cut only.
    if (m_state->onCut)
        std::exchange(m_state->onCut, {})();
    throw lostLinkFailure();
}

ado::Error lockTimeOut()
{
    return serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock request time out period exceeded."));
}

bool RecordingBackend::refuses(int call, const QString& text)
{
    RecordingState& s = *m_state;
    // With refuseFromCall 3, calls 3, 4, 5 and onward are refused unless their text is one of the
    // three transaction texts.
    if (s.refuseFromCall > 0 && call >= s.refuseFromCall)
        return text != QLatin1String("BEGIN TRANSACTION") && text != QLatin1String("COMMIT TRANSACTION")
            && text != QLatin1String("ROLLBACK TRANSACTION");
    const bool again = !s.refusedText.isNull() && text == s.refusedText;
    if (call != s.refuseCall && !again)
        return false;
    if (call == s.refuseCall)
        s.refuseCall = 0;
    // With refuseCall 3 and refuseTimes 2: call 3 is refused, refuseTimes drops to 1 and the text
    // is kept; the next send of that text is refused, refuseTimes drops to 0 and the text is
    // cleared.
    s.refusedText = --s.refuseTimes > 0 ? text : QString();
    return true;
}

template <typename Operation>
auto RecordingBackend::counted(const QString& text, Operation operation)
{
    // Numbering comes first, so refused calls and calls on a dead link still take a number.
    const int call = ++m_state->calls;
    m_state->callTexts.append(text);
    // On a dead link the refusal is skipped and the lost link answers instead.
    if (refuses(call, text) && !dead()) {
        const ado::Error refusal = lockTimeOut();
        throw ado::ProviderFailure(refusal.Number, {refusal});
    }
    if (call == m_state->cutBeforeCall && !dead()) {
        m_state->cutBeforeCall = 0;
        dieAfter({});
    }
    const bool cutAfterText = !m_state->cutAfterText.isEmpty() && text.contains(m_state->cutAfterText, Qt::CaseInsensitive);
    if ((call != m_state->cutAfterCall && !cutAfterText) || dead())
        return operation();
    // Both triggers are cleared before the operation runs; its result is dropped, because dieAfter
    // always throws.
    m_state->cutAfterCall = 0;
    m_state->cutAfterText.clear();
    operation();
    dieAfter({});
}

void RecordingBackend::failWhenTold(const QString& text, const QVariantList& params)
{
    // Checked first, so a dead link throws here before any scripted failure is used.
    inner();
    // Counts down on every call that reaches here, prepared runs and transaction calls included.
    if (m_state->failingExecutes > 0) {
        --m_state->failingExecutes;
        dieAfter({});
    }
    if (!m_state->cutAtText.isEmpty() && text.contains(m_state->cutAtText, Qt::CaseInsensitive)) {
        m_state->cutAtText.clear();
        dieAfter({});
    }
    // Taken by each call that reaches here, even when a refusedOnce match replaces it.
    QList<ado::Error> errors = std::exchange(m_state->nextFailure, {});
    // removeOne takes out only the first match, so a text listed twice is refused on two sends.
    if (m_state->refusedOnce.removeOne(text))
        errors = {lockTimeOut()};
    // A bound string value counts as its quoted literal: the value ABC matches the key 'abc'.
    const auto holds = [&](const QString& key) {
        if (text.contains(key, Qt::CaseInsensitive))
            return true;
        for (const QVariant& value : params)
            if (value.typeId() == QMetaType::QString
                && (QLatin1Char('\'') + value.toString() + QLatin1Char('\'')).contains(key, Qt::CaseInsensitive))
                return true;
        return false;
    };
    // Tried only when no failure is set yet; QMap walks its keys in sorted order and the first key
    // held wins.
    for (auto it = m_state->failuresByText.cbegin(); errors.isEmpty() && it != m_state->failuresByText.cend(); ++it)
        if (holds(it.key()))
            errors = it.value();
    if (!errors.isEmpty())
        throw ado::ProviderFailure(errors.first().Number, errors);
}

ado::ResultSet RecordingBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    m_state->statements.append(sql);
    m_state->parameters.append(params);
    // The plan is reset even on a dead link; with "A\nB\nC" and k 2, only "A" runs before the cut,
    // and the batch is never counted in calls.
    if (const int k = std::exchange(m_state->cutBeforeStatement, 0); k > 0 && !dead())
        dieAfter(batchStatements(sql).mid(0, k - 1));
    return counted(sql, [&] {
        failWhenTold(sql);
        return inner().execute(sql, params, timeoutSeconds);
    });
}

class RecordingBackend::RecordedStatement : public ado::Backend::Prepared {
public:
    // Prepares on the wrapped backend at once, so preparing after a cut throws a lost link; the
    // owner must outlive the statement.
    RecordedStatement(RecordingBackend& owner, const QString& sql)
        : m_owner(owner), m_sql(sql), m_inner(owner.inner().prepare(sql))
    {
    }

    long run(const QVariantList& params, int timeoutSeconds) override
    {
        RecordingState& state = *m_owner.m_state;
        state.statements.append(m_sql);
        state.parameters.append(params);
        // Any positive value cuts before the whole run; a prepared text is not split into
        // statements.
        if (std::exchange(state.cutBeforeStatement, 0) > 0 && !m_owner.dead())
            m_owner.dieAfter({});
        // After a cut, failWhenTold's call to inner() throws before m_inner, prepared on the
        // closed handle, could run.
        return m_owner.counted(m_sql, [&] {
            m_owner.failWhenTold(m_sql, params);
            return m_inner->run(params, timeoutSeconds);
        });
    }

private:
    RecordingBackend& m_owner;
    QString m_sql;
    std::unique_ptr<Prepared> m_inner;
};

std::unique_ptr<ado::Backend::Prepared> RecordingBackend::prepare(const QString& sql)
{
    return std::make_unique<RecordedStatement>(*this, sql);
}

void RecordingBackend::beginTransaction(int timeoutSeconds)
{
    // The marker is recorded before the call, so a begin that fails still shows in transactions.
    m_state->transactions.append(QStringLiteral("BeginTrans"));
    // Counted under its SQL text, so text-keyed faults match it and refuseFromCall lets it pass.
    counted(QStringLiteral("BEGIN TRANSACTION"), [&] {
        failWhenTold(QStringLiteral("BEGIN TRANSACTION"));
        inner().beginTransaction(timeoutSeconds);
    });
}

void RecordingBackend::commitTransaction()
{
    m_state->transactions.append(QStringLiteral("CommitTrans"));
    counted(QStringLiteral("COMMIT TRANSACTION"), [&] {
        failWhenTold(QStringLiteral("COMMIT TRANSACTION"));
        inner().commitTransaction();
    });
}

void RecordingBackend::rollbackTransaction()
{
    m_state->transactions.append(QStringLiteral("RollbackTrans"));
    counted(QStringLiteral("ROLLBACK TRANSACTION"), [&] {
        failWhenTold(QStringLiteral("ROLLBACK TRANSACTION"));
        inner().rollbackTransaction();
    });
}

RecordingOpener::RecordingOpener() : m_state(std::make_shared<RecordingState>())
{
    auto state = m_state;
    // The holder is filled once setBackendOpener returns the previous opener; the lambda shares
    // the pointer, so it calls that opener.
    auto inner = std::make_shared<ado::BackendOpener>();
    *inner = ado::setBackendOpener([state, inner](const ado::ConnectionRequest& request) -> std::unique_ptr<ado::Backend> {
        // Every attempt is counted first; opens grows only after the wrapped opener returns a
        // backend.
        ++state->attempts;
        if (state->failingOpens > 0) {
            --state->failingOpens;
            // Thrown before the previous opener is called, so no connection is tried.
            throw lostLinkFailure(state->openFailureState);
        }
        auto backend = std::make_unique<RecordingBackend>((*inner)(request), state);
        ++state->opens;
        return backend;
    });
    m_previous = *inner;
}

RecordingOpener::~RecordingOpener()
{
    ado::setBackendOpener(m_previous);
}

} // namespace testkit
