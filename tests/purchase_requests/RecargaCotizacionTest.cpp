// A re-save refused because another station stored the loaded quote anew:
// the quote is shown again as the active one, its row of the pending list
// ticked, and the other rows not.
#include "GuardadoFixture.h"

#include <QPushButton>

namespace cotizacion_test {
namespace {

TEST_F(Cargada, AQuoteReloadedAfterARefusedReSaveKeepsItsPendingRowTicked)
{
    const QString id = QStringLiteral("000100000001X");
    w().CargaCotizacionesPendientes();
    carga(id);
    cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET CUENTA = 'P2', NOMBRE = 'Proveedor Dos' "
                                 "WHERE IDCOMPROBANTE = '000100000001X'"));
    prompts.expect(id + QStringLiteral(" fue modificada en otro puesto desde que se cargó; no se grabó."), vbOK);
    w().cmdGuardar->click();

    QStringList marcadas;
    for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i) {
        if (fila(w().LvwPen, i)->Checked())
            marcadas << w().celda(fila(w().LvwPen, i), kColNroCotizacion);
    }
    EXPECT_EQ(marcadas, QStringList{id});
    EXPECT_EQ(w().LvwPen->ListItems().Count(), 2);
}

} // namespace
} // namespace cotizacion_test
