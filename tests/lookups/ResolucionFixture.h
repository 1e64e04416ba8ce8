#pragma once

#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDatabase.h"

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The main database object connected to an empty GESTION database as user
// ANA (no administrator, so the confidential tables are read through their
// views), every statement recorded, a scripted prompter and the program
// running as "avrelon"; the settings these resolutions read start cleared.
class ResolucionTest : public ::testing::Test {
protected:
    ResolucionTest();
    ~ResolucionTest() override;

    void insert(const QString& table, const QVariantMap& row) { database.insert(table, row); }
    // Appends lines to the program's avrelon.ini.
    void agregaIni(const QByteArray& lineas);
    // An article code fitted to its key width, as the suite stores it.
    static QString cod25(const QString& codigo);

    testkit::SpanishRegional regional;
    testkit::RecordingOpener recorder;
    testkit::TempDatabase database;
    testkit::ScriptedPrompter prompts;
};
