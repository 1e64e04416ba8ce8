#include "RecordingBackend.h"

#include "platform/vb/VbError.h"

namespace testkit {

ado::ProviderFailure lostLinkFailure()
{
    const long number = vb::errnum::E_FAIL;
    return ado::ProviderFailure(number, {ado::Error{number, QStringLiteral("Communication link failure"),
                                                    QStringLiteral("SQLOLEDB"), QStringLiteral("08S01"), 10054}});
}

RecordingBackend::RecordingBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<RecordingState> state)
    : m_inner(std::move(inner)), m_state(std::move(state))
{
}

void RecordingBackend::failWhenTold()
{
    if (m_state->failingExecutes <= 0)
        return;
    --m_state->failingExecutes;
    throw lostLinkFailure();
}

ado::ResultSet RecordingBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    m_state->statements.append(sql);
    failWhenTold();
    return m_inner->execute(sql, params, timeoutSeconds);
}

void RecordingBackend::beginTransaction()
{
    m_state->transactions.append(QStringLiteral("BeginTrans"));
    failWhenTold();
    m_inner->beginTransaction();
}

void RecordingBackend::commitTransaction()
{
    m_state->transactions.append(QStringLiteral("CommitTrans"));
    failWhenTold();
    m_inner->commitTransaction();
}

void RecordingBackend::rollbackTransaction()
{
    m_state->transactions.append(QStringLiteral("RollbackTrans"));
    failWhenTold();
    m_inner->rollbackTransaction();
}

RecordingOpener::RecordingOpener() : m_state(std::make_shared<RecordingState>())
{
    auto state = m_state;
    auto inner = std::make_shared<ado::BackendOpener>();
    *inner = ado::setBackendOpener([state, inner](const ado::ConnectionRequest& request) -> std::unique_ptr<ado::Backend> {
        if (state->failingOpens > 0) {
            --state->failingOpens;
            throw lostLinkFailure();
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
