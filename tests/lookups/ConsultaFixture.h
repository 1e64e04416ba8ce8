#pragma once

#include "lookups/Lib_ClsCons3.h"
#include "lookups/MascaraConsulta.h"

#include "support/FaultTableRunner.h"
#include "support/PlayedDialogs.h"
#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDatabase.h"

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "lookups/Lib_FrmCons3.h"
#include "lookups/Lib_FrmCons3Tree.h"

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The main database object on the demo GESTION database as user ANA (its
// statements recorded), a fresh lookup service using the query masks of the
// temporary program folder, a scripted prompter, and the program's error
// log kept in that folder.
class ConsultaTest : public ::testing::Test {
protected:
    ConsultaTest();
    ~ConsultaTest() override;

    lookups::Lib_ClsCons3& consulta() { return lookups::gConsulta(); }
    QString rutaMascaras() const;
    // Appends a query mask; `campos` as the file stores them ("|A|B|").
    void agregaMascara(const QString& tabla, const QString& campos, const QString& condicion = {});
    void agregaIni(const QByteArray& lineas);
    void insert(const QString& table, const QVariantMap& row) { database.insert(table, row); }

    // Runs `llamada`, playing every window of type Ventana it shows with
    // `jugada`; returns how many windows were shown.
    template <class Ventana>
    int juega(const std::function<void(Ventana&)>& jugada, const std::function<void()>& llamada)
    {
        int mostradas = 0;
        testkit::PlayedDialogs played([&](QDialog& dialog) {
            ++mostradas;
            auto* ventana = qobject_cast<Ventana*>(&dialog);
            EXPECT_NE(ventana, nullptr);
            if (ventana)
                jugada(*ventana);
            return dialog.result();
        });
        llamada();
        return mostradas;
    }
    int juegaLista(const std::function<void(lookups::Lib_FrmCons3&)>& jugada, const std::function<void()>& llamada)
    {
        return juega<lookups::Lib_FrmCons3>(jugada, llamada);
    }
    int juegaArbol(const std::function<void(lookups::Lib_FrmCons3Tree&)>& jugada, const std::function<void()>& llamada)
    {
        return juega<lookups::Lib_FrmCons3Tree>(jugada, llamada);
    }

    // A lookup as a path for testkit::runRefusalTable: `consulta` runs it and
    // answers whether its window was accepted. One that was not must answer
    // no choice, whatever the lookup before it chose.
    testkit::RefusedPath caminoDeConsulta(std::function<bool()> consulta, std::function<void()> checkClean);

    testkit::SpanishRegional regional;
    testkit::RecordingOpener recorder;
    testkit::TempDatabase database;
    testkit::ScriptedPrompter prompts;
    QByteArray previoTmp;
};
