/*
 * Checks that FrmMvVentas builds a window with two FlexGrid grids and a serial port. Calling its
 * operations and firing the port's event leave the row counts, the window's visibility and the
 * prompts unchanged. ScriptedPrompter records message boxes, so an empty list shows that none was
 * raised.
 */
#include "platform/controls/FlexGrid.h"
#include "support/ScriptedPrompter.h"
#include "ui_shared/FrmMvVentas.h"
#include "ui_shared/PuertoSerie.h"

#include <gtest/gtest.h>

using ui_shared::FrmMvVentas;

// Nothing opens the window; its operations and its port event change nothing
// and show nothing.
TEST(FrmMvVentas, HoldsTwoGridsAndAPortAndDoesNothing)
{
    testkit::ScriptedPrompter prompts;
    FrmMvVentas ventana;
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(ventana.findChildren<controls::FlexGrid*>().size(), 2);
    ASSERT_NE(ventana.PuertoSerie1, nullptr);
    const int filas = ventana.Grilla1->Rows();

    ventana.AgregoRegargo(vb::Currency::fromDouble(12.5));
    ventana.AnulacionCompleta(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000001"),
                              QStringLiteral("A"));
    // The port then reports the event number it was notified with.
    ventana.PuertoSerie1->Notifica(2);

    EXPECT_EQ(ventana.PuertoSerie1->CommEvent(), 2);
    EXPECT_EQ(ventana.Grilla1->Rows(), filas);
    EXPECT_EQ(ventana.Grilla2->Rows(), filas);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(prompts.boxes().empty());
}
