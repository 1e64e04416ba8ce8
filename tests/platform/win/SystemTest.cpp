/*
 * Tests the win platform helpers: environment lookup, the temporary and program folders, the
 * executable name, a clock that tests fix in nested scopes, and the regional profile, whose
 * separators also reach vb::Format and win::dateText. The tests put back the TMPDIR and LC_ALL
 * values, folders and profiles they change.
 */
#include "platform/win/Clock.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Regional.h"
#include "platform/win/SystemInfo.h"
#include "platform/vb/Format.h"
#include "support/FixedClock.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, EnvironmentAndTempFolder)
{
    qputenv("AVRELON_TEST_VAR", "");
    // A variable set to empty gives an empty string; only an unset one gives nullopt.
    EXPECT_EQ(win::environmentVariable(QStringLiteral("AVRELON_TEST_VAR")), QString());
    qunsetenv("AVRELON_TEST_VAR");
    EXPECT_EQ(win::environmentVariable(QStringLiteral("AVRELON_TEST_VAR")), std::nullopt);

    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/var/tmp/");
    // The trailing slash of TMPDIR is dropped, and without TMPDIR the folder is /tmp.
    EXPECT_EQ(win::tempFolder(), QStringLiteral("/var/tmp"));
    qunsetenv("TMPDIR");
    EXPECT_EQ(win::tempFolder(), QStringLiteral("/tmp"));
    // TMPDIR is put back only if it was set before; a null array means it was absent.
    if (!saved.isNull())
        qputenv("TMPDIR", saved);
    EXPECT_FALSE(win::computerName().isEmpty());
    EXPECT_FALSE(win::loginUserName().isEmpty());
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolder)
{
    EXPECT_EQ(win::programFolder(), QCoreApplication::applicationDirPath());
    // By default the name is that of the running test binary.
    EXPECT_EQ(win::executableName(), QStringLiteral("test_win"));
    win::setProgramFolder(QStringLiteral("/tmp/x/../prog/"));
    win::setExecutableName(QStringLiteral("avrelon"));
    // The folder set is cleaned: '/tmp/x/../prog/' has its '..' resolved and its final slash
    // dropped, giving '/tmp/prog'.
    EXPECT_EQ(win::programFolder(), QStringLiteral("/tmp/prog"));
    EXPECT_EQ(win::executableName(), QStringLiteral("avrelon"));
    win::setProgramFolder({});
    win::setExecutableName({});
    EXPECT_EQ(win::programFolder(), QCoreApplication::applicationDirPath());
}

// Tests fix the clock in scopes that nest (a fixture's clock, then a test's
// own): leaving each scope gives back the clock that was there before it, and
// leaving the last one gives back the real time.
TEST(Clock, InstalledClockAndBack)
{
    const QDateTime fuera(QDate(2001, 2, 3), QTime(4, 5, 6));
    const QDateTime dentro(QDate(2010, 11, 12), QTime(13, 14, 15));
    {
        testkit::FixedClock fixture(fuera);
        {
            testkit::FixedClock test(dentro);
            EXPECT_EQ(win::now(), dentro);
        }
        EXPECT_EQ(win::now(), fuera);
    }
    // With every FixedClock gone, win::now falls between two readings of the real time.
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime ahora = win::now();
    EXPECT_LE(antes, ahora);
    EXPECT_LE(ahora, QDateTime::currentDateTime());
}

TEST(Regional, SpanishProfileAndTheFormatSeparators)
{
    // setRegional returns the profile it replaced and also sets the vb format symbols, as the last
    // check of this test shows.
    const win::Regional saved = win::setRegional(win::Regional::spanish());
    EXPECT_EQ(win::regional().decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(win::regional().groupSeparator, QLatin1Char('.'));
    EXPECT_EQ(win::regional().currencyDecimals, 2);
    EXPECT_EQ(win::regional().shortDateOrder, QStringLiteral("dmy"));
    // A group point every three digits and a decimal comma: 1234.5 gives '1.234,50'.
    EXPECT_EQ(vb::Format(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    win::setRegional(saved);
    EXPECT_EQ(vb::formatSymbols().decimal, saved.decimalSeparator);
}

TEST(Regional, DateTextIsTheRegionalShortDateWithTheTimeWhenThereIsOne)
{
    // A copy of the Spanish profile with month-first order and other separators.
    win::Regional us = win::Regional::spanish();
    us.shortDateOrder = QStringLiteral("mdy");
    us.dateSeparator = QLatin1Char('-');
    us.timeSeparator = QLatin1Char('.');
    const QDateTime conHora(QDate(2024, 3, 5), QTime(14, 5, 9));
    // Strings in ISO form, with a space or a 'T', are read as dates. Midnight gives the date
    // alone, and text that is not a date comes back as given.
    const struct {
        QVariant valor;
        const char* espanol;
        const char* otro;
    } casos[] = {
        {QDate(2024, 3, 5), "05/03/2024", "03-05-2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024", "03-05-2024"},
        {conHora, "05/03/2024 14:05:09", "03-05-2024 14.05.09"},
        {QStringLiteral("2024-03-05 14:05:09"), "05/03/2024 14:05:09", "03-05-2024 14.05.09"},
        {QStringLiteral("2024-03-05T00:00:00"), "05/03/2024", "03-05-2024"},
        {QStringLiteral("sin fecha"), "sin fecha", "sin fecha"},
        {QVariant(), "", ""},
    };
    const win::Regional saved = win::setRegional(win::Regional::spanish());
    for (const auto& c : casos)
        EXPECT_EQ(win::dateText(c.valor), QString::fromUtf8(c.espanol)) << c.valor.toString().toStdString();
    win::setRegional(us);
    for (const auto& c : casos)
        EXPECT_EQ(win::dateText(c.valor), QString::fromUtf8(c.otro)) << c.valor.toString().toStdString();
    win::setRegional(saved);
}

TEST(Regional, FromTheCLocale)
{
    const QByteArray saved = qgetenv("LC_ALL");
    // LC_ALL is set to C before fromSystem reads the locale; the old value, or its absence, is put
    // back after.
    qputenv("LC_ALL", "C");
    const win::Regional r = win::Regional::fromSystem();
    EXPECT_EQ(r.currencyDecimals, 2); // the C locale says nothing: 2
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
}

} // namespace
