/*
 * Tests how ClsCmnCptes::ActualizaBuchon records one action in V_MV_CPTEACCIONES. Each row holds
 * the voucher type, id, complement, action letter, minute, user, host, system user and entry
 * number. The sixth argument picks the mode: false sends the INSERT on the shared connection, true
 * only builds the text and hands it back through the sentencia pointer. The fixture sets the
 * logged-in user, and acciones reads the rows back in insertion order. The cases cover the action
 * letters, trimming and number parsing, quoting, column cuts, transactions, failures and
 * complements that are not numbers.
 */
#include "VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"

#include "startup/GlobalModule.h"

#include "platform/win/SystemInfo.h"

using vouchers::ClsCmnCptes;

namespace {

// Voucher id passed in every call and expected unchanged in each row and statement.
const QString kCotizacion = QStringLiteral("000100000012X");

class ActualizaBuchonTest : public VoucherTest {
protected:
    // Set before each test, so the USUARIO column and the built statements expect ANA unless a
    // test overrides it.
    ActualizaBuchonTest() { startup::gUsuarioLogeado = QStringLiteral("ANA"); }

    // One string per row, cells joined with '|', ordered by ID so rows compare in the order they
    // were written.
    QStringList acciones()
    {
        return rows(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_ACCION, FECHAHORA, USUARIO, PC, "
                                   "SYSTEMUSER, NUMEROASIENTO FROM V_MV_CPTEACCIONES ORDER BY ID"));
    }

    ClsCmnCptes cmn;
};

TEST_F(ActualizaBuchonTest, QuoteSaveWritesOneRow)
{
    // The clock is at 10:05:41, but the row expects 10:05:00, so the seconds are dropped.
    m_clock.set(QDateTime(QDate(2026, 3, 3), QTime(10, 5, 41)));
    QString sentencia;
    // Mode false writes the row and leaves sentencia empty. alta=true gives 'A', complement "0" is
    // stored as 0, and the missing entry number becomes 0.
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, false, &sentencia);

    // Run here, the moment is bound as a date-time value (to the minute), not as "03/03/26 10:05".
    EXPECT_EQ(acciones(), QStringList{QStringLiteral("SCOT|") + kCotizacion + QStringLiteral("|0|A|2026-03-03T10:05:00.000|ANA|")
                                      + win::computerName() + QStringLiteral("|avrelon|0")});
    EXPECT_TRUE(sentencia.isEmpty());
    EXPECT_TRUE(startup::gCamposSQL.empty());
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ActualizaBuchonTest, StatementIsHandedBackByDefault)
{
    m_clock.set(QDateTime(QDate(2026, 3, 3), QTime(10, 5)));
    // Three leftover field entries go in first, to show the call empties gCamposSQL in build mode
    // too.
    startup::gCamposSQL.assign(3, startup::CampoValor{QStringLiteral("OTRO"), QStringLiteral("1")});
    QString sentencia = QStringLiteral("anterior");
    // The blanks around " SCOT  " are trimmed, complement 7 goes in unquoted, alta=false with
    // modificacion=true gives 'M', and entry "1.234" loses its dot to become 1234.
    cmn.ActualizaBuchon(QStringLiteral(" SCOT  "), kCotizacion, QStringLiteral("7"), false, true,
                        true, &sentencia, QStringLiteral("1.234"));

    // The old "anterior" text is replaced, not appended to, and the date is written as dd/MM/yy
    // hh:mm text.
    EXPECT_EQ(sentencia,
              QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,"
                             "FECHAHORA,Usuario,PC,SYSTEMUSER,NUMEROASIENTO) VALUES ('SCOT','")
                  + kCotizacion + QStringLiteral("',7,'M','03/03/26 10:05','ANA','")
                  + win::computerName() + QStringLiteral("','avrelon',1234)"));
    EXPECT_TRUE(startup::gCamposSQL.empty());

    // The default mode only builds the text.
    cmn.ActualizaBuchon(QStringLiteral("OC"), kCotizacion, QStringLiteral("0"), true, false);
    EXPECT_TRUE(acciones().isEmpty());
    // Neither the table nor the executed statement log shows an INSERT, so build mode without a
    // pointer has no effect on the database.
    EXPECT_FALSE(plan().statements.join(QLatin1Char('\n')).contains(QLatin1String("INSERT"), Qt::CaseInsensitive));
}

TEST_F(ActualizaBuchonTest, ActionLetterTypeAndEntryNumber)
{
    struct Caso {
        QString tc;
        bool alta, modificacion;
        std::optional<QString> asiento;
        QString fila;
    };
    // alta wins over modificacion, which then wins over neither ('B'). A missing, empty or blank
    // entry number becomes 0, and "2.000" becomes 2000. " FC " is stored trimmed, while type "1"
    // reads back as "   1".
    const Caso casos[] = {
        {QStringLiteral("SCOT"), true, true, std::nullopt, QStringLiteral("SCOT|A|0")},
        {QStringLiteral("OC"), true, false, QString(), QStringLiteral("OC|A|0")},
        {QStringLiteral(" FC "), false, true, QStringLiteral("   "), QStringLiteral("FC|M|0")},
        {QStringLiteral("RM"), false, false, QStringLiteral("15"), QStringLiteral("RM|B|15")},
        {QStringLiteral("1"), false, false, QStringLiteral("2.000"), QStringLiteral("   1|B|2000")},
    };
    // The entry-number argument is passed only when the case has one, so std::nullopt exercises
    // the default.
    for (const Caso& c : casos) {
        if (c.asiento)
            cmn.ActualizaBuchon(c.tc, kCotizacion, QStringLiteral("0"), c.alta, c.modificacion, false,
                                nullptr, *c.asiento);
        else
            cmn.ActualizaBuchon(c.tc, kCotizacion, QStringLiteral("0"), c.alta, c.modificacion, false);
    }
    QStringList esperadas;
    for (const Caso& c : casos)
        esperadas << c.fila;
    EXPECT_EQ(rows(QStringLiteral("SELECT TC, TIPO_ACCION, NUMEROASIENTO FROM V_MV_CPTEACCIONES ORDER BY ID")),
              esperadas);
}

TEST_F(ActualizaBuchonTest, ApostropheIsDoubled)
{
    startup::gUsuarioLogeado = QStringLiteral("O'Hara");
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, false);
    // The stored user keeps a single apostrophe, so the quote was doubled inside the SQL literal.
    EXPECT_EQ(rows(QStringLiteral("SELECT USUARIO FROM V_MV_CPTEACCIONES")), QStringList{QStringLiteral("O'Hara")});
}

// A login or host name longer than its 50-character column is cut to the
// width, in the row written and in the statement handed back; a quote that
// falls on the cut is still doubled.
TEST_F(ActualizaBuchonTest, LongUserAndHostNamesAreCutToTheirColumns)
{
    // Sets a 64-character host name for this test only, and clears it again when the test leaves
    // scope.
    struct HostName {
        HostName() { win::setComputerName(QString(64, QLatin1Char('h'))); }
        ~HostName() { win::setComputerName({}); }
    } host;
    // The apostrophe is the 50th character, so the cut at 50 ends on it.
    startup::gUsuarioLogeado = QString(49, QLatin1Char('u')) + QStringLiteral("'Hara de la Sucursal Norte");
    // The stored value expected: 49 'u' followed by the cut apostrophe.
    const QString usuario = QString(49, QLatin1Char('u')) + QLatin1Char('\'');
    const QString equipo(50, QLatin1Char('h'));

    ado::Connection& cnn = startup::gDB().gCnn();
    cnn.BeginTrans();
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, false);
    cnn.CommitTrans();
    EXPECT_EQ(rows(QStringLiteral("SELECT USUARIO, PC FROM V_MV_CPTEACCIONES")),
              QStringList{usuario + QLatin1Char('|') + equipo});

    QString sentencia;
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, true, &sentencia);
    // In the statement, the cut apostrophe appears doubled, followed by the closing quote, which
    // gives three quotes in a row.
    EXPECT_TRUE(sentencia.contains(QStringLiteral(",'") + QString(49, QLatin1Char('u')) + QStringLiteral("''','")
                                   + equipo + QStringLiteral("','avrelon',")))
        << sentencia.toStdString();
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// The row is written on the caller's open transaction: rolling back removes it, and committing
// keeps it.
TEST_F(ActualizaBuchonTest, RowBelongsToTheCallersTransaction)
{
    ado::Connection& cnn = startup::gDB().gCnn();
    cnn.BeginTrans();
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, false);
    cnn.RollbackTrans();
    EXPECT_TRUE(acciones().isEmpty());

    cnn.BeginTrans();
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, false);
    cnn.CommitTrans();
    EXPECT_EQ(acciones().size(), 1);
}

TEST_F(ActualizaBuchonTest, FailuresAreNotReported)
{
    // Any statement containing this INSERT text fails with server error 547.
    plan().failuresByText.insert(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES"),
                                 {testkit::serverError(547, QStringLiteral("23000"), QStringLiteral("rechazada"))});
    cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, QStringLiteral("0"), true, false, false);
    // The failure leaves no row and no message box, and gCamposSQL is still emptied.
    EXPECT_TRUE(acciones().isEmpty());
    EXPECT_TRUE(startup::gCamposSQL.empty());
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ActualizaBuchonTest, ComplementThatIsNoNumberWritesNothing)
{
    // One complement carries trailing SQL and the other is empty. Neither parses as a number.
    for (const QString& complemento : {QStringLiteral("0) ; DELETE FROM C_MV_CPTE --"), QString()}) {
        SCOPED_TRACE(complemento.toStdString());
        QString sentencia;
        cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, complemento, true, false, true, &sentencia);
        EXPECT_FALSE(sentencia.contains(QLatin1String("DELETE")));
        // The complement slot is left empty between the commas, so the trailing DELETE never
        // reaches the text.
        EXPECT_TRUE(sentencia.contains(QLatin1String("'SCOT','000100000012X',,'A'")));
        cmn.ActualizaBuchon(QStringLiteral("SCOT"), kCotizacion, complemento, true, false, false);
    }
    // Executing those malformed inserts leaves the table empty and raises no box.
    EXPECT_TRUE(acciones().isEmpty());
    EXPECT_TRUE(m_prompts.boxes().empty());
}

} // namespace
