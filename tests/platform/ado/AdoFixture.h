#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// A temporary program folder whose avrelon.ini maps the server TEST to
// itself as a folder of SQLite files, with an empty database GESTION, and a
// connection open on it.
class AdoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousFolder = win::programFolder();
        win::setProgramFolder(dir.path());
        writeIni(QStringLiteral("[Servidores]\nTEST=sqlite:%1\nRELATIVE=sqlite:dbs\n").arg(dir.path()));
        createDatabase(QStringLiteral("GESTION"));
        cnn.Open(connectionString());
    }
    void TearDown() override { win::setProgramFolder(previousFolder); }

    void writeIni(const QString& text)
    {
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("avrelon.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text.toUtf8());
    }

    // An empty file is an empty SQLite database.
    void createDatabase(const QString& name, const QString& folder = {})
    {
        QFile file(QDir(folder.isEmpty() ? dir.path() : folder).filePath(name + QStringLiteral(".sqlite")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    static QString connectionString(const QString& server = QStringLiteral("TEST"),
                                    const QString& database = QStringLiteral("GESTION"))
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=u;Pwd=p;").arg(server, database);
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        ado::Recordset rs = cnn.Execute(sql, params);
        return rs.fields().Item(0).Value();
    }

    // The number of the error `action` raises (0 when none).
    static long errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const vb::VbError& e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    QString previousFolder;
    ado::Connection cnn;
};
