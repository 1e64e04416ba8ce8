/*
 * Sets up and tears down the resolution fixture. The constructor resets the global module, clears
 * gMascaraBalanza and gDecimalesBalanza and names the executable avrelon. It then opens the main
 * database as ANA and sets the business unit. The destructor clears the same state.
 */
#include "ResolucionFixture.h"

#include "lookups/FormasCodigoArticulo.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/dravont2/Util.h"
#include "platform/win/ProgramFolder.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"
#include "support/MainDatabase.h"

#include <QFile>

ResolucionTest::ResolucionTest()
{
    startup::resetGlobalModule();
    lookups::gMascaraBalanza.clear();
    lookups::gDecimalesBalanza.clear();
    win::setExecutableName(QStringLiteral("avrelon"));
    db::DB_Dll& db = startup::gDB();
    testkit::openGestion(db, database, QStringLiteral("ANA"));
    EXPECT_TRUE(db.gOpenFlag);
    // A four-character code: three blanks and then 1.
    startup::gUNegocio = QStringLiteral("   1");
}

ResolucionTest::~ResolucionTest()
{
    startup::resetGlobalModule();
    lookups::gMascaraBalanza.clear();
    lookups::gDecimalesBalanza.clear();
    win::setExecutableName(QString());
}

void ResolucionTest::agregaIni(const QByteArray& lineas)
{
    QFile ini(database.folder() + QStringLiteral("/avrelon.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // The leading CR LF keeps the new lines apart from a last line that may have no line break.
    ini.write("\r\n" + lineas);
}

QString ResolucionTest::cod25(const QString& codigo)
{
    // Fits the code to a width of 25 through FormateaCodigo.
    return dravont2::Util().FormateaCodigo(codigo, 25);
}
