/*
 * Tests the lot, serial and position requests of the voucher common code (PideSerieLote,
 * PidePosicionLote, PideSerieLote_Salidas) and the grid scan CuentaLotesEnGrilla. The fixture
 * registers factories that build SeriesFalso and PosicionesFalso, dialog doubles that record their
 * variables into a shared Registro when loaded and shown and that accept or refuse as a shared
 * Juego says. Each request is expected to build its own dialog, load it, show it or press accept,
 * read the results back and destroy it, which the counters in Registro verify. The grid holds five
 * rows whose lot and quantity cells feed the lists of existing lots. The destructor puts back the
 * factories that were registered before.
 */
#include "GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/DialogosComprobante.h"

#include "platform/vb/VbError.h"

#include <memory>
#include <vector>

namespace {

// What a request did to its dialog: the variables as CargaDatos found them,
// as the show (or the acceptance) found them, and the caption it put.
struct Registro {
    // Raised by the doubles' constructor and destructor, so creados equal to destruidos shows each
    // dialog was released, also after an error.
    int creados = 0;
    int destruidos = 0;
    int mostrados = 0;
    int aceptados = 0;
    // alCargar is taken in CargaDatos, alMostrar in Mostrar or CmdAceptar_Click.
    QStringList alCargar, alMostrar;
    QString articulo;
};

// Plays the user: on show or acceptance it writes `resultado` when `acepta`.
struct Juego {
    // When false the double leaves its results and Aceptado() untouched, as a cancelled dialog
    // would.
    bool acepta = true;
    // series also serves as the positions list on the position dialog.
    QString series, lotes;
    double cantidad = -1; // -1 leaves the quantity alone
    // Makes CargaDatos throw VbError 5, to test how the request handles a dialog error.
    bool fallaAlCargar = false;
};

// Renders a flag as "1" or "0" inside the recorded "Name=value" strings.
QString si(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

class SeriesFalso : public vouchers::CargaLotesySeries {
public:
    SeriesFalso(Registro& r, const Juego& j) : m_r(r), m_j(j) { ++m_r.creados; }
    ~SeriesFalso() override { ++m_r.destruidos; }
    // One "Name=value" per variable in a fixed order, so whole snapshots compare with one EXPECT;
    // Existentes joins the existing lots and serials with a slash.
    QStringList variables() const
    {
        return {"Cantidad=" + QString::number(Cantidad), "Articulo=" + Articulo,
                "Consulta=" + si(EsConsultaDeSerieLote), "Serie=" + si(EsSerie), "Lote=" + si(EsLote),
                "Talle=" + si(EsTalle), "Deposito=" + Deposito, "SeriesAnt=" + SeriesAnteriores,
                "LotesAnt=" + LotesAnteriores, "Series=" + Series, "Lotes=" + Lotes,
                "Existentes=" + LotesExistentes + "/" + SeriesExistentes, "Mostrar=" + si(MostrarForm)};
    }
    // Records before throwing, so a test can still see what was loaded.
    void CargaDatos() override
    {
        m_r.alCargar = variables();
        if (m_j.fallaAlCargar)
            throw vb::VbError(5, QStringLiteral("Invalid procedure call"));
    }
    void PoneArticulo(const QString& texto) override { m_r.articulo = texto; }
    // Show and accept both play the user, so a request that presses accept without showing still
    // gets an answer.
    void Mostrar() override
    {
        ++m_r.mostrados;
        juega();
    }
    void CmdAceptar_Click() override
    {
        ++m_r.aceptados;
        juega();
    }
    bool Aceptado() const override { return m_aceptado; }

private:
    void juega()
    {
        // Taken before the results are written, so alMostrar holds what the request put in, not
        // what the user chose.
        m_r.alMostrar = variables();
        if (!m_j.acepta)
            return;
        m_aceptado = true;
        Series = m_j.series;
        Lotes = m_j.lotes;
        if (m_j.cantidad >= 0)
            Cantidad = m_j.cantidad;
    }
    // References to the fixture's members, which outlive every dialog a request creates.
    Registro& m_r;
    const Juego& m_j;
    bool m_aceptado = false;
};

// Position double: unlike SeriesFalso, only Mostrar writes results, and it never touches the
// quantity.
class PosicionesFalso : public vouchers::LoteyPosicion {
public:
    PosicionesFalso(Registro& r, const Juego& j) : m_r(r), m_j(j) { ++m_r.creados; }
    ~PosicionesFalso() override { ++m_r.destruidos; }
    void CargaDatos() override
    {
        m_r.alCargar = {"Cantidad1=" + QString::number(Cantidad1), "Consulta=" + si(EsConsultaDePosicionLote),
                        "Posicion=" + si(EsPosicion), "Lote=" + si(EsLote), "Unidad=" + IUNIDAD,
                        "Articulo=" + Articulo, "Deposito=" + Deposito, "PosicionesAnt=" + PosicionesAnteriores,
                        "LotesAnt=" + LotesAnteriores};
    }
    void PoneArticulo(const QString& texto) override { m_r.articulo = texto; }
    void Mostrar() override
    {
        ++m_r.mostrados;
        if (!m_j.acepta)
            return;
        m_aceptado = true;
        // Juego::series doubles as the positions chosen.
        Posiciones = m_j.series;
        Lotes = m_j.lotes;
    }
    void CmdAceptar_Click() override { ++m_r.aceptados; }
    bool Aceptado() const override { return m_aceptado; }

private:
    Registro& m_r;
    const Juego& m_j;
    bool m_aceptado = false;
};

class PideLotesTest : public GridTest {
protected:
    // Registering returns the factory it replaces; both are kept for the destructor. The lambdas
    // capture this, so the doubles write into this test's reg and juego.
    PideLotesTest()
        : m_series(vouchers::RegistraCargaLotesySeries([this] { return std::make_unique<SeriesFalso>(reg, juego); })),
          m_posiciones(vouchers::RegistraLoteyPosicion([this] { return std::make_unique<PosicionesFalso>(reg, juego); }))
    {
        ajuste(QStringLiteral("DepositoDefault"), QStringLiteral("2"));
        // Rows 2 and 5 hold the article; row 3 another one.
        fill(grilla, 101,
             {"0=OTRO", "0=art1;21=|L1" + Y + "|L2" + Y + "|;22=|1|2|", "0=OTRO;21=|X|;22=|9|", "0=ART 1",
              "0=ART1;21=|L3" + Y + "|;22=|4|"});
    }
    // Puts the earlier factories back so later tests don't build these doubles.
    ~PideLotesTest() override
    {
        vouchers::RegistraCargaLotesySeries(m_series);
        vouchers::RegistraLoteyPosicion(m_posiciones);
    }

    // Suffix written after each lot code in the grid cells and expected back unchanged in the
    // joined lists.
    static inline const QString Y = QString(QChar(0x00FF));
    Registro reg;
    Juego juego;
    controls::FlexGrid grilla;

private:
    vouchers::FabricaCargaLotesySeries m_series;
    vouchers::FabricaLoteyPosicion m_posiciones;
};

TEST_F(PideLotesTest, QuantityZeroOpensNothing)
{
    // Quantity zero opens no dialog (creados stays 0) and clears the serial, lot and position
    // outputs.
    QString serie = "viejo", lote = "viejo";
    cmn.PideSerieLote("ART1", 0, "|S|", "|L|", serie, lote, true);
    EXPECT_EQ(serie, QString());
    EXPECT_EQ(lote, QString());
    QString posicion = "viejo";
    cmn.PidePosicionLote("ART1", "UN", 0, "1", "|P*1|", "", posicion, lote);
    EXPECT_EQ(posicion, QString());

    // The outflow request keeps its results but still settles the deposit.
    double cantidad = 0;
    QString lotes = "previo", cantidades = "previo", deposito;
    cmn.PideSerieLote_Salidas(grilla, "ART1", "Uno", cantidad, "|A|", "|1|", lotes, cantidades, true, false, false,
                              &deposito);
    EXPECT_EQ(lotes, QStringLiteral("previo"));
    EXPECT_EQ(cantidades, QStringLiteral("previo"));
    // The deposit comes back as the default "2" unpadded.
    EXPECT_EQ(deposito, QStringLiteral("2"));
    EXPECT_EQ(reg.creados, 0);
}

TEST_F(PideLotesTest, EntryRequest)
{
    juego.series = "  |S1|S2|  ";
    QString serie, lote;
    // The snapshot shows the first true asks for serials, false leaves lots off and the trailing
    // true sets Talle; Consulta stays 0 despite earlier lists, and the user's "  |S1|S2|  " comes
    // back trimmed.
    cmn.PideSerieLote("ART1", 2, "|A|", "|B|", serie, lote, true, false, true);
    EXPECT_EQ(reg.alCargar, (QStringList{"Cantidad=2", "Articulo=ART1", "Consulta=0", "Serie=1", "Lote=0", "Talle=1",
                                         "Deposito=", "SeriesAnt=|A|", "LotesAnt=|B|", "Series=", "Lotes=",
                                         "Existentes=/", "Mostrar=0"}));
    EXPECT_EQ(reg.articulo, QStringLiteral("ART1"));
    EXPECT_EQ(reg.mostrados, 1);
    EXPECT_EQ(serie, QStringLiteral("|S1|S2|"));
    EXPECT_EQ(lote, QString());
    EXPECT_EQ(reg.destruidos, 1);
}

// The operator sees the dialog in lot mode for the line's quantity and deposit,
// with the line's earlier lots already chosen and the lots the other lines of
// the article hold; the caller gets back what the operator chose.
TEST_F(PideLotesTest, OutflowRequest)
{
    juego.series = " |3| ";
    juego.lotes = "|L1" + Y + "|";
    juego.cantidad = 3;
    double cantidad = 2;
    QString lotes, cantidades, deposito = " 7 ";
    // The deposit " 7 " reaches the dialog padded as "   7" while the caller's string is kept;
    // earlier lots go in Lotes and earlier quantities in Series, the caption joins code and
    // description, and Existentes holds grid rows 2 and 5.
    cmn.PideSerieLote_Salidas(grilla, "ART1", "Tornillo", cantidad, "|A|", "|1|", lotes, cantidades, true, false,
                              false, &deposito);
    // The dialog as it was when the operator saw it.
    const auto mostrado = [&](const QString& variable) {
        for (const QString& v : reg.alMostrar)
            if (v.startsWith(variable + '='))
                return v.mid(variable.size() + 1);
        ADD_FAILURE() << variable.toStdString();
        return QString();
    };
    EXPECT_EQ(reg.mostrados, 1);
    EXPECT_EQ(reg.articulo, QStringLiteral("ART1 - Tornillo"));
    EXPECT_EQ(mostrado("Cantidad"), QStringLiteral("2"));
    EXPECT_EQ(mostrado("Lote"), QStringLiteral("1"));
    EXPECT_EQ(mostrado("Serie"), QStringLiteral("0"));
    EXPECT_EQ(mostrado("Deposito"), QStringLiteral("   7"));
    EXPECT_EQ(mostrado("Lotes"), QStringLiteral("|A|"));
    EXPECT_EQ(mostrado("Series"), QStringLiteral("|1|"));
    EXPECT_EQ(mostrado("Existentes"), "|L1" + Y + "|L2" + Y + "|L3" + Y + "|/|1|2|4|");

    EXPECT_EQ(lotes, "|L1" + Y + "|");
    // The quantities list is returned untrimmed, and the user's quantity replaces the line's 2.
    EXPECT_EQ(cantidades, QStringLiteral(" |3| "));
    EXPECT_DOUBLE_EQ(cantidad, 3);
    EXPECT_EQ(deposito, QStringLiteral(" 7 "));
    EXPECT_EQ(reg.destruidos, 1);
}

TEST_F(PideLotesTest, OutflowWithoutTheWindowAndDefaultDeposit)
{
    juego.acepta = false;
    double cantidad = 2;
    QString lotes, cantidades;
    // A null deposit uses the default; the final false skips the show, so the request presses
    // accept once instead.
    cmn.PideSerieLote_Salidas(grilla, "ART1", "Tornillo", cantidad, "|A|", "|1|", lotes, cantidades, true, false,
                              false, nullptr, false);
    EXPECT_EQ(reg.mostrados, 0);
    EXPECT_EQ(reg.aceptados, 1);
    // The default "2" reaches the dialog padded.
    EXPECT_TRUE(reg.alMostrar.contains(QStringLiteral("Deposito=   2")));
    // Refused: the earlier lists and the quantity come back.
    EXPECT_EQ(lotes, QStringLiteral("|A|"));
    EXPECT_EQ(cantidades, QStringLiteral("|1|"));
    EXPECT_DOUBLE_EQ(cantidad, 2);
}

TEST_F(PideLotesTest, CancelledRequestsKeepTheEarlierLists)
{
    juego.acepta = false;
    QString serie = "x", lote = "x";
    // A refusal gives the outputs the earlier lists, not their own prior "x".
    cmn.PideSerieLote("ART1", 2, "|S1|S2|", "", serie, lote, true);
    EXPECT_EQ(serie, QStringLiteral("|S1|S2|"));
    EXPECT_EQ(lote, QString());
    QString posicion;
    cmn.PidePosicionLote("ART1", "UN", 2, "1", "|P1*2|", "|L1|", posicion, lote, true, true);
    EXPECT_EQ(posicion, QStringLiteral("|P1*2|"));
    EXPECT_EQ(lote, QStringLiteral("|L1|"));
    EXPECT_EQ(reg.destruidos, 2);
}

TEST_F(PideLotesTest, PositionRequest)
{
    struct Caso {
        QString posicionAnt, loteAnt;
        const char* consulta;
    };
    // Consulta is 1 whenever either earlier list is non-empty.
    for (const Caso& c : {Caso{"", "", "Consulta=0"}, Caso{"|P1*2|", "", "Consulta=1"}, Caso{"", "|L1|", "Consulta=1"}}) {
        SCOPED_TRACE(c.consulta);
        juego.series = " |P2*2| ";
        juego.lotes = "|L7|";
        QString posicion, lote;
        // The deposit " 1" reaches the dialog as given, unpadded; the chosen positions come back
        // trimmed.
        cmn.PidePosicionLote("ART1", "DOC", 2, " 1", c.posicionAnt, c.loteAnt, posicion, lote, true, true);
        EXPECT_EQ(reg.alCargar, (QStringList{"Cantidad1=2", c.consulta, "Posicion=1", "Lote=1", "Unidad=DOC",
                                             "Articulo=ART1", "Deposito= 1", "PosicionesAnt=" + c.posicionAnt,
                                             "LotesAnt=" + c.loteAnt}));
        EXPECT_EQ(reg.articulo, QStringLiteral("ART1"));
        EXPECT_EQ(posicion, QStringLiteral("|P2*2|"));
        EXPECT_EQ(lote, QStringLiteral("|L7|"));
    }
}

TEST_F(PideLotesTest, CuentaLotesEnGrilla)
{
    struct Caso {
        const char* nombre;
        QString articulo;
        int filaEditada;
        QString lotes, cantidades;
    };
    // "Art1" finds rows 2 and 5 regardless of case; filaEditada 5 leaves out row 5's L3 and 4,
    // while -1 keeps every row; with no match both outputs are emptied rather than left "x".
    const Caso casos[] = {
        {"case ignored, blanks count", "Art1", -1, "|L1" + Y + "|L2" + Y + "|L3" + Y + "|", "|1|2|4|"},
        {"the line being edited left out", "ART1", 5, "|L1" + Y + "|L2" + Y + "|", "|1|2|"},
        {"no row", "NADA", -1, "", ""},
        {"with its blank", "ART 1", -1, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString lotes = "x", cantidades = "x";
        cmn.CuentaLotesEnGrilla(grilla, c.articulo, lotes, cantidades, c.filaEditada);
        EXPECT_EQ(lotes, c.lotes);
        EXPECT_EQ(cantidades, c.cantidades);
    }
    // Row 0 is the header.
    grilla.setTextMatrix(0, 0, QStringLiteral("ART1"));
    // The header names the article and a lot "H", which must not appear.
    grilla.setTextMatrix(0, vouchers::ColNroLote, QStringLiteral("|H|"));
    QString lotes, cantidades;
    cmn.CuentaLotesEnGrilla(grilla, "ART1", lotes, cantidades);
    EXPECT_FALSE(lotes.contains(QLatin1Char('H')));
}

TEST_F(PideLotesTest, RowsWithUnevenCellsStayParallel)
{
    // Row 2 now has one quantity for two lots and row 4 becomes an ART1 row with a quantity and no
    // lot; each row gives as many entries as its longer list, padding the shorter with empty
    // entries so the lists stay aligned.
    grilla.setTextMatrix(2, vouchers::ColNroSerie, QStringLiteral("|1|"));
    grilla.setTextMatrix(4, 0, QStringLiteral("ART1"));
    grilla.setTextMatrix(4, vouchers::ColNroSerie, QStringLiteral("|7|"));
    QString lotes, cantidades;
    cmn.CuentaLotesEnGrilla(grilla, "ART1", lotes, cantidades);
    // L3 keeps its own quantity 4, and row 4's 7 stays with its empty lot.
    EXPECT_EQ(lotes, "|L1" + Y + "|L2" + Y + "||L3" + Y + "|");
    EXPECT_EQ(cantidades, QStringLiteral("|1||7|4|"));
}

TEST_F(PideLotesTest, CellsStoredWithoutTheirBarsJoinAsLists)
{
    struct Caso {
        const char *lotes, *cantidades;
    };
    // Row 2's cells lack a leading or trailing bar or carry blanks; the joined lists still have
    // one bar between entries and at both ends.
    for (const Caso& c : {Caso{"|L1|L2", "|1|2|"}, Caso{"|L1|L2|", "|1|2"}, Caso{"L1|L2 ", " |1|2"}}) {
        SCOPED_TRACE(std::string(c.lotes) + " / " + c.cantidades);
        grilla.setTextMatrix(2, vouchers::ColNroLote, QString::fromLatin1(c.lotes));
        grilla.setTextMatrix(2, vouchers::ColNroSerie, QString::fromLatin1(c.cantidades));
        QString lotes, cantidades;
        cmn.CuentaLotesEnGrilla(grilla, "ART1", lotes, cantidades);
        EXPECT_EQ(lotes, "|L1|L2|L3" + Y + "|");
        EXPECT_EQ(cantidades, QStringLiteral("|1|2|4|"));
    }
}

TEST_F(PideLotesTest, ADialogErrorIsReportedAndTheDialogDestroyed)
{
    juego.fallaAlCargar = true;
    m_prompts.expect(QStringLiteral("Invalid procedure call"), 3);
    QString serie = "x", lote = "x";
    // CargaDatos throws: the dialog is never shown, is still destroyed, the serial output keeps
    // "x", and the error's text appears in one box.
    cmn.PideSerieLote("ART1", 2, "|S|", "", serie, lote, true);
    EXPECT_EQ(reg.mostrados, 0);
    EXPECT_EQ(reg.destruidos, 1);
    EXPECT_EQ(serie, QStringLiteral("x"));
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
}

} // namespace
