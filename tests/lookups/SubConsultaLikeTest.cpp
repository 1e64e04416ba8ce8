#include "ConsultaFixture.h"

#include "lookups/CreaMascarasDefault.h"
#include "lookups/SubConsultaLike.h"
#include "platform/controls/RowListView.h"
#include "platform/ado/Connection.h"
#include "startup/AjustesCargados.h"
#include "platform/dravont2/Util.h"
#include "startup/GlobalModule.h"

#include <QDir>

using namespace lookups;

namespace {

// The arguments of one call, as a caller keeps them.
struct Llamada {
    QString tabla;
    QString texto;
    QString devuelto = QStringLiteral("antes");
    bool porCodigo = false;
    QString condicion;
    QString sucursal;
    QString otro = QStringLiteral("otro");
    QString cliente;

    void operator()()
    {
        SubConsultaLike(tabla, texto, devuelto, 0, porCodigo, condicion, sucursal, otro, cliente);
    }
};

class SubConsultaLikeTest : public ConsultaTest {
protected:
    SubConsultaLikeTest()
    {
        CreaMascarasDefault();
        for (const auto& [id, descripcion] : {std::pair{"ZZ1", "Zorzal d'acero"}, std::pair{"ZZ2", "Zorzal de bronce"},
                                              std::pair{"ZZ3", "Zurcido fino"}})
            insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", id}, {"DESCRIPCION", descripcion}});
    }

    void ajuste(const QString& clave, const QString& valor)
    {
        database.gestion().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
        database.gestion().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)"),
                                   {clave, valor});
    }

    // Runs the call; the list shown answers with the row whose first column
    // is `eleccion` (Cancel when empty). Returns the statement and the rows.
    std::pair<QString, QStringList> elige(Llamada& llamada, const QString& eleccion = {})
    {
        QString sentencia;
        QStringList filas;
        const int ventanas = juegaLista([&](Lib_FrmCons3& w) {
            sentencia = w.sql.trimmed();
            for (int r = 1; r <= w.ListView1->rows().rows(); ++r)
                filas.append(w.TextoCelda(r, 1));
            if (eleccion.isEmpty()) {
                w.CmdCancelar_Click();
                return;
            }
            w.ListView1->setSelectedRow(static_cast<int>(filas.indexOf(eleccion)));
            w.CmdAceptar_Click();
        }, [&] { llamada(); });
        EXPECT_EQ(ventanas, 1);
        return {sentencia, filas};
    }
};

TEST_F(SubConsultaLikeTest, StockArticleByNameHandsBackTheChosenCodeAndTheCallersTable)
{
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("si"));
    ajuste(QStringLiteral("TopConsArt"), QStringLiteral("12.6"));
    Llamada llamada{.tabla = QStringLiteral("STK_MA_ARTICULOS"), .texto = QStringLiteral("zorzal d'a")};
    const auto [sentencia, filas] = elige(llamada, QStringLiteral("Zorzal d'acero"));
    EXPECT_EQ(sentencia, QStringLiteral("SELECT top 13 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
                                        "STK_MA_ARTICULOS with(nolock)   WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE "
                                        "'%zorzal%d''a%'"));
    EXPECT_EQ(filas, QStringList{QStringLiteral("Zorzal d'acero")});
    EXPECT_EQ(llamada.devuelto, QStringLiteral("ZZ1"));
    EXPECT_EQ(llamada.tabla, QStringLiteral("STK_MA_ARTICULOS"));
    EXPECT_EQ(llamada.texto, QStringLiteral("zorzal%d'a"));
    EXPECT_TRUE(consulta().CampoDevuelto.isEmpty());
}

// The typed text stays inside its pattern whatever it holds; "%" and "_"
// keep their LIKE meaning. A cancelled list leaves the caller's field as it was.
TEST_F(SubConsultaLikeTest, TypedTextIsOnlyEverAPattern)
{
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("NO"));
    const struct {
        const char* texto;
        QStringList filas;
    } casos[] = {
        {"Zorzal", {"Zorzal d'acero", "Zorzal de bronce"}},
        {"x' OR '1'='1", {}},
        {"x' OR 1=1 --", {}},
        {"Zo%bronce", {"Zorzal de bronce"}},
        {"Z_r", {"Zorzal d'acero", "Zorzal de bronce", "Zurcido fino"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Llamada llamada{.tabla = QStringLiteral("V_MA_ARTICULOS"), .texto = QString::fromUtf8(c.texto)};
        QStringList filas = elige(llamada).second;
        filas.sort();
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(llamada.devuelto, QStringLiteral("antes"));
        EXPECT_EQ(llamada.texto, QString::fromUtf8(c.texto));
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(SubConsultaLikeTest, RecipientPartsComeFromTheirOwnColumns)
{
    insert(QStringLiteral("MA_DESTINATARIOS"), {{"CLIENTE", "12"}, {"CODIGO", "AB"}, {"SUCURSAL", "7"},
                                                {"NOMBRE", "Zoe O'Neil"}, {"DOMICILIO", "Calle 1"}});
    insert(QStringLiteral("MA_DESTINATARIOS"), {{"CLIENTE", "0001"}, {"CODIGO", "ABCDEFGHIJKLMNOP"},
                                                {"SUCURSAL", "000002"}, {"NOMBRE", "Zoe Ruiz"}, {"DOMICILIO", "Calle 2"}});
    consulta().CmpsDevueltos = QStringList{QStringLiteral("Domicilio")};
    Llamada llamada{.tabla = QStringLiteral("MA_DESTINATARIOS"), .texto = QStringLiteral("o'n")};
    EXPECT_EQ(elige(llamada, QStringLiteral("Zoe O'Neil")).second, QStringList{QStringLiteral("Zoe O'Neil")});
    EXPECT_EQ(llamada.devuelto, QStringLiteral("AB"));
    EXPECT_EQ(llamada.sucursal, QStringLiteral("7"));
    EXPECT_EQ(llamada.cliente, QStringLiteral("12"));
    EXPECT_EQ(llamada.otro, QString());
    EXPECT_EQ(consulta().Valores, QStringList{QStringLiteral("Calle 1")});
    EXPECT_FALSE(consulta().CmpsDevueltos.has_value());

    Llamada fija{.tabla = QStringLiteral("MA_DESTINATARIOS"), .texto = QStringLiteral("ruiz")};
    elige(fija, QStringLiteral("Zoe Ruiz"));
    EXPECT_EQ(fija.devuelto, QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(fija.sucursal, QStringLiteral("000002"));
    EXPECT_EQ(fija.cliente, QStringLiteral("0001"));
}

TEST_F(SubConsultaLikeTest, ArticlesWithoutTextAreRefusedWhenAKeyIsRequired)
{
    startup::gExigeClaveConsultaLikeArticulos = true;
    prompts.expect(QStringLiteral("se debe ingresar al menos parte de la clave..."), ui::answer::vbOK);
    Llamada llamada{.tabla = QStringLiteral("STK_MA_ARTICULOS"), .texto = QStringLiteral("   ")};
    EXPECT_EQ(juegaLista([](Lib_FrmCons3&) {}, [&] { llamada(); }), 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].style, ui::style::vbOKOnly + ui::style::vbQuestion);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(llamada.devuelto, QStringLiteral("antes"));
    EXPECT_EQ(llamada.tabla, QStringLiteral("V_MA_ARTICULOS"));
}

// Without a mask file the clients have no custom columns: the notice, then
// a list over every column whose choice is not handed back.
TEST_F(SubConsultaLikeTest, ClientsWithoutCustomColumnsShowTheNoticeAndTheWholeView)
{
    QFile::remove(rutaMascaras());
    insert(QStringLiteral("VT_CLIENTES"), {{"CODIGO", "C1"}, {"RAZON_SOCIAL", "Zafiro SA"}});
    prompts.expect(QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes"),
                   ui::answer::vbOK);
    Llamada llamada{.tabla = QStringLiteral("VT_CLIENTES"), .texto = QStringLiteral("zaf")};
    const auto [sentencia, filas] = elige(llamada, QStringLiteral("C1"));
    EXPECT_EQ(sentencia, QStringLiteral("SELECT top 1000 * FROM VT_CLIENTES  with(nolock)"));
    EXPECT_EQ(prompts.boxes()[0].style, ui::style::vbOKOnly + ui::style::vbCritical);
    EXPECT_EQ(llamada.devuelto, QStringLiteral("antes"));
}

// The tropa masks cannot be completed (their width file is a folder): the
// error box names the routine; Abort ends it with nothing searched, and
// Ignore searches nothing either.
TEST_F(SubConsultaLikeTest, AnErrorBuildingTheLookupIsReportedAndNothingIsSearched)
{
    ASSERT_TRUE(QDir().mkdir(database.folder() + QStringLiteral("/CONSULTASLEN.TQF")));
    QFile mascaras(rutaMascaras());
    ASSERT_TRUE(mascaras.open(QIODevice::ReadOnly));
    const QByteArray sinTropa = mascaras.readAll();
    mascaras.close();
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore}) {
        // The tropa record is written before its widths fail: start without it.
        ASSERT_TRUE(mascaras.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mascaras.write(sinTropa);
        mascaras.close();
        prompts.answer(respuesta);
        Llamada llamada{.tabla = QStringLiteral("V_MV_TROPA"), .texto = QStringLiteral("12")};
        EXPECT_EQ(juegaLista([](Lib_FrmCons3&) {}, [&] { llamada(); }), 0);
        EXPECT_TRUE(prompts.boxes().back().title.contains(QStringLiteral("SubConsultaLike")));
        EXPECT_EQ(llamada.devuelto, QStringLiteral("antes"));
    }
    EXPECT_EQ(prompts.boxes().size(), 2u);
}

// A site with numeric codes stores them right-aligned in their width: the
// search by code from the start finds the code as typed.
TEST_F(SubConsultaLikeTest, DigitCodeByCodeFindsTheRightAlignedArticle)
{
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("NO"));
    const QString codigo = startup::gUtil().FormateaCodigo(QStringLiteral("4711"), 25);
    insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", codigo}, {"DESCRIPCION", "Zapata numerica"}});
    Llamada llamada{.tabla = QStringLiteral("V_MA_ARTICULOS"), .texto = QStringLiteral("4711"), .porCodigo = true};
    EXPECT_EQ(elige(llamada, QStringLiteral("Zapata numerica")).second, QStringList{QStringLiteral("Zapata numerica")});
    EXPECT_EQ(llamada.devuelto, QStringLiteral("4711"));
}

// A list the database refuses is reported; the choice of the lookup before
// it is not written into the caller's field.
TEST_F(SubConsultaLikeTest, AListThatCannotBeLoadedLeavesTheFieldAlone)
{
    agregaMascara(QStringLiteral("MA_INEXISTENTE"), QStringLiteral("|CODIGO|DESCRIPCION|"));
    consulta().ValorDevuelto = QStringLiteral("   1");
    prompts.answer(ui::answer::vbAbort);
    Llamada llamada{.tabla = QStringLiteral("MA_INEXISTENTE"), .texto = QStringLiteral("x")};
    EXPECT_EQ(juegaLista([](Lib_FrmCons3&) {}, [&] { llamada(); }), 0);
    EXPECT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(llamada.devuelto, QStringLiteral("antes"));
}

// Each statement of a LIKE lookup refused once (its settings, the list's
// row limit, the list): one box. Retry ends as the clean run; Ignore and
// Abort show no list and leave the caller's field as it was.
TEST_F(SubConsultaLikeTest, EveryRefusedStatementEndsInOneBox)
{
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("si"));
    Llamada llamada;
    testkit::runRefusalTable({
        .state = recorder.state(),
        .run = [&] {
            llamada = Llamada{.tabla = QStringLiteral("STK_MA_ARTICULOS"), .texto = QStringLiteral("zurcido")};
            bool aceptada = false;
            const int ventanas = juegaLista([&](Lib_FrmCons3& w) {
                w.ListView1->setSelectedRow(0);
                w.CmdAceptar_Click();
                aceptada = w.result() == QDialog::Accepted;
            }, [&] { llamada(); });
            EXPECT_TRUE(aceptada || ventanas == 0) << "a list that failed is not shown";
            if (!aceptada) {
                EXPECT_EQ(llamada.devuelto, QStringLiteral("antes"));
            }
            return aceptada;
        },
        .checkClean = [&] { EXPECT_EQ(llamada.devuelto, QStringLiteral("ZZ3")); },
    });
}

} // namespace
