#include "db/DbFixture.h"

#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace dbtest {

namespace {

ado::ProviderFailure lostLink(const QString& state = QStringLiteral("08S01"))
{
    return ado::ProviderFailure(vb::errnum::E_FAIL,
                                {ado::Error{vb::errnum::E_FAIL, QStringLiteral("Communication link failure"),
                                            QStringLiteral("Microsoft OLE DB Provider for SQL Server"), state, 0}});
}

// Passes everything to the real backend, except the faults the plan asks for.
class FaultyBackend : public ado::Backend {
public:
    FaultyBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<FaultPlan> plan)
        : m_inner(std::move(inner)), m_plan(std::move(plan))
    {
    }

    ado::ResultSet execute(const QString& sql, const QVariantList& params, int timeout) override
    {
        m_plan->statements << sql;
        if (m_plan->failingStatements > 0) {
            --m_plan->failingStatements;
            throw lostLink();
        }
        if (m_plan->nativeError != 0) {
            const long native = std::exchange(m_plan->nativeError, 0);
            throw ado::ProviderFailure(vb::errnum::DB_E_ERRORSINCOMMAND,
                                       {ado::Error{vb::errnum::DB_E_ERRORSINCOMMAND,
                                                   QStringLiteral("String or binary data would be truncated."),
                                                   QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                                                   QStringLiteral("22001"), native}});
        }
        return m_inner->execute(sql, params, timeout);
    }
    void beginTransaction() override { m_inner->beginTransaction(); }
    void commitTransaction() override { m_inner->commitTransaction(); }
    void rollbackTransaction() override { m_inner->rollbackTransaction(); }
    void setIsolationLevel(long level) override { m_inner->setIsolationLevel(level); }
    QString currentCatalog() const override { return m_inner->currentCatalog(); }
    void setCurrentCatalog(const QString& name) override { m_inner->setCurrentCatalog(name); }
    ado::ResultSet schemaTables(const QString& t) override { return m_inner->schemaTables(t); }
    ado::ResultSet schemaColumns(const QString& t, const QString& c) override { return m_inner->schemaColumns(t, c); }
    QStringList primaryKey(const QString& table) override { return m_inner->primaryKey(table); }
    QString providerName() const override { return m_inner->providerName(); }

private:
    std::unique_ptr<ado::Backend> m_inner;
    std::shared_ptr<FaultPlan> m_plan;
};

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

DbFixture::DbFixture() : m_plan(std::make_shared<FaultPlan>()), m_previousFolder(win::programFolder())
{
    QFile ini(m_dir.filePath(QStringLiteral("avrelon.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Servidores]\r\nTEST=sqlite:" + QFile::encodeName(m_dir.path()) + "\r\n");
    ini.close();
    addDatabase(QStringLiteral("GESTION"));
    win::setProgramFolder(m_dir.path());
    m_previousOpener = ado::setBackendOpener([plan = m_plan](const ado::ConnectionRequest& request) {
        ++plan->opens;
        if (plan->failingOpens > 0) {
            --plan->failingOpens;
            throw lostLink(plan->openFailureState);
        }
        return std::unique_ptr<ado::Backend>(
            std::make_unique<FaultyBackend>(ado::openDefaultBackend(request), plan));
    });
}

DbFixture::~DbFixture()
{
    ado::setBackendOpener(m_previousOpener);
    win::setProgramFolder(m_previousFolder);
}

void DbFixture::addDatabase(const QString& name)
{
    touch(m_dir.filePath(name + QStringLiteral(".sqlite")));
}

void DbFixture::open(db::DB_Dll& db, const QString& user)
{
    db.gServidor = QStringLiteral("TEST");
    db.gDBName = QStringLiteral("GESTION");
    db.gUsuario = user;
    db.gUserPassWord = QStringLiteral("clave");
    db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
}

void DbFixture::run(db::DB_Dll& db, const QStringList& statements)
{
    for (const QString& statement : statements) {
        db.gCnn().Execute(statement);
    }
}

} // namespace dbtest
