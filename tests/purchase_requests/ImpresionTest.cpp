// Printing from the main window: the request-number dialog and the request
// print, output to PDF files in the program folder.
#include "purchase_requests/Ventana.h"

#include "purchase_requests/FrmNroSolicitudCpra.h"

#include "platform/report/ReporteFixture.h"
#include "platform/report/Reporte.h"
#include "startup/GlobalModule.h"
#include "support/PlayedDialogs.h"

#include <QRadioButton>
#include <QPushButton>
#include <QToolButton>

namespace {

using purchase_requests::FrmAvrelon;
using purchase_requests::FrmNroSolicitudCpra;
using cotizacion_test::VentanaTest;
using purchase_requests::kColDescripcion;
using namespace ui::answer;

// Branch is padded to 4 and number to 8, the letter kept in its case; all-empty gives empty and x1
// is joined as typed.
TEST(FrmNroSolicitudCpra, OkJoinsTheFieldsWithTheirZeros)
{
    struct Caso {
        const char* sucursal;
        const char* numero;
        const char* letra;
        const char* esperado;
    };
    const Caso casos[] = {
        {"1", "45", "A", "000100000045A"},
        {"1", "45", "a", "000100000045a"},
        {"", "", "", ""},
        {"x1", "45", "A", "x100000045A"},
        {"0001", "00000045", "", "000100000045"},
    };
    for (const Caso& c : casos) {
        FrmNroSolicitudCpra d;
        d.TxtFields[0]->setText(QString::fromUtf8(c.sucursal));
        d.TxtFields[1]->setText(QString::fromUtf8(c.numero));
        d.TxtFields[2]->setText(QString::fromUtf8(c.letra));
        d.cmdOk_Click();
        EXPECT_EQ(d.NroSolCpra, QString::fromUtf8(c.esperado)) << c.sucursal << "/" << c.numero << "/" << c.letra;
    }
    // Form_Load splits a preset number back into 4 digits, 8 digits and the letter.
    FrmNroSolicitudCpra d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nro de Solicitud de Cpra"));
    d.NroSolCpra = QStringLiteral("000100000045A");
    d.Form_Load();
    EXPECT_EQ(d.TxtFields[0]->text(), QStringLiteral("0001"));
    EXPECT_EQ(d.TxtFields[1]->text(), QStringLiteral("00000045"));
    EXPECT_EQ(d.TxtFields[2]->text(), QStringLiteral("A"));
}

class ImpresionTest : public VentanaTest {
protected:
    void SetUp() override
    {
        // Copies the report definitions into the test folder and sends their output to PDF files
        // there.
        reportes::copiaReportes(db.folder());
        reportes::enviaAPdf(db.folder());
        pdf = db.folder() + QStringLiteral("/SolicitudCpra.pdf");
    }

    // Plays the dialog: records what it opened with, then types the number
    // and presses Ok (or closes it with the close box when `numero` is null).
    testkit::PlayedDialogs juega(QStringList& abierto, const char* sucursal, const char* numero, const char* letra)
    {
        // The lambda copies the text pointers, so they must be literals or otherwise outlive the
        // dialog.
        return testkit::PlayedDialogs([=, &abierto](QDialog& dialogo) {
            auto& d = dynamic_cast<FrmNroSolicitudCpra&>(dialogo);
            abierto = {d.TxtFields[0]->text(), d.TxtFields[1]->text(), d.TxtFields[2]->text()};
            // A null number closes the dialog with result 0, as the close box would.
            if (!numero)
                return 0;
            d.TxtFields[0]->setText(QString::fromUtf8(sucursal));
            d.TxtFields[1]->setText(QString::fromUtf8(numero));
            d.TxtFields[2]->setText(QString::fromUtf8(letra));
            // Ok joins the typed fields; the dialog's result is passed back to the caller.
            d.cmdOk->click();
            return d.result();
        });
    }

    QString pdf;
};

// By users, the dialog opens with the selected request's number split into fields, but the number
// typed in it is the one printed.
TEST_F(ImpresionTest, ByUsersTheDialogOpensWithTheSelectedRequestAndPrintsTheTypedOne)
{
    FrmAvrelon& w = *ventana;
    w.optUsuarios->setChecked(true);
    w.LvwCab->setSelectedItem(fila(w.LvwCab, 1));
    QStringList abierto;
    auto dialogos = juega(abierto, "1", "2", "X");
    w.cmdImprimir->click();
    EXPECT_EQ(abierto, (QStringList{"0001", "00000001", "X"}));
    const QString texto = reportes::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("000100000002X"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("BETO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Lámpara d'oro")));
}

// By articles the dialog opens empty; closing it prints with no number, giving the report's
// no-data message.
TEST_F(ImpresionTest, ByArticlesTheDialogOpensEmptyAndItsCloseBoxPrintsTheNumberPassedIn)
{
    FrmAvrelon& w = *ventana;
    w.LvwCab->setSelectedItem(fila(w.LvwCab, 1));
    QStringList abierto;
    auto dialogos = juega(abierto, nullptr, nullptr, nullptr);
    w.cmdImprimir_Click();
    EXPECT_EQ(abierto, (QStringList{"", "", ""}));
    EXPECT_TRUE(reportes::textoPdf(pdf).contains(QStringLiteral("No hay datos para la Solicitud de Compra indicada.")));
}

// Without its report definition the print shows no box and writes no PDF.
TEST_F(ImpresionTest, RequestPrintWithoutItsReportFileIsSilent)
{
    ASSERT_TRUE(QFile::remove(db.folder() + QStringLiteral("/SolicitudCpra.json")));
    QStringList abierto;
    auto dialogos = juega(abierto, "1", "1", "X");
    ventana->cmdImprimir_Click();
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_FALSE(QFile::exists(pdf));
}

// REPORTE saves first and prints the quote it stored, with the company name
// of the setting NOMBRE.
TEST_F(ImpresionTest, ReporteSavesThenPrintsTheSavedQuote)
{
    // The doubled apostrophe is SQL escaping; the stored value is O'Hara SA.
    db.gestion().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NOMBRE', 'O''Hara SA')"));
    FrmAvrelon& w = *ventana;
    tilda(w.LvwCab, filaCon(kColDescripcion, QStringLiteral("Lámpara d'oro")));
    eligeProveedor(QStringLiteral("P1"));
    // REPORTE saves first, then prints the quote stored to SCOT-X.pdf.
    w.Fenlow1_Comando(QStringLiteral("REPORTE"));
    const QString texto = reportes::textoPdf(db.folder() + QStringLiteral("/SCOT-X.pdf"));
    for (const char* esperado : {"O'Hara SA", "Solicitud de Cotización", "000100000007X", "Lámpara d'oro"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // After the print the global report options are 2 and 3 on and 1 off.
    EXPECT_TRUE(startup::gReporte().Opcion2);
    EXPECT_TRUE(startup::gReporte().Opcion3);
    EXPECT_FALSE(startup::gReporte().Opcion1);
}

// A save that does not stand prints nothing, not even the stored quote
// whose id the header shows.
TEST_F(ImpresionTest, ReporteAfterARefusedSavePrintsNothing)
{
    FrmAvrelon& w = *ventana;
    // Puts a stored quote's number in the header by hand.
    w.TxtFields[1]->setText(QStringLiteral("00000006"));
    // The save is refused for lack of ticked articles, so nothing is printed.
    prompts.expect(QStringLiteral("No se encontraron artículos seleccionados"), vbOK);
    w.Fenlow1_Comando(QStringLiteral("REPORTE"));
    EXPECT_FALSE(QFile::exists(db.folder() + QStringLiteral("/SCOT-X.pdf")));
    // Only the refusal box appears.
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

TEST_F(ImpresionTest, ReporteWithoutItsReportFileShowsTheErrorBox)
{
    // With the quote report's definition missing, its error box names it and, answered Abort, is
    // the only box.
    ASSERT_TRUE(QFile::remove(db.folder() + QStringLiteral("/SCOT-X.json")));
    tilda(ventana->LvwCab, filaCon(kColDescripcion, QStringLiteral("Lámpara d'oro")));
    eligeProveedor(QStringLiteral("P1"));
    prompts.expect(QStringLiteral("SCOT-X"), vbAbort);
    ventana->Fenlow1_Comando(QStringLiteral("REPORTE"));
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

} // namespace
