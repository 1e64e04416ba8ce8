/*
 * Tests for FrmMenus, whose named menus leave a code in PRespuesta when one of their items is
 * chosen. The fixture's elige installs a popup handler that plays the user: it records which QMenu
 * was shown and returns a chosen action. It then shows the named menu through
 * ui_shared::PopupMenu, as a caller would. textos lists a menu's entries, with each separator
 * written as "-". Menus and items are found by name through Menu and Item. Array elements are
 * added and removed with CargaElemento and DescargaElemento.
 */
#include "platform/vb/VbError.h"
#include "ui_shared/FrmMenus.h"
#include "ui_shared/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

#include <gtest/gtest.h>

#include <ostream>

// Failure messages show texts readably.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using ui_shared::FrmMenus;

namespace {

class FrmMenusTest : public ::testing::Test {
protected:
    // The handler set in elige captures that call's locals by reference. Setting an empty handler
    // here keeps it from being called once the fixture is gone.
    ~FrmMenusTest() override { ui_shared::setPopupHandler({}); }

    // Shows `menu` as a caller does, the user choosing `item` (nullptr dismisses).
    QAction* elige(const QString& menu, QAction* item)
    {
        QMenu* shown = nullptr;
        // The handler records the menu that reached it and answers with item, where nullptr means
        // the user dismissed the menu.
        ui_shared::setPopupHandler([&](QMenu& m) {
            shown = &m;
            return item;
        });
        QMenu* popup = menus.Menu(menu);
        EXPECT_NE(popup, nullptr) << menu.toStdString();
        // A missing menu has already failed the check above; answering nullptr lets the test go
        // on.
        QAction* chosen = popup ? ui_shared::PopupMenu(*popup, QPoint(10, 10)) : nullptr;
        // Checks that the menu which reached the handler is the very one asked for.
        EXPECT_EQ(shown, popup);
        return chosen;
    }
    void elige(const QString& menu, const QString& item) { elige(menu, menus.Item(item)); }

    QStringList textos(const QString& menu) const
    {
        QStringList out;
        // Writing separators as "-" lets a whole menu compare in one list, such as {"Aplicar",
        // "-", "Cancelar"}.
        for (QAction* a : menus.Menu(menu)->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    FrmMenus menus;
};

} // namespace

TEST_F(FrmMenusTest, TheRealChargesMenuAnswersAndKeepsItsAnswerWhenDismissed)
{
    EXPECT_EQ(menus.PRespuesta, QString());
    EXPECT_EQ(textos(QStringLiteral("MNU_EmergenteXXVIII")), QStringList({"Aplicar", "-", "Cancelar"}));

    elige(QStringLiteral("MNU_EmergenteXXVIII"), QStringLiteral("MNU_EmergenteXXVIICambiaImporte"));
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("CambiarImporte"));
    // Dismissing returns nullptr and keeps the last answer. Only the cancelling item below clears
    // the answer to an empty string.
    EXPECT_EQ(elige(QStringLiteral("MNU_EmergenteXXVIII"), nullptr), nullptr);
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("CambiarImporte"));
    elige(QStringLiteral("MNU_EmergenteXXVIII"), QStringLiteral("MNU_EmergenteXXVIICancelar"));
    EXPECT_EQ(menus.PRespuesta, QString());
}

// A caller shows a menu and acts on the code it reads back afterwards. It gets
// the item's code, never the text the user read on it (and an item reached
// through a sub-menu answers as well); a cancelling item tells it that nothing
// was chosen; an item with no action leaves whatever answer it held before.
TEST_F(FrmMenusTest, ItemsAnswerTheirCodes)
{
    struct Case {
        const char* menu;
        const char* item;
        const char* answer; // the caller held "antes" before showing the menu
    } const cases[] = {
        {"mnu_EmergenteXXX", "MNU_EmergenteXXX_NoInformado", "cambiar"},  // reads "Cambiar Importe"
        {"MNU_EmergenteXV", "MNU_View_Icono_Pequeno", "IconosPequeños"}, // inside "Vistas"
        {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES", "ACCESO_A_COMPROBANTES"},
        {"mnu_Reparto", "mnu_RepartoCancelar", ""},
        {"mnu_emergenteXXXII", "mnu_emergenteXXXII_Cancelar", "NP_Cancelar"},
        {"mnu_EmergenteXXXI", "MNU_EmergenteXXXIAsiento", "antes"},
        {"MNU_EmergenteXXVI", "MNU_EmergenteXXVI_Cancelar", "Cancelar"},
        {"mnu_EmergenteZ1", "mnu_EmergenteZ1_Cancelar", "Cancelar"},
        {"mnuHolvarI", "mnu_HolvarICancelar", "Cancelar"},
        {"MNU_EmergenteIV", "MNU_EmergenteIV_Cancelar", "antes"},
        {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Cancelar", "antes"},
        {"MNU_EMERGENTE_COMANDA_RESERVAS", "Mnu_AsignarMesa", "AsignarMesa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Each case starts from "antes", so a case expecting "antes" shows the item left the
        // answer untouched.
        menus.PRespuesta = QStringLiteral("antes");
        QAction* item = menus.Item(QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr);
        // PopupMenu hands back the same action the handler chose.
        EXPECT_EQ(elige(QString::fromUtf8(c.menu), item), item);
        EXPECT_EQ(menus.PRespuesta, QString::fromUtf8(c.answer));
    }
}

TEST_F(FrmMenusTest, SomeItemsHideTheWindowAndOthersLeaveItAsItIs)
{
    menus.show();
    // Editar leaves the shown form visible, while Ejecutar sets its answer and hides the form.
    elige(QStringLiteral("MNU_EmergenteIV"), QStringLiteral("MNU_EmergenteIV_Editar"));
    EXPECT_TRUE(menus.isVisible());
    elige(QStringLiteral("mnu_Emergente"), QStringLiteral("MNU_Emergente_Ejecutar"));
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("Ejecutar"));
    EXPECT_FALSE(menus.isVisible());
}

TEST_F(FrmMenusTest, ArrayElementsAnswerTheirTagOrTheirTrimmedCaption)
{
    // Elements 1 and 2 join the Mnu_Campo array. Element 2 keeps the text "...", but its data
    // becomes the answer it gives when chosen.
    QAction* campo1 = menus.CargaElemento(QStringLiteral("Mnu_Campo"), 1);
    campo1->setText(QStringLiteral("Código"));
    campo1->setData(QStringLiteral("IDARTICULO"));
    QAction* campo2 = menus.CargaElemento(QStringLiteral("Mnu_Campo"), 2);
    campo2->setData(QStringLiteral("DESCRIPCION"));
    // The array's design entry, which reads "...", stays in place when element 1 is unloaded
    // below.
    EXPECT_EQ(textos(QStringLiteral("Mnu_Campos")), QStringList({"...", "Código", "..."}));
    EXPECT_EQ(textos(QStringLiteral("MNU_EmergenteXIII")).mid(0, 3),
              QStringList({"Campos", "Operadores", "Operadores Lógicos"}));

    elige(QStringLiteral("MNU_EmergenteXIII"), menus.Item(QStringLiteral("Mnu_Campo"), 2));
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("DESCRIPCION"));

    // An element added to a sub-menu goes before the items that follow the array.
    menus.CargaElemento(QStringLiteral("MNU_VentanaPersonalizada"), 1)->setText(QStringLiteral("Mi ventana"));
    EXPECT_EQ(textos(QStringLiteral("MNU_EliminaVentanaPersonalizada")), QStringList({"(Vacio...)", "Mi ventana"}));
    menus.CargaElemento(QStringLiteral("MNU_EmergenteIII_Tecnicos"), 1)->setText(QStringLiteral("  Pérez  "));
    EXPECT_EQ(textos(QStringLiteral("MNU_EmergenteIII")), QStringList({"(Tecnico)", "  Pérez  ", "-", "Cancelar"}));

    menus.show();
    elige(QStringLiteral("MNU_EmergenteIII"), menus.Item(QStringLiteral("MNU_EmergenteIII_Tecnicos"), 1));
    // This element has no data set, so its caption becomes the answer, with the surrounding spaces
    // trimmed.
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("Pérez"));
    EXPECT_FALSE(menus.isVisible());

    menus.DescargaElemento(QStringLiteral("Mnu_Campo"), 1);
    EXPECT_EQ(menus.Item(QStringLiteral("Mnu_Campo"), 1), nullptr);
    EXPECT_EQ(textos(QStringLiteral("Mnu_Campos")), QStringList({"...", "..."}));
}

TEST_F(FrmMenusTest, LoadingAnElementTwiceOrOfAPlainItemFails)
{
    menus.CargaElemento(QStringLiteral("MNU_Operador"), 1);
    const struct {
        const char* item;
        int index;
        long error;
    } cases[] = {{"MNU_Operador", 1, 360}, {"MNU_Operador", 0, 343}, {"MNU_EmergenteXXVIICancelar", 1, 343}};
    for (const auto& c : cases) {
        try {
            menus.CargaElemento(QString::fromUtf8(c.item), c.index);
            // Reached only when no VbError was thrown.
            ADD_FAILURE() << c.item << " " << c.index;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.error) << c.item << " " << c.index;
        }
    }
}

TEST_F(FrmMenusTest, DesignMarksHiddenItemsAndCheckMarksThatChoosingKeeps)
{
    // The design hides the second and third of the five entries in MNU_Emergente_XV.
    const QList<QAction*> xv = menus.Menu(QStringLiteral("MNU_Emergente_XV"))->actions();
    ASSERT_EQ(xv.size(), 5);
    EXPECT_EQ(QList<bool>({xv[0]->isVisible(), xv[1]->isVisible(), xv[2]->isVisible(), xv[3]->isVisible(),
                           xv[4]->isVisible()}),
              QList<bool>({true, false, false, true, true}));

    QAction* aprobar = menus.Item(QStringLiteral("MNU_EmergenteVIAprobar"));
    EXPECT_TRUE(aprobar->isChecked());
    // Choosing an item that is already checked leaves it checked.
    elige(QStringLiteral("MNU_EmergenteVI"), aprobar);
    EXPECT_TRUE(aprobar->isChecked());
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("Aprobar"));
}

TEST_F(FrmMenusTest, NamesAreFoundWithoutRegardToCase)
{
    // Lookups ignore case, and unknown names give nullptr. instancia() returns the same form on
    // every call.
    EXPECT_EQ(menus.Menu(QStringLiteral("mnu_emergentexxviii")), menus.Menu(QStringLiteral("MNU_EmergenteXXVIII")));
    EXPECT_NE(menus.Item(QStringLiteral("mnu_emergentexxviicambiaimporte")), nullptr);
    EXPECT_EQ(menus.Menu(QStringLiteral("MNU_NoExiste")), nullptr);
    EXPECT_EQ(menus.Item(QStringLiteral("MNU_NoExiste")), nullptr);
    EXPECT_EQ(&FrmMenus::instancia(), &FrmMenus::instancia());
}
