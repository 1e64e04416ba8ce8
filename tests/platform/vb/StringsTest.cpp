#include "platform/vb/Strings.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The search answers as QString::contains does with case ignored, characters
// that fold to an ASCII letter (the Kelvin sign, the long s) and surrogate
// pairs included.
TEST(ContainsText, AnswersAsQStringContains)
{
    const QString characters[] = {QStringLiteral("a"),      QStringLiteral("A"),      QStringLiteral("k"),
                              QStringLiteral("\u212A"), QStringLiteral("s"),      QStringLiteral("\u017F"),
                              QStringLiteral("\u00E9"), QStringLiteral("\u00C9"), QStringLiteral("@"),
                              QStringLiteral("_"),      QStringLiteral("\U00010428"), QStringLiteral("\U00010400")};
    QRandomGenerator rng(7);
    const auto text = [&](int most) {
        QString out;
        for (int n = int(rng.bounded(most + 1)); n > 0; --n)
            out += characters[rng.bounded(int(std::size(characters)))];
        return out;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString haystack = text(12);
        const QString needle = text(3);
        ASSERT_EQ(vb::ContainsText(haystack, needle), haystack.contains(needle, Qt::CaseInsensitive))
            << qPrintable(haystack) << " / " << qPrintable(needle);
    }
}

// The folding's edges, at the start and at the end of a match: the first and
// last letters of both cases, and the characters that fold into a letter
// other than their own (the Kelvin sign, the long s, the capital sharp s).
TEST(ContainsText, FoldsTheEdgesOfTheAlphabet)
{
    const struct {
        const char16_t* text;
        const char16_t* what;
        bool found;
    } casos[] = {
        {u"xaz", u"A", true},         {u"xAz", u"a", true},         {u"xzy", u"Z", true},
        {u"xZy", u"z", true},         {u"Zeta", u"zeta", true},     {u"zeta", u"ZETA", true},
        {u"abZ", u"bz", true},        {u"abz", u"BZ", true},        {u"\u212Aelvin", u"kelvin", true},
        {u"kelvin", u"\u212A", true}, {u"Kelvin", u"\u212Ael", true}, {u"\u017Fol", u"SOL", true},
        {u"sol", u"\u017F", true},    {u"\u1E9Eer", u"\u00DF", true}, {u"ma\u00DF", u"\u1E9E", true},
        {u"masse", u"\u1E9E", false},
    };
    for (const auto& c : casos) {
        const QString text = QString::fromUtf16(c.text);
        const QString what = QString::fromUtf16(c.what);
        EXPECT_EQ(vb::ContainsText(text, what), c.found) << qPrintable(text) << " / " << qPrintable(what);
        EXPECT_EQ(vb::ContainsText(text, what), text.contains(what, Qt::CaseInsensitive))
            << qPrintable(text) << " / " << qPrintable(what);
    }
}

} // namespace
