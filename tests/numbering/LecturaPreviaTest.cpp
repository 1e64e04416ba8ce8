#include "numbering/LecturaPrevia.h"

#include <gtest/gtest.h>

namespace {

// The key of a code is the code as the collation compares it: the same for
// any letter case and trailing blanks, with leading and inner blanks kept,
// whether or not the text is plain ASCII.
TEST(ClaveCodigo, FoldsCaseAndDropsTrailingBlanksOnly)
{
    const struct {
        const char* codigo;
        const char* clave;
    } casos[] = {
        {"", ""},
        {"   ", ""},
        {"abc", "abc"},
        {"  B00001   ", "  b00001"},
        {"Az[@`{09 x ", "az[@`{09 x"},
        {"ÑANDÚ  ", "ñandú"},
        {"Straße", "straße"},
        {"A\tB\t", "a\tb\t"},
    };
    for (const auto& caso : casos) {
        const QString codigo = QString::fromUtf8(caso.codigo);
        EXPECT_EQ(numbering::ClaveCodigo(codigo), QString::fromUtf8(caso.clave)) << caso.codigo;
    }
}

} // namespace
