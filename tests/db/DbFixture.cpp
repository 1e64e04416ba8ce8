/*
 * Builds a throwaway program folder for each test: an avrelon.ini mapping the TEST server to the
 * temporary directory as sqlite, plus an empty GESTION database file. The program folder points
 * there until destruction puts the previous one back. open and run use it to connect a DB_Dll and
 * execute setup statements.
 */
#include "db/DbFixture.h"

#include "platform/win/ProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace dbtest {

namespace {

void touch(const QString& path)
{
    QFile file(path);
    // ASSERT in a void helper returns only from touch, so a failed create does not stop the
    // calling test by itself.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

DbFixture::DbFixture() : m_previousFolder(win::programFolder())
{
    QFile ini(m_dir.filePath(QStringLiteral("avrelon.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Servidores]\r\nTEST=sqlite:" + QFile::encodeName(m_dir.path()) + "\r\n");
    ini.close();
    addDatabase(QStringLiteral("GESTION"));
    win::setProgramFolder(m_dir.path());
}

DbFixture::~DbFixture()
{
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
