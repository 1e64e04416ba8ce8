// The maximised window's layout: the placement rules, the column widths of
// both views, the designed places the rules rest on, whole captions and how
// often the lists are queried while the window is laid out.
#include "purchase_requests/Ventana.h"

#include "platform/controls/Fenlow.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/SplitterBar.h"
#include "platform/controls/Twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QStyle>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using purchase_requests::FrmAvrelon;
using cotizacion_test::VentanaTest;
using namespace controls;

// Lays the window out as maximised at a screen size, without a window
// system in between: the state and the size are set, then the layout runs.
void maximizaEn(FrmAvrelon& w, int ancho, int alto)
{
    // The size is set before the state, and Form_Resize is called directly, since no resize event
    // arrives here.
    w.resize(ancho, alto);
    w.setWindowState(Qt::WindowMaximized);
    w.Form_Resize();
}

// The window's outer measures, title bar and borders included.
int anchoVentana(FrmAvrelon& w)
{
    // frameGeometry includes the title bar and borders; the rules compare in twips.
    return pixelsToTwips(w.frameGeometry().width());
}

int altoVentana(FrmAvrelon& w)
{
    return pixelsToTwips(w.frameGeometry().height());
}

struct Regla {
    const char* nombre;
    // The measured value, in twips.
    std::function<int(FrmAvrelon&)> medida;
    // The value the rule demands, in twips; it may read other controls already placed.
    std::function<int(FrmAvrelon&)> esperada;
};

// Every placement rule of the maximised window and the designed places the
// rules leave alone, in the order the layout applies them.
std::vector<Regla> reglas()
{
    // A designed place: a fixed value, whatever the window's size.
    auto designada = [](int valor) { return [valor](FrmAvrelon&) { return valor; }; };
    // For example, with SSTab1 10000 twips high, LvwCab is 5000 high at top 600. LvwDet then sits
    // at 600 + 5000 + 300 = 5900 with height 10000 - 5000 - 1000 = 4000, and lblDet and picNivel
    // sit at 5700 and 5600. The buttons chain from cmdAnular, 50 inside FrmSol's right edge, each
    // one left of the previous.
    return {
        {"SSTab1 W", [](FrmAvrelon& w) { return Width(w.SSTab1); }, [](FrmAvrelon& w) { return anchoVentana(w) - 100; }},
        {"SSTab1 H", [](FrmAvrelon& w) { return Height(w.SSTab1); }, [](FrmAvrelon& w) { return altoVentana(w) - 1400; }},
        {"LvwCab W", [](FrmAvrelon& w) { return Width(w.LvwCab); }, [](FrmAvrelon& w) { return Width(w.SSTab1) - 100; }},
        {"LvwCab H", [](FrmAvrelon& w) { return Height(w.LvwCab); }, [](FrmAvrelon& w) { return Height(w.SSTab1) / 2; }},
        {"lblcab W", [](FrmAvrelon& w) { return Width(w.lblcab); }, [](FrmAvrelon& w) { return Width(w.LvwCab); }},
        {"LvwDet Top", [](FrmAvrelon& w) { return Top(w.LvwDet); },
         [](FrmAvrelon& w) { return Height(w.LvwCab) + Top(w.LvwCab) + 300; }},
        {"LvwDet W", [](FrmAvrelon& w) { return Width(w.LvwDet); }, [](FrmAvrelon& w) { return Width(w.SSTab1) - 100; }},
        {"LvwDet H", [](FrmAvrelon& w) { return Height(w.LvwDet); },
         [](FrmAvrelon& w) { return Height(w.SSTab1) - Height(w.LvwCab) - 1000; }},
        {"lblDet Top", [](FrmAvrelon& w) { return Top(w.lblDet); }, [](FrmAvrelon& w) { return Top(w.LvwDet) - 200; }},
        {"lblDet W", [](FrmAvrelon& w) { return Width(w.lblDet); }, [](FrmAvrelon& w) { return Width(w.LvwDet); }},
        {"picNivel W", [](FrmAvrelon& w) { return Width(w.picNivel); }, [](FrmAvrelon& w) { return Width(w.LvwCab); }},
        {"picNivel Top", [](FrmAvrelon& w) { return Top(w.picNivel); }, [](FrmAvrelon& w) { return Top(w.lblDet) - 100; }},
        {"FrmSol W", [](FrmAvrelon& w) { return Width(w.FrmSol); },
         [](FrmAvrelon& w) { return Width(w.SSTab1) - Width(w.LstPro) - 200; }},
        {"FrmSol H", [](FrmAvrelon& w) { return Height(w.FrmSol); }, [](FrmAvrelon& w) { return Height(w.SSTab1) / 2 - 300; }},
        {"LvwArt W", [](FrmAvrelon& w) { return Width(w.LvwArt); }, [](FrmAvrelon& w) { return Width(w.FrmSol) - 100; }},
        {"LvwArt H", [](FrmAvrelon& w) { return Height(w.LvwArt); }, [](FrmAvrelon& w) { return Height(w.FrmSol) - 900; }},
        {"cmdAnular Left", [](FrmAvrelon& w) { return Left(w.cmdAnular); },
         [](FrmAvrelon& w) { return Width(w.FrmSol) - Width(w.cmdAnular) - 50; }},
        {"cmdOC Left", [](FrmAvrelon& w) { return Left(w.cmdOC); },
         [](FrmAvrelon& w) { return Left(w.cmdAnular) - Width(w.cmdOC) + 20; }},
        {"cmdGuardar Left", [](FrmAvrelon& w) { return Left(w.cmdGuardar); },
         [](FrmAvrelon& w) { return Left(w.cmdOC) - Width(w.cmdGuardar) + 10; }},
        {"LstPro H", [](FrmAvrelon& w) { return Height(w.LstPro); }, [](FrmAvrelon& w) { return Height(w.FrmSol) - 300; }},
        {"LvwPen Top", [](FrmAvrelon& w) { return Top(w.LvwPen); }, [](FrmAvrelon& w) { return Height(w.FrmSol) + 600; }},
        {"LvwPen W", [](FrmAvrelon& w) { return Width(w.LvwPen); }, [](FrmAvrelon& w) { return Width(w.SSTab1) - 100; }},
        {"LvwPen H", [](FrmAvrelon& w) { return Height(w.LvwPen); },
         [](FrmAvrelon& w) { return Height(w.SSTab1) - Height(w.FrmSol) - 700; }},
        {"lblpen Top", [](FrmAvrelon& w) { return Top(w.lblpen); }, [](FrmAvrelon& w) { return Top(w.LvwPen) - 200; }},
        {"lblpen W", [](FrmAvrelon& w) { return Width(w.lblpen); }, [](FrmAvrelon& w) { return Width(w.LvwPen); }},
        {"picNivel2 W", [](FrmAvrelon& w) { return Width(w.picNivel2); }, [](FrmAvrelon& w) { return Width(w.LvwPen); }},
        {"picNivel2 Top", [](FrmAvrelon& w) { return Top(w.picNivel2); }, [](FrmAvrelon& w) { return Top(w.lblpen) - 150; }},
        {"LvwAnul W", [](FrmAvrelon& w) { return Width(w.LvwAnul); }, [](FrmAvrelon& w) { return Width(w.SSTab1) - 100; }},
        {"LvwAnul H", [](FrmAvrelon& w) { return Height(w.LvwAnul); }, [](FrmAvrelon& w) { return Height(w.SSTab1) - 700; }},
        {"lblAnul W", [](FrmAvrelon& w) { return Width(w.lblAnul); }, [](FrmAvrelon& w) { return Width(w.LvwAnul); }},
        // designed places the rules rest on
        {"cmdImprimir Left", [](FrmAvrelon& w) { return Left(w.cmdImprimir); }, designada(6840)},
        {"SSTab1 Top", [](FrmAvrelon& w) { return Top(w.SSTab1); }, designada(840)},
        {"lblcab Top", [](FrmAvrelon& w) { return Top(w.lblcab); }, designada(390)},
        {"optArticulos Top", [](FrmAvrelon& w) { return Top(w.optArticulos); }, designada(420)},
        {"optArticulos Left", [](FrmAvrelon& w) { return Left(w.optArticulos); }, designada(2205)},
        {"optUsuarios Top", [](FrmAvrelon& w) { return Top(w.optUsuarios); }, designada(420)},
        {"optUsuarios Left", [](FrmAvrelon& w) { return Left(w.optUsuarios); }, designada(3600)},
        {"LvwCab Top", [](FrmAvrelon& w) { return Top(w.LvwCab); }, designada(600)},
        {"LstPro Top", [](FrmAvrelon& w) { return Top(w.LstPro); }, designada(660)},
        // The header frame starts right of the provider list.
        {"FrmSol Left", [](FrmAvrelon& w) { return Left(w.FrmSol); },
         [](FrmAvrelon& w) { return Left(w.LstPro) + Width(w.LstPro) + 30; }},
        {"FrmSol Top", [](FrmAvrelon& w) { return Top(w.FrmSol); }, designada(345)},
        {"LvwArt Top", [](FrmAvrelon& w) { return Top(w.LvwArt); }, designada(825)},
        {"LvwAnul Top", [](FrmAvrelon& w) { return Top(w.LvwAnul); }, designada(615)},
    };
}

// Column widths in twips of a list for the chosen view, as functions of the
// list's width W.
using Anchos = std::vector<std::function<int(double)>>;

// By articles the first column is 300 wide; in the other view it is hidden with width 0. For W =
// 14000 a seventh is 2000, so most columns are 1000, the description 5900 or 6200, and the last
// 1600.
Anchos anchosArticulos(bool porArticulos)
{
    auto fijo = [](int v) { return [v](double) { return v; }; };
    // The cast truncates toward zero, matching a whole-twip width.
    auto septimo = [](int mas) { return [mas](double W) { return static_cast<int>(W / 7 + mas); }; };
    return {fijo(porArticulos ? 300 : 0), septimo(-1000), septimo(porArticulos ? 3900 : 4200), septimo(-1000),
            septimo(-1000), septimo(-1000), septimo(-400)};
}

// Sixths of W plus fixed widths; column 6 is 0, hidden in both views. For W = 12000 the third
// column is 1000 and the fourth 4850 or 4900.
Anchos anchosSolicitudes(bool porArticulos)
{
    auto fijo = [](int v) { return [v](double) { return v; }; };
    auto sexto = [](int mas) { return [mas](double W) { return static_cast<int>(W / 6 + mas); }; };
    return {fijo(porArticulos ? 0 : 300), fijo(porArticulos ? 2300 : 2000), sexto(-1000),
            sexto(porArticulos ? 2850 : 2900), sexto(-1000), fijo(porArticulos ? 1150 : 1100), fijo(0),
            fijo(porArticulos ? 2300 : 2000), fijo(porArticulos ? 800 : 1000)};
}

// The width a header's text needs, its margins included.
int anchoTitulo(ListView* lista, int c)
{
    // The header margin comes from the list's own style, taken once for each side.
    const int margen = lista->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, lista->header());
    return pixelsToTwips(lista->header()->fontMetrics().horizontalAdvance(lista->ColumnHeaders().Text(c)) + 2 * margen);
}

// Each column has its designed width, or the width its header needs when
// that is more; a hidden column stays hidden.
void compruebaAnchos(ListView* lista, const Anchos& anchos, const char* que)
{
    // Fails the whole check if the column count differs, so no column is matched against the wrong
    // formula.
    ASSERT_EQ(lista->ColumnHeaders().Count(), static_cast<int>(anchos.size())) << que;
    const double W = Width(lista);
    for (int c = 0; c < static_cast<int>(anchos.size()); ++c) {
        const int disenada = anchos[c](W);
        const int ancho = lista->ColumnHeaders().Width(c);
        // A hidden or untitled column must match its design within one pixel.
        if (disenada == 0 || lista->ColumnHeaders().Text(c).isEmpty()) {
            EXPECT_NEAR(ancho, disenada, TwipsPerPixel) << que << " column " << c;
            continue;
        }
        // One pixel below the design is allowed for rounding.
        EXPECT_GE(ancho, disenada - TwipsPerPixel) << que << " column " << c;
        EXPECT_GE(ancho, anchoTitulo(lista, c)) << que << " column " << c << " cuts its header";
        // A column wider than designed may only have grown for its title: at most 20 pixels beyond
        // what the title needs.
        if (ancho > disenada + TwipsPerPixel) {
            EXPECT_LE(ancho, anchoTitulo(lista, c) + 20 * TwipsPerPixel) << que << " column " << c;
        }
    }
}

struct Pantalla {
    int ancho;
    int alto;
};

// Each screen size in Pantalla runs on its own fixture window.
class DisposicionTest : public VentanaTest, public ::testing::WithParamInterface<Pantalla> {};

TEST_P(DisposicionTest, RulesPlacesAndColumnWidthsOfBothViews)
{
    FrmAvrelon& w = *ventana;
    for (bool porArticulos : {true, false}) {
        SCOPED_TRACE(porArticulos ? "by articles" : "by users");
        (porArticulos ? w.optArticulos : w.optUsuarios)->setChecked(true);
        // The reset of a view switch shows the first tab again.
        w.SSTab1->setTab(2);
        w.Fenlow1_Comando(QStringLiteral("NUEVO"));
        EXPECT_EQ(w.SSTab1->Tab(), 0);

        maximizaEn(w, GetParam().ancho, GetParam().alto);
        for (const Regla& r : reglas())
            EXPECT_NEAR(r.medida(w), r.esperada(w), TwipsPerPixel) << r.nombre;
        // By articles the upper list uses the article widths and the lower the request widths; by
        // users they swap.
        compruebaAnchos(w.LvwCab, porArticulos ? anchosArticulos(true) : anchosSolicitudes(false), "upper list");
        compruebaAnchos(w.LvwDet, porArticulos ? anchosSolicitudes(true) : anchosArticulos(false), "lower list");
    }
}

// Labels, options and buttons show their whole caption at the smallest
// screen the office uses and above.
TEST_P(DisposicionTest, EveryCaptionShowsWhole)
{
    FrmAvrelon& w = *ventana;
    maximizaEn(w, GetParam().ancho, GetParam().alto);
    int vistos = 0;
    // Walks all descendant widgets, hidden ones included.
    for (QWidget* control : w.findChildren<QWidget*>()) {
        QString texto;
        if (auto* label = qobject_cast<QLabel*>(control))
            texto = label->text();
        else if (auto* boton = qobject_cast<QAbstractButton*>(control))
            texto = boton->text();
        if (texto.isEmpty())
            continue;
        ++vistos;
        // A captioned control must be at least as wide as its size hint.
        EXPECT_GE(control->width(), control->sizeHint().width())
            << control->objectName().toStdString() << " \"" << texto.toStdString() << '"';
    }
    // At least 15 captions must be found, or the loop would pass with nothing checked.
    EXPECT_GE(vistos, 15);
    // A widened label pushes its field along instead of covering it.
    for (const auto& [titulo, campo] : {std::pair{"Nº de Solicitud:", 0}, std::pair{"Proveedor......:", 4}}) {
        QLabel* label = nullptr;
        for (QLabel* l : w.FrmSol->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(titulo))
                label = l;
        ASSERT_NE(label, nullptr) << titulo;
        // The label's right edge stays at or left of its field's left edge.
        EXPECT_LE(label->geometry().right(), w.TxtFields[campo]->geometry().left()) << titulo;
    }
}

// The provider list shows a provider's name after the account and its
// blanks, and a header column shows its whole title.
TEST_P(DisposicionTest, ProviderNamesAndColumnTitlesShowWhole)
{
    FrmAvrelon& w = *ventana;
    maximizaEn(w, GetParam().ancho, GetParam().alto);
    // A long account padded to 15, then 10 blanks, then a long name: the layout of kLineaP1.
    const QString linea = QStringLiteral("2.1.01.0042").leftJustified(15) + QString(10, QLatin1Char(' '))
        + QStringLiteral("Distribuidora del Centro SRL");
    // The whole line must fit in the list's inner width.
    EXPECT_LE(w.LstPro->fontMetrics().horizontalAdvance(linea), w.LstPro->contentsRect().width());
    for (bool porArticulos : {true, false}) {
        (porArticulos ? w.optArticulos : w.optUsuarios)->setChecked(true);
        for (ListView* lista : {w.LvwCab, w.LvwDet}) {
            for (int c = 0; c < lista->ColumnHeaders().Count(); ++c) {
                // Hidden columns, with width 0, are skipped.
                if (lista->ColumnHeaders().Width(c) > 0) {
                    EXPECT_GE(lista->ColumnHeaders().Width(c), anchoTitulo(lista, c))
                        << lista->ColumnHeaders().Text(c).toStdString();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pantallas, DisposicionTest,
                         ::testing::Values(Pantalla{1024, 768}, Pantalla{1280, 1024}),
                         [](const auto& info) {
                             // Names each instance by its screen size, e.g. "1024x768".
                             return std::to_string(info.param.ancho) + "x" + std::to_string(info.param.alto);
                         });

// The request lists are queried once at load and once at the first
// maximised layout, not once per event of that layout.
TEST_F(VentanaTest, ListsAreQueriedAtLoadAndOnceAtTheFirstMaximisedLayout)
{
    // Counts the recorded statements that run the request lists' query.
    auto consultas = [this] {
        return grabacion.statements().filter(QStringLiteral("FROM V_TA_TipoArticulo RIGHT OUTER JOIN")).size();
    };
    EXPECT_EQ(consultas(), 1);
    ventana->showMaximized();
    // Waits for a real exposure, so that the maximised layout runs through the window system.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    QCoreApplication::processEvents();
    // The whole maximised layout adds a single query.
    EXPECT_EQ(consultas(), 2);
}

// A list rebuilt while another tab shows starts again at its first row.
TEST_F(VentanaTest, RebuiltListShowsItsFirstRow)
{
    // 120 lines, so the list can scroll well past its first row.
    for (int i = 0; i < 120; ++i)
        db.insert(QStringLiteral("SOLICITUDCPRADET"),
                  {{"NROSOLICITUD", "000100000001X"}, {"USUARIO", "ANA"},
                   {"IDARTICULO", QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'))},
                   {"DESCRIPCION", "Tuerca"}, {"CANTIDAD", 1}, {"UNIMED", "UN"}, {"ESTADO", 1}});
    FrmAvrelon& w = *ventana;
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Fenlow1_Comando(QStringLiteral("NUEVO"));
    QCoreApplication::processEvents();
    ASSERT_GT(w.LvwCab->ListItems().Count(), 100);
    // The list is scrolled to the bottom before the rebuild, so a kept position would show.
    w.LvwCab->scrollToBottom();
    QCoreApplication::processEvents();
    ASSERT_GT(w.LvwCab->verticalScrollBar()->value(), 0);

    // The rebuild happens while tab 1 shows, with the list hidden.
    w.SSTab1->setTab(1);
    w.Fenlow1_Comando(QStringLiteral("NUEVO"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.SSTab1->Tab(), 0);
    EXPECT_EQ(w.LvwCab->verticalScrollBar()->value(), 0);
    // The top-left visible row is the first one.
    EXPECT_EQ(w.LvwCab->itemAt(QPoint(5, 5)), w.LvwCab->ListItems().Item(1));
}

} // namespace
