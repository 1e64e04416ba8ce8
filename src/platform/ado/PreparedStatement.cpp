#include "platform/ado/PreparedStatement.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/vb/VbError.h"

namespace ado {

PreparedStatement::PreparedStatement(Connection& connection, const QString& commandText)
    : m_connection(connection), m_text(commandText)
{
    m_connection.runOnProvider([&](Backend& b) {
        m_prepared = b.prepare(m_text);
        m_link = m_connection.linkNumber();
    });
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::Execute(const QVariantList& params, long* recordsAffected)
{
    long changed = -1;
    m_connection.runOnProvider([&](Backend&) {
        // The statement belongs to the link it was read on.
        if (m_connection.linkNumber() != m_link)
            raiseAdoError(vb::errnum::ConnectionUnusable);
        changed = m_prepared->run(params, m_connection.CommandTimeout());
    });
    if (recordsAffected)
        *recordsAffected = changed;
}

} // namespace ado
