#pragma once

#include "platform/ado/Errors.h"
#include "platform/ado/Types.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace ado {

class Backend;
class Recordset;

// A connection to one database. Every operation that reaches the provider
// clears Errors first; a failure fills Errors with every provider message and
// raises vb::VbError with the first message's number and text.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with `connectionString`, or ConnectionString() when empty.
    // Raises 3705 when already open.
    void Open(const QString& connectionString = {}, const QString& user = {},
              const QString& password = {}, long options = adCmdUnspecified);
    void Close();                       // raises 3704 when closed
    int State() const;                  // adStateClosed / adStateOpen

    QString ConnectionString() const;
    void setConnectionString(const QString& text);
    int CommandTimeout() const;         // seconds, 30 by default; 0 = none
    void setCommandTimeout(int seconds);
    int ConnectionTimeout() const;
    void setConnectionTimeout(int seconds);
    int CursorLocation() const;         // adUseServer by default
    void setCursorLocation(int location);
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& name);
    long IsolationLevel() const;
    void setIsolationLevel(long level);
    QString Provider() const;

    // Runs a statement or a batch; the recordset holds the first result set
    // (closed when the statement returned none). Parameters bind to "?".
    Recordset Execute(const QString& commandText, long* recordsAffected = nullptr,
                      long options = adCmdUnspecified);
    Recordset Execute(const QString& commandText, const QVariantList& params,
                      long* recordsAffected = nullptr);

    long BeginTrans();                  // returns the nesting level (1)
    void CommitTrans();
    // Ends the transaction whatever the provider answers. A lost transaction
    // is ended without a word: the server dropped it with the link.
    void RollbackTrans();
    // Also true after "BEGIN TRANSACTION" as text, and while a transaction is
    // lost; false again after any rollback (refused ones too).
    bool InTransaction() const;
    // The link died with a transaction open, after the server had answered
    // a statement of it. Until RollbackTrans (or Close) every operation fails
    // at once with a lost link and reaches no provider: the rest of a save
    // can never run outside the transaction it belonged to. A link found
    // dead before any statement of a transaction begun by BeginTrans was
    // answered loses nothing: the transaction begins again on a mended link
    // and the statement runs there. A link that died with no transaction
    // open or lost is mended by the next operation: opened again with the
    // credentials, isolation level and database of the last opening, the
    // command time-out kept. A text whose transaction words cannot be read
    // with certainty (one under a condition, say) ends its link, and loses
    // the transaction open before it: the server may still hold a
    // transaction the program believes ended.
    bool TransactionLost() const;
    // The one rule for a lost link: the failure now in Errors is the link
    // to the server lost (a lost transaction's refusal, and a link that could
    // not be mended, included), or the connection is closed after a failure.
    // A lost link raises E_FAIL "Communication link failure" (SQL state
    // 08S01) whatever the provider said; Errors hold that message first and
    // the provider's own after it.
    bool LinkLost() const;

    Recordset OpenSchema(SchemaEnum schema, const QVariantList& criteria = {});

    Errors& errors();
    const Errors& errors() const;

    // For Recordset and the tests' recording layer.
    Backend* backend() const;
    // Counts the links this connection has opened (its openings and each
    // mended link): what was read on one link is not run on another.
    quint64 linkNumber() const;
    // Waits, up to the command time-out, until the server has ended the
    // session of the link the last mend replaced, and with it whatever that
    // session was still committing or rolling back. True once it ended, or
    // with none to wait for (a server without sessions, or one that did not
    // tell its id); false when the wait ran out. Mends a dead link first.
    bool awaitReplacedSession();
    // Counts the transactions begun on this connection (by BeginTrans or as
    // text), nested levels not counted: the one open now is told from one
    // that ended before it.
    quint64 transactionNumber() const;

    // Runs one provider operation the way every operation here runs: Errors
    // cleared first; a ProviderFailure or VbError fills Errors and is raised
    // as vb::VbError, a lost link as the one lost-link failure (LinkLost).
    // Raises 3709 when the connection is closed.
    void runOnProvider(const std::function<void(Backend&)>& operation);
    // As runOnProvider, for an operation no server need answer (a statement
    // read for later runs, which a driver may keep to itself until its first
    // run): a transaction with no statement answered yet stays so.
    void prepareOnProvider(const std::function<void(Backend&)>& operation);

private:
    void runOnLink(const std::function<void(Backend&)>& operation);
    void mendLink();
    void beginAgain(int depth);
    void distrustLink(int depthBefore);

    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
};

} // namespace ado
