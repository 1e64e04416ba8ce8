/*
 * Gives each numbering test a reset global module connected to a temporary GESTION database as
 * user JUAN, with remembered books forgotten both before and after. Row helpers write straight to
 * that database. book() builds a V_TA_CPTE row from one letter's group plus fixed columns.
 * propose() wraps Obtener_Nro_Comprobante, starting from the caller's branch and letter and
 * keeping what the routine writes back.
 */
#include "NumberingFixture.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "startup/GlobalModule.h"
#include "support/MainDatabase.h"

#include <QStringList>

NumberingTest::NumberingTest()
{
    // Remembered books are forgotten before connecting, so no book from an earlier test is taken
    // as in use.
    numbering::gTalonario.Olvida();
    connect();
}

void NumberingTest::connect()
{
    startup::resetGlobalModule();
    db::DB_Dll& db = startup::gDB();
    testkit::openGestion(db, database, QStringLiteral("JUAN"));
    EXPECT_TRUE(db.gOpenFlag);
    startup::gUsuarioLogeado = QStringLiteral("JUAN");
}

NumberingTest::~NumberingTest()
{
    startup::resetGlobalModule();
    numbering::gTalonario.Olvida();
}

void NumberingTest::insert(const QString& table, const QVariantMap& row)
{
    database.insert(table, row);
}

void NumberingTest::book(const QString& codigo, int talonario, const QString& letra, int sucursal,
                         const QVariant& desde, const QVariant& hasta, const QVariant& ultimo, const QVariantMap& extra)
{
    // `extra` is inserted after the fixed columns so that it can override them, as the LA book
    // does with LETRAS "AB".
    QVariantMap row = with(group(letra, sucursal, desde, hasta, ultimo),
                           {{QStringLiteral("CODIGO"), codigo},
                            {QStringLiteral("TALONARIO"), talonario},
                            {QStringLiteral("LETRAS"), letra},
                            {QStringLiteral("SISTEMA"), QStringLiteral("COMPRAS")}});
    row.insert(extra);
    insert(QStringLiteral("V_TA_CPTE"), row);
}

void NumberingTest::setting(const QString& clave, const QString& valor)
{
    insert(QStringLiteral("TA_CONFIGURACION"), {{QStringLiteral("CLAVE"), clave}, {QStringLiteral("VALOR"), valor}});
}

void NumberingTest::run(const QString& sql)
{
    database.gestion().Execute(sql);
}

QVariant NumberingTest::scalar(const QString& sql)
{
    ado::Recordset rs = database.gestion().Execute(sql);
    // A query with no row gives a Null QVariant, not an error.
    return rs.Eof() ? QVariant() : rs[0].Value();
}

NumberingTest::Proposal NumberingTest::propose(const QString& tc, const QString& sucursal, const QString& letra,
                                               bool verificaUsados, const QString& unegocio)
{
    // The number starts empty; the routine overwrites branch, number and letter in place.
    Proposal p{sucursal, QString(), letra};
    // The routine's modifica output is discarded.
    short modifica = 0;
    p.resultado = numbering::Obtener_Nro_Comprobante(tc, p.sucursal, p.numero, p.letra, modifica, verificaUsados,
                                                     QString(), unegocio);
    return p;
}
