#pragma once

#include "StartupFixture.h"

#include "db/DB_Dll.h"
#include "platform/ado/Backend.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/ProgramFolder.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDatabase.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

// Server messages a test makes the backend give for statements holding a text.
struct InjectedFailures {
    QMap<QString, QList<ado::Error>> byText;
    QStringList executed;   // every text the backend received
};

// Passes everything to the real backend, except statements holding one of
// the texts of InjectedFailures, which fail with its messages.
class InjectingBackend : public ado::Backend {
public:
    InjectingBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<InjectedFailures> plan)
        : m_inner(std::move(inner)), m_plan(std::move(plan)) {}

    ado::ResultSet execute(const QString& sql, const QVariantList& params, int timeout) override
    {
        m_plan->executed << sql;
        failFor(sql);
        return m_inner->execute(sql, params, timeout);
    }
    void beginTransaction() override { m_inner->beginTransaction(); }
    void commitTransaction() override
    {
        failFor(QStringLiteral("COMMIT TRANSACTION"));
        m_inner->commitTransaction();
    }
    void rollbackTransaction() override { m_inner->rollbackTransaction(); }
    void setIsolationLevel(long level) override { m_inner->setIsolationLevel(level); }
    QString currentCatalog() const override { return m_inner->currentCatalog(); }
    void setCurrentCatalog(const QString& name) override { m_inner->setCurrentCatalog(name); }
    ado::ResultSet schemaTables(const QString& t) override { return m_inner->schemaTables(t); }
    ado::ResultSet schemaColumns(const QString& t, const QString& c) override
    {
        return m_inner->schemaColumns(t, c);
    }
    QStringList primaryKey(const QString& table) override { return m_inner->primaryKey(table); }
    QString providerName() const override { return m_inner->providerName(); }

private:
    void failFor(const QString& sql)
    {
        for (auto it = m_plan->byText.cbegin(); it != m_plan->byText.cend(); ++it)
            if (sql.contains(it.key(), Qt::CaseInsensitive))
                throw ado::ProviderFailure(-2147217900, it.value());
    }

    std::unique_ptr<ado::Backend> m_inner;
    std::shared_ptr<InjectedFailures> m_plan;
};

// The main database object connected to a temporary GESTION database as user
// ANA, through a backend that can be told to fail; a fixed clock and a
// scripted prompter.
class DatabaseTest : public StartupTest {
protected:
    DatabaseTest()
        : m_clock(QDateTime(QDate(2024, 3, 9), QTime(17, 5, 9))),
          m_previousExe(win::executableName())
    {
        win::setExecutableName(QStringLiteral("avrelon"));
        auto plan = m_plan;
        auto previous = std::make_shared<ado::BackendOpener>();
        *previous = ado::setBackendOpener([plan, previous](const ado::ConnectionRequest& request) {
            std::unique_ptr<ado::Backend> inner =
                *previous ? (*previous)(request) : ado::openDefaultBackend(request);
            return std::unique_ptr<ado::Backend>(new InjectingBackend(std::move(inner), plan));
        });
        m_previousOpener = previous;
        db::DB_Dll& db = startup::gDB();
        db.gServidor = m_db.server();
        db.gDBName = QStringLiteral("GESTION");
        db.gUsuario = QStringLiteral("ANA");
        db.gUserPassWord = QStringLiteral("clave");
        db.OpenServerADODB(false, 3, QString(), false, false);
    }
    ~DatabaseTest() override
    {
        startup::resetGlobalModule();
        ado::setBackendOpener(*m_previousOpener);
        win::setExecutableName(m_previousExe);
    }

    // Runs statements that must succeed on a connection of the test's own.
    void run(const QStringList& statements)
    {
        for (const QString& s : statements)
            m_db.gestion().Execute(s);
    }
    // The rows of a query, each as its columns' texts joined by "|".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        ado::Recordset rs = m_db.gestion().Execute(sql);
        while (!rs.Eof()) {
            QStringList cols;
            for (int i = 0; i < rs.fields().Count(); ++i)
                cols << rs[i].Value().toString();
            out << cols.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }

    testkit::TempDatabase m_db;
    testkit::FixedClock m_clock;
    testkit::ScriptedPrompter m_prompts;
    std::shared_ptr<InjectedFailures> m_plan = std::make_shared<InjectedFailures>();
    std::shared_ptr<ado::BackendOpener> m_previousOpener;
    QString m_previousExe;
};
