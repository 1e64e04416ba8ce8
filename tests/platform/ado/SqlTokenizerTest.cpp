#include "platform/ado/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

using ado::sql::TokenKind;

// Each way of writing a literal is one token, read to its own end, and gives
// the text it stands for; one left open runs to the end of the statement.
TEST(SqlTokenizer, EachLiteralIsOneTokenAndGivesItsText)
{
    struct Caso {
        const char* token;
        const char* texto;
        bool cerrado;
    };
    const Caso casos[] = {
        {"'O''K'", "O'K", true},
        {"''", "", true},
        {"N'a''b'", "a'b", true},
        {"E'it\\'s ''x'' \\\\'", "it's 'x' \\", true},
        {"e'\\n\\t\\x41\\101\\u00e9\\U0001F600\\q'", "\n\tAA\u00e9\U0001F600q", true},
        {"$$it's \\n$$", "it's \\n", true},
        {"$tag$ $$ $ta $tag$", " $$ $ta ", true},
        {"'abc''", "abc'", false},
        {"E'abc\\'", "abc'", false},
        {"$a$ abc $a", " abc $a", false},
    };
    for (const Caso& caso : casos) {
        const QString token = QString::fromUtf8(caso.token);
        const ado::sql::Tokens tokens = ado::sql::tokenize(token + QStringLiteral(" X"));
        ASSERT_GE(tokens.size(), 1) << caso.token;
        EXPECT_EQ(tokens[0].kind, TokenKind::String) << caso.token;
        EXPECT_EQ(tokens[0].text, caso.cerrado ? token : token + QStringLiteral(" X")) << caso.token;
        EXPECT_EQ(ado::sql::literalText(tokens[0].text), caso.cerrado ? QString::fromUtf8(caso.texto)
                                                                        : QString::fromUtf8(caso.texto) + " X")
            << caso.token;
        const ado::sql::LiteralParts parts = ado::sql::literalParts(tokens[0].text);
        EXPECT_EQ(parts.closing > 0, caso.cerrado) << caso.token;
        EXPECT_EQ(parts.opening + parts.inside + parts.closing, tokens[0].text.size()) << caso.token;
    }
}

// A dollar sign that opens no tag stays in its word: a parameter of the
// other server, or a word of this one.
TEST(SqlTokenizer, ADollarThatOpensNoTagIsPartOfAWord)
{
    for (const char* text : {"$1", "$PARTITION", "A$B", "$1$"}) {
        const ado::sql::Tokens tokens = ado::sql::tokenize(QString::fromLatin1(text));
        ASSERT_GE(tokens.size(), 1) << text;
        EXPECT_NE(tokens[0].kind, TokenKind::String) << text;
    }
}

} // namespace
