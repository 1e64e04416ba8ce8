// A voucher window's articles and totals grids laid out with a real font.
// With AVRELON_SHOTS naming a folder, the window is saved there as a picture
// (run under Xvfb for a screenshot a clerk would see).
#include "GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "platform/controls/SSTab.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace vouchers;

namespace {

class VoucherGridWindowTest : public GridTest {};

TEST_F(VoucherGridWindowTest, LaidOutGridsShowWholeCaptions)
{
    run({QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('FAC', 1, 'VENTAS')"),
         QStringLiteral("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('FE', 'Ferretería'), ('EL', 'Electricidad')")});
    ajuste(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    ajuste(QStringLiteral("V_DescuentoPorArticulos"), QStringLiteral("SI"));
    ajuste(QStringLiteral("NombreArticulos"), QStringLiteral("ARTICULO"));

    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Factura - grillas"));
    ventana.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto* layout = new QVBoxLayout(&ventana);
    auto* articulos = new controls::FlexGrid(&ventana);
    auto* totales = new controls::FlexGrid(&ventana);
    layout->addWidget(articulos, 3);
    layout->addWidget(totales, 1);
    controls::SSTab tab;
    for (const char* titulo : {"Tareas", "Artículos", "Otros conceptos"})
        tab.addTab(QString::fromUtf8(titulo));
    tab.setTabVisible(0, false);
    tab.setTabVisible(2, false);

    const ui::FontTextMeasure real(ventana.font());
    cmn.InicializaGrids(nullptr, articulos, nullptr, nullptr, nullptr, nullptr, &real, QStringLiteral("FAC"), totales);
    fill(*articulos, ColumnasArticulos,
         {"0=TOR-0412;1=Tornillo autorroscante 4 x 12;5=UN;6=1;7=250;11=5;14=0,35;18=83,13;25=FE;33=21;63=5;97=TA-412",
          "0=CAB-2150;1=Cable unipolar 2,5 mm² rojo;5=MT;6=1;7=100;14=1,20;18=120;25=EL;33=21;63=1;97=CU25R",
          "0=TAC-0008;1=Tarugo de nylon 8 mm;5=UN;6=2;7=500;14=0,08;18=40;25=FE;33=21;63=10",
          "0=LLA-0010;1=Llave térmica bipolar 10 A;5=UN;6=1;7=3;11=10;14=18,50;18=49,95;25=EL;33=10,5;63=3"});
    cmn.TotalizadorControl(nullptr, articulos, nullptr, *totales, tab, true);
    ventana.resize(1200, 420);
    ventana.show();

    for (controls::FlexGrid* grid : {articulos, totales}) {
        // The layout's widths hold the caption's own text width; the header's
        // inner margin may still take a pixel or two of a caption sized to the
        // letter ("% Dto." in 5 X).
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        for (int col = 0; col < grid->Cols(); ++col) {
            if (grid->ColWidth(col) == 0)
                continue;
            const QString titulo = grid->TextMatrix(0, col);
            EXPECT_LE(metrics.horizontalAdvance(titulo), grid->columnWidth(col)) << titulo.toStdString();
        }
    }
    EXPECT_EQ(totales->TextMatrix(1, ColTotalCantidad), QStringLiteral("853"));

    const QString carpeta = qEnvironmentVariable("AVRELON_SHOTS");
    if (!carpeta.isEmpty()) {
        EXPECT_TRUE(ventana.grab().save(QDir(carpeta).filePath(QStringLiteral("voucher_grids.png"))));
    }
}

} // namespace
