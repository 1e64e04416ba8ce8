#include "platform/ado/Connection.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Backend.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/FreedHeap.h"
#include "platform/ado/LostLink.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/RecordsetData.h"
#include "platform/ado/TransactionWords.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <utility>

namespace ado {

namespace en = vb::errnum;

namespace {

// Clears Errors, runs `operation`, and turns a provider's failure into Errors
// entries plus a raised vb::VbError.
void fillingErrors(Errors& errors, const std::function<void()>& operation)
{
    errors.Clear();
    try {
        operation();
    } catch (const ProviderFailure& failure) {
        errors.Assign(failure.errors());
        const Error first = failure.errors().value(0, Error{failure.number(), QString::fromUtf8(failure.what()), {}, {}, 0});
        throw vb::VbError(failure.number(), first.Description, first.Source);
    } catch (const vb::VbError& e) {
        errors.Append(Error{e.number(), e.description(), e.source(), {}, 0});
        throw;
    }
}

// Every lost link fails with this one message first, whatever the provider
// said, so that every box that tells of it reads the same; the provider's own
// messages follow it. Refused without reaching the provider (a lost
// transaction), it is the only message, from "ADODB".
[[noreturn]] void raiseLinkLost(Errors& errors)
{
    const QList<Error> told(errors.begin(), errors.end());
    const QString source = told.isEmpty() ? QStringLiteral("ADODB") : told.first().Source;
    const Error lost{en::E_FAIL, QStringLiteral("Communication link failure"), source, QStringLiteral("08S01"), 0};
    errors.Assign(QList<Error>{lost} + told);
    throw vb::VbError(lost.Number, lost.Description, lost.Source);
}

} // namespace

struct Connection::Impl {
    std::unique_ptr<Backend> backend;
    QString connectionString;
    int commandTimeout = 30;
    int connectionTimeout = 15;
    int cursorLocation = adUseServer;
    QString defaultDatabase;
    long isolationLevel = adXactReadCommitted;
    bool isolationChosen = false;
    int transactionDepth = 0;
    bool transactionLost = false;
    // Begun by BeginTrans, and no statement of it answered yet.
    bool beginUnanswered = false;
    bool linkDead = false;
    quint64 linkNumber = 0;
    // The server's session of the link the last mend replaced.
    QVariant replacedSession;
    quint64 transactionNumber = 0;
    // The credentials of the last opening, for mending its link.
    QString user;
    QString password;
    Errors errors;

    // A new link for the request, with the isolation level and the database
    // chosen for this connection. Raises as the provider refuses.
    std::unique_ptr<Backend> openLink() const
    {
        const ConnectionRequest request{connectionString, user, password, connectionTimeout};
        std::unique_ptr<Backend> link = openBackend(request);
        if (isolationChosen)
            link->setIsolationLevel(isolationLevel);
        if (!defaultDatabase.isEmpty())
            link->setCurrentCatalog(defaultDatabase);
        return link;
    }

    // A depth that rises from none is a new transaction.
    void setTransactionDepth(int depth)
    {
        if (transactionDepth == 0 && depth > 0)
            ++transactionNumber;
        transactionDepth = depth;
    }
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection() = default;

void Connection::runOnProvider(const std::function<void(Backend&)>& operation)
{
    if (!d->backend)
        raiseAdoError(en::ConnectionUnusable);
    if (d->transactionLost) {
        d->errors.Clear();
        raiseLinkLost(d->errors);
    }
    if (d->linkDead)
        mendLink();
    const int depth = d->transactionDepth;
    const bool beginUnanswered = std::exchange(d->beginUnanswered, false);
    try {
        runOnLink(operation);
    } catch (const vb::VbError&) {
        if (!beginUnanswered || !d->transactionLost || !d->linkDead)
            throw;
        beginAgain(depth);
        runOnLink(operation);
    }
}

void Connection::prepareOnProvider(const std::function<void(Backend&)>& operation)
{
    const bool beginUnanswered = d->beginUnanswered;
    runOnProvider(operation);
    d->beginUnanswered = beginUnanswered;
}

// A lost link marks the link dead and loses the transaction it held; the
// provider ending the transaction by itself loses it too, so that the rest of
// a save never runs outside it.
void Connection::runOnLink(const std::function<void(Backend&)>& operation)
{
    try {
        fillingErrors(d->errors, [&] { operation(*d->backend); });
    } catch (const vb::VbError&) {
        const bool lost = std::any_of(d->errors.begin(), d->errors.end(), reportsLostLink) || d->backend->linkDead();
        if (d->transactionDepth > 0 && (lost || !d->backend->transactionOpen())) {
            d->transactionLost = true;
            d->transactionDepth = 0;
        }
        if (!lost)
            throw;
        d->linkDead = true;
        raiseLinkLost(d->errors);
    }
}

// The dead link is opened again, as the last opening was, before the
// operation runs: nothing open on it was lost, or its owner has rolled the
// lost transaction back since. The command time-out is the connection's own
// and stays. When the server is still away the link stays lost and the next
// operation tries again.
void Connection::mendLink()
{
    if (d->backend)
        d->replacedSession = d->backend->sessionId();
    try {
        fillingErrors(d->errors, [&] { d->backend = d->openLink(); });
    } catch (const vb::VbError&) {
        raiseLinkLost(d->errors);
    }
    ++d->linkNumber;
    d->linkDead = false;
}

// The link was found dead before the server had answered any statement of
// the transaction (a begin that only switches autocommit off never reaches
// it): nothing went with the link, so the transaction begins again on a
// mended link. Failing that, it is lost as with any dead link.
void Connection::beginAgain(int depth)
{
    d->transactionLost = false;
    d->transactionDepth = depth;
    try {
        mendLink();
        runOnLink([this](Backend& b) { b.beginTransaction(d->commandTimeout); });
    } catch (const vb::VbError&) {
        d->transactionLost = true;
        d->transactionDepth = 0;
        throw;
    }
}

bool Connection::awaitReplacedSession()
{
    bool ended = true;
    runOnProvider([this, &ended](Backend& b) { ended = b.awaitSessionEnd(d->replacedSession, d->commandTimeout); });
    if (ended)
        d->replacedSession = QVariant();
    return ended;
}

void Connection::Open(const QString& connectionString, const QString& user, const QString& password, long)
{
    if (d->backend)
        raiseAdoError(en::ObjectOpen);
    if (!connectionString.isEmpty())
        d->connectionString = connectionString;
    d->user = user;
    d->password = password;
    keepFreedHeap();
    fillingErrors(d->errors, [&] { d->backend = d->openLink(); });
    ++d->linkNumber;
    d->transactionDepth = 0;
    d->transactionLost = false;
    d->beginUnanswered = false;
    d->linkDead = false;
}

void Connection::Close()
{
    if (!d->backend)
        raiseAdoError(en::ObjectClosed);
    d->backend.reset(); // an open transaction ends unsaved with its link
    d->transactionDepth = 0;
    d->transactionLost = false;
    d->beginUnanswered = false;
    d->linkDead = false;
}

int Connection::State() const
{
    return d->backend ? adStateOpen : adStateClosed;
}

QString Connection::ConnectionString() const { return d->connectionString; }

void Connection::setConnectionString(const QString& text)
{
    if (d->backend)
        raiseAdoError(en::ObjectOpen);
    d->connectionString = text;
}

int Connection::CommandTimeout() const { return d->commandTimeout; }
void Connection::setCommandTimeout(int seconds) { d->commandTimeout = std::max(0, seconds); }
int Connection::ConnectionTimeout() const { return d->connectionTimeout; }
void Connection::setConnectionTimeout(int seconds) { d->connectionTimeout = std::max(0, seconds); }
int Connection::CursorLocation() const { return d->cursorLocation; }
void Connection::setCursorLocation(int location) { d->cursorLocation = location; }

QString Connection::DefaultDatabase() const
{
    return d->backend ? d->backend->currentCatalog() : d->defaultDatabase;
}

void Connection::setDefaultDatabase(const QString& name)
{
    if (d->backend)
        runOnProvider([&](Backend& b) { b.setCurrentCatalog(name); });
    d->defaultDatabase = name;
}

long Connection::IsolationLevel() const { return d->isolationLevel; }

void Connection::setIsolationLevel(long level)
{
    if (d->backend)
        runOnProvider([&](Backend& b) { b.setIsolationLevel(level); });
    d->isolationLevel = level;
    d->isolationChosen = true;
}

QString Connection::Provider() const
{
    if (d->backend)
        return d->backend->providerName();
    try {
        const QString named = ConnectionString::parse(d->connectionString).value(QStringLiteral("Provider"));
        return named.isEmpty() ? QStringLiteral("MSDASQL") : named;
    } catch (const vb::VbError&) {
        return QStringLiteral("MSDASQL");
    }
}

Recordset Connection::Execute(const QString& commandText, long* recordsAffected, long options)
{
    Recordset rs = Execute(commandText, QVariantList{}, recordsAffected);
    if ((options & adExecuteNoRecords) && options != adCmdUnspecified && rs.State() == adStateOpen)
        rs.Close();
    return rs;
}

Recordset Connection::Execute(const QString& commandText, const QVariantList& params, long* recordsAffected)
{
    const sql::TransactionWords words(commandText);
    const int depth = d->transactionDepth;
    // A text that ends or nests transactions itself may have done so before
    // its link died: it never runs twice.
    if (words.depthAfter(depth) != depth || words.uncertain())
        d->beginUnanswered = false;
    ResultSet result;
    try {
        runOnProvider([&](Backend& b) {
            try {
                result = b.execute(commandText, params, d->commandTimeout);
            } catch (...) {
                // a failing script may have opened a transaction before it failed;
                // a refused rollback leaves none open
                if (words.depthAfter(d->transactionDepth) > d->transactionDepth)
                    d->setTransactionDepth(d->transactionDepth + 1);
                else if (words.rollsBack())
                    d->transactionDepth = 0;
                throw;
            }
        });
    } catch (const vb::VbError&) {
        if (words.uncertain())
            distrustLink(depth);
        throw;
    }
    if (words.uncertain())
        distrustLink(depth);
    else
        d->setTransactionDepth(words.depthAfter(d->transactionDepth));
    if (recordsAffected)
        *recordsAffected = result.recordsAffected;
    Recordset rs;
    if (result.hasRows)
        rs.attach(this, commandText, new RecordsetData(std::move(result), adLockReadOnly));
    return rs;
}

// A text whose transaction words cannot be followed leaves the server's
// nesting unknown, and a commit on that link could store work the program
// believes undone: the link ends before the next statement (the server drops
// whatever it held with it), and a transaction open before the text is lost
// for its owner to roll back.
void Connection::distrustLink(int depthBefore)
{
    if (depthBefore > 0)
        d->transactionLost = true;
    d->transactionDepth = 0;
    d->linkDead = true;
}

long Connection::BeginTrans()
{
    runOnProvider([this](Backend& b) { b.beginTransaction(d->commandTimeout); });
    d->beginUnanswered = d->transactionDepth == 0;
    d->setTransactionDepth(d->transactionDepth + 1);
    return d->transactionDepth;
}

void Connection::CommitTrans()
{
    runOnProvider([](Backend& b) { b.commitTransaction(); });
    d->transactionDepth = std::max(0, d->transactionDepth - 1);
}

// Whatever the provider answers, no transaction is open afterwards.
void Connection::RollbackTrans()
{
    d->transactionDepth = 0;
    if (std::exchange(d->transactionLost, false)) {
        d->errors.Clear();
        return;
    }
    runOnProvider([](Backend& b) { b.rollbackTransaction(); });
}

bool Connection::InTransaction() const
{
    return d->backend && (d->transactionDepth > 0 || d->transactionLost);
}

bool Connection::TransactionLost() const
{
    return d->backend && d->transactionLost;
}

bool Connection::LinkLost() const
{
    if (!d->backend)
        return d->errors.Count() > 0;
    return d->errors.Count() > 0 && reportsLostLink(d->errors.Item(0));
}

Recordset Connection::OpenSchema(SchemaEnum schema, const QVariantList& criteria)
{
    const QString table = criteria.value(2).toString();
    const QString fourth = criteria.value(3).toString();
    ResultSet result;
    runOnProvider([&](Backend& b) {
        if (schema == adSchemaTables)
            result = b.schemaTables(table);
        else if (schema == adSchemaColumns)
            result = b.schemaColumns(table, fourth);
        else
            raiseAdoError(vb::errnum::NotSupported);
    });
    if (schema == adSchemaTables && !fourth.isEmpty()) { // TABLE_TYPE criterion
        ResultRows kept(result.rows.columnCount());
        for (qsizetype r = 0; r < result.rows.size(); ++r) {
            if (result.rows.value(r, 3).toString().compare(fourth, Qt::CaseInsensitive) == 0)
                kept.append(result.rows.row(r));
        }
        result.rows = std::move(kept);
    }
    Recordset rs;
    rs.attach(this, QString(), new RecordsetData(std::move(result), adLockReadOnly));
    return rs;
}

Errors& Connection::errors() { return d->errors; }
const Errors& Connection::errors() const { return d->errors; }
Backend* Connection::backend() const { return d->backend.get(); }

quint64 Connection::linkNumber() const { return d->linkNumber; }
quint64 Connection::transactionNumber() const { return d->transactionNumber; }

} // namespace ado
