// The request browser as a clerk uses it: the detail follows the row that is
// reached, and a line without description is found like any other.
#include "purchase_requests/Ventana.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

using purchase_requests::FrmAvrelon;
using cotizacion_test::VentanaTest;
using cotizacion_test::filas;
using purchase_requests::kColDescripcion;
using purchase_requests::kColNroSolicitud;

TEST_F(VentanaTest, DetailFollowsTheRowReachedByTheKeyboard)
{
    FrmAvrelon& w = *ventana;
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.LvwCab->setFocus();
    w.LvwCab->setCurrentItem(fila(w.LvwCab, 1));

    QTest::keyClick(w.LvwCab, Qt::Key_Down);
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de Lámpara d'oro"));
    EXPECT_EQ(filas(w.LvwDet), (QStringList{"ANA|10|Obra norte|13/12/2024|20/12/2024|000100000001X|P1|1"}));
    QTest::keyClick(w.LvwCab, Qt::Key_Up);
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de Cable"));
    EXPECT_EQ(w.LvwDet->ListItems().Count(), 2);
}

// NULL and empty descriptions are the same description: the row the
// by-articles view shows for them lists the requests that hold them.
TEST_F(VentanaTest, LineWithoutDescriptionShowsItsRequests)
{
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('000100000002X', 'BETO', 'ART3', NULL, 2, 'UN', 1), "
        "('000100000001X', 'ANA', 'ART3', '', 3, 'UN', 1)"));
    FrmAvrelon& w = *ventana;
    w.Fenlow1_Comando(QStringLiteral("NUEVO"));
    controls::ListItem* sinDescripcion = w.LvwCab->FindItem(QStringLiteral("ART3"), controls::FindWhere::SubItem);
    ASSERT_NE(sinDescripcion, nullptr);
    ASSERT_EQ(w.celda(sinDescripcion, kColDescripcion), QString());

    w.LvwCab_ItemClick(sinDescripcion);
    QStringList usuarios;
    for (const QString& f : filas(w.LvwDet))
        usuarios << f.section(QLatin1Char('|'), 0, 0);
    usuarios.sort();
    EXPECT_EQ(usuarios, (QStringList{"ANA", "BETO"}));
}

// A request number is matched as it stands, a quote in it included.
TEST_F(VentanaTest, RequestRowShowsItsOwnArticles)
{
    db.gestion().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, USUARIO) "
                                        "VALUES ('0001''0000009', '2024-12-15', 'EVA')"));
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('0001''0000009', 'EVA', 'ZZ8', 'Tuerca', 4, 'UN', 1)"));
    FrmAvrelon& w = *ventana;
    porUsuarios();
    w.LvwCab_ItemClick(fila(w.LvwCab, filaCon(kColNroSolicitud, QStringLiteral("0001'0000009"))));
    EXPECT_EQ(filas(w.LvwDet), (QStringList{"ZZ8|Tuerca|||4|UN"}));
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de EVA"));
}

} // namespace
