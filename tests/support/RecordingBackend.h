#pragma once

#include "platform/ado/Backend.h"

#include <QMap>
#include <QStringList>

#include <memory>

namespace testkit {

// What the recording layer saw and what it is told to break; shared by every
// backend the opener hands out, so it outlives reconnections.
struct RecordingState {
    QStringList statements;        // every text sent to execute, in order
    QStringList transactions;      // "BeginTrans", "CommitTrans", "RollbackTrans"
    int attempts = 0;              // openings tried, failed ones included
    int opens = 0;                 // successful openings
    int failingExecutes = 0;       // the next N executes fail with a lost link
    int failingOpens = 0;          // the next N openings fail with a lost link
    QString openFailureState = QStringLiteral("08S01"); // SQL state of those failed openings
    QList<ado::Error> nextFailure; // when set, the next execute fails with these messages
    // Statements holding one of these texts (ignoring case) fail with its
    // messages; a commit counts as the text "COMMIT TRANSACTION".
    QMap<QString, QList<ado::Error>> failuresByText;
};

// The failure of a broken network link: E_FAIL with the given SQL state.
ado::ProviderFailure lostLinkFailure(const QString& sqlState = QStringLiteral("08S01"));
// One message of the server refusing a statement.
ado::Error serverError(long native, const QString& sqlState, const QString& text);

// A backend that records every statement text of the backend it wraps and
// fails on command.
class RecordingBackend : public ado::Backend {
public:
    RecordingBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<RecordingState> state);

    ado::ResultSet execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    void setIsolationLevel(long level) override { m_inner->setIsolationLevel(level); }
    QString currentCatalog() const override { return m_inner->currentCatalog(); }
    void setCurrentCatalog(const QString& name) override { m_inner->setCurrentCatalog(name); }
    ado::ResultSet schemaTables(const QString& t) override { return m_inner->schemaTables(t); }
    ado::ResultSet schemaColumns(const QString& t, const QString& c) override { return m_inner->schemaColumns(t, c); }
    QStringList primaryKey(const QString& table) override { return m_inner->primaryKey(table); }
    QString providerName() const override { return m_inner->providerName(); }

private:
    void failWhenTold(const QString& text);

    std::unique_ptr<ado::Backend> m_inner;
    std::shared_ptr<RecordingState> m_state;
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
    void failNextOpens(int count) { m_state->failingOpens = count; }

private:
    std::shared_ptr<RecordingState> m_state;
    ado::BackendOpener m_previous;
};

} // namespace testkit
