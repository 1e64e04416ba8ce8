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

} // namespace
