#include "platform/ado/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

using ado::sql::Tokens;
using ado::sql::tokenize;

// A script long enough to share its repeated pieces reads as its statements
// read one by one: the same kinds and texts, in order, and a token changed
// afterwards changes no other that had the same text.
TEST(SqlTokenizer, ALongScriptReadsAsItsStatementsDoOneByOne)
{
    QStringList sentencias;
    for (int i = 0; i < 600; ++i)
        sentencias << QStringLiteral("INSERT INTO [V_MV_STOCK] (TC, NROLOTE, CANTIDAD) VALUES ('RM', N'L''%1', %2.5) "
                                     "/* fila %1 */ -- ROLLBACK\r\nSELECT @@IDENTITY")
                          .arg(i % 7)
                          .arg(i);
    const QString script = sentencias.join(QLatin1Char('\r'));
    ASSERT_GT(script.size(), 16 * 1024);

    Tokens esperados;
    for (const QString& s : sentencias) {
        if (!esperados.isEmpty())
            esperados += tokenize(QStringLiteral("\r"));
        esperados += tokenize(s);
    }
    Tokens leidos = tokenize(script);
    ASSERT_EQ(leidos.size(), esperados.size());
    for (qsizetype i = 0; i < leidos.size(); ++i) {
        EXPECT_EQ(leidos[i].kind, esperados[i].kind) << i;
        EXPECT_EQ(leidos[i].text, esperados[i].text) << i;
    }
    EXPECT_EQ(ado::sql::join(leidos), script);

    const qsizetype porSentencia = tokenize(sentencias[0]).size() + 1;
    const QString nombre = leidos[10].text;
    leidos[10].text.replace(0, 1, QLatin1Char('X'));
    EXPECT_EQ(leidos[10 + porSentencia].text, nombre);
}

} // namespace
