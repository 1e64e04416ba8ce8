/*
 * Exercises an image list whose pictures are numbered from 1 and carry tags, and a list view that
 * shows them as row icons. A position outside 1 to Count raises a VbError, whether it is read
 * directly or given to a row. Position 0 clears a row's icon. The mouse test packs the button and
 * the shift state into one number, so that both events compare in one vector.
 */
#include "platform/controls/ListView.h"
#include "platform/vb/VbError.h"

#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using controls::ImageList;
using controls::ListView;

namespace {

// Builds an 8 by 8 pixel icon of one solid colour, enough for the list to hold a picture that is
// not null.
QIcon cuadro(Qt::GlobalColor color)
{
    QPixmap p(8, 8);
    p.fill(color);
    return QIcon(p);
}

TEST(ImageList, ImagesAreAddressedFromOneWithTheirTags)
{
    ImageList imagenes;
    EXPECT_EQ(imagenes.Add(cuadro(Qt::red), QStringLiteral("PR")), 1);
    EXPECT_EQ(imagenes.Add(cuadro(Qt::blue), QStringLiteral("Anulado")), 2);
    EXPECT_EQ(imagenes.Tag(2), QStringLiteral("Anulado"));
    // Both neighbours of the valid range are probed: 0 is below the first image and 3 is just past
    // the second.
    for (int fuera : {0, 3}) {
        try {
            imagenes.Tag(fuera);
            ADD_FAILURE() << "position " << fuera << " was accepted";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 35600);
        }
    }
}

TEST(ImageList, RowsShowTheIconOfTheirPosition)
{
    ImageList imagenes;
    imagenes.Add(cuadro(Qt::red), QStringLiteral("PR"));
    imagenes.Add(cuadro(Qt::blue), QStringLiteral("OC"));
    ListView view;
    view.ColumnHeaders().Add(QStringLiteral("A"));
    controls::ListItem* fila = view.ListItems().Add(QStringLiteral("x"));
    EXPECT_THROW(view.setSmallIcon(fila, 1), vb::VbError); // no image list yet
    view.setSmallIcons(&imagenes);
    view.setSmallIcon(fila, 2);
    EXPECT_EQ(view.SmallIcon(fila), 2);
    EXPECT_FALSE(fila->icon(0).isNull());
    EXPECT_THROW(view.setSmallIcon(fila, 3), vb::VbError);
    EXPECT_EQ(view.SmallIcon(fila), 2);
    view.setSmallIcon(fila, 0);
    EXPECT_EQ(view.SmallIcon(fila), 0);
    EXPECT_TRUE(fila->icon(0).isNull());

    // A row filled before it joins the list carries its icon in with it; a
    // position the image list lacks adds no row.
    controls::ListItem* llena = view.ListItems().AddFilled({QStringLiteral("y")}, false, {}, 1);
    // The fourth argument of AddFilled is the small-icon position, which the row carries in as it
    // joins.
    EXPECT_EQ(view.SmallIcon(llena), 1);
    EXPECT_FALSE(llena->icon(0).isNull());
    view.setSmallIcon(llena, 0);
    EXPECT_TRUE(llena->icon(0).isNull());
    view.setSmallIcon(llena, 2);
    EXPECT_EQ(llena->icon(0).cacheKey(), imagenes.Picture(2).cacheKey());
    // Position 3 is past the two images, so the filled row is refused before it joins and the
    // count stays at 2.
    EXPECT_THROW(view.ListItems().AddFilled({QStringLiteral("z")}, false, {}, 3), vb::VbError);
    EXPECT_EQ(view.ListItems().Count(), 2);
}

TEST(ImageList, MouseDownTellsTheButton)
{
    ListView view;
    view.resize(300, 200);
    view.ColumnHeaders().Add(QStringLiteral("A"));
    view.ListItems().Add(QStringLiteral("x"));
    view.show();
    std::vector<int> botones;
    // Each event is recorded as button times ten plus shift, so the right button with Shift reads
    // 21 and the left button alone reads 10.
    QObject::connect(&view, &ListView::MouseDown, [&](int boton, int shift, int, int) { botones.push_back(boton * 10 + shift); });
    const QPoint punto = view.visualItemRect(view.topLevelItem(0)).center();
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::ShiftModifier, punto);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::ShiftModifier, punto);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    EXPECT_EQ(botones, (std::vector<int>{21, 10}));
}

} // namespace
