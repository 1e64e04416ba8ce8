#include "platform/vb/ProperCase.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A word starts after anything but a letter, a digit or an apostrophe.
TEST(ProperCase, CapitalisesTheFirstLetterOfEachWord)
{
    const std::pair<const char*, const char*> casos[] = {
        {"LÁMPARA d'ORO 3x", "Lámpara D'oro 3x"},
        {"tornillo-HEXAGONAL  (zincado)", "Tornillo-Hexagonal  (Zincado)"},
        {"", ""},
    };
    for (const auto& [texto, propio] : casos)
        EXPECT_EQ(vb::ProperCase(QString::fromUtf8(texto)), QString::fromUtf8(propio)) << texto;
}

} // namespace
