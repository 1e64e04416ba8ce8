/*
 * Tests the option and pick-list windows of the lookup service. ConsultaTest's juegaLista runs a
 * lookup call and gives each window it opens to a script that inspects it and presses Accept or
 * Cancel. juegaLista also returns how many windows opened. mira takes a snapshot of the list rows,
 * their check marks, the window width in twips, whether the New button shows and the title. The
 * tests cover CheckOpciones, MenuOpciones and ConsultaDesdeArchivo reading a text file.
 */
#include "ConsultaFixture.h"

#include "lookups/Lib_FrmCons3.h"
#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"

#include <QFile>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>

using namespace lookups;

namespace {

using ui::answer::vbOK;

struct Vista {
    QStringList filas;
    std::vector<bool> marcadas;
    int ancho = 0;
    bool nuevaVisible = true;
    QString titulo;
};

Vista mira(Lib_FrmCons3& w)
{
    Vista v;
    // Reads the first cell and the check state of every row in the list control.
    for (int r = 0; r < w.ListView1->rows().rows(); ++r) {
        v.filas.append(w.ListView1->rows().cell(r, 0));
        v.marcadas.push_back(w.ListView1->rows().checked(r));
    }
    v.ancho = controls::Width(&w);
    v.nuevaVisible = !w.CmdNueva->isHidden();
    v.titulo = w.windowTitle();
    return v;
}

TEST_F(ConsultaTest, CheckOptionsShowTheirMarksAndReturnTheCheckedCaptions)
{
    Vista v;
    // A leading 1 checks an option and any other first character leaves it unchecked, as xCuatro
    // shows; the mark is not shown in the caption.
    const QString resultado = [&] {
        QString r;
        juegaLista([&](Lib_FrmCons3& w) {
            v = mira(w);
            w.CmdAceptar_Click();
        }, [&] { r = consulta().CheckOpciones(QStringLiteral("Elija"), {}, {"1Uno", "0Dos", "1Tres", "xCuatro"}); });
        return r;
    }();
    EXPECT_EQ(v.filas, (QStringList{"Uno", "Dos", "Tres", "Cuatro"}));
    EXPECT_EQ(v.marcadas, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(v.nuevaVisible);
    EXPECT_EQ(v.titulo, QStringLiteral("Elija"));
    EXPECT_EQ(v.ancho, 120 * 7);
    // CheckOpciones itself returns an empty string; the checked captions come back in Valores, in
    // list order.
    EXPECT_EQ(resultado, QString());
    EXPECT_EQ(consulta().Valores, (QStringList{"Uno", "Tres"}));
}

TEST_F(ConsultaTest, OptionListEdgeCases)
{
    // One option is shown (a list of one could never be chosen otherwise);
    // an inner array stands for the options.
    Vista v;
    juegaLista([&](Lib_FrmCons3& w) {
        v = mira(w);
        w.CmdCancelar_Click();
    }, [&] { consulta().CheckOpciones(QStringLiteral("T"), {}, {"1Solo"}); });
    EXPECT_EQ(v.filas, QStringList{"Solo"});
    // Cancel leaves Valores with no value, while Accept with nothing checked gives an empty list.
    EXPECT_FALSE(consulta().Valores.has_value());

    juegaLista([&](Lib_FrmCons3& w) {
        v = mira(w);
        w.CmdAceptar_Click();
    }, [&] { consulta().CheckOpciones(QStringLiteral("T"), {}, {QVariantList{"0a", "0b"}}); });
    EXPECT_EQ(v.filas, (QStringList{"a", "b"}));
    EXPECT_EQ(consulta().Valores, QStringList());

    const QString largo(60, QLatin1Char('x'));
    juegaLista([&](Lib_FrmCons3& w) {
        v = mira(w);
        w.CmdCancelar_Click();
    }, [&] { consulta().CheckOpciones(QStringLiteral("T"), {}, {largo}); });
    const int pantalla = controls::pixelsToTwips(QGuiApplication::primaryScreen()->geometry().width());
    // A 60-character option widens the window to 7200 twips, or to the primary screen's width if
    // that is smaller.
    EXPECT_EQ(v.ancho, std::min(7200, pantalla));
}

TEST_F(ConsultaTest, MenuOptionsReturnTheChosenCaption)
{
    QString elegida;
    juegaLista([&](Lib_FrmCons3& w) {
        EXPECT_FALSE(w.ListView1->checkboxes());
        // Row 1 is the second caption, so Accept returns Cerrar; Cancel below returns an empty
        // string.
        w.ListView1->setSelectedRow(1);
        w.CmdAceptar_Click();
    }, [&] { elegida = consulta().MenuOpciones(QStringLiteral("Menú"), {"Abrir", "Cerrar"}); });
    EXPECT_EQ(elegida, QStringLiteral("Cerrar"));
    juegaLista([](Lib_FrmCons3& w) { w.CmdCancelar_Click(); },
               [&] { elegida = consulta().MenuOpciones(QStringLiteral("Menú"), {"Abrir", "Cerrar"}); });
    EXPECT_EQ(elegida, QString());
}

TEST_F(ConsultaTest, PickListReadsEveryLineEnding)
{
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        QStringList filas;
    };
    // CR LF, LF and CR all end a line. An empty line in the middle gives an empty row, a final
    // break adds none, and the separator passed in does not split a line.
    const std::vector<Caso> casos{
        {"CR LF", "A\r\n\r\nBBBB\r\n", {"A", "", "BBBB"}},
        {"LF only", "A\n\nBBBB", {"A", "", "BBBB"}},
        {"CR only", "A\r\rBBBB\r", {"A", "", "BBBB"}},
        {"separator has no effect", "a;b\r\n", {"a;b"}},
        {"empty file", "", {}},
    };
    const QString ruta = database.folder() + QStringLiteral("/lista.txt");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(caso.contenido);
        f.close();
        Vista v;
        QString elegida;
        juegaLista([&](Lib_FrmCons3& w) {
            v = mira(w);
            // Selects the last row; for the empty file this is -1 and the choice comes back empty.
            w.ListView1->setSelectedRow(static_cast<int>(v.filas.size()) - 1);
            w.CmdAceptar_Click();
        }, [&] { elegida = consulta().ConsultaDesdeArchivo(QStringLiteral("Titulo de treinta caracteres.."), ruta, ";"); });
        EXPECT_EQ(v.filas, caso.filas);
        EXPECT_EQ(elegida, caso.filas.isEmpty() ? QString() : caso.filas.last());
        // The width is 3600 twips for every file here.
        EXPECT_EQ(v.ancho, 3600);
        EXPECT_FALSE(v.nuevaVisible);
    }
}

TEST_F(ConsultaTest, PickListOfAMissingFileSaysSoAndShowsNoWindow)
{
    const QString ruta = database.folder() + QStringLiteral("/no_esta.txt");
    // The prompter expects this message once, with the path in it, and answers OK.
    prompts.expect(QStringLiteral("No existe el archivo ") + ruta + QStringLiteral(" que desea consultar consulta "), vbOK);
    QString elegida = QStringLiteral("x");
    const int ventanas = juegaLista([](Lib_FrmCons3&) {}, [&] {
        elegida = consulta().ConsultaDesdeArchivo(QStringLiteral("T"), ruta);
    });
    // No window opens and the result is cleared to empty, though it started as x.
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(elegida, QString());
}

} // namespace
