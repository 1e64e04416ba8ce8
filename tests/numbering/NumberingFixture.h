#pragma once

#include "numbering/ast.h"

#include "support/FixedClock.h"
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

// One letter's group of a receipt book: branch, range and next number.
inline QVariantMap group(const QString& l, const QVariant& suc, const QVariant& desde, const QVariant& hasta,
                         const QVariant& ultimo)
{
    return {{l + QStringLiteral("_SUC_DEFAULT"), suc},
            {l + QStringLiteral("_NRO_DESDE"), desde},
            {l + QStringLiteral("_NRO_HASTA"), hasta},
            {l + QStringLiteral("_ULTIMO_NRO"), ultimo}};
}

inline QVariantMap with(QVariantMap a, const QVariantMap& b)
{
    a.insert(b);
    return a;
}

// A fresh global module connected to an empty GESTION database, the user
// "JUAN" logged in, no book in use and a fixed clock.
class NumberingTest : public ::testing::Test {
protected:
    NumberingTest();
    ~NumberingTest() override;

    // Inserts one row; the map's keys are the column names.
    void insert(const QString& table, const QVariantMap& row);
    // A receipt book with one letter's group; `extra` adds or overrides columns.
    void book(const QString& codigo, int talonario, const QString& letra, int sucursal, const QVariant& desde,
              const QVariant& hasta, const QVariant& ultimo, const QVariantMap& extra = {});
    // Opens gDB on the database, as a station does at start-up.
    void connect();
    void setting(const QString& clave, const QString& valor);
    void run(const QString& sql);
    // The first column of the first row of `sql` (Null without a row).
    QVariant scalar(const QString& sql);

    struct Proposal {
        QString sucursal, numero, letra;
        numbering::ResultadoPropuesta resultado = numbering::ResultadoPropuesta::Propuesto;
    };
    // Obtener_Nro_Comprobante with the caller's branch and letter.
    Proposal propose(const QString& tc, const QString& sucursal = {}, const QString& letra = {},
                     bool verificaUsados = true, const QString& unegocio = {});

    testkit::SpanishRegional regional;
    testkit::TempDatabase database;
    testkit::FixedClock clock{QDateTime(QDate(2024, 5, 17), QTime(10, 30))};
};
