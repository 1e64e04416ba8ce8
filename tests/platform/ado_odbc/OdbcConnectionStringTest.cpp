/*
 * Tests odbcTarget, which turns an OLE DB connection text and an optional user and password into
 * an ODBC connection string. Each test writes an avrelon.ini into a temporary program folder
 * through OdbcTestFolder before the call. That ini can name drivers under [ODBC] or map server
 * names to full ODBC templates under [Servidores]. Mapping cases compare the whole resulting
 * string. Refusal cases check that a ProviderFailure or vb::VbError is raised with the expected
 * number.
 */
#include "OdbcTestFolder.h"

#include "platform/ado/odbc/OdbcConnectionString.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using ado::ConnectionRequest;
using ado::odbc::odbcTarget;

namespace {

// These are the defaults the SQL Server cases expect. In DriverFromSettings, a SqlServerDriver
// setting replaces only the DRIVER part and tail is still appended.
const QString tds = QStringLiteral("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so;");
const QString tail = QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");

struct MappingCase {
    const char* name;
    QString ini;
    QString oleDb;
    QString user;
    QString password;
    QString expected;
};

class OdbcMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(OdbcMappingTest, MapsTheOleDbString)
{
    const MappingCase& c = GetParam();
    // The folder lives for the whole test, so the ini is in place when odbcTarget runs, and the
    // program folder is reset afterwards.
    OdbcTestFolder folder(c.ini);
    EXPECT_EQ(odbcTarget(ConnectionRequest{c.oleDb, c.user, c.password, 2}).connectionString, c.expected);
}

// Quoting example: the OLE DB value "a;b}c=""d" unquotes to a;b}c="d, and ODBC braces it while
// doubling the inner brace, giving {a;b}}c="d}. In MappedServer, local matches the LOCAL key
// regardless of case, {db} takes the database name, and no tail is added. Non-empty user and
// password arguments replace UId and Pwd.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcMappingTest,
    ::testing::Values(
        MappingCase{"SqlServer", {}, "PROVIDER=SQLOLEDB;Server=SRV1;Database =GESTION;UId=u;Pwd=p;", {}, {},
                    tds + "SERVER=SRV1;DATABASE=GESTION;UID=u;PWD=p;" + tail},
        MappingCase{"PortAndQuotedPassword", {},
                    "PROVIDER=SQLOLEDB;Server=SRV1,1433;Database =GESTION;UId=u;Pwd=\"a;b}c=\"\"d\";", {}, {},
                    tds + "SERVER=SRV1;PORT=1433;DATABASE=GESTION;UID=u;PWD={a;b}}c=\"d};" + tail},
        MappingCase{"ExtraKeywords", {},
                    "PROVIDER=SQLOLEDB;Server=SRV1;Database =G;UId=u;Pwd=p;Application Name=Avrelon;"
                    "Persist Security Info=False;Encrypt=no",
                    {}, {},
                    tds + "SERVER=SRV1;DATABASE=G;UID=u;PWD=p;APP=Avrelon;" + tail + "Encrypt=no;"},
        MappingCase{"ArgumentsOverrideTheString", {}, "PROVIDER=SQLOLEDB;Server=S;Database =G;UId=u;Pwd=p;",
                    "otro", "x;y}", tds + "SERVER=S;DATABASE=G;UID=otro;PWD={x;y}}};" + tail},
        MappingCase{"EmptyArgumentsKeepTheString", {}, "PROVIDER=SQLOLEDB;Server=S;Database =G;UId=u;Pwd=p;",
                    "", "", tds + "SERVER=S;DATABASE=G;UID=u;PWD=p;" + tail},
        MappingCase{"DriverFromSettings", "[ODBC]\nSqlServerDriver=FreeTDS\n",
                    "PROVIDER=SQLOLEDB;Server=S;Database =G;UId=u;Pwd=p;", {}, {},
                    "DRIVER=FreeTDS;SERVER=S;DATABASE=G;UID=u;PWD=p;" + tail},
        MappingCase{"Oracle", "[ODBC]\nOracleDriver=Oracle 19 ODBC driver\n",
                    "Provider=OraOLEDB.Oracle.1;Data Source=GESTION;User Id=u;Password=\"p;x\";", {}, {},
                    "DRIVER={Oracle 19 ODBC driver};DBQ=GESTION;UID=u;PWD={p;x};"},
        MappingCase{"MappedServer", "[Servidores]\nLOCAL=odbc:DRIVER=/x.so;Database=/tmp/{db}.sqlite\n",
                    "PROVIDER=SQLOLEDB;Server=local;Database =GESTION;UId=u;Pwd=p;", {}, {},
                    "DRIVER=/x.so;Database=/tmp/GESTION.sqlite;UID=u;PWD=p;"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no OracleDriver in the ini, the expected ProviderFailure carries one error whose
// description names that setting.
TEST(OdbcMapping, OracleWithoutDriverIsAClearProviderError)
{
    OdbcTestFolder folder;
    try {
        odbcTarget({"Provider=OraOLEDB.Oracle.1;Data Source=G;User Id=u;Password=p;", {}, {}, 2});
        FAIL() << "no error";
    } catch (const ado::ProviderFailure& failure) {
        ASSERT_EQ(failure.errors().size(), 1);
        EXPECT_TRUE(failure.errors().first().Description.contains("OracleDriver"));
        EXPECT_EQ(failure.number(), vb::errnum::E_FAIL);
    }
}

// number is the VB error number the refusal must carry.
struct BadInput {
    const char* name;
    QString ini;
    QString oleDb;
    long number;
};

class OdbcMappingRefusal : public ::testing::TestWithParam<BadInput> {};

TEST_P(OdbcMappingRefusal, RaisesAVbError)
{
    const BadInput& c = GetParam();
    OdbcTestFolder folder(c.ini);
    try {
        odbcTarget({c.oleDb, {}, {}, 2});
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), c.number);
        EXPECT_FALSE(error.description().isEmpty());
    }
}

// The last two cases show that a database name put into {db} may neither climb out of the mapped
// folder with ../ nor add a keyword through a quoted semicolon.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcMappingRefusal,
    ::testing::Values(
        BadInput{"UnknownProvider", {}, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;", 3706},
        BadInput{"NoProvider", {}, "Server=S;Database=G;", 3706},
        BadInput{"PortNotANumber", {}, "PROVIDER=SQLOLEDB;Server=S,12a;Database =G;", 5},
        BadInput{"UnclosedQuote", {}, "PROVIDER=SQLOLEDB;Server=S;Pwd=\"abc;", vb::errnum::E_FAIL},
        BadInput{"DatabaseLeavingTheMappedFolder", "[Servidores]\nL=odbc:DRIVER=/x.so;Database=/tmp/{db}.sqlite\n",
                 "PROVIDER=SQLOLEDB;Server=L;Database =../etc/x;", 5},
        BadInput{"DatabaseAddingAKeyword", "[Servidores]\nL=odbc:DRIVER=/x.so;Database=/tmp/{db}.sqlite\n",
                 "PROVIDER=SQLOLEDB;Server=L;Database =\"a;NoCreat=1\";", 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
