#pragma once

#include "platform/win/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

// A temporary program folder holding the given avrelon.ini.
class OdbcTestFolder {
public:
    explicit OdbcTestFolder(const QString& ini = {})
    {
        QFile file(m_dir.path() + QStringLiteral("/avrelon.ini"));
        if (file.open(QIODevice::WriteOnly))
            file.write(ini.toUtf8());
        win::setProgramFolder(m_dir.path());
    }
    ~OdbcTestFolder() { win::setProgramFolder(QString()); }

    QString path() const { return m_dir.path(); }

    // [Servidores] LOCALODBC mapped to SQLite files through the SQLite ODBC driver.
    static QString sqliteMapping(const QString& folder)
    {
        return QStringLiteral("[Servidores]\nLOCALODBC=odbc:DRIVER=%1;Database=%2/{db}.sqlite\n")
            .arg(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"), folder);
    }

private:
    QTemporaryDir m_dir;
};
