#pragma once

#include "platform/ado/Backend.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ado {

class Connection;

// One statement that returns no rows, read once and run many times on its
// connection with new values bound to its "?" markers: the rows of a long
// posting. Each run behaves as Connection::Execute: Errors cleared first, a
// failure fills them and raises vb::VbError. Not for transaction statements.
// A connection closed or opened again since the statement was read raises
// 3709, but for a transaction begun again on a mended link (nothing of it had
// reached the server), where the statement is read again.
class PreparedStatement {
public:
    PreparedStatement(Connection& connection, const QString& commandText);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    void Execute(const QVariantList& params, long* recordsAffected = nullptr);
    const QString& CommandText() const { return m_text; }

private:
    void readOn(Backend& backend);
    bool transactionBegunAgain() const;

    Connection& m_connection;
    QString m_text;
    quint64 m_link = 0;
    quint64 m_transaction = 0; // the transaction it was read in, 0 for none
    std::unique_ptr<Backend::Prepared> m_prepared;
};

} // namespace ado
