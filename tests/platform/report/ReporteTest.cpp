/*
 * Tests report printing from end to end. Selection and formula texts are parsed into SQL
 * conditions with bound values. Requests and quotes are printed to PDF files, and their text is
 * read back through pdftotext and pdfinfo. Report definitions are checked for bad columns, refused
 * selections are shown to run no statement, and the preview path is exercised. The ReporteTest
 * fixture supplies a temporary program folder holding the shipped report files and an open GESTION
 * connection. ImpresionPdf also sends output to PDF files in that folder and seeds one request.
 */
#include "ReporteFixture.h"

#include "platform/report/DefinicionReporte.h"
#include "platform/report/ErrorReporte.h"
#include "platform/report/Formulas.h"
#include "support/PlayedDialogs.h"

#include "platform/ado/Connection.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using reportes::ReporteTest;
using reportes::paginasPdf;
using reportes::textoPdf;

// Each selection text either becomes SQL with one ? per compared value, with the values in the
// same order, or throws VbError. The second case shows that field names match regardless of case,
// spacing around = and AND is loose, a doubled quote becomes one, and '' gives an empty value. An
// empty text gives the always-true 1 = 1. An unlisted field, OR, a bare condition, an unquoted
// right side, a trailing statement, or an unclosed quote or brace are all refused.
TEST(Formulas, SelectionsBecomeBoundConditionsOnListedFieldsOnly)
{
    // Maps each selectable name to the column expression written into the SQL; only these names
    // may appear in braces.
    const QMap<QString, QString> campos{{"C_MV_CPTE.TC", "C.TC"}, {"C_MV_CPTE.IDCOMPROBANTE", "C.ID"}};
    struct Caso {
        const char* texto;
        const char* sql;          // nullptr: refused
        QVariantList valores;
    };
    const Caso casos[] = {
        {"{C_MV_CPTE.TC} = 'SCOT' AND {C_MV_CPTE.IDCOMPROBANTE} = '000100000001X'", "C.TC = ? AND C.ID = ?",
         {"SCOT", "000100000001X"}},
        {"{c_mv_cpte.tc}='O''Hara' and{C_MV_CPTE.TC}  =  ''", "C.TC = ? AND C.TC = ?", {"O'Hara", ""}},
        {"", "1 = 1", {}},
        {"{C_MV_CPTE.CUENTA} = 'x'", nullptr, {}},
        {"{C_MV_CPTE.TC} = 'a' OR {C_MV_CPTE.TC} = 'b'", nullptr, {}},
        {"{C_MV_CPTE.TC} = 'a' AND 1=1", nullptr, {}},
        {"{C_MV_CPTE.TC} = C_MV_CPTE.IDCOMPROBANTE", nullptr, {}},
        {"{C_MV_CPTE.TC} = 'a'; DELETE FROM C_MV_CPTE", nullptr, {}},
        {"{C_MV_CPTE.TC} = 'sin cierre", nullptr, {}},
        {"{C_MV_CPTE.TC = 'a'", nullptr, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A null expected SQL marks a case that must be refused rather than translated.
        if (!c.sql) {
            EXPECT_THROW(report::Formulas::seleccion(QString::fromUtf8(c.texto), campos), vb::VbError);
            continue;
        }
        const report::Condicion condicion = report::Formulas::seleccion(QString::fromUtf8(c.texto), campos);
        EXPECT_EQ(condicion.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(condicion.valores, c.valores);
    }
    // A formula of the form name = 'literal' splits into the name and the unescaped literal;
    // anything beyond one quoted literal, such as a concatenation, is refused.
    EXPECT_EQ(report::Formulas::formula(QStringLiteral("NombreEmpresa = 'O''Hara SA'")),
              std::make_pair(QStringLiteral("NombreEmpresa"), QStringLiteral("O'Hara SA")));
    EXPECT_THROW(report::Formulas::formula(QStringLiteral("NombreEmpresa = 'a' + 'b'")), vb::VbError);
}

class ImpresionPdf : public ReporteTest {
protected:
    // The PDF output section must be added to the ini before any print. Request 000100000045A
    // names provider P1, whose name row lets the header show "P1 Proveedor Uno". Its comment has
    // angle brackets, to check that they print as text.
    void SetUp() override
    {
        reportes::enviaAPdf(db.folder());
        db.gestion().Execute(QStringLiteral(
            "INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, FECHACOMPROMETIDO, USUARIO, COMENTARIO, PROVEEDORSUG, "
            "UNEGOCIO) VALUES ('000100000045A', '2024-12-13', '2024-12-20', 'ANA', 'Obra <norte>', 'P1', '1')"));
        db.gestion().Execute(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'Proveedor Uno')"));
    }

    // Inserts `cuantas` detail rows ART1..ARTn. Row 1 has an accented description with an
    // apostrophe, and the rest are "Tornillo i". Every quantity is 1234.5, which the Spanish
    // regional form prints as 1.234,50.
    void lineas(const QString& solicitud, int cuantas)
    {
        for (int i = 1; i <= cuantas; ++i)
            db.insert(QStringLiteral("SOLICITUDCPRADET"),
                      {{"NROSOLICITUD", solicitud}, {"USUARIO", "ANA"}, {"IDARTICULO", QStringLiteral("ART%1").arg(i)},
                       {"DESCRIPCION", i == 1 ? QStringLiteral("Lámpara d'oro") : QStringLiteral("Tornillo %1").arg(i)},
                       {"CANTIDAD", 1234.5}, {"UNIMED", "UN"}, {"ESTADO", 1}});
    }

    // The number is pasted inside quotes, so an empty number selects request ''. The return is the
    // path of the PDF just written.
    QString imprimeSolicitud(const QString& nro)
    {
        reporte.Imprime(QStringLiteral("SolicitudCpra"), {QString()},
                        QStringLiteral("{SolicitudCpra.NroSolicitud}='") + nro + QStringLiteral("'"),
                        QStringLiteral("DSN=GESTION; UID=compras; PWD=clave"), {QString(), QString(), QString(), QString()});
        return reporte.UltimoArchivo;
    }
};

TEST_F(ImpresionPdf, RequestPrintsItsHeaderAndLinesWithTheirTextsIntact)
{
    lineas(QStringLiteral("000100000045A"), 3);
    const QString pdf = imprimeSolicitud(QStringLiteral("000100000045A"));
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/SolicitudCpra.pdf")));
    const QString texto = textoPdf(pdf);
    // The date 2024-12-13 is expected day-first, as 13/12/2024, under the fixture's Spanish
    // regional settings.
    for (const char* esperado : {"Solicitud de Compra", "000100000045A", "Obra <norte>", "P1 Proveedor Uno",
                                 "13/12/2024", "Lámpara d'oro", "Tornillo 3", "1.234,50", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(ImpresionPdf, LongRequestHoldsEveryRowOnceWithTheColumnHeaderAndNumberOnEveryPage)
{
    // 300 rows force at least three pages. Row 150's description is made long enough to wrap.
    lineas(QStringLiteral("000100000045A"), 300);
    db.gestion().Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET DESCRIPCION = 'Tornillo 150 de rosca gruesa con "
                                        "cabeza hexagonal y arandela de presion zincada negra' WHERE IDARTICULO = 'ART150'"));
    const QString pdf = imprimeSolicitud(QStringLiteral("000100000045A"));
    // paginasPdf returns -1 when pdfinfo prints no Pages line, and the assert below then stops the
    // test.
    const int paginas = paginasPdf(pdf);
    ASSERT_GE(paginas, 3);
    QList<int> vistas;
    const QRegularExpression tornillo(QStringLiteral("Tornillo (\\d+)\\b"));
    for (int p = 1; p <= paginas; ++p) {
        const QString texto = textoPdf(pdf, p);
        EXPECT_TRUE(texto.contains(QStringLiteral("Descripción"))) << "page " << p;
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas))) << "page " << p;
        // The request header block appears only on page 1, while the column titles and "Página p
        // de N" repeat on every page.
        EXPECT_EQ(texto.contains(QStringLiteral("Nº de Solicitud:")), p == 1) << "page " << p;
        for (auto m = tornillo.globalMatch(texto); m.hasNext();)
            vistas.append(m.next().captured(1).toInt());
    }
    // Row 1 is the lamp, so only Tornillo 2..300 are matched. They must come in order and once
    // each, so a row lost or repeated at a page break fails. The \b keeps "Tornillo 150 de rosca"
    // counted once as 150.
    QList<int> esperadas;
    for (int i = 2; i <= 300; ++i)
        esperadas.append(i);
    EXPECT_EQ(vistas, esperadas);
    const QString todo = textoPdf(pdf);
    EXPECT_TRUE(todo.contains(QStringLiteral("Lámpara d'oro")));
    EXPECT_TRUE(todo.contains(QStringLiteral("zincada negra"))) << "a long description is wrapped, not cut";
}

// A site's own report whose quantity and date columns have no pattern: each
// number shows its own decimals in the regional form, not two fixed ones, and
// a date the regional short date order, as the lists show them; a date
// with a pattern keeps its time.
TEST_F(ImpresionPdf, AValueWithoutAPatternShowsAsAListShowsIt)
{
    // With month-first order and a dash separator, 2024-12-13 is expected as 12-13-2024.
    win::Regional mesPrimero = win::Regional::spanish();
    mesPrimero.shortDateOrder = QStringLiteral("mdy");
    mesPrimero.dateSeparator = QLatin1Char('-');
    const testkit::RegionalProfile regional(mesPrimero);
    QFile definicion(QDir(db.folder()).filePath(QStringLiteral("Cantidades.json")));
    ASSERT_TRUE(definicion.open(QIODevice::WriteOnly));
    // Both queries carry the {seleccion} placeholder, which receives the translated selection.
    // Only the Hora column has a pattern, hh:nn.
    definicion.write(R"({
        "consultaCabecera": "SELECT NROSOLICITUD FROM SOLICITUDCPRA WHERE {seleccion}",
        "consultaDetalle": "SELECT SOLICITUDCPRADET.IDARTICULO, SOLICITUDCPRADET.CANTIDAD, SOLICITUDCPRA.FECHACARGA, SOLICITUDCPRA.FECHACOMPROMETIDO FROM SOLICITUDCPRADET INNER JOIN SOLICITUDCPRA ON SOLICITUDCPRA.NROSOLICITUD = SOLICITUDCPRADET.NROSOLICITUD WHERE {seleccion} ORDER BY SOLICITUDCPRADET.ID",
        "seleccionables": {"SolicitudCpra.NroSolicitud": "SOLICITUDCPRA.NROSOLICITUD"},
        "columnas": [{"titulo": "Código", "campo": "IDARTICULO", "ancho": 1800},
                     {"titulo": "Cantidad", "campo": "CANTIDAD", "ancho": 1500, "alineacion": "derecha"},
                     {"titulo": "Fecha", "campo": "FECHACARGA", "ancho": 1500},
                     {"titulo": "Hora", "campo": "FECHACOMPROMETIDO", "ancho": 900, "formato": "hh:nn"}]})");
    definicion.close();
    // Gives every request a 09:30 time, which only the patterned column is expected to show.
    db.gestion().Execute(QStringLiteral("UPDATE SOLICITUDCPRA SET FECHACOMPROMETIDO = '2024-12-20 09:30:00'"));
    // Without a pattern, each quantity keeps its own decimals: 2.375 shows as 2,375, 3 as 3, 0.5
    // as 0,5, and 0.00005 in exponent form as 5E-05.
    const double cantidades[] = {2.375, 3, 0.5, 0.00005};
    for (int i = 0; i < 4; ++i)
        db.insert(QStringLiteral("SOLICITUDCPRADET"),
                  {{"NROSOLICITUD", "000100000045A"}, {"USUARIO", "ANA"}, {"IDARTICULO", QStringLiteral("ART%1").arg(i + 1)},
                   {"DESCRIPCION", "x"}, {"CANTIDAD", cantidades[i]}, {"UNIMED", "UN"}, {"ESTADO", 1}});
    reporte.Imprime(QStringLiteral("Cantidades"), {}, QStringLiteral("{SolicitudCpra.NroSolicitud}='000100000045A'"),
                    QString());
    const QString texto = textoPdf(reporte.UltimoArchivo);
    // " +" absorbs the column spacing of pdftotext -layout, and the trailing newline makes sure
    // nothing follows the time on the row.
    for (const char* fila : {"ART1 +2,375 +12-13-2024 +09:30\\n", "ART2 +3 +12-13-2024 +09:30\\n",
                             "ART3 +0,5 +12-13-2024 +09:30\\n", "ART4 +5E-05 +12-13-2024 +09:30\\n"})
        EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(fila)))) << fila << "\n" << texto.toStdString();
}

TEST_F(ImpresionPdf, UnknownRequestPrintsTheNoDataPage)
{
    // An empty number matches no request, so the no-data page is expected instead of an error.
    const QString texto = textoPdf(imprimeSolicitud(QString()));
    EXPECT_TRUE(texto.contains(QStringLiteral("No hay datos para la Solicitud de Compra indicada."))) << texto.toStdString();
}

TEST_F(ImpresionPdf, QuoteShowsTheCompanyNameAndItsCancelledMark)
{
    // Quote 7X has ANULADA 0 and quote 8X has ANULADA 1. Each has one line, so a line from the
    // wrong quote would show up in the other's print.
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, "
        "FINALIZADO) VALUES ('SCOT', '000100000007X', '0001', '00000007', 'X', 'P1', 'Proveedor Uno', '2024-12-10', "
        "'1', 0, 0), ('SCOT', '000100000008X', '0001', '00000008', 'X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 1, 0)"));
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES "
        "('SCOT', '000100000007X', 'P1', 'ART1', 'Cable & <grueso>', 4), "
        "('SCOT', '000100000008X', 'P1', 'ART2', 'Lámpara', 2)"));
    // The definition name is given in lower case here. The last argument sets NombreEmpresa, whose
    // doubled quote is expected to print as a single apostrophe.
    auto imprime = [this](const char* id) {
        reporte.Opcion2 = true;
        reporte.Opcion3 = true;
        reporte.Opcion1 = false;
        reporte.Imprime(QStringLiteral("scot-x"), {QString(), QString()},
                        QStringLiteral("{C_MV_CPTE.TC} = 'SCOT' AND {C_MV_CPTE.IDCOMPROBANTE} = '") + id
                            + QStringLiteral("'"),
                        QString(), {QStringLiteral("NombreEmpresa = 'O''Hara SA'")});
        return textoPdf(reporte.UltimoArchivo);
    };
    const QString vigente = imprime("000100000007X");
    // The quantity 4 is expected with two decimals (4,00) in this report. The & and angle brackets
    // of the description must print as text.
    for (const char* esperado : {"O'Hara SA", "Solicitud de Cotización", "000100000007X", "Cable & <grueso>", "4,00"})
        EXPECT_TRUE(vigente.contains(QString::fromUtf8(esperado))) << esperado << "\n" << vigente.toStdString();
    EXPECT_FALSE(vigente.contains(QStringLiteral("ANULADA")));
    EXPECT_FALSE(vigente.contains(QStringLiteral("Lámpara")));

    const QString anulada = imprime("000100000008X");
    EXPECT_TRUE(anulada.contains(QStringLiteral("ANULADA"))) << anulada.toStdString();
    EXPECT_TRUE(anulada.contains(QStringLiteral("Lámpara")));
}

// A loose page of a long quote can be matched: every page after the first
// repeats the company, the quote id and the provider above the column
// titles, and no line is lost to that heading.
TEST_F(ImpresionPdf, LaterPagesOfAQuoteRepeatItsIdProviderAndCompany)
{
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, "
        "FINALIZADO) VALUES ('SCOT', '000100000007X', '0001', '00000007', 'X', 'P1', 'Proveedor Uno', '2024-12-10', "
        "'1', 0, 0)"));
    // 120 lines force at least two pages. Each later page is checked for the company, the quote
    // id, the provider and the column titles.
    for (int i = 1; i <= 120; ++i)
        db.insert(QStringLiteral("C_MV_CPTEINSUMOS"),
                  {{"TC", "SCOT"}, {"IDCOMPROBANTE", "000100000007X"}, {"CUENTA", "P1"},
                   {"IDARTICULO", QStringLiteral("ART%1").arg(i)}, {"DESCRIPCION", QStringLiteral("Tuerca %1").arg(i)},
                   {"CANTIDAD", 2}});
    reporte.Imprime(QStringLiteral("SCOT-X"), {QString(), QString()},
                    QStringLiteral("{C_MV_CPTE.TC} = 'SCOT' AND {C_MV_CPTE.IDCOMPROBANTE} = '000100000007X'"), QString(),
                    {QStringLiteral("NombreEmpresa = 'O''Hara SA'")});
    const QString pdf = reporte.UltimoArchivo;
    const int paginas = paginasPdf(pdf);
    ASSERT_GE(paginas, 2);
    QList<int> vistas;
    const QRegularExpression tuerca(QStringLiteral("Tuerca (\\d+)\\b"));
    for (int p = 1; p <= paginas; ++p) {
        const QString texto = textoPdf(pdf, p);
        for (const char* esperado : {"O'Hara SA", "000100000007X", "P1", "Proveedor Uno", "Descripción"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << " on page " << p;
        for (auto m = tuerca.globalMatch(texto); m.hasNext();)
            vistas.append(m.next().captured(1).toInt());
    }
    // Tuerca 1..120 must appear in order and once each, so the repeated heading may neither hide a
    // line nor duplicate one.
    QList<int> esperadas;
    for (int i = 1; i <= 120; ++i)
        esperadas.append(i);
    EXPECT_EQ(vistas, esperadas);
}

// A column of no width or less is refused as the definition is read, and the
// message names the file and the column.
TEST(DefinicionReporte, AColumnWithoutAWidthIsRefusedNamingTheFileAndTheColumn)
{
    QTemporaryDir carpeta;
    // Rewrites Prueba.json with the second column's width put in place of %1. Truncate lets each
    // pass replace the previous file.
    const auto escribe = [&](int ancho) {
        QFile f(QDir(carpeta.path()).filePath(QStringLiteral("Prueba.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral(R"({"consultaCabecera": "SELECT 1", "consultaDetalle": "SELECT 2",
            "columnas": [{"titulo": "Código", "campo": "A", "ancho": 900},
                         {"titulo": "Cantidad", "campo": "B", "ancho": %1}]})")
                    .arg(ancho)
                    .toUtf8());
    };
    for (const int ancho : {0, -300}) {
        escribe(ancho);
        try {
            // The lower-case name "prueba" is expected to find Prueba.json. Both 0 and -300 must
            // throw ReportFailed, with a message naming the file and the column title.
            report::DefinicionReporte::lee(carpeta.path(), QStringLiteral("prueba"));
            ADD_FAILURE() << "width " << ancho << " accepted";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::errnum::ReportFailed);
            EXPECT_TRUE(e.description().contains(QStringLiteral("Prueba.json"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("Cantidad"))) << e.description().toStdString();
        }
    }
    // A width of 1 is accepted and read back unchanged.
    escribe(1);
    EXPECT_EQ(report::DefinicionReporte::lee(carpeta.path(), QStringLiteral("prueba")).columnas.at(1).ancho, 1);
}

TEST_F(ReporteTest, ForbiddenSelectionOrMissingFileRunsNoStatement)
{
    // The fixture's registro records every statement sent. The count taken before the two failed
    // prints must equal the count after them, so both refusals happen before any query runs.
    const qsizetype antes = registro.statements().size();
    try {
        reporte.Imprime(QStringLiteral("SCOT-X"), {}, QStringLiteral("{C_MV_CPTE.TC} = 'SCOT' OR 1=1"), QString());
        ADD_FAILURE() << "printed";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::errnum::ReportFailed);
    }
    EXPECT_THROW(reporte.Imprime(QStringLiteral("NoExiste"), {}, QString(), QString()), vb::VbError);
    EXPECT_EQ(registro.statements().size(), antes);
}

// Without a PDF folder the report opens in the preview; it is shown with
// its pages (and photographed when AVRELON_CAPTURA_PREVIA names a file).
TEST_F(ReporteTest, PreviewShowsThePages)
{
    // No PDF output is set up in this test, so Imprime takes the preview path. 60 lines are enough
    // for at least two pages.
    db.gestion().Execute(QStringLiteral(
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, CCOSTO, ANULADA, FINALIZADO) VALUES "
        "('SCOT', '000100000007X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 0, 0)"));
    for (int i = 1; i <= 60; ++i)
        db.insert(QStringLiteral("C_MV_CPTEINSUMOS"),
                  {{"TC", "SCOT"}, {"IDCOMPROBANTE", "000100000007X"}, {"IDARTICULO", QStringLiteral("ART%1").arg(i)},
                   {"DESCRIPCION", QStringLiteral("Artículo de prueba %1").arg(i)}, {"CANTIDAD", i}});
    int paginas = 0;
    // Runs in place of the modal dialog. It shows the dialog, waits for it to be exposed, forces
    // the preview to lay out its pages, and records the page count. Returning 0 closes the dialog
    // as if the user had dismissed it.
    testkit::PlayedDialogs dialogos([&](QDialog& d) {
        auto* previa = d.findChild<QPrintPreviewWidget*>();
        d.resize(1024, 768);
        d.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&d));
        if (previa) {
            previa->updatePreview();
            paginas = previa->pageCount();
        }
        const QString captura = qEnvironmentVariable("AVRELON_CAPTURA_PREVIA");
        if (!captura.isEmpty())
            d.grab().save(captura);
        return 0;
    });
    reporte.Imprime(QStringLiteral("SCOT-X"), {QString(), QString()},
                    QStringLiteral("{C_MV_CPTE.TC} = 'SCOT' AND {C_MV_CPTE.IDCOMPROBANTE} = '000100000007X'"), QString(),
                    {QStringLiteral("NombreEmpresa = 'O''Hara SA'")});
    EXPECT_GE(paginas, 2);
    // Nothing was written to a file, so the path of the last PDF stays empty.
    EXPECT_TRUE(reporte.UltimoArchivo.isEmpty());
}

} // namespace
