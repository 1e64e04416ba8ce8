#include "platform/ado/PreparedStatement.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/vb/VbError.h"

namespace ado {

PreparedStatement::PreparedStatement(Connection& connection, const QString& commandText)
    : m_connection(connection), m_text(commandText)
{
    m_connection.prepareOnProvider([&](Backend& b) { readOn(b); });
    if (m_connection.InTransaction())
        m_transaction = m_connection.transactionNumber();
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::readOn(Backend& backend)
{
    m_prepared = backend.prepare(m_text);
    m_link = m_connection.linkNumber();
}

// The transaction it was read in is still the one open: its link died before
// the server answered anything of it and it began again on a mended link.
bool PreparedStatement::transactionBegunAgain() const
{
    return m_transaction != 0 && m_connection.InTransaction() && m_connection.transactionNumber() == m_transaction;
}

void PreparedStatement::Execute(const QVariantList& params, long* recordsAffected)
{
    long changed = -1;
    m_connection.runOnProvider([&](Backend& b) {
        // The statement belongs to the link it was read on; it is read again
        // only for the transaction it was read in.
        if (m_connection.linkNumber() != m_link) {
            if (!transactionBegunAgain())
                raiseAdoError(vb::errnum::ConnectionUnusable);
            readOn(b);
        }
        changed = m_prepared->run(params, m_connection.CommandTimeout());
    });
    if (recordsAffected)
        *recordsAffected = changed;
}

} // namespace ado
