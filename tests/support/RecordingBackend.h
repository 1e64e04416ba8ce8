#pragma once

#include "platform/ado/Backend.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace testkit {

// What the recording layer saw and what it is told to break; shared by every
// backend the opener hands out, so it outlives reconnections.
//
// A lost link dies for real: the database handle is closed (an open
// transaction is rolled back by the engine) and every later call on that
// backend fails with a lost link, until the program closes and reopens.
struct RecordingState {
    QStringList statements;        // every text sent to execute, in order
    QList<QVariantList> parameters; // the values bound to each (clear both together)
    QStringList transactions;      // "BeginTrans", "CommitTrans", "RollbackTrans"
    int attempts = 0;              // openings tried, failed ones included
    int opens = 0;                 // successful openings
    int cuts = 0;                  // links that died
    int failingExecutes = 0;       // the link dies at each of the next N executes
    // The next execute runs the first K-1 statements of its CR-joined batch,
    // then the link dies (1: before the first statement).
    int cutBeforeStatement = 0;
    // The link dies, once, before a statement holding this text (ignoring
    // case) runs; transaction calls count as "BEGIN TRANSACTION",
    // "COMMIT TRANSACTION" and "ROLLBACK TRANSACTION".
    QString cutAtText;
    // Every statement the connections run is counted in `calls`: executes,
    // runs of prepared statements, begins, commits and rollbacks. The link
    // dies before the call numbered cutBeforeCall runs, or right after the
    // call numbered cutAfterCall has run, before its answer comes back (once
    // each; 0 is off). LinkFaults.h builds fault tables on these.
    int calls = 0;
    QStringList callTexts;         // the text of each counted call, in order (begins as "BEGIN TRANSACTION" ...)
    int cutBeforeCall = 0;
    int cutAfterCall = 0;
    // The link dies, once, right after the first call holding this text
    // (ignoring case, counted calls only) has run: a commit whose answer is lost.
    QString cutAfterText;
    // Runs once, as the next link dies: what another station does meanwhile.
    std::function<void()> onCut;
    // The server refuses the call numbered refuseCall (a lock time-out) and
    // the link stays up; 0 is off. With refuseTimes above 1 the same text is
    // refused again the next times it is sent (a Retry), that many refusals in all.
    int refuseCall = 0;
    int refuseTimes = 1;
    QString refusedText;           // the text refused last, while it is to be refused again
    // Every statement from the call numbered refuseFromCall on is refused (a
    // lock another station holds); begins, commits and rollbacks pass. 0 is off.
    int refuseFromCall = 0;
    int failingOpens = 0;          // the next N openings fail with a lost link
    QString openFailureState = QStringLiteral("08S01"); // SQL state of those failed openings
    QList<ado::Error> nextFailure; // when set, the next execute fails with these messages
    // Statements holding one of these texts (ignoring case) fail with its
    // messages; a commit counts as the text "COMMIT TRANSACTION".
    QMap<QString, QList<ado::Error>> failuresByText;
    // A statement whose text is exactly one of these is refused once by the
    // server (a lock time-out); its text then leaves the list.
    QStringList refusedOnce;
};

// The failure of a broken network link: E_FAIL with the given SQL state.
ado::ProviderFailure lostLinkFailure(const QString& sqlState = QStringLiteral("08S01"));
// One message of the server refusing a statement.
ado::Error serverError(long native, const QString& sqlState, const QString& text);
// The server's refusal of a statement that waited too long for a lock.
ado::Error lockTimeOut();

// A backend that records every statement text of the backend it wraps and
// fails on command.
class RecordingBackend : public ado::Backend {
public:
    RecordingBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<RecordingState> state);

    ado::ResultSet execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    // Each run is recorded and fails on command as an execute of the text;
    // a text value bound counts as its quoted literal for failuresByText.
    std::unique_ptr<Prepared> prepare(const QString& sql) override;
    void beginTransaction(int timeoutSeconds) override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    void setIsolationLevel(long level) override { inner().setIsolationLevel(level); }
    QString currentCatalog() const override { return m_inner ? m_inner->currentCatalog() : m_catalog; }
    void setCurrentCatalog(const QString& name) override { inner().setCurrentCatalog(name); }
    ado::ResultSet schemaTables(const QString& t) override { return inner().schemaTables(t); }
    ado::ResultSet schemaColumns(const QString& t, const QString& c) override { return inner().schemaColumns(t, c); }
    QStringList primaryKey(const QString& table) override { return inner().primaryKey(table); }
    bool dead() const { return !m_inner; }
    QString providerName() const override { return m_provider; }

private:
    ado::Backend& inner();
    void failWhenTold(const QString& text, const QVariantList& params = {});
    // Whether the server refuses this call (a lock time-out), as the state says.
    bool refuses(int call, const QString& text);
    // Counts one call and runs it, cutting the link before or after it when told.
    template <typename Operation>
    auto counted(const QString& text, Operation operation);
    class RecordedStatement;
    // Runs the statements before the planned cut, closes the handle and
    // raises the lost link.
    [[noreturn]] void dieAfter(const QStringList& before);

    std::unique_ptr<ado::Backend> m_inner;
    std::shared_ptr<RecordingState> m_state;
    QString m_provider;
    QString m_catalog;
};

// Installs the recording layer over the current backend opener while it
// lives: every connection opened meanwhile records into state().
class RecordingOpener {
public:
    RecordingOpener();
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    RecordingState& state() { return *m_state; }
    const QStringList& statements() const { return m_state->statements; }
    void failNextExecutes(int count) { m_state->failingExecutes = count; }
    void cutBeforeStatement(int k) { m_state->cutBeforeStatement = k; }
    void cutAt(const QString& text) { m_state->cutAtText = text; }
    void failNextOpens(int count) { m_state->failingOpens = count; }

private:
    std::shared_ptr<RecordingState> m_state;
    ado::BackendOpener m_previous;
};

} // namespace testkit
