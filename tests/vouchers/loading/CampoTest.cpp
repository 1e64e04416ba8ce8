#include "vouchers/loading/Campo.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using vouchers::Campo;

// The article search's read-ahead selects the article fields a load names
// and no other: every field the load names that the article view holds is
// among them, and each of them is a column of the view.
TEST(CampoTest, TheArticleFieldsAreThoseOfTheArticleView)
{
    testkit::TempDatabase db;
    const ado::Recordset vista = db.gestion().Execute(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE 1 = 0"));
    QStringList columnas;
    for (int c = 0; c < vista.fields().Count(); ++c)
        columnas << vista.fields().Item(c).Name();
    for (std::size_t i = 0; i < vouchers::kCampos; ++i) {
        const QString& nombre = vouchers::nombre(Campo(i));
        EXPECT_EQ(columnas.contains(nombre, Qt::CaseInsensitive),
                  vouchers::camposDelArticulo().contains(nombre, Qt::CaseInsensitive))
            << qPrintable(nombre);
    }
}
