// Storage positions on a fixture of two deposits, "D1" and "D2", whose
// position codes begin with the deposit code in its four characters.
#include "purchase_requests/Ventana.h"

#include "support/ScriptedPrompter.h"

#include <QFile>

namespace {

using purchase_requests::FrmAvrelon;
using cotizacion_test::VentanaTest;

class PosicionesTest : public VentanaTest {
protected:
    void SetUp() override
    {
        for (const char* sql : {
                 "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, IDTIPO) VALUES "
                 "('ART5', 'Perfil', 'R1', 'T5'), ('ART6', 'Chapa', 'R1', 'T6'), ('ART7', 'Bulon', 'R7', 'T7'), "
                 "('ART8', 'Resto', 'R8', 'T8'), ('                    12345', 'Codigo numerico', 'R9', 'T9')",
                 // per article: a full one, one with room for 2, one without capacity, one in deposit 2
                 "INSERT INTO V_MA_POSIC (IDPOSICION, CAPACIDAD, IDARTICULO, IDRUBRO, IDTIPO) VALUES "
                 "('D1  A00', 0, 'ART5', NULL, NULL), ('D1  A01', 8, 'ART5', NULL, NULL), "
                 "('D1  A02', 3, 'ART5', NULL, NULL), ('D2  A01', 50, 'ART5', NULL, NULL), "
                 // category R1 (more room than ART5's own) and type T7
                 "('D1  R01', 40, NULL, 'R1', NULL), ('D1  T01', 6, NULL, NULL, 'T7'), "
                 "('D2  T01', 9, NULL, NULL, 'T8'), ('D1  N01', 4, '                    12345', NULL, NULL)",
                 "INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, IDPOSICION, CANTIDAD) VALUES "
                 "('ART5', 'D1', 'D1  A01', 8), ('ART5', 'D1', 'D1  A02', 1)",
             })
            db.gestion().Execute(QString::fromUtf8(sql));
    }

    std::pair<float, QString> ubica(const char* articulo, const char* deposito, float pedida,
                                    const char* unidad = "UN")
    {
        QString a = QString::fromUtf8(articulo), d = QString::fromUtf8(deposito), u = QString::fromUtf8(unidad), lote;
        float asignada = -1;
        QString ubicacion = QStringLiteral("(sin tocar)");
        leida = ventana->Lctr_DarUbicacion(a, d, u, lote, pedida, asignada, ubicacion);
        return {asignada, ubicacion};
    }
    bool leida = false; // what the last search answered
};

TEST_F(PosicionesTest, FirstPositionWithRoomForTheArticleThenItsCategoryThenItsType)
{
    struct Caso {
        const char* nombre;
        const char* articulo;
        const char* deposito;
        float pedida;
        const char* unidad;
        float asignada;
        const char* ubicacion;
    };
    const Caso casos[] = {
        {"own position before the category's larger one; full one skipped", "ART5", "D1", 2, "UN", 2, "D1  A02"},
        {"the unit changes nothing, the deposit is trimmed", "ART5", " D1 ", 2, "KG", 2, "D1  A02"},
        {"more than the free room: the free room", "ART5", "D1", 5, "UN", 2, "D1  A02"},
        {"the other deposit only in that deposit", "ART5", "D2", 5, "UN", 5, "D2  A01"},
        {"category when the article has none", "ART6", "D1", 10, "UN", 10, "D1  R01"},
        {"type after the category", "ART7", "D1", 1, "UN", 1, "D1  T01"},
        {"a position of another deposit is never returned", "ART8", "D1", 1, "UN", 0, ""},
        {"right-aligned article code typed plainly", "12345", "D1", 3, "UN", 3, "D1  N01"},
        {"unknown article", "NOEXISTE", "D1", 1, "UN", 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto [asignada, ubicacion] = ubica(c.articulo, c.deposito, c.pedida, c.unidad);
        EXPECT_FLOAT_EQ(asignada, c.asignada);
        EXPECT_EQ(ubicacion, QString::fromUtf8(c.ubicacion));
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

// An article without category or type gets no position meant for another
// article, whose category and type columns are blank.
TEST_F(PosicionesTest, ABlankCategoryOrTypeMatchesNoOtherArticlesPosition)
{
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, IDTIPO) VALUES "
        "('ART9', 'Sin rubro', '', NULL), ('ART10', 'Sin tipo', ' ', '  ')"));
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO V_MA_POSIC (IDPOSICION, CAPACIDAD, IDARTICULO, IDRUBRO, IDTIPO) VALUES "
        "('D2  B01', 30, 'ART8', '', ''), ('D2  B02', 30, 'ART8', ' ', NULL)"));
    for (const char* articulo : {"ART9", "ART10"})
        EXPECT_EQ(ubica(articulo, "D2", 1), std::make_pair(0.0f, QString())) << articulo;
}

// The deposit prefix of a position code: the setting when it is a length,
// else the four characters of a deposit code.
TEST_F(PosicionesTest, APrefixLengthOfZeroOrLessFallsBackToFour)
{
    for (const char* largo : {"0", "-3", "dos"}) {
        QFile ini(db.folder() + QStringLiteral("/avrelon.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[Posiciones]\r\nLargoPrefijoDeposito=") + largo + "\r\n");
        ini.close();
        EXPECT_EQ(ubica("ART5", "D1", 2), std::make_pair(2.0f, QStringLiteral("D1  A02"))) << largo;
    }
}

TEST_F(PosicionesTest, NothingFreeLeavesNothingAssigned)
{
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, IDPOSICION, CANTIDAD) VALUES "
        "('ART5', 'D1', 'D1  A02', 2), ('ART5', 'D1', 'D1  R01', 40)"));
    EXPECT_EQ(ubica("ART5", "D1", 1), std::make_pair(0.0f, QString()));
}

// A position read that fails ends the search after its one box: the
// category and the type are not searched, and nothing is assigned.
TEST_F(PosicionesTest, DatabaseErrorIsShownUnderTheRoutinesName)
{
    grabacion.state().failuresByText.insert(QStringLiteral("V_MA_POSIC"),
                                           {testkit::serverError(208, QStringLiteral("42S02"),
                                                                 QStringLiteral("Invalid object name"))});
    prompts.answer(ui::answer::vbAbort);
    EXPECT_EQ(ubica("ART5", "D1", 1), std::make_pair(0.0f, QString()));
    EXPECT_FALSE(leida);
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

} // namespace
