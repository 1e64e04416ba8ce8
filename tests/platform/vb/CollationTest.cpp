#include "platform/vb/Collation.h"
#include "platform/vb/Strings.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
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

// A hash key meets another exactly when the database's collation and
// SameText hold the two texts equal: "ß" is not "ss" (capitals would make it
// "SS"), the Kelvin sign is "k" (capitals would leave it apart).
TEST(Collation, CaseKeysMeetAsTheCollationMatches)
{
    const QString kelvin(QChar(0x212A));
    const std::pair<QString, QString> pares[] = {
        {QStringLiteral("ß"), QStringLiteral("ss")},
        {QStringLiteral("ß"), QStringLiteral("SS")},
        {QStringLiteral("STRAßE"), QStringLiteral("strasse")},
        {kelvin, QStringLiteral("k")},
        {kelvin + QStringLiteral("G-1"), QStringLiteral("Kg-1")},
        {QStringLiteral("Ñandú"), QStringLiteral("ñANDÚ")},
        {QStringLiteral("Ñandu"), QStringLiteral("ñandú")},
        {QStringLiteral("ab-12"), QStringLiteral("AB-12")},
    };
    for (const auto& [a, b] : pares) {
        const bool iguales = vb::CompareSpanish(a, b) == 0;
        EXPECT_EQ(vb::CaseKey(a) == vb::CaseKey(b), iguales) << qPrintable(a) << " " << qPrintable(b);
        EXPECT_EQ(vb::SameText(a, b), iguales) << qPrintable(a) << " " << qPrintable(b);
    }
    EXPECT_EQ(vb::CaseKey(kelvin), QStringLiteral("k"));
    EXPECT_EQ(vb::CaseKey(QStringLiteral("ß")), QStringLiteral("ß"));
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

// Random pairs sharing a start of mixed case, then differing: codes and
// names of letters, digits and blanks, and texts with accents and signs.
QList<std::pair<QString, QString>> randomPairs(const QString& alphabet, quint32 seed)
{
    QRandomGenerator random(seed);
    auto draw = [&](int most) {
        QString t;
        for (int n = int(random.bounded(most + 1)); n > 0; --n)
            t += alphabet.at(int(random.bounded(alphabet.size())));
        return t;
    };
    QList<std::pair<QString, QString>> pairs;
    for (int i = 0; i < 3000; ++i) {
        const QString start = draw(10);
        pairs.append({start + draw(4), (random.bounded(2) ? start.toUpper() : start.toLower()) + draw(4)});
    }
    return pairs;
}

// Both forms of a text compare pair for pair as the collator itself does.
void expectCollatorsOrder(const QString& alphabet, quint32 seed)
{
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Spain));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto trimmed = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    for (const auto& [a, b] : randomPairs(alphabet, seed)) {
        const int expected = sign(collator.compare(trimmed(a), trimmed(b)));
        EXPECT_EQ(sign(vb::CompareSpanish(a, b)), expected) << qPrintable(a + u'/' + b);
        EXPECT_EQ(sign(vb::CompareSpanish(QUtf8StringView(a.toUtf8()), QUtf8StringView(b.toUtf8()))), expected)
            << qPrintable(a + u'/' + b);
    }
}

// Texts of printable ASCII alone are ordered without the collator: the order
// must be the collator's own, for letters, digits and blanks and for the
// signs of voucher numbers and other codes ("0001-00000001").
TEST(Collation, PlainTextsOrderAsTheCollatorDoes)
{
    expectCollatorsOrder(QStringLiteral("aAbBmMnNoOyYzZ0159 "), 7);
    QString printable;
    for (char16_t c = u' '; c <= u'~'; ++c)
        printable += QChar(c);
    expectCollatorsOrder(printable, 13);
    expectCollatorsOrder(QStringLiteral("0159 -_./,;:()#"), 17);
}

// The database's texts come as UTF-8: the same order as for the program's own.
TEST(Collation, Utf8TextsOrderAsTheProgramsTexts)
{
    const QString mixed = QStringLiteral("aAnNñÑoOéÉzZ09 -_.@[`{");
    for (const auto& [a, b] : randomPairs(mixed, 11)) {
        const QByteArray a8 = a.toUtf8(), b8 = b.toUtf8();
        EXPECT_EQ(sign(vb::CompareSpanish(QUtf8StringView(a8), QUtf8StringView(b8))), sign(vb::CompareSpanish(a, b)))
            << qPrintable(a + u'/' + b);
    }
}

} // namespace
