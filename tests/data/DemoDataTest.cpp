/*
 * Checks the demo data that TempDatabase::withDemoData loads at the small scale kSmall. The tests
 * cover row counts against the scale and the data::demo constants, fixed-width codes, the quote
 * receipt book with its saved quotes, and repeatable output for the same scale. createDemoFolder
 * writes settings and both databases into a folder; it changes the program folder, so those tests
 * restore it afterwards. A copy of that folder opens its own files.
 */
#include "data/DatabaseBuilder.h"
#include "data/DemoData.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/AppSettings.h"
#include "platform/win/ProgramFolder.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Same first-value helper as elsewhere, without parameters; a query returning no rows gives a null
// QVariant.
QVariant scalar(ado::Connection& c, const QString& sql)
{
    ado::Recordset rs = c.Execute(sql);
    return rs.Eof() ? QVariant() : rs.fields().Item(0).Value();
}

// Collects the first column of every row, as text, in the order the query returns them.
QStringList column(ado::Connection& c, const QString& sql)
{
    QStringList values;
    for (ado::Recordset rs = c.Execute(sql); !rs.Eof(); rs.MoveNext())
        values += rs.fields().Item(0).Value().toString();
    return values;
}

// The tests read this scale's articles, providers, pendingRequestLines and accountingEntries
// fields.
const data::DemoScale kSmall{400, 16, 150, 60};

TEST(DemoData, HoldsTheCountsOfItsScale)
{
    testkit::TempDatabase db;
    db.withDemoData(kSmall);
    ado::Connection& c = db.gestion();
    struct Count {
        const char* sql;
        int expected;
    };
    // Pending request lines have ESTADO 1; each of the three saved quote groups adds
    // kSavedQuoteLines lines with ESTADO 0. Pending lines come from kUsers - 1 distinct users. The
    // two LEFT JOIN counts find orphans and must be 0.
    const Count counts[] = {
        {"SELECT COUNT(*) FROM V_MA_ARTICULOS", kSmall.articles},
        {"SELECT COUNT(*) FROM VT_PROVEEDORES", kSmall.providers},
        {"SELECT COUNT(*) FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'", kSmall.providers},
        {"SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE ESTADO = 1", kSmall.pendingRequestLines},
        {"SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE ESTADO = 0", 3 * data::demo::kSavedQuoteLines},
        {"SELECT COUNT(*) FROM MV_ASIENTOS", kSmall.accountingEntries},
        {"SELECT COUNT(*) FROM TA_USUARIOS", data::demo::kUsers},
        {"SELECT COUNT(*) FROM TA_USUARIOS WHERE ADMINISTRADOR = 1", 1},
        {"SELECT COUNT(*) FROM TA_CCOSTO", data::demo::kCostCentres},
        {"SELECT COUNT(DISTINCT USUARIO) FROM SOLICITUDCPRADET WHERE ESTADO = 1", data::demo::kUsers - 1},
        // every provider account of an article is a provider
        {"SELECT COUNT(*) FROM V_MA_ARTICULOS A LEFT JOIN VT_PROVEEDORES P ON P.CODIGO = A.CUENTAPROVEEDOR "
         "WHERE A.CUENTAPROVEEDOR IS NOT NULL AND P.CODIGO IS NULL", 0},
        // every request line belongs to a request
        {"SELECT COUNT(*) FROM SOLICITUDCPRADET D LEFT JOIN SOLICITUDCPRA S ON S.NROSOLICITUD = D.NROSOLICITUD "
         "WHERE S.NROSOLICITUD IS NULL", 0},
        {"SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'cantidaddecimales' AND VALOR = '2'", 1},
    };
    for (const Count& count : counts)
        EXPECT_EQ(scalar(c, QString::fromLatin1(count.sql)).toInt(), count.expected) << count.sql;
    // The statistics database gets its own TA_CONFIGURACION row, TimeOut = '360'.
    EXPECT_EQ(scalar(db.estadisticas(), QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"))
                  .toString(),
              QStringLiteral("360"));
}

TEST(DemoData, CodesAreStoredAtTheirFixedWidth)
{
    testkit::TempDatabase db;
    db.withDemoData(kSmall);
    ado::Connection& c = db.gestion();
    // Business-unit codes are right-aligned with blanks to four characters, so code 1 is stored as
    // "   1". The cost-centre look-up by '   2' relies on the same width.
    EXPECT_EQ(column(c, QStringLiteral("SELECT DISTINCT UNEGOCIO FROM SOLICITUDCPRA ORDER BY UNEGOCIO")),
              (QStringList{"   1", "   2"}));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT DESCRIPCION FROM TA_CCOSTO WHERE CODIGO = '   2'")).toString(),
              QStringLiteral("Compras"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE LENGTH(CODIGO) <> 4")).toInt(), 0);
    // Joining articles to their types yields exactly kSmall.articles rows.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS A JOIN V_TA_TIPOARTICULO T "
                                       "ON T.IDTIPO = A.IDTIPO")).toInt(),
              kSmall.articles);
    // article codes keep their text as it is
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE ' %'")).toInt(), 0);
    // bar codes and supplier codes are digits, right-aligned at the article code's width
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE LENGTH(CODIGOBARRA) = 25 "
                                       "AND CODIGOBARRA LIKE '            7%'")).toInt(),
              kSmall.articles);
    // A supplier article code is present exactly when a provider account is, and it is then 25
    // characters long. The next check makes sure at least one article has one, so this one is not
    // passing on an empty set.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE (CODIGOARTPROVEEDOR IS NULL) <> "
                                       "(CUENTAPROVEEDOR IS NULL) OR LENGTH(CODIGOARTPROVEEDOR) <> 25")).toInt(),
              0);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE CODIGOARTPROVEEDOR IS NOT NULL"))
                  .toInt(),
              0);
}

// The quote request type has one receipt book that proposes the number after
// the three saved quotes; the saved ones fall in the lists as the window
// reads them.
TEST(DemoData, HasTheQuoteReceiptBookAndSavedQuotes)
{
    testkit::TempDatabase db;
    db.withDemoData(kSmall);
    ado::Connection& c = db.gestion();
    // SCOT has exactly one receipt-book row: book 1, letter X, default branch 1, numbers 1 to
    // 99999999, and last number kNextQuoteNumber. A_ULTIMO_NRO stays null because X is the only
    // letter.
    ado::Recordset book = c.Execute(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"));
    ASSERT_FALSE(book.Eof());
    EXPECT_EQ(book.value(QStringLiteral("TALONARIO")).toInt(), 1);
    EXPECT_EQ(book.value(QStringLiteral("LETRAS")).toString(), QStringLiteral("X"));
    EXPECT_EQ(book.value(QStringLiteral("X_SUC_DEFAULT")).toInt(), 1);
    EXPECT_EQ(book.value(QStringLiteral("X_NRO_DESDE")).toInt(), 1);
    EXPECT_EQ(book.value(QStringLiteral("X_NRO_HASTA")).toInt(), 99999999);
    EXPECT_EQ(book.value(QStringLiteral("X_ULTIMO_NRO")).toInt(), data::demo::kNextQuoteNumber);
    EXPECT_TRUE(book.value(QStringLiteral("A_ULTIMO_NRO")).isNull());
    book.MoveNext();
    EXPECT_TRUE(book.Eof());

    // One saved quote is open (not finalized, not annulled), one is annulled, and the
    // finalized-or-OC query returns one OC row and one SCOT row. Only the open quote is checked
    // for its kSavedQuoteLines lines and for the request lines that point to it through SCOT. No
    // accounting entries exist for SCOT.
    EXPECT_EQ(column(c, QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE TC = 'SCOT' AND FINALIZADO = 0 "
                                       "AND ANULADA=0 ORDER BY IDCOMPROBANTE")),
              QStringList{"000100000001X"});
    EXPECT_EQ(column(c, QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE TC = 'SCOT' AND ANULADA = 1")),
              QStringList{"000100000002X"});
    EXPECT_EQ(column(c, QStringLiteral("SELECT TC FROM C_MV_CPTE WHERE FINALIZADO = 1 OR TC = 'OC' ORDER BY TC")),
              (QStringList{"OC", "SCOT"}));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE TC = 'SCOT' "
                                       "AND IDCOMPROBANTE = '000100000001X'")).toInt(),
              data::demo::kSavedQuoteLines);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE SCOT = '000100000001X' "
                                       "AND ESTADO = 0")).toInt(),
              data::demo::kSavedQuoteLines);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'SCOT'")).toInt(), 0);
}

TEST(DemoData, SameScaleGivesTheSameRows)
{
    // Each call builds a fresh database, then lists articles and request lines in a fixed order.
    // Two equal lists show that one scale always produces the same rows.
    auto digest = [] {
        testkit::TempDatabase db;
        db.withDemoData(kSmall);
        ado::Connection& c = db.gestion();
        return column(c, QStringLiteral("SELECT IDARTICULO || '|' || DESCRIPCION || '|' || IFNULL(CUENTAPROVEEDOR, '') "
                                        "FROM V_MA_ARTICULOS ORDER BY IDARTICULO")) +
               column(c, QStringLiteral("SELECT NROSOLICITUD || '|' || IDARTICULO || '|' || CANTIDAD "
                                        "FROM SOLICITUDCPRADET ORDER BY ID"));
    };
    const QStringList first = digest();
    // The size counts every request line, pending and saved, plus one entry per article.
    EXPECT_EQ(first.size(), kSmall.articles + kSmall.pendingRequestLines + 3 * data::demo::kSavedQuoteLines);
    EXPECT_EQ(digest(), first);
}

TEST(DemoData, DemoFolderHoldsSettingsAndBothDatabases)
{
    // createDemoFolder changes the program folder; the setting below is read from the demo folder
    // before the previous folder is restored.
    const QString previous = win::programFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    data::createDemoFolder(folder, kSmall);
    // The demo server entry names the folder as "sqlite:.", relative to the program folder.
    EXPECT_EQ(win::appSetting(QStringLiteral("Servidores"), QStringLiteral("DEMO")), QStringLiteral("sqlite:."));
    win::setProgramFolder(previous);
    for (const QString& name : {QStringLiteral("GESTION.sqlite"), QStringLiteral("TQ_ESTADISTICAS.sqlite")})
        EXPECT_GT(QFileInfo(QDir(folder).filePath(name)).size(), 0) << name.toStdString();
}

// The demo folder names its databases relative to itself: a copy of it works
// on its own files and leaves the original's alone.
TEST(DemoData, ACopiedDemoFolderWorksOnItsOwnDatabases)
{
    const QString previous = win::programFolder();
    // The guard restores the program folder even when an ASSERT below returns early.
    const auto restore = qScopeGuard([&] { win::setProgramFolder(previous); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = QDir(dir.path()).filePath(QStringLiteral("demo"));
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copia"));
    data::createDemoFolder(original, kSmall);
    ASSERT_TRUE(QDir().mkpath(copy));
    // Every file of the demo folder, settings included, is copied.
    for (const QString& name : QDir(original).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(original).filePath(name), QDir(copy).filePath(name))) << name.toStdString();

    // Points the program folder at the given folder, opens DEMO's GESTION through
    // data::connectionString, runs the change, and counts pending lines.
    auto pendingLines = [](const QString& folder, const char* change) {
        win::setProgramFolder(folder);
        ado::Connection c;
        c.Open(data::connectionString(QStringLiteral("DEMO"), QStringLiteral("GESTION")));
        c.Execute(QString::fromLatin1(change));
        return scalar(c, QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE ESTADO = 1")).toInt();
    };
    // Deleting in the copy leaves the original's count unchanged: "." resolves against whichever
    // folder is current. "SELECT 1" changes nothing.
    EXPECT_EQ(pendingLines(copy, "DELETE FROM SOLICITUDCPRADET"), 0);
    EXPECT_EQ(pendingLines(original, "SELECT 1"), kSmall.pendingRequestLines);
}

} // namespace
