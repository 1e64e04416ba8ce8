/*
 * Builds the purchase-request window on a temporary database, logged in the way start-up leaves
 * it, for tests to drive and inspect. The constructor resets the global module, fills the office
 * data, points the global database object at the temporary server as "compras" and opens it, then
 * swaps the end-of-program hook for a counter before creating the window and running its load. The
 * destructor undoes these steps in reverse order. `filas` and `titulos` turn a list view into
 * strings that an expectation can compare.
 */
#pragma once

#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/Fixture.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/ListView.h"
#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// gtest finds this overload and prints a QString in a failed expectation as quoted text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ventana {

using purchase_requests::FrmAvrelon;

// The rows of a list as "sub-item 1|sub-item 2|...".
inline QStringList filas(controls::ListView* lista)
{
    QStringList out;
    // Items are counted from 1 and headers from 0, and the cell loop starts at column 1, so the
    // first header has no cell in a row's string.
    for (int i = 1; i <= lista->ListItems().Count(); ++i) {
        QStringList celdas;
        for (int c = 1; c < lista->ColumnHeaders().Count(); ++c)
            celdas << lista->ListItems().Item(i)->SubItems(c);
        out << celdas.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList titulos(controls::ListView* lista)
{
    QStringList out;
    for (int c = 0; c < lista->ColumnHeaders().Count(); ++c)
        out << lista->ColumnHeaders().Text(c);
    return out;
}

// The window loaded on the small office of Fixture.h, connected the way the
// start-up leaves it; the end of the program is recorded, not carried out.
class VentanaTest : public ::testing::Test {
protected:
    VentanaTest()
    {
        startup::resetGlobalModule();
        llenaOficina(db);
        db::DB_Dll& main = startup::gDB();
        main.gServidor = db.server();
        main.gDBName = QStringLiteral("GESTION");
        main.gUsuario = QStringLiteral("compras");
        main.OpenServerADODB(false, 3, QString(), true, false);
        // `setFinPrograma` hands back the hook it replaces, which the destructor restores; the
        // lambda captures `this`, so it must be gone before the fixture is.
        previo = FrmAvrelon::setFinPrograma([this] { ++finales; });
        ventana = std::make_unique<FrmAvrelon>();
        cargada = ventana->Form_Load();
    }

    ~VentanaTest() override
    {
        // The window is released while the counting hook and the opened globals are still in
        // place.
        ventana.reset();
        FrmAvrelon::setFinPrograma(previo);
        startup::resetGlobalModule();
    }

    controls::ListItem* fila(controls::ListView* lista, int i) { return lista->ListItems().Item(i); }

    testkit::SpanishRegional regional;
    // Members are built in declaration order before the constructor body runs, so `db` exists when
    // `llenaOficina` fills it.
    testkit::TempDatabase db;
    testkit::RecordingOpener registro; // every statement the window sends
    testkit::ScriptedPrompter prompts;
    FrmAvrelon::FinPrograma previo;
    int finales = 0;
    std::unique_ptr<FrmAvrelon> ventana;
    bool cargada = false;
};

} // namespace ventana
