/*
 * Tests finding a query image's index by tag. CargaImagenesConsulta loads the images into a list,
 * and ObtieneIndiceImagen returns a 1-based position or 0 when nothing applies.
 */
#include "vouchers/dialogs/ColumnasConsulta.h"

#include "platform/controls/ImageList.h"

#include <gtest/gtest.h>

#include <QPixmap>

using namespace vouchers::dialogs;

namespace {

TEST(ColumnasConsulta, ImagesAreFoundByTagIgnoringCaseAndBlanks)
{
    controls::ImageList imagenes;
    CargaImagenesConsulta(imagenes);
    struct Caso {
        const char* clave;
        int posicion;
    };
    // Tags match trimmed and ignoring case. An empty tag gets 8, the same as "fcc".
    const Caso casos[] = {{"PR", 1}, {" oc ", 10}, {"anulado", 2}, {"lt", 12}, {"fcc", 8}, {"", 8}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(ObtieneIndiceImagen(imagenes, QString::fromUtf8(c.clave)), c.posicion);
    }
}

TEST(ColumnasConsulta, AListWithoutTheGenericImageGivesNoImage)
{
    controls::ImageList imagenes;
    QPixmap p(4, 4);
    imagenes.Add(QIcon(p), QStringLiteral("OC"));
    EXPECT_EQ(ObtieneIndiceImagen(imagenes, QStringLiteral("OC")), 1);
    // "FC" is not in this list and no generic image exists, so the result is 0, as it is for an
    // empty list.
    EXPECT_EQ(ObtieneIndiceImagen(imagenes, QStringLiteral("FC")), 0);
    EXPECT_EQ(ObtieneIndiceImagen(controls::ImageList(), QStringLiteral("Generico")), 0);
}

} // namespace
