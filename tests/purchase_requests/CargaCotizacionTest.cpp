// Loading a saved quote request from the pending list.
#include "Ventana.h"

#include "platform/controls/Fenlow.h"
#include "platform/controls/SSTab.h"

#include <QLabel>
#include <QPushButton>

namespace cotizacion_test {
namespace {

using namespace ui::answer;

// Fixture for loading quotes from the pending list, with a helper that finds a pending row by its
// quote number.
class Carga : public VentanaCotizacion {
protected:
    // Walks LvwPen's rows from 1 to Count and returns the 1-based index of the first row whose
    // quote-number column equals id.
    int pendiente(const QString& id)
    {
        for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i) {
            if (w().celda(fila(w().LvwPen, i), kColNroCotizacion) == id)
                return i;
        }
        // With no matching row the test is marked failed but goes on with row 1, so the remaining
        // expectations still run.
        ADD_FAILURE() << "no pending quote " << id.toStdString();
        return 1;
    }
};

TEST_F(Carga, YesMakesTheQuoteTheActiveOneWithItsLinesGroupedTickedAndLocked)
{
    // A row ticked in the by-article list before the load lets the end of this test check that the
    // load clears it.
    tilda(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT"))); // a quote being built is given up
    prompts.expect(QStringLiteral("Al realizar esta acción se abortará la carga actual y se presentará la solicitud "
                                  "número: 000100000001X como la solicitud activa.\r\n¿Confirma?"),
                   vbYes);
    tilda(w().LvwPen, pendiente(QStringLiteral("000100000001X")));
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("ATENCIÓN"));

    // Branch, number and letter fields joined give back the loaded quote's id.
    EXPECT_EQ(w().TxtFields[0]->text() + w().TxtFields[1]->text() + w().TxtFields[2]->text(),
              QStringLiteral("000100000001X"));
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("O'Hara SA"));
    // A loaded quote's cost-centre field is left disabled.
    EXPECT_FALSE(w().TxtFields[3]->isEnabled());
    // The unknown article keeps brand and presentation empty; U.M. stays empty.
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART2|Lámpara|Luminar|CAJA|5,00|", "xZZ9|Sin ficha|||1,00|"}));
    EXPECT_TRUE(w().LstPro->count() == 0);
    EXPECT_FALSE(w().SSTab1->TabEnabled(0));
    EXPECT_TRUE(w().cmdAnular->isEnabled());
    EXPECT_TRUE(w().cmdOC->isEnabled());
    EXPECT_TRUE(w().Fenlow1->Boton6());
    EXPECT_FALSE(fila(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")))->Checked());

    // The rows cannot be unticked, nor a provider's articles re-ticked.
    tilda(w().LvwArt, 1);
    // Asking for another provider's articles must not change the rows of a loaded quote: both stay
    // ticked, including the one just clicked.
    w().MarcaArticulosDelProveedor(QStringLiteral("P2"));
    EXPECT_TRUE(fila(w().LvwArt, 1)->Checked());
    EXPECT_TRUE(fila(w().LvwArt, 2)->Checked());
}

TEST_F(Carga, NoUnticksTheRowAndKeepsWhatWasLoadedASecondYesReplacesIt)
{
    prompts.expect(QStringLiteral("000100000001X"), vbYes);
    tilda(w().LvwPen, pendiente(QStringLiteral("000100000001X")));
    // Answering No to the second quote unticks its row in the pending list and keeps the first
    // quote's number and two lines.
    prompts.expect(QStringLiteral("000100000006X"), vbNo);
    tilda(w().LvwPen, pendiente(QStringLiteral("000100000006X")));
    EXPECT_EQ(filas(w().LvwPen).filter(QStringLiteral("x")).size(), 0);
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
    EXPECT_EQ(filas(w().LvwArt).size(), 2);

    // The cost centre of 000100000006X no longer exists: its message, then the load goes on.
    prompts.expect(QStringLiteral("000100000006X"), vbYes);
    // The missing cost centre's notice comes after the confirmation, and the load still completes.
    prompts.expect(QStringLiteral("El Centro de costo Informado no Existe!!!"), vbOK);
    tilda(w().LvwPen, pendiente(QStringLiteral("000100000006X")));
    // Only the newly loaded quote stays ticked in the pending list; its article list ends empty.
    EXPECT_EQ(filas(w().LvwPen).filter(QStringLiteral("x")), (QStringList{"x11/12/2024|000100000006X|P2   |2"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000006"));
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P2"));
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    EXPECT_TRUE(w().cmdAnular->isEnabled());

    // Unticking the ticked row changes nothing.
    tilda(w().LvwPen, pendiente(QStringLiteral("000100000006X")));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000006"));
}

TEST_F(Carga, TheAccountComesFromTheRowsDataWhateverBlanksItHolds)
{
    // The account code holds a blank, and the same code is written into the saved header.
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('P 20', 'Numérico', 'PR'); "));
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, FINALIZADO) VALUES "
        "('SCOT', '000100000009X', 'P 20', 'Numérico', '2024-12-12', NULL, 0, 0)"));
    // Refilling the pending list makes the inserted quote available to pendiente.
    w().CargaCotizacionesPendientes();
    prompts.expect(QStringLiteral("000100000009X"), vbYes);
    tilda(w().LvwPen, pendiente(QStringLiteral("000100000009X")));
    // The label shows the account's description, so the code was looked up with its blank as
    // stored.
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("Numérico"));
}

} // namespace
} // namespace cotizacion_test
