#include "platform/vb/Collation.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

int sign(int n) { return (n > 0) - (n < 0); }

// Accented and "Ñ" initials sort among their letters, not after "Z".
TEST(Collation, SortsAsSpanish)
{
    QStringList words = {QStringLiteral("Ñandú"), QStringLiteral("ZÓCALO"), QStringLiteral("Éter"),
                         QStringLiteral("ángulo"), QStringLiteral("Oso"), QStringLiteral("nube"),
                         QStringLiteral("Barra")};
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return vb::CompareSpanish(a, b) < 0; });
    EXPECT_EQ(words, QStringList({QStringLiteral("ángulo"), QStringLiteral("Barra"), QStringLiteral("Éter"),
                                  QStringLiteral("nube"), QStringLiteral("Ñandú"), QStringLiteral("Oso"),
                                  QStringLiteral("ZÓCALO")}));
}

TEST(Collation, IgnoresCaseAndTrailingBlanksButNotAccents)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"OC", "oc", 0},
        {"OC", "oc  ", 0},
        {"", "   ", 0},
        {"ñandú", "ÑANDÚ ", 0},
        {" abc", "abc", -1},  // leading blanks count
        {"a\t", "a", 1},      // only blanks are trailing
        {"ab", "abc", -1},
        {"Eter", "Éter", -1}, // accents tell texts apart
        {"nz", "ña", -1},     // "ñ" is a letter of its own after "n"
        {"año", "anz", 1},
        {"Él", "éL", 0},
        {"x\xF0\x90\x90\x80", "X\xF0\x90\x90\xA8", 0}, // U+10400 is the capital of U+10428
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(vb::CompareSpanish(a, b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(sign(vb::CompareSpanish(b, a)), -c.sign) << c.b << " / " << c.a;
    }
}

} // namespace
