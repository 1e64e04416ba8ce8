// The quote builder: ticks of the request list merged into the quote's
// article list and taken out again, the provider list and its choice.
#include "Ventana.h"

#include "startup/AjustesCargados.h"

#include "platform/controls/Fenlow.h"
#include "platform/ui/BusyGuard.h"

#include <QLabel>
#include <QTimer>

namespace cotizacion_test {
namespace {

using namespace ui::answer;

// A provider list line: the account padded with blanks to 15 characters ("P1" plus 13), then 10
// blanks, then the provider's name.
const QString kLineaP1 = QStringLiteral("P1") + QString(13, ' ') + QString(10, ' ') + QStringLiteral("O'Hara SA");

TEST_F(VentanaCotizacion, ByArticlesATickAddsItsRowAndItsProviderAndTheUntickTakesThemOut)
{
    // filaCon finds the upper list's row by a column's text; in this view the MT row is Cable's
    // request line.
    const int cable = filaCon(kColUniMed, QStringLiteral("MT"));
    tilda(w().LvwCab, cable);
    // A row reads code|description|brand|presentation|quantity|unit; by articles the unit stays
    // blank.
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART1|Cable|Luminar|ROLLO|9,00|"}));
    EXPECT_EQ(lineas(w().LstPro), (QStringList{kLineaP1}));
    // While a tick is held the users option is disabled, so the view cannot switch under the
    // merged rows.
    EXPECT_FALSE(w().optUsuarios->isEnabled());
    EXPECT_TRUE(w().optArticulos->isEnabled());
    EXPECT_EQ(w().lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de Cable"));
    // The detail list shows Cable's 3 request lines under a caption that names it.
    EXPECT_EQ(w().LvwDet->ListItems().Count(), 3);

    tilda(w().LvwCab, cable);
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    // The untick empties the article list, but the test expects P1's provider line to stay.
    EXPECT_EQ(lineas(w().LstPro), (QStringList{kLineaP1}));
    EXPECT_TRUE(w().optUsuarios->isEnabled());
    EXPECT_EQ(w().lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra"));
    EXPECT_EQ(w().LvwDet->ListItems().Count(), 0);
}

TEST_F(VentanaCotizacion, ByArticlesTwoUnitsOfOneArticleFeedOneRowAndEachUntickTakesOnlyItsShare)
{
    const int metros = filaCon(kColUniMed, QStringLiteral("MT"));
    const int kilos = filaCon(kColUniMed, QStringLiteral("KG"));
    tilda(w().LvwCab, metros);
    tilda(w().LvwCab, kilos);
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART1|CABLE|Luminar|ROLLO|11,00|"}));
    // Unticking MT takes off its 9,00, leaving 2,00; the row then shows blank brand, presentation
    // and unit.
    tilda(w().LvwCab, metros);
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART1|CABLE|||2,00|"}));
    // The users option stays disabled while any share is still ticked.
    EXPECT_FALSE(w().optUsuarios->isEnabled());
    tilda(w().LvwCab, kilos);
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    EXPECT_TRUE(w().optUsuarios->isEnabled());
}

// Each step ticks (+) or unticks (-) a request; the list after it.
struct Paso {
    // The first character is '+' or '-'; the rest is the user in the list's user column.
    const char* accion;
    // The article rows expected after the step, in order.
    QStringList articulos;
};

TEST_F(VentanaCotizacion, ByUsersRequestsMergeByCodeAndDescriptionWhateverTheCaseAndUntickTheirOwnShare)
{
    porUsuarios();
    const QStringList anaYDiego{"ART2|Lámpara d'oro|Luminar|CAJA|10,00|UN", "ART1|CABLE|Luminar|ROLLO|6,00|KG"};
    // Two step sequences. In the first, ANA's 4,00 MT of "Cable" and DIEGO's 2,00 KG of "CABLE"
    // merge into 6,00. The merged row moves to the end, after ART2, with DIEGO's description and
    // unit. Unticking ANA leaves 2,00 with blank brand, presentation and unit.
    const std::vector<std::vector<Paso>> casos = {
        {{"+ANA", {"ART1|Cable|Luminar|ROLLO|4,00|MT", "ART2|Lámpara d'oro|Luminar|CAJA|10,00|UN"}},
         {"+DIEGO", {"ART2|Lámpara d'oro|Luminar|CAJA|10,00|UN", "ART1|CABLE|Luminar|ROLLO|6,00|KG",
                     "ART3|Tuerca|Luminar|BOLSA|7,00|UN"}},
         {"-ANA", {"ART3|Tuerca|Luminar|BOLSA|7,00|UN", "ART1|CABLE|||2,00|"}},
         {"-DIEGO", {}}},
        {{"+DIEGO", {"ART1|CABLE|Luminar|ROLLO|2,00|KG", "ART3|Tuerca|Luminar|BOLSA|7,00|UN"}},
         {"+BETO", {"ART3|Tuerca|Luminar|BOLSA|7,00|UN", "ART1|Cable|Luminar|ROLLO|6,00|MT"}},
         {"-DIEGO", {"ART1|Cable|||4,00|"}},
         {"+DIEGO", {"ART1|CABLE|Luminar|ROLLO|6,00|KG", "ART3|Tuerca|Luminar|BOLSA|7,00|UN"}},
         {"-BETO", {"ART3|Tuerca|Luminar|BOLSA|7,00|UN", "ART1|CABLE|||2,00|"}},
         {"-DIEGO", {}}},
    };
    for (const auto& pasos : casos) {
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.accion);
            // Skips the sign character to get the user's name.
            const QString usuario = QString::fromUtf8(p.accion + 1);
            controls::ListItem* f = fila(w().LvwCab, filaCon(kColUsuario, usuario));
            // A '-' step needs the row ticked and a '+' step needs it unticked, so each sequence
            // must be written in a consistent order.
            ASSERT_EQ(f->Checked(), p.accion[0] == '-');
            // tilda toggles the row's tick, and the merge or removal runs from it.
            tilda(w().LvwCab, f->Index());
            EXPECT_EQ(filas(w().LvwArt), p.articulos);
        }
        // Each sequence ends with no request ticked, so the articles option is enabled again.
        EXPECT_TRUE(w().optArticulos->isEnabled());
    }
    // Provider lines are not removed by the unticks; both sequences together leave two.
    EXPECT_EQ(lineas(w().LstPro).size(), 2);
}

// A request line stores an article's code: ticking it shows that article's
// brand and presentation, never those of a typed form the code also reads as
// (a quantity prefix "3*", a lot prefix "12A" with automatic lots on).
TEST_F(VentanaCotizacion, ByUsersAStoredCodeIsLookedUpAsItStands)
{
    // A second type, so a row taken from the right article shows "Otra" where the other article
    // would show "Luminar".
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T2', 'Otra')"));
    // Two pairs: '3*AB' with 'AB', and '12A345' with '345'. The second code of each pair is what
    // the first would become if read as typed, so a wrong look-up shows SUELTO or LATA.
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, PRESENTACION) VALUES "
        "('3*AB', 'Tres AB', 'T2', 'PACK'), ('AB', 'Ab', 'T1', 'SUELTO'), "
        "('12A345', 'Doce', 'T2', 'TAMBOR'), ('345', 'Tres', 'T1', 'LATA')"));
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, FECHACOMPROMETIDO, USUARIO, COMENTARIO, "
        "FECHAORDENCPRA, PROVEEDORSUG, UNEGOCIO) VALUES "
        "('000100000009X', '2024-12-15', '2024-12-22', 'EVA', 'Codigos', NULL, 'P2', '1')"));
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('000100000009X', 'EVA', '3*AB', 'Tres AB', 1, 'UN', 1), "
        "('000100000009X', 'EVA', '12A345', 'Doce', 2, 'UN', 1)"));
    // The global is saved and set before the view switch and the tick, so the look-ups run with
    // automatic lots on. It is put back right after, so later tests see its former value.
    const bool loteAutomatico = startup::gAsignacionAutomaticaDeLoteING;
    startup::gAsignacionAutomaticaDeLoteING = true;
    porUsuarios();
    tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("EVA")));
    startup::gAsignacionAutomaticaDeLoteING = loteAutomatico;
    // Both rows carry type T2's "Otra" and their own presentations, TAMBOR and PACK.
    EXPECT_EQ(filas(w().LvwArt),
              (QStringList{"12A345|Doce|Otra|TAMBOR|2,00|UN", "3*AB|Tres AB|Otra|PACK|1,00|UN"}));
}

// A brand look-up that fails stops the merge of its request after the
// database's box alone: the request is not ticked and brings nothing. Ticked
// again, it merges whole, articles without provider or master row included.
TEST_F(VentanaCotizacion, ArticlesWithoutProviderOrMasterRowStillMergeAndAFailedLookUpUnticksTheirRequest)
{
    // ART4 has a master row but no provider. ZZ9 has no master row at all. BETO's ART4 line merges
    // with ANA's.
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('000100000001X', 'ANA', 'ART4', 'Varios', 1, 'UN', 1), "
        "('000100000001X', 'ANA', 'ZZ9', 'Sin ficha', 3, 'UN', 1), "
        "('000100000002X', 'BETO', 'ART4', 'Varios', 2, 'UN', 1)"));
    porUsuarios();
    // Any statement holding the brand look-up's text fails with a server error 208.
    grabacion.state().failuresByText.insert(QStringLiteral("LTRIM(RTRIM(IDTIPO))"),
                                           {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
    // The error box is answered Ignore, and still no article comes in.
    prompts.expect(QStringLiteral("Invalid object name"), vbIgnore);
    tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("ANA")));
    // Only the database's box is shown; no second message follows it.
    EXPECT_EQ(prompts.boxes().size(), 1u);
    EXPECT_FALSE(fila(w().LvwCab, filaCon(kColUsuario, QStringLiteral("ANA")))->Checked());
    EXPECT_EQ(filas(w().LvwArt), QStringList());
    // With the failures cleared, the same request is ticked again and merges whole.
    grabacion.state().failuresByText.clear();
    tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("ANA")));
    tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("BETO")));
    // ART4 sums 1 + 2 = 3,00 and ART1 sums ANA's 4,00 and BETO's 4,00 MT. ZZ9 shows blank brand
    // and presentation. BETO's merges move ART1 and ART4 to the end.
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART2|Lámpara d'oro|Luminar|CAJA|10,00|UN", "ZZ9|Sin ficha|||3,00|UN",
                                              "ART1|Cable|Luminar|ROLLO|8,00|MT", "ART4|Varios|Luminar|UNIDAD|3,00|UN"}));
    // One "VARIOS" line for every article without provider.
    EXPECT_EQ(lineas(w().LstPro),
              (QStringList{kLineaP1, QStringLiteral("VARIOS         ") + QString(10, ' ')}));
}

TEST_F(VentanaCotizacion, ChoosingAProviderPutsItsAccountAndTicksExactlyItsArticles)
{
    // The first row with unit UN is ART2's.
    for (const char* unidad : {"MT", "UN"})
        tilda(w().LvwCab, filaCon(kColUniMed, QString::fromLatin1(unidad)));
    // ART2 and ART3 both come with unit UN: the second one is Tuerca.
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    ASSERT_EQ(w().LvwArt->ListItems().Count(), 3);
    // Row 3 is ART3, ticked by hand before any provider is chosen.
    fila(w().LvwArt, 3)->setChecked(true); // a tick by hand on P2's article

    // Choosing P1 writes its account into field 4 and its name into lblProv. It ticks ART1 and
    // ART2 (the leading x marks a ticked row) and clears the hand tick on ART3.
    eligeProveedor(QStringLiteral("P1"));
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("O'Hara SA"));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART1|Cable|Luminar|ROLLO|9,00|", "xART2|Lámpara d'oro|Luminar|CAJA|10,00|",
                                              "ART3|Tuerca|Luminar|BOLSA|7,00|"}));
    // Choosing P2 leaves ART3 as the only ticked row.
    eligeProveedor(QStringLiteral("P2"));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("Proveedor Dos"));
    EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("x")), (QStringList{"xART3|Tuerca|Luminar|BOLSA|7,00|"}));
}

TEST_F(VentanaCotizacion, TheVariosLineIsNoAccount)
{
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('000100000001X', 'ANA', 'ART4', 'Varios', 1, 'UN', 1)"));
    // The lists are rebuilt so the request line just inserted shows.
    w().ArmaVistas();
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Varios")));
    // Choosing "VARIOS" brings this box: it is not taken as a provider account.
    prompts.expect(QStringLiteral("El Proveedor Informado no Existe!!!"), vbOK);
    eligeProveedor(QStringLiteral("VARIOS"));
    // The provider label keeps "...", and ART4's row stays unticked.
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("..."));
    EXPECT_FALSE(fila(w().LvwArt, 1)->Checked());
}

TEST(HayYQuitaArticulosMarcados, AnswerAndRemoveOnlyTheTickedRowsInOrder)
{
    struct Caso {
        std::vector<bool> marcas;
        bool hay;
        QStringList quedan;
    };
    // Cases: an empty list, nothing ticked, all ticked, alternating ticks and ticks in the middle.
    // For example, ticks on 1, 3 and 5 out of 5 leave "2" and "4".
    const Caso casos[] = {
        {{}, false, {}},
        {{false, false}, false, {"1", "2"}},
        {{true, true, true}, true, {}},
        {{true, false, true, false, true}, true, {"2", "4"}},
        {{false, true, true, false}, true, {"1", "4"}},
    };
    testkit::SpanishRegional regional;
    FrmAvrelon w;
    // The article columns are built first, so that ponTexto has kColCodigo to write into.
    w.ColumnasArticulosCotizacion();
    for (const Caso& c : casos) {
        // One window serves all cases, so each case starts from an empty list.
        w.LvwArt->ListItems().Clear();
        for (std::size_t i = 0; i < c.marcas.size(); ++i) {
            controls::ListItem* f = w.LvwArt->ListItems().Add();
            // Each row's code is its 1-based position, so the rows that are left show which ones
            // were removed.
            w.columnasDe(w.LvwArt).ponTexto(f, kColCodigo, QString::number(i + 1));
            f->setChecked(c.marcas[i]);
        }
        EXPECT_EQ(w.HayArticulosMarcados(), c.hay);
        w.QuitaArticulosMarcados();
        QStringList quedan;
        // ListItems counts from 1.
        for (int i = 1; i <= w.LvwArt->ListItems().Count(); ++i)
            quedan << w.celda(w.LvwArt->ListItems().Item(i), kColCodigo);
        EXPECT_EQ(quedan, c.quedan);
    }
}

TEST_F(VentanaCotizacion, ATickArrivingWhileAByUsersMergeLetsEventsRunIsRefused)
{
    porUsuarios();
    const int ana = filaCon(kColUsuario, QStringLiteral("ANA"));
    const int beto = filaCon(kColUsuario, QStringLiteral("BETO"));
    // Set from inside the timer, to prove the callback ran while the merge was busy.
    bool durante = false;
    // Fires inside the merge's pause for events, as a queued tick would.
    QTimer::singleShot(0, &w(), [&] {
        durante = ui::BusyGuard::busy(&w());
        // Both this tick and the NUEVO command arrive while the window is busy, and both are
        // refused.
        tilda(w().LvwCab, beto);
        w().Fenlow1_Comando(QStringLiteral("NUEVO"));
    });
    tilda(w().LvwCab, ana);
    // If the callback had run outside the merge, the checks below would prove nothing.
    ASSERT_TRUE(durante);
    EXPECT_FALSE(fila(w().LvwCab, beto)->Checked());
    EXPECT_TRUE(fila(w().LvwCab, ana)->Checked());
    // Only ANA's rows: BETO's tick was refused, and NUEVO did not clear the merge.
    EXPECT_EQ(filas(w().LvwArt),
              (QStringList{"ART1|Cable|Luminar|ROLLO|4,00|MT", "ART2|Lámpara d'oro|Luminar|CAJA|10,00|UN"}));
    // After the merge the tick runs.
    tilda(w().LvwCab, beto);
    // BETO's 4,00 MT of Cable merges with ANA's 4,00 into 8,00 at the end.
    EXPECT_EQ(filas(w().LvwArt).last(), QStringLiteral("ART1|Cable|Luminar|ROLLO|8,00|MT"));
}

TEST_F(VentanaCotizacion, TicksOutliveARebuildOfTheListAndATickHeldAlreadyAddsNothing)
{
    for (bool usuarios : {false, true}) {
        SCOPED_TRACE(usuarios);
        // The first pass runs by articles and the second by users; the switch happens once, with
        // no tick held.
        if (usuarios)
            porUsuarios();
        const int f =
            usuarios ? filaCon(kColUsuario, QStringLiteral("ANA")) : filaCon(kColUniMed, QStringLiteral("MT"));
        tilda(w().LvwCab, f);
        const QStringList antes = filas(w().LvwArt);
        // Maximising and running Form_Resize makes the layout query and rebuild the lists.
        w().showMaximized();
        w().Form_Resize(); // the layout queries the lists again
        EXPECT_TRUE(fila(w().LvwCab, f)->Checked());
        // Across the rebuild the held tick still disables the other view's option.
        EXPECT_EQ(w().optArticulos->isEnabled(), !usuarios);
        EXPECT_EQ(w().optUsuarios->isEnabled(), usuarios);
        // A tick event for a row the builder already holds.
        emit w().LvwCab->ItemCheck(fila(w().LvwCab, f));
        EXPECT_EQ(filas(w().LvwArt), antes);
        tilda(w().LvwCab, f);
        EXPECT_TRUE(filas(w().LvwArt).isEmpty());
        // Restores the normal size, so the next pass's maximise rebuilds the lists again.
        w().showNormal();
    }
}

// The plan the database makes for a recorded statement, one step a line.
QStringList plan(ado::Connection& cnn, const QString& sentencia, const QVariantList& valores)
{
    // Runs SQLite's EXPLAIN QUERY PLAN on the statement with the same bound values. Each row's
    // "detail" is one step.
    QStringList pasos;
    ado::Recordset rs = cnn.Execute(QStringLiteral("EXPLAIN QUERY PLAN ") + sentencia, valores);
    for (; !rs.Eof(); rs.MoveNext())
        pasos << rs.fields().Item(QStringLiteral("detail")).Value().toString();
    return pasos;
}

// A tick reads the article's provider and the article's requests; neither may
// walk the whole article master or every pending line, or ticking grows with
// rows x articles.
TEST_F(VentanaCotizacion, ATickFindsTheArticlesProviderAndRequestsThroughTheirIndexes)
{
    // Both records are cleared together, so index i pairs each statement with its own parameters.
    grabacion.state().statements.clear();
    grabacion.state().parameters.clear();
    tilda(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")));
    struct Lectura {
        const char* sentencia; // a text the statement holds
        const char* busqueda;  // the step that must find the article's rows
    };
    const Lectura lecturas[] = {
        {"FROM V_MA_ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(IDARTICULO))", "SEARCH V_MA_ARTICULOS USING INDEX"},
        {"FROM SOLICITUDCPRA INNER JOIN SOLICITUDCPRADET", "SEARCH SOLICITUDCPRADET USING INDEX"},
    };
    const testkit::RecordingState& vistas = grabacion.state();
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.sentencia);
        qsizetype i = 0;
        // Takes the first recorded statement that holds the text.
        while (i < vistas.statements.size() && !vistas.statements[i].contains(QString::fromUtf8(l.sentencia)))
            ++i;
        ASSERT_LT(i, vistas.statements.size());
        // value(i) gives an empty list when the statement had no parameters recorded.
        const QStringList pasos = plan(db.gestion(), vistas.statements[i], vistas.parameters.value(i));
        // Exactly one step must search that table through an index.
        const QStringList busquedas = pasos.filter(QString::fromUtf8(l.busqueda));
        ASSERT_EQ(busquedas.size(), 1) << pasos.join(QLatin1String("; ")).toStdString();
        // A search through an index on an expression, such as the trimmed code, shows as <expr>=?
        // in the plan.
        EXPECT_TRUE(busquedas[0].contains(QLatin1String("IDARTICULO=?"))
                    || busquedas[0].contains(QLatin1String("<expr>=?")))
            << busquedas[0].toStdString();
    }
}

// The ticks and the provider choice look every article's provider up with
// one statement, the code bound to it: the connection prepares it once
// however many articles the builder holds.
TEST_F(VentanaCotizacion, ProviderLookUpsAreOneStatementWithTheCodeBound)
{
    grabacion.state().statements.clear();
    grabacion.state().parameters.clear();
    // Three ticks, each looking up one article's provider: ART1, ART2, then ART3.
    for (const char* unidad : {"MT", "UN"})
        tilda(w().LvwCab, filaCon(kColUniMed, QString::fromLatin1(unidad)));
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    // Choosing the provider looks all three up again, which gives the second ART1, ART2, ART3 run.
    eligeProveedor(QStringLiteral("P1"));
    const testkit::RecordingState& vistas = grabacion.state();
    QStringList textos;
    QStringList codigos;
    for (qsizetype i = 0; i < vistas.statements.size(); ++i) {
        if (!vistas.statements[i].contains(QLatin1String("FROM V_MA_ARTICULOS")))
            continue;
        textos << vistas.statements[i];
        for (const QVariant& valor : vistas.parameters.value(i))
            codigos << valor.toString();
    }
    // Duplicates are removed, so every look-up must reduce to one statement text.
    textos.removeDuplicates();
    EXPECT_EQ(textos.size(), 1) << textos.join(QLatin1String("; ")).toStdString();
    EXPECT_EQ(codigos, (QStringList{"ART1", "ART2", "ART3", "ART1", "ART2", "ART3"}));
}

// A provider read that fails shows the database's box alone; it is not "no
// provider": the article does not come in under "VARIOS", and its row is
// not ticked.
TEST_F(VentanaCotizacion, AFailedProviderReadIsShownAndTheArticleStaysOut)
{
    // Fails the provider read, the statement that trims IDARTICULO.
    grabacion.state().failuresByText.insert(
        QStringLiteral("LTRIM(RTRIM(IDARTICULO))"),
        {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
    prompts.expect(QStringLiteral("Invalid object name"), vbIgnore);
    tilda(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")));
    // The box answered Ignore is the only one shown.
    EXPECT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(filas(w().LvwArt), QStringList());
    // No "VARIOS" line appears, because a failed read is not taken for an article without
    // provider.
    EXPECT_EQ(lineas(w().LstPro), QStringList());
    EXPECT_FALSE(fila(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")))->Checked());
    // With nothing ticked, the users option is enabled again.
    EXPECT_TRUE(w().optUsuarios->isEnabled());
}

} // namespace
} // namespace cotizacion_test
