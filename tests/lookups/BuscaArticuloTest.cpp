/*
 * Tests of BuscaArticulo, which turns a typed text into an article row, run against a fixture
 * database the constructor seeds with articles and price-list rows. Llamada holds one call's
 * arguments with the callers' usual values, so a test sets only what it varies. Its "(sin cambio)"
 * values show which out-arguments a search wrote. The tests cover each kind of code tried, blank
 * input, a recordset the caller owns, the business-unit refusal and error boxes answered Retry,
 * Ignore or Abort. The last tests check that the ArticulosLeidos read-ahead answers exactly as the
 * single statement would.
 */
#include "ResolucionFixture.h"

#include "support/FaultTableRunner.h"
#include "support/Lecturas.h"

#include "lookups/BuscaArticulo.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Prompter.h"
#include "platform/win/ProgramFolder.h"
#include "startup/AjustesCargados.h"
#include "startup/GlobalModule.h"

#include <functional>

using namespace lookups;

namespace {

// Column of the base unit; every row articulo() inserts gets "UN" in it unless the test names this
// column itself.
const QString kUnidad = QStringLiteral("IDUNIDAD");

// The arguments of one resolution, with the callers' usual values.
struct Llamada {
    // In and out: the typed text going in, and the article code found coming out. When nothing is
    // found the cases expect the text back unchanged, except "list article missing", where the
    // price list's article code is returned.
    QString codigo;
    // Null in, a recordset out after any search that ran a statement, positioned at Eof when
    // nothing matched. A blank text or a Fallida reading leaves it null.
    std::unique_ptr<ado::Recordset> rs;
    // The test with the caller's recordset sets this false and expects an optimistic lock.
    bool soloLectura = true;
    // In and out: true asks for the bar code first; a text too short to be a bar code comes back
    // false (see ShortTextComesBackNotSearchedByBarCode).
    bool porBarra = false;
    // Written only when an article is found; this value left in place shows it was not touched.
    QString descripcion = QStringLiteral("(sin cambio)");
    QString cuenta;
    // The base unit out: left alone for a blank text, emptied when nothing is found, set to the
    // price list's unit when its article is missing.
    QString unidad = QStringLiteral("(sin cambio)");
    QString lista;
    double cantidad = 0;
    vb::Currency importe;
    QString lote;
    QString tipoCpte;
    // In and out: with a refused business unit, 1 comes back as 2 and other values stay as they
    // were.
    short aviso = 0;
    // Optional read-ahead; null makes the search run its own statement.
    const ArticulosLeidos* leidos = nullptr;

    // Every field is passed so the call can write back into it; only ConFilas counts as found, so
    // SinFilas and Fallida both read false.
    bool busca()
    {
        return BuscaArticulo(codigo, rs, soloLectura, porBarra, descripcion, cuenta, unidad, lista, cantidad, importe,
                             lote, tipoCpte, aviso, leidos)
            == db::Lectura::ConFilas;
    }
};

class BuscaArticuloTest : public ResolucionTest {
protected:
    // Rows whose codes collide on purpose, so the order in which the code kinds are tried decides
    // which article each case gets.
    BuscaArticuloTest()
    {
        // "ABC1" is one article's code and another's bar code: the code wins unless the bar code
        // is asked for first.
        articulo({{"IDARTICULO", "ABC1"}, {"DESCRIPCION", "Codigo ABC1"}});
        articulo({{"IDARTICULO", "ART2"}, {"CODIGOBARRA", "ABC1"}, {"DESCRIPCION", "Barra ABC1"}});
        // "XYZ" collides the same way, but at three characters it is too short to be searched as a
        // bar code first.
        articulo({{"IDARTICULO", "XYZ"}, {"DESCRIPCION", "Codigo XYZ"}});
        articulo({{"IDARTICULO", "ART9"}, {"CODIGOBARRA", "XYZ"}});
        articulo({{"IDARTICULO", "ART8"}, {"CODIGOBARRA", "BAR8"}});
        // A DUN code with a transport unit and one without; the cases expect CJ and the plain UN
        // as the unit column.
        articulo({{"IDARTICULO", "ART3"}, {"CODIGOBARRADUN", "DUN3"}, {"UD_TTE", "CJ"}});
        articulo({{"IDARTICULO", "ART4"}, {"CODIGOBARRADUN", "DUN4"}});
        articulo({{"IDARTICULO", "ART5"}, {"CODIGOBARRA3", "CB3"}, {"UMCB3", "KG"}});
        // Supplier codes only match together with the supplier account; "12.5" checks that a code
        // with a point is still read as text.
        articulo({{"IDARTICULO", "ART6"}, {"CODIGOARTPROVEEDOR", "P-1"}, {"CUENTAPROVEEDOR", "PROV1"}});
        articulo({{"IDARTICULO", "ART7"}, {"CODIGOARTPROVEEDOR", "12.5"}, {"CUENTAPROVEEDOR", "PROV1"}});
        // The digits-only code at the padded width cod25 gives, which the "digits fitted to 25"
        // case expects: "123" right-aligned in 25 characters.
        articulo({{"IDARTICULO", cod25("123")}, {"DESCRIPCION", "Numerico"}});
        articulo({{"IDARTICULO", "O'X"}, {"DESCRIPCION", "Apostrofo"}});
        // Numeric codes as a site that stores them as typed holds them, and
        // at their width as the suite's article master does.
        articulo({{"IDARTICULO", "456"}});
        // Numeric codes of each kind, some stored as typed and some at cod25's width, so both
        // forms must be found from the bare digits.
        articulo({{"IDARTICULO", "NB1"}, {"CODIGOBARRA", "7791234567890"}});
        articulo({{"IDARTICULO", "NB2"}, {"CODIGOBARRA", cod25("7790000000017")}});
        articulo({{"IDARTICULO", "ND1"}, {"CODIGOBARRADUN", "17791234567897"}, {"UD_TTE", "CJ"}});
        articulo({{"IDARTICULO", "NC2"}, {"CODIGOBARRA2", "7795550000012"}, {"UMCB2", "BL"}});
        articulo({{"IDARTICULO", "NP1"}, {"CODIGOARTPROVEEDOR", "4711"}, {"CUENTAPROVEEDOR", "PROV1"}});
        articulo({{"IDARTICULO", "NP2"}, {"CODIGOARTPROVEEDOR", cod25("4712")}, {"CUENTAPROVEEDOR", "PROV1"}});
        // Price rows of list "   1": ART6 through LP-6, an article missing from the master, a
        // sales list that must not be searched, and a numeric supplier code.
        precio("   1", "C", "ART6", "LP-6", "CJ");
        precio("   1", "C", "GONE", "LP-X", "BL");
        precio("   1", "V", "ART5", "LP-V", "CJ");
        precio("   1", "C", "ART8", "9911", "UN");
    }
    // The defaults go into the map first; a column the test names overwrites its default, because
    // QVariantMap::insert replaces an existing key.
    void articulo(std::initializer_list<std::pair<const char*, QString>> columnas)
    {
        QVariantMap fila{{kUnidad, QStringLiteral("UN")}, {QStringLiteral("DESCRIPCION"), QStringLiteral("Articulo")},
                         {QStringLiteral("IDTIPO"), QStringLiteral("   1")}};
        for (const auto& [columna, valor] : columnas)
            fila.insert(QString::fromLatin1(columna), valor);
        insert(QStringLiteral("V_MA_ARTICULOS"), fila);
    }
    void precio(const char* lista, const char* tipo, const char* articulo, const char* codigoProveedor,
                const char* unidad)
    {
        insert(QStringLiteral("V_MA_PRECIOS"), {{QStringLiteral("IDLISTA"), QString::fromLatin1(lista)},
                                                {QStringLiteral("TIPOLISTA"), QString::fromLatin1(tipo)},
                                                {QStringLiteral("IDARTICULO"), QString::fromLatin1(articulo)},
                                                {QStringLiteral("IDARTICULOPROVEEDOR"), QString::fromLatin1(codigoProveedor)},
                                                {kUnidad, QString::fromLatin1(unidad)}});
    }
    // Value of the row's last field, where the cases expect the unit tied to the code that matched
    // (CJ for the DUN, KG for the third bar code).
    static QString ultimaColumna(const ado::Recordset& rs)
    {
        return rs.fields().Item(rs.fields().Count() - 1).Value().toString();
    }
};

struct CasoArticulo {
    const char* nombre;
    const char* tecleado;
    bool porBarra;
    const char* cuenta;
    const char* lista;
    bool hallado;
    // These two hold the codigo and unidad out-arguments after the call.
    const char* codigo;        // CodArticulo on return
    const char* unidadBase;    // UnidadBase on return
    const char* ultimaColumna; // the row's last column when found
};

TEST_F(BuscaArticuloTest, ResolvesEachKindOfCode)
{
    // The cases read as a table: typed text, bar-code-first flag, supplier account, price list,
    // then the expected result.
    const CasoArticulo casos[] = {
        {"article code", "ABC1", false, "", "", true, "ABC1", "UN", "UN"},
        {"bar code when asked first", "ABC1", true, "", "", true, "ART2", "UN", "UN"},
        {"main bar code after the code", "BAR8", false, "", "", true, "ART8", "UN", "UN"},
        {"nothing matches", "XYZ1", false, "", "", false, "XYZ1", "", ""},
        {"short text is a code first", "XYZ", true, "", "", true, "XYZ", "UN", "UN"},
        {"digits fitted to 25", "123", false, "", "", true, "                      123", "UN", "UN"},
        {"quote in the text", "o'x", false, "", "", true, "O'X", "UN", "UN"},
        {"DUN with its unit", "DUN3", false, "", "", true, "ART3", "UN", "CJ"},
        {"DUN without a unit", "DUN4", false, "", "", true, "ART4", "UN", "UN"},
        {"third bar code", "CB3", false, "", "", true, "ART5", "UN", "KG"},
        {"supplier code", "P-1", false, "PROV1", "", true, "ART6", "UN", "UN"},
        {"supplier code of another supplier", "P-1", false, "PROV2", "", false, "P-1", "", ""},
        {"supplier code without a supplier", "P-1", false, "", "", false, "P-1", "", ""},
        {"list without a supplier", "LP-6", false, "", "1", false, "LP-6", "", ""},
        {"purchase list", "LP-6", false, "PROV1", "1", true, "ART6", "UN", "UN"},
        {"list article missing", "LP-X", false, "PROV1", "1", false, "GONE", "BL", ""},
        {"sales lists are not searched", "LP-V", false, "PROV1", "1", false, "LP-V", "", ""},
        {"supplier code with a point, as typed", " 12.5", false, "PROV1", "", true, "ART7", "UN", "UN"},
        {"numeric article code stored as typed", "456", false, "", "", true, "456", "UN", "UN"},
        {"numeric bar code stored as typed", "7791234567890", false, "", "", true, "NB1", "UN", "UN"},
        {"numeric bar code asked first", "7791234567890", true, "", "", true, "NB1", "UN", "UN"},
        {"numeric bar code typed between blanks", " 7791234567890 ", false, "", "", true, "NB1", "UN", "UN"},
        {"numeric bar code at its width", "7790000000017", false, "", "", true, "NB2", "UN", "UN"},
        {"numeric DUN stored as typed", "17791234567897", false, "", "", true, "ND1", "UN", "CJ"},
        {"numeric second bar code stored as typed", "7795550000012", false, "", "", true, "NC2", "UN", "BL"},
        {"numeric supplier code stored as typed", "4711", false, "PROV1", "", true, "NP1", "UN", "UN"},
        {"numeric supplier code at its width", "4712", false, "PROV1", "", true, "NP2", "UN", "UN"},
        {"numeric price-list code stored as typed", "9911", false, "PROV1", "1", true, "ART8", "UN", "UN"},
    };
    // Each case gets a fresh Llamada, so one case's out-arguments cannot leak into the next.
    for (const CasoArticulo& c : casos) {
        SCOPED_TRACE(c.nombre);
        Llamada l;
        l.codigo = QString::fromLatin1(c.tecleado);
        l.porBarra = c.porBarra;
        l.cuenta = QString::fromLatin1(c.cuenta);
        l.lista = QString::fromLatin1(c.lista);

        EXPECT_EQ(l.busca(), c.hallado);
        EXPECT_EQ(l.codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(l.unidad, QString::fromLatin1(c.unidadBase));
        // A recordset is expected even when nothing matched; the else branch below checks that it
        // is at Eof.
        ASSERT_TRUE(l.rs);
        if (c.hallado) {
            EXPECT_EQ(l.rs->value(QStringLiteral("IdArticulo")).toString(), l.codigo);
            EXPECT_EQ(ultimaColumna(*l.rs), QString::fromLatin1(c.ultimaColumna));
            EXPECT_NE(l.descripcion, QStringLiteral("(sin cambio)"));
        } else {
            EXPECT_TRUE(l.rs->Eof());
            EXPECT_EQ(l.descripcion, QStringLiteral("(sin cambio)"));
        }
    }
    // No case, found or not, may raise a message box.
    EXPECT_TRUE(prompts.boxes().empty());
}

// The demo articles are found by what a clerk reads off them: the bar code
// and the supplier's code as printed, without the blanks the article master
// stores them with.
TEST_F(ResolucionTest, DemoArticlesAreFoundByTheirPrintedCodes)
{
    // Loads the demo data set; the test then takes the first article that has a supplier code.
    database.withDemoData({40, 4, 10, 5});
    ado::Recordset fila = database.gestion().Execute(QStringLiteral(
        "SELECT IDARTICULO, CODIGOBARRA, CODIGOARTPROVEEDOR, CUENTAPROVEEDOR FROM V_MA_ARTICULOS "
        "WHERE CODIGOARTPROVEEDOR IS NOT NULL ORDER BY IDARTICULO"));
    ASSERT_FALSE(fila.Eof());
    const QString id = fila.value(QStringLiteral("IDARTICULO")).toString();
    // Trimmed because the master stores these codes with blanks, while a clerk types them as
    // printed.
    const QString barra = fila.value(QStringLiteral("CODIGOBARRA")).toString().trimmed();
    const QString proveedor = fila.value(QStringLiteral("CODIGOARTPROVEEDOR")).toString().trimmed();
    // Confirms the demo bar code is a full 13-character one, so the search cannot pass by treating
    // it as an article code.
    ASSERT_EQ(barra.size(), 13);

    Llamada porBarra;
    porBarra.codigo = barra;
    EXPECT_TRUE(porBarra.busca());
    EXPECT_EQ(porBarra.codigo, id);

    Llamada porProveedor;
    porProveedor.codigo = proveedor;
    // The supplier account is needed: a supplier code is never matched without one.
    porProveedor.cuenta = fila.value(QStringLiteral("CUENTAPROVEEDOR")).toString();
    EXPECT_TRUE(porProveedor.busca());
    EXPECT_EQ(porProveedor.codigo, id);
}

// A caller with only a code gets what the resolution found in one piece.
TEST_F(BuscaArticuloTest, TheCodeAloneGivesWhatWasFound)
{
    // The overload that takes only the code returns the reading, code, description, unit and row
    // together in one ArticuloHallado.
    ArticuloHallado numerico = BuscaArticulo(QStringLiteral("123"));
    EXPECT_EQ(numerico.lectura, db::Lectura::ConFilas);
    EXPECT_EQ(numerico.codigo, cod25("123"));
    EXPECT_EQ(numerico.descripcion, QStringLiteral("Numerico"));
    EXPECT_EQ(numerico.unidadBase, QStringLiteral("UN"));
    ASSERT_TRUE(numerico.rs);
    EXPECT_EQ(numerico.rs->value(QStringLiteral("IdArticulo")).toString(), cod25("123"));

    // A "3*" prefix is read as a quantity: the article is found by "ABC1" and cantidadLeida comes
    // back as 3.
    const ArticuloHallado conCantidad = BuscaArticulo(QStringLiteral("3*ABC1"));
    EXPECT_EQ(conCantidad.lectura, db::Lectura::ConFilas);
    EXPECT_EQ(conCantidad.codigo, QStringLiteral("ABC1"));
    EXPECT_DOUBLE_EQ(conCantidad.cantidadLeida, 3);

    // Not found: SinFilas, and the code comes back as typed.
    const ArticuloHallado ninguno = BuscaArticulo(QStringLiteral("NADA"));
    EXPECT_EQ(ninguno.lectura, db::Lectura::SinFilas);
    EXPECT_EQ(ninguno.codigo, QStringLiteral("NADA"));
}

TEST_F(BuscaArticuloTest, ShortTextComesBackNotSearchedByBarCode)
{
    Llamada l;
    l.codigo = QStringLiteral("XYZ");
    l.porBarra = true;
    ASSERT_TRUE(l.busca());
    EXPECT_FALSE(l.porBarra);

    Llamada larga;
    larga.codigo = QStringLiteral("ABC1");
    larga.porBarra = true;
    ASSERT_TRUE(larga.busca());
    // "ABC1" is long enough, so the bar-code-first request is kept.
    EXPECT_TRUE(larga.porBarra);
}

TEST_F(BuscaArticuloTest, BlankTextAnswersFalseAndTouchesNothing)
{
    // The statement count taken before the call shows that a blank text runs no statement at all.
    const qsizetype antes = recorder.statements().size();
    Llamada l;
    l.codigo = QStringLiteral("   ");
    EXPECT_FALSE(l.busca());
    EXPECT_EQ(l.codigo, QStringLiteral("   "));
    EXPECT_EQ(l.unidad, QStringLiteral("(sin cambio)"));
    EXPECT_FALSE(l.rs);
    EXPECT_EQ(recorder.statements().size(), antes);
}

TEST_F(BuscaArticuloTest, WorksInTheCallersRecordsetWithItsLockType)
{
    Llamada l;
    l.codigo = QStringLiteral("ABC1");
    l.rs = std::make_unique<ado::Recordset>();
    // The search must fill the caller's own object rather than replace it.
    const ado::Recordset* propio = l.rs.get();
    l.soloLectura = false;
    ASSERT_TRUE(l.busca());
    EXPECT_EQ(l.rs.get(), propio);
    EXPECT_EQ(l.rs->LockType(), ado::adLockOptimistic);
    EXPECT_EQ(l.descripcion, QStringLiteral("Codigo ABC1"));
}

struct CasoUNegocio {
    const char* nombre;
    bool programaDeVentas;
    bool porUNegocio;
    const char* articulo;
    const char* tipoCpte;
    short aviso;
    bool hallado;
    short avisoDespues;
    bool mensaje;
};

TEST_F(BuscaArticuloTest, RefusesAnArticleOfAnotherBusinessUnitInSalesPrograms)
{
    // OTRA's type differs from the default "   1"; SINTIPO is inserted without articulo() so that
    // it has no type at all.
    articulo({{"IDARTICULO", "OTRA"}, {"IDTIPO", "   2"}, {"DESCRIPCION", "De otra unidad"}});
    insert(QStringLiteral("V_MA_ARTICULOS"), {{QStringLiteral("IDARTICULO"), QStringLiteral("SINTIPO")},
                                              {QStringLiteral("DESCRIPCION"), QStringLiteral("Sin tipo")}});
    // Adds VENTAS1 to the sales programs; the cases running as "ventas1" expect to be treated as
    // that program.
    agregaIni("[ProgramasVentas]\r\nVENTAS1=\r\n");
    const CasoUNegocio casos[] = {
        {"refused with a message", true, true, "OTRA", "", 0, false, 0, true},
        {"NP is exempt in any case", true, true, "OTRA", "np", 0, true, 0, false},
        {"answer 1 becomes 2", true, true, "OTRA", "", 1, true, 2, false},
        {"other answers change nothing", true, true, "OTRA", "", 7, true, 7, false},
        {"same business unit", true, true, "ABC1", "", 0, true, 0, false},
        {"no type counts as the same", true, true, "SINTIPO", "", 0, true, 0, false},
        {"setting off", true, false, "OTRA", "", 0, true, 0, false},
        {"not a sales program", false, true, "OTRA", "", 0, true, 0, false},
    };
    for (const CasoUNegocio& c : casos) {
        SCOPED_TRACE(c.nombre);
        win::setExecutableName(QString::fromLatin1(c.programaDeVentas ? "ventas1" : "avrelon"));
        startup::gRazonSocialPorUneg = c.porUNegocio;
        if (c.mensaje)
            prompts.expect(QStringLiteral("unidad de negocio distinta"), ui::answer::vbOK);
        // Counted before the call so each case checks only the boxes it raised itself.
        const std::size_t cajas = prompts.boxes().size();
        Llamada l;
        l.codigo = QString::fromLatin1(c.articulo);
        l.tipoCpte = QString::fromLatin1(c.tipoCpte);
        l.aviso = c.aviso;

        EXPECT_EQ(l.busca(), c.hallado);
        EXPECT_EQ(l.aviso, c.avisoDespues);
        EXPECT_EQ(prompts.boxes().size() - cajas, c.mensaje ? 1u : 0u);
        // Refused or not, the article was found.
        EXPECT_EQ(l.codigo, QString::fromLatin1(c.articulo));
        ASSERT_TRUE(l.rs && !l.rs->Eof());
        EXPECT_NE(l.descripcion, QStringLiteral("(sin cambio)"));
    }
    ASSERT_FALSE(prompts.boxes().empty());
    // The refusal message is expected as an OK-only box.
    EXPECT_EQ(prompts.boxes().front().style, ui::style::vbOKOnly);
}

TEST_F(BuscaArticuloTest, NullDescriptionEndsInTheErrorBox)
{
    insert(QStringLiteral("V_MA_ARTICULOS"), {{QStringLiteral("IDARTICULO"), QStringLiteral("NODESC")}});
    // The box expected for the Null description; answering Ignore lets the search finish as found,
    // with the description left unwritten.
    prompts.expect(QStringLiteral("(94)"), ui::answer::vbIgnore);
    Llamada l;
    l.codigo = QStringLiteral("NODESC");
    EXPECT_TRUE(l.busca());
    EXPECT_EQ(l.descripcion, QStringLiteral("(sin cambio)"));
}

TEST_F(BuscaArticuloTest, AbortAfterAFailedStatementAnswersFalse)
{
    // Every statement whose text contains CODIGOBARRADUN fails; "DUN3" reaches that statement
    // because no earlier code kind matches it.
    recorder.state().failuresByText.insert(
        QStringLiteral("CODIGOBARRADUN"),
        {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
    prompts.expect(QStringLiteral("Invalid object name"), ui::answer::vbAbort);
    Llamada l;
    l.codigo = QStringLiteral("DUN3");
    // Abort makes the reading Fallida: no recordset is handed over and the unit comes back as a
    // null text.
    EXPECT_FALSE(l.busca());
    EXPECT_FALSE(l.rs);
    EXPECT_EQ(l.unidad, QString());

    // Retry runs the failed statement again; this time it goes through.
    recorder.state().failuresByText.clear();
    // A single failure for the next statement only, so the Retry's second run goes through and
    // finds ART3.
    recorder.state().nextFailure = {
        testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))};
    prompts.expect(QStringLiteral("Invalid object name"), ui::answer::vbRetry);
    Llamada otra;
    otra.codigo = QStringLiteral("DUN3");
    EXPECT_TRUE(otra.busca());
    EXPECT_EQ(otra.codigo, QStringLiteral("ART3"));
}

} // namespace

// A search by article code that the read-ahead answers leaves what the
// statement would have: the code, the description, the base unit (Null
// included) and the row, for codes in another case, with trailing blanks,
// of digits at their width, with non-ASCII letters, and not there at all.
TEST_F(BuscaArticuloTest, TheReadAheadAnswersAsTheStatement)
{
    // No IDUNIDAD given, so this article's base unit is Null.
    insert(QStringLiteral("V_MA_ARTICULOS"),
           {{QStringLiteral("IDARTICULO"), QStringLiteral("SINUD")}, {QStringLiteral("DESCRIPCION"), QStringLiteral("Sin unidad")}});
    articulo({{"IDARTICULO", "ÑU1"}, {"DESCRIPCION", "Ñandú"}, {"IDUNIDAD", "ÑU"}});
    // One code per case: other letter case with a trailing blank, bare digits, Null unit,
    // non-ASCII letters, and one that is not there.
    const QStringList codigos = {QStringLiteral("abc1 "), QStringLiteral("123"), QStringLiteral("SINUD"),
                                 QStringLiteral("ñu1"), QStringLiteral("NADA")};
    // Flattens everything a search leaves into one list (found flag, code, description, unit,
    // whether the unit is null, and the row's values), so both passes compare field by field.
    auto busca = [&](const QString& codigo, const ArticulosLeidos* leidos = nullptr) {
        Llamada l;
        l.codigo = codigo;
        l.leidos = leidos;
        const bool hallado = l.busca();
        QStringList fila;
        for (int c = 0; hallado && c < l.rs->fields().Count(); ++c)
            fila << l.rs->fields().Item(c).Value().toString();
        return QStringList{QString::number(hallado), l.codigo, l.descripcion, l.unidad,
                           QString::number(l.unidad.isNull()), fila.join(QLatin1Char('|'))};
    };
    // First pass without a read-ahead, giving the statement's own answers.
    QList<QStringList> sinLectura;
    for (const QString& codigo : codigos)
        sinLectura << busca(codigo);
    // Only statements run after this point, during the read-ahead pass, are counted below.
    const qsizetype antes = recorder.state().statements.size();
    const ArticulosLeidos leidos(codigos);
    for (int i = 0; i < codigos.size(); ++i)
        EXPECT_EQ(busca(codigos[i], &leidos), sinLectura[i]) << qPrintable(codigos[i]);
    // The read-ahead answers four codes itself; only "NADA" falls back to its own single-code
    // statement.
    EXPECT_EQ(recorder.state().statements.mid(antes).filter(QStringLiteral("IDARTICULO = ")).size(), 1)
        << "only the code that is not there is read again";
    // Index 4 is the null flag of the unit, for "SINUD".
    EXPECT_EQ(sinLectura[2][4], QStringLiteral("1")) << "a Null base unit is a null text";
}

// The row a read-ahead gave stays in the caller's recordset, readable and
// movable, after the read-ahead ends; the next search closes it as usual.
TEST_F(BuscaArticuloTest, TheReadAheadsRowOutlivesTheReadAhead)
{
    Llamada l;
    l.codigo = QStringLiteral("XYZ");
    {
        // The inner scope destroys the read-ahead before the row is checked.
        const ArticulosLeidos leidos({QStringLiteral("XYZ"), QStringLiteral("ABC1")});
        l.leidos = &leidos;
        ASSERT_TRUE(l.busca());
    }
    l.leidos = nullptr;
    ASSERT_TRUE(l.rs);
    EXPECT_EQ(l.rs->RecordCount(), 1);
    EXPECT_EQ(l.rs->value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Codigo XYZ"));
    // The recordset reports the source text the single-code statement would have had.
    EXPECT_EQ(l.rs->Source(),
              QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = 'XYZ'"));
    l.rs->MoveNext();
    EXPECT_TRUE(l.rs->Eof());
    l.rs->MoveFirst();
    EXPECT_EQ(l.rs->value(QStringLiteral("IdArticulo")).toString(), QStringLiteral("XYZ"));

    // With the read-ahead gone, this search runs its own statement in the same Llamada, replacing
    // the kept row.
    l.codigo = QStringLiteral("ABC1");
    ASSERT_TRUE(l.busca());
    EXPECT_EQ(l.descripcion, QStringLiteral("Codigo ABC1"));
}

namespace {

// An error box that resolves another code, then runs `antes` and answers
// `respuesta`.
class BuscaAlAvisar : public ui::Prompter {
public:
    // Installs itself as the prompter and keeps the one it replaced, which the destructor puts
    // back, so the override lasts only for this object's scope.
    BuscaAlAvisar(Llamada& otra, int respuesta, std::function<void()> antes)
        : m_otra(otra), m_respuesta(respuesta), m_antes(std::move(antes)), m_anterior(ui::setPrompter(this))
    {
    }
    ~BuscaAlAvisar() override { ui::setPrompter(m_anterior); }
    int MsgBox(const QString&, int, const QString&) override
    {
        // Only the first box starts the nested search and then runs antes; later boxes just give
        // the answer.
        if (++avisos == 1) {
            halladaDentro = m_otra.busca();
            m_antes();
        }
        return m_respuesta;
    }
    // No test here expects an input box; it answers as if nothing was typed.
    std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override { return {}; }

    int avisos = 0;
    bool halladaDentro = false;

private:
    Llamada& m_otra;
    int m_respuesta;
    std::function<void()> m_antes;
    ui::Prompter* m_anterior;
};

} // namespace

// A resolution started from an error box of another runs whole, and the
// first one then goes on with its own arguments: Retry reads the failed
// statement again and finds its own article; Ignore ends it with its
// arguments as they were.
TEST_F(BuscaArticuloTest, AResolutionInsideAnotherLeavesTheOuterOneItsOwn)
{
    // The same nesting is run once for each of the two answers.
    for (const int respuesta : {ui::answer::vbRetry, ui::answer::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        // The outer search for "CB3" passes through the failing DUN statement before reaching the
        // third bar code.
        recorder.state().failuresByText.insert(
            QStringLiteral("CODIGOBARRADUN"),
            {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
        Llamada dentro;
        dentro.codigo = QStringLiteral("XYZ");
        // antes clears the failure after the inner search, so a Retry of the outer statement goes
        // through.
        BuscaAlAvisar aviso(dentro, respuesta, [&] { recorder.state().failuresByText.clear(); });
        Llamada fuera;
        fuera.codigo = QStringLiteral("CB3");
        const bool hallada = fuera.busca();
        // The inner "XYZ" search is expected to raise no box of its own: it is found by its
        // article code.
        EXPECT_EQ(aviso.avisos, 1);
        EXPECT_TRUE(aviso.halladaDentro);
        EXPECT_EQ(dentro.descripcion, QStringLiteral("Codigo XYZ"));
        EXPECT_EQ(dentro.unidad, QStringLiteral("UN"));
        // Ignore leaves the outer call's arguments exactly as they were before it.
        if (respuesta == ui::answer::vbIgnore) {
            EXPECT_FALSE(hallada);
            EXPECT_EQ(fuera.codigo, QStringLiteral("CB3"));
            EXPECT_EQ(fuera.descripcion, QStringLiteral("(sin cambio)"));
            EXPECT_FALSE(fuera.rs);
            continue;
        }
        EXPECT_TRUE(hallada);
        // Retry finds the outer article with its own unit and description, none taken from the
        // inner search.
        EXPECT_EQ(fuera.codigo, QStringLiteral("ART5"));
        ASSERT_TRUE(fuera.rs);
        EXPECT_EQ(ultimaColumna(*fuera.rs), QStringLiteral("KG"));
        EXPECT_EQ(fuera.descripcion, QStringLiteral("Articulo"));
        EXPECT_EQ(fuera.rs->value(QStringLiteral("IdArticulo")).toString(), QStringLiteral("ART5"));
    }
}

// Each statement of a resolution refused once, along the bar codes with a
// unit and along a supplier's price list: one box. Retry ends as the clean
// run; Ignore and Abort answer Fallida, never "not found".
TEST_F(BuscaArticuloTest, EveryRefusedStatementEndsInOneBox)
{
    const struct {
        const char* tecleado;
        const char* cuenta;
        const char* lista;
        const char* articulo;
    } casos[] = {{"CB3", "", "", "ART5"}, {"LP-6", "PROV1", "1", "ART6"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Llamada l;
        // Kept outside run so that checkClean can read the outcome of the last run.
        db::Lectura lectura = db::Lectura::Fallida;
        // run reports success unless the reading was Fallida; reset gives each run a fresh
        // Llamada; checkClean checks the result.
        testkit::runRefusalTable({
            .state = recorder.state(),
            .run = [&] {
                lectura = BuscaArticulo(l.codigo, l.rs, l.soloLectura, l.porBarra, l.descripcion, l.cuenta, l.unidad,
                                        l.lista, l.cantidad, l.importe, l.lote, l.tipoCpte, l.aviso, l.leidos);
                if (lectura == db::Lectura::Fallida) {
                    // Any Fallida reading must leave the recordset null.
                    EXPECT_FALSE(l.rs) << "no recordset handed over";
                }
                return lectura != db::Lectura::Fallida;
            },
            .reset = [&] {
                l = Llamada();
                l.codigo = QString::fromLatin1(c.tecleado);
                l.cuenta = QString::fromLatin1(c.cuenta);
                l.lista = QString::fromLatin1(c.lista);
            },
            .checkClean = [&] {
                EXPECT_EQ(lectura, db::Lectura::ConFilas);
                EXPECT_EQ(l.codigo, QString::fromLatin1(c.articulo));
                ASSERT_TRUE(l.rs);
                EXPECT_EQ(l.rs->value(QStringLiteral("IdArticulo")).toString(), QString::fromLatin1(c.articulo));
            },
        });
    }
}

// A read-ahead told the columns its caller reads gives rows of those and of
// the search's own columns, with the values the statement gives; a name that
// is not a plain column name leaves every column in.
TEST_F(BuscaArticuloTest, AReadAheadOfNamedColumnsGivesThoseColumns)
{
    // Upper-cased so the names compare whatever case the database reports.
    auto columnas = [](const ado::Recordset& rs) {
        QStringList nombres;
        for (int c = 0; c < rs.fields().Count(); ++c)
            nombres << rs.fields().Item(c).Name().toUpper();
        return nombres;
    };
    // A search without a read-ahead gives the full column list and the reference values.
    Llamada sin;
    sin.codigo = QStringLiteral("ABC1");
    ASSERT_TRUE(sin.busca());
    const QStringList todas = columnas(*sin.rs);

    struct Caso {
        QStringList pedidas;
        QStringList esperadas;
    };
    // Named columns give those plus the search's own IDARTICULO, DESCRIPCION and UDBASE. A name
    // that is not a plain column name gives the full list.
    const QList<Caso> casos = {
        {{QStringLiteral("Presentacion"), QStringLiteral("idTipo")},
         {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("IDTIPO"),
          QStringLiteral("PRESENTACION"), QStringLiteral("UDBASE")}},
        {{QStringLiteral("Presentacion"), QStringLiteral("1; DROP TABLE V_MA_ARTICULOS")}, todas},
    };
    for (const Caso& caso : casos) {
        Llamada l;
        l.codigo = QStringLiteral("ABC1");
        // The read-ahead is told the codes to read and the columns its caller reads.
        const ArticulosLeidos leidos({l.codigo}, caso.pedidas);
        l.leidos = &leidos;
        ASSERT_TRUE(l.busca());
        EXPECT_EQ(columnas(*l.rs), caso.esperadas) << qPrintable(caso.pedidas.join(u','));
        // Fewer columns must not change the values the search writes back or the requested
        // column's value.
        EXPECT_EQ(l.descripcion, sin.descripcion);
        EXPECT_EQ(l.unidad, sin.unidad);
        EXPECT_EQ(l.rs->value(QStringLiteral("Presentacion")), sin.rs->value(QStringLiteral("Presentacion")));
    }
}
