// A column added to a list's declaration alone: the fill, the reads, the
// sort and the save all find it, and every other column, by name.
#include "GuardadoFixture.h"

#include "purchase_requests/ColumnasListas.h"

#include <QRadioButton>

#include <algorithm>

namespace cotizacion_test {
namespace {

using namespace purchase_requests;

constexpr ClaveColumna kColCodigoBarra = "codigoBarra";

class ColumnaNueva : public Cargada {
protected:
    ColumnaNueva()
    {
        cnn().Execute(QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = CASE IDARTICULO WHEN 'ART1' THEN '900' "
                                     "WHEN 'ART2' THEN '1000' WHEN 'ART3' THEN '50' END"));
        // The bar code right after the description, in the by-article list
        // and in the quote's article list.
        EXPECT_TRUE(w().optArticulos->isChecked());
        w().columnasDe(w().LvwCab).inserta(kColDescripcion, {kColCodigoBarra, QStringLiteral("Cód. Barra"),
                                                             {0, 1200, 1200}, controls::ColumnAlignment::Right,
                                                             {QStringLiteral("CODIGOBARRA")}});
        w().columnasDe(w().LvwArt).inserta(kColDescripcion, {kColCodigoBarra, QStringLiteral("Cód. Barra"),
                                                             {0, 1200, 1200}});
        w().ArmaVistas();
        w().ColumnasArticulosCotizacion();
    }

    QStringList codigosDeBarra()
    {
        QStringList codigos;
        for (int i = 1; i <= w().LvwCab->ListItems().Count(); ++i)
            codigos << w().celda(fila(w().LvwCab, i), kColCodigoBarra);
        return codigos;
    }
};

TEST_F(ColumnaNueva, IsFilledReadSortedAndSavedByName)
{
    const int columna = w().columnasDe(w().LvwCab)[kColCodigoBarra];
    EXPECT_EQ(columna, 3);
    EXPECT_EQ(titulos(w().LvwCab).mid(1, 4),
              (QStringList{"Código", "Descripción", "Cód. Barra", "Marca"}));
    EXPECT_EQ(w().LvwCab->ColumnHeaders().Alignment(columna), controls::ColumnAlignment::Right);
    const int lampara = filaCon(kColDescripcion, QStringLiteral("Lámpara d'oro"));
    EXPECT_EQ(w().celda(fila(w().LvwCab, lampara), kColCodigoBarra), QStringLiteral("1000"));

    // Sorted by the new column's values: 1000 before 900 going down.
    w().LvwCab_ColumnClick(columna);
    QStringList esperados = codigosDeBarra();
    std::sort(esperados.begin(), esperados.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    EXPECT_EQ(codigosDeBarra(), esperados);
    EXPECT_EQ(esperados.first(), QStringLiteral("1000"));

    // A tick reads code, description and unit from their own columns.
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Lámpara d'oro")));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART2|Lámpara d'oro||Luminar|CAJA|10,00|"}));

    // The loaded quote's lines land in their columns and are saved as loaded.
    carga(QStringLiteral("000100000001X"));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART2|Lámpara||Luminar|CAJA|5,00|", "xZZ9|Sin ficha||||1,00|"}));
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000001X' "
                "ORDER BY ID"),
              (QStringList{"ART2|Lámpara|5", "ZZ9|Sin ficha|1"}));
}

} // namespace
} // namespace cotizacion_test
