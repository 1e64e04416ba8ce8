#pragma once

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/win/ProgramFolder.h"
#include "startup/GlobalModule.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <iostream>

// The server name under which a benchmark's program folder serves its own
// SQLite files.
inline const QString kServidorBench = QStringLiteral("BENCH");

// Makes `carpeta` the program folder, with an avrelon.ini whose BENCH server
// is that folder.
inline void preparaCarpetaBench(const QString& carpeta)
{
    win::setProgramFolder(carpeta);
    QFile ini(QDir(carpeta).filePath(QStringLiteral("avrelon.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Servidores]\r\n%1=sqlite:%2\r\n").arg(kServidorBench, carpeta).toUtf8());
}

// Opens the program's database object afresh on `base` of the BENCH server
// as an administrator; a benchmark without its database ends at once.
inline void abreBaseBench(const QString& base)
{
    startup::resetGlobalModule();
    db::DB_Dll& db = startup::gDB();
    db.gServidor = kServidorBench;
    db.gDBName = base;
    db.gUsuario = QStringLiteral("bench");
    db.gUserPassWord = QStringLiteral("bench");
    db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
    if (!db.gOpenFlag) {
        std::cerr << "cannot open " << base.toStdString() << "\n";
        std::exit(1);
    }
    db.gEsAdmin = true;
    startup::gUsuarioLogeado = QStringLiteral("bench");
}
