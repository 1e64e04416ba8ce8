#include "RecordingBackend.h"

#include "platform/vb/VbError.h"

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

RecordingBackend::RecordingBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<RecordingState> state)
    : m_inner(std::move(inner)), m_state(std::move(state))
{
}

void RecordingBackend::failWhenTold(const QString& text)
{
    if (m_state->failingExecutes > 0) {
        --m_state->failingExecutes;
        throw lostLinkFailure();
    }
    QList<ado::Error> errors = std::exchange(m_state->nextFailure, {});
    for (auto it = m_state->failuresByText.cbegin(); errors.isEmpty() && it != m_state->failuresByText.cend(); ++it)
        if (text.contains(it.key(), Qt::CaseInsensitive))
            errors = it.value();
    if (!errors.isEmpty())
        throw ado::ProviderFailure(errors.first().Number, errors);
}

ado::ResultSet RecordingBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    m_state->statements.append(sql);
    failWhenTold(sql);
    return m_inner->execute(sql, params, timeoutSeconds);
}

void RecordingBackend::beginTransaction()
{
    m_state->transactions.append(QStringLiteral("BeginTrans"));
    failWhenTold(QStringLiteral("BEGIN TRANSACTION"));
    m_inner->beginTransaction();
}

void RecordingBackend::commitTransaction()
{
    m_state->transactions.append(QStringLiteral("CommitTrans"));
    failWhenTold(QStringLiteral("COMMIT TRANSACTION"));
    m_inner->commitTransaction();
}

void RecordingBackend::rollbackTransaction()
{
    m_state->transactions.append(QStringLiteral("RollbackTrans"));
    failWhenTold(QStringLiteral("ROLLBACK TRANSACTION"));
    m_inner->rollbackTransaction();
}

RecordingOpener::RecordingOpener() : m_state(std::make_shared<RecordingState>())
{
    auto state = m_state;
    auto inner = std::make_shared<ado::BackendOpener>();
    *inner = ado::setBackendOpener([state, inner](const ado::ConnectionRequest& request) -> std::unique_ptr<ado::Backend> {
        ++state->attempts;
        if (state->failingOpens > 0) {
            --state->failingOpens;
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
