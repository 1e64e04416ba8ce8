#pragma once

#include "data/DemoData.h"
#include "db/DB_Dll.h"
#include "startup/GlobalModule.h"

#include <QString>

#include <cstdlib>
#include <iostream>

// Creates the demo database at `escala` in `carpeta` and opens the program's
// database object on it as the purchasing user; a benchmark without its
// database ends at once.
inline void abreBaseDemo(const QString& carpeta, const data::DemoScale& escala)
{
    data::createDemoFolder(carpeta, escala);
    db::DB_Dll& db = startup::gDB();
    db.gServidor = QStringLiteral("DEMO");
    db.gDBName = QStringLiteral("GESTION");
    db.gUsuario = QStringLiteral("compras");
    db.OpenServerADODB(false, 3, QString(), true, false);
    if (!db.gOpenFlag) {
        std::cerr << "the demo database did not open\n";
        std::exit(1);
    }
}
