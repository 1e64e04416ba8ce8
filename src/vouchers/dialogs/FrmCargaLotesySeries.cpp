/*
 * Runs the serial, lot and size dialog of one article line. CargaDatos titles and sizes the grid,
 * then has the stock steps fill it. CmdAceptar_Click turns the grid back into the bar-separated
 * Lotes and Series strings. In entry mode each data row is one unit, typed in ColEntrada. In
 * stock-outflow mode each row is a stock item, and ColCantidad holds how much is taken from it.
 * Cell checks reach CampoValida through the editor built in the constructor, and a refused
 * quantity sets m_rehusada, which stops both Mostrar and acceptance.
 */
#include "vouchers/dialogs/FrmCargaLotesySeries.h"

#include "vouchers/dialogs/Toolbar.h"

#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/AlignmentSettings.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/ProperCase.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <cmath>

namespace vouchers::dialogs {

namespace {

// Shown through AceptaDiferencia in stock-outflow mode when the quantities taken from the rows do
// not add up to Cantidad.
const QString kAvisoMenor = QStringLiteral("El Stock es Menor a la cantidad solicitada ");

// The entry grid has one row per unit. A million rows are built and shown
// in well under a second in about 90 MB, and stay far inside the view's
// scroll range (a row is 20 pixels); a line of more units than that is not
// one a clerk enters unit by unit, and two thousand million rows could not
// be built at all.
constexpr double kMaximoUnidades = 1000000;

} // namespace

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida)
    : DialogoLotes(parent, std::move(medida), {ColCantidad, ColStock}, QStringLiteral("F2 &Aceptar"))
{
    setWindowTitle(QStringLiteral("Numeros de Serie"));
    AjustesEditor ajustes;
    // The lambdas read EsConsultaDeSerieLote at each call, so the mode set after construction is
    // the one the editor sees: in outflow mode only the quantity is typed, in entry mode only the
    // entry.
    ajustes.columnaEditable = [this] { return EsConsultaDeSerieLote ? ColCantidad : ColEntrada; };
    ajustes.columnaCantidad = [this] { return EsConsultaDeSerieLote ? ColCantidad : -1; };
    // CampoValida clears CampoInvalido first and sets it on any refusal, so the value returned
    // reflects only the check just run.
    ajustes.campoValida = [this](QLineEdit& caja) {
        CampoValida(caja);
        return CampoInvalido;
    };
    // The grid's invalid column is passed over by this dialog's keys too.
    ajustes.erroresSalteados = {vb::errnum::InvalidProcedureCall, vb::errnum::InvalidColValue};
    ajustes.columnaCompleta = ColEntrada;
    CreaEditor(std::move(ajustes));
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    // F2 accepts whichever control has the focus.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // A window-wide context makes F2 fire from any child control, not only from the focused
    // button.
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, [this] { CmdAceptar_Click(); });
    // Read once here; the setting turns on the serial-times-quantity check in aceptaEntrada when
    // it is SI in any case, with spaces around it ignored.
    m_formatoSerieAsterisco =
        vb::SameText(vb::Trim(startup::Cfg(QStringLiteral("ART_FormatoSerieAsterisco"))), u"SI");
}

void FrmCargaLotesySeries::PoneArticulo(const QString& texto)
{
    lblArticulo->setText(texto);
}

void FrmCargaLotesySeries::Mostrar()
{
    if (!m_rehusada)
        ui::runModal(*this);
}

// Each step that fails is dropped and the next one runs; a failure while
// loading the stock is shown once.
void FrmCargaLotesySeries::CargaDatos()
{
    // Adding and removing one around the rounding matches the row count InicializaGrid builds from
    // Cantidad + 1. For example, 1000000.4 rounds to 1000001 - 1 = 1000000 and passes, while
    // 1000000.6 gives 1000001 and is refused. Outflow mode builds one row per stock item, not per
    // unit, so it is not limited.
    if (!EsConsultaDeSerieLote && std::nearbyint(Cantidad + 1) - 1 > kMaximoUnidades) {
        // Set before the box, so Mostrar skips the modal run and CmdAceptar_Click returns at once.
        m_rehusada = true;
        ui::prompter().MsgBox(QStringLiteral("La cantidad solicitada (") + vb::CStr(Cantidad)
                                  + QStringLiteral(") supera el máximo de ") + vb::CStr(kMaximoUnidades)
                                  + QStringLiteral(" unidades que admite la carga de Series y Lotes"),
                              ui::style::vbCritical, QStringLiteral("Aviso al Operador"));
        return;
    }
    const QString deposito = QStringLiteral(" (Deposito: ") + Deposito + QLatin1Char(')');
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { EsSerieYLote = EsSerie && EsLote; },
        [&] {
            if (EsTalle) {
                setWindowTitle(QStringLiteral("Talles, Colores, Sexo") + deposito);
                // A size article that also has both flags has both cleared, so aceptaEntrada
                // writes its entries to Series and validaCantidad treats it as neither kind.
                if (EsSerieYLote)
                    EsSerieYLote = EsLote = false;
            } else if (EsSerie && EsLote) {
                setWindowTitle(QStringLiteral("Números de Lote y Serie") + deposito);
            } else if (EsSerie) {
                setWindowTitle(QStringLiteral("Números de Serie") + deposito);
            } else if (EsLote) {
                setWindowTitle(QStringLiteral("Números de Lote") + deposito);
            }
        },
        [&] { lblArticulo->setText(vb::ProperCase(ArticuloDescripcion)); },
        [&] { InicializaGrid(); },
        [&] { CargaConAviso(QStringLiteral("VerificaAnteriores"), [this] { VerificaAnteriores(); }); },
        [&] { VerificaExistenciasEnGrilla(); },
        [&] { AjustaAnchoColumnas(); },
    });
}

void FrmCargaLotesySeries::InicializaGrid()
{
    controls::FlexGrid& g = *MSFlexGrid1;
    if (EsConsultaDeSerieLote) {
        // Outflow mode: lot and serial are the two fixed columns, and a width of 0 hides the lot
        // column of an article without lots and the serial column of one without serials. Only the
        // header row is left, and cargaStock adds the stock rows.
        g.Clear();
        g.setCols(4);
        g.setFixedCols(2);
        ArmaColumnas({
            {ColLote, EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE"), EsLote ? 18 : 0,
             controls::flexAlignCenterTop},
            {ColSerie, QStringLiteral("SERIE"), EsSerie ? 25 : 0, controls::flexAlignCenterTop},
            {ColStock, QStringLiteral("CANT. STOCK"), 12},
            {ColCantidad, QStringLiteral("CANT. "), 25},
        });
        g.setRows(1);
        return;
    }
    // The header row and one row per unit.
    g.setRows(vb::CLng(Cantidad + 1));
    if (EsSerie)
        ArmaColumnas({{ColEntrada, QStringLiteral("Número de Serie"), 25}});
    g.setColWidth(ColOcultaEntrada, 0);
}

void FrmCargaLotesySeries::CmdAceptar_Click()
{
    if (m_rehusada)
        return;
    // An open edit reaches the grid through its validation first.
    if (!Editor().Confirma())
        return;
    if (EsConsultaDeSerieLote)
        aceptaSalida();
    else
        aceptaEntrada();
}

namespace {

vb::StepRunner pasosDeAceptar()
{
    // Failures go to the database's TratamientoErrores, and its answer goes back to the runner.
    return vb::StepRunner(vb::OnError::Report,
                          [](const vb::VbError& e) { return startup::gDB().TratamientoErrores(e); });
}

} // namespace

void FrmCargaLotesySeries::aceptaSalida()
{
    bool seguir = true;
    // The first run decides whether to go on: the quantities must add up to Cantidad, or the user
    // must accept the difference. A failed step or a refusal leaves Lotes and Series as they were.
    if (!pasosDeAceptar().run({[&] {
            seguir = ValidaCantidadCantidadPedida() || AceptaDiferencia(Cantidad, MostrarForm, kAvisoMenor);
        }}) || !seguir)
        return;
    pasosDeAceptar().run({
        [&] { Lotes = listaDeLotes(); },
        [&] { Series = listaDeColumna(ColCantidad); },
        [&] { Oculta(true); },
    });
}

void FrmCargaLotesySeries::aceptaEntrada()
{
    bool seguir = true;
    // Applies only to serial articles with the setting on. The first non-empty serial without '*'
    // shows the box, and seguir turns false so the lists keep their earlier values.
    const auto conAsterisco = [&] {
        if (!EsSerie || !m_formatoSerieAsterisco)
            return;
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
            const QString serie = vb::Trim(MSFlexGrid1->TextMatrix(r, ColEntrada));
            if (!serie.isEmpty() && !serie.contains(QLatin1Char('*'))) {
                ui::prompter().MsgBox(
                    QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \r\n"
                                   "Verifique la configuracion del sistema - Stock / Otros"));
                seguir = false;
                return;
            }
        }
    };
    if (!pasosDeAceptar().run({[&] { Editor().CompletaTodoIgual(); }, conAsterisco}) || !seguir)
        return;
    pasosDeAceptar().run({
        [&] {
            const QString lista = listaDeColumna(ColEntrada);
            // The same list goes to Series or Lotes by the article's kind. Size articles, whose
            // flags CargaDatos cleared, and serial articles end up in Series.
            if (EsSerieYLote) {
                Lotes.clear();
                Series = lista;
            } else if (EsLote) {
                Lotes = lista;
                Series.clear();
            } else {
                Series = lista;
                Lotes.clear();
            }
        },
        [&] { Oculta(true); },
    });
}

// One item per data row: the trimmed text, "-" for an empty one.
QString FrmCargaLotesySeries::listaDeColumna(int col) const
{
    // The list opens and closes with a bar, and an empty row becomes "-" so the positions stay in
    // step with the rows. For example, rows "A", "", "B" give "|A|-|B|".
    QString lista(1, QLatin1Char('|'));
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const QString texto = vb::Trim(MSFlexGrid1->TextMatrix(r, col));
        lista += (texto.isEmpty() ? QStringLiteral("-") : texto) + QLatin1Char('|');
    }
    return vb::Trim(startup::gUtil().QuitaCaracteres(lista, QStringLiteral("|"))).isEmpty() ? QString() : lista;
}

QString FrmCargaLotesySeries::listaDeLotes() const
{
    // Each item is lot, Chr255, serial, with no "-" for an empty row. A row with neither lot nor
    // serial gives Chr255 alone, which agregaAnteriores skips when the line is reopened.
    QString lista(1, QLatin1Char('|'));
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        lista += claveItem(r) + QLatin1Char('|');
    return vb::Trim(startup::gUtil().QuitaCaracteres(lista, QStringLiteral("|"))).isEmpty() ? QString() : lista;
}

QString FrmCargaLotesySeries::claveLote(int fila) const
{
    // The separator keeps lot "A" with serial "BC" apart from lot "AB" with serial "C".
    return vb::Trim(MSFlexGrid1->TextMatrix(fila, ColLote)) + QChar(Chr255);
}

QString FrmCargaLotesySeries::claveItem(int fila) const
{
    return claveLote(fila) + vb::Trim(MSFlexGrid1->TextMatrix(fila, ColSerie));
}

void FrmCargaLotesySeries::CampoValida(QLineEdit& Texto)
{
    CampoInvalido = false;
    const QString texto = vb::Trim(Texto.text());
    const QString campo = vb::Trim(Texto.property(dravont2::Controles::kDataField).toString());
    // The quantity field is checked only in outflow mode; in entry mode nothing more is checked
    // for it.
    if (vb::SameText(campo, u"Cantidad")) {
        if (EsConsultaDeSerieLote)
            validaCantidad(texto);
        return;
    }
    // "|" ends an item in the lists: inside a serial or lot it would split
    // one unit into two.
    if (texto.contains(QLatin1Char('|')))
        return rehusa(QStringLiteral("El Número de Serie o Lote no puede contener el caracter |"));
    // Text typed on the first data row is written to the grid before CompletaTodoIgual runs on it.
    if (MSFlexGrid1->Row() == 1) {
        MSFlexGrid1->setText(texto);
        Editor().CompletaTodoIgual();
    }
}

void FrmCargaLotesySeries::validaCantidad(const QString& texto)
{
    double valor = 0;
    // A failed conversion asks Reintenta and answers retry or abort from its result.
    vb::StepRunner runner(vb::OnError::Report, [](const vb::VbError& error) -> int {
        return Reintenta(error) ? ui::answer::vbRetry : ui::answer::vbAbort;
    });
    // An empty cell takes nothing; anything else must be a number.
    if (!texto.isEmpty() && !runner.run({[&] { valor = vb::CDbl(texto); }})) {
        CampoInvalido = true;
        return;
    }
    if (valor < 0)
        return rehusa(QStringLiteral("La Cantidad no puede ser Menor a Cero"));
    // Only whole units are taken; for example, 2.5 is refused.
    if (valor != std::nearbyint(valor))
        return rehusa(QStringLiteral("No Puede Informase Cantidades que no Sean Enteras"));
    if (!Deposito.isEmpty())
        IdDeposito = Deposito;
    else if (vb::Trim(IdDeposito).isEmpty())
        IdDeposito = QStringLiteral("Ignorar");
    const int fila = MSFlexGrid1->Row();
    QString lote = MSFlexGrid1->TextMatrix(fila, ColLote);
    QString serie = MSFlexGrid1->TextMatrix(fila, ColSerie);
    // For an article of one kind, the part it does not have is set to Ignorar.
    if (!EsSerieYLote) {
        if (EsLote)
            serie = QStringLiteral("Ignorar");
        if (EsSerie)
            lote = QStringLiteral("Ignorar");
    }
    const vb::Currency disponible = startup::gUtil().ValorMoneda(MSFlexGrid1->TextMatrix(fila, ColStock));
    // Compared as currency. This holds for a lot-only article with a lot in the row, whose serial
    // was set to Ignorar above: a stock of 5 refuses 7.
    if (vb::Currency::fromDouble(valor) > disponible && !lote.isEmpty()
        && vb::SameText(serie, u"ignorar"))
        rehusa(QStringLiteral("La Cantidad supera a la cantidad disponible en Stock"));
}

void FrmCargaLotesySeries::rehusa(const QString& texto)
{
    // The flag is set before the box, so the editor sees the refusal even while the box is open.
    CampoInvalido = true;
    ui::prompter().MsgBox(texto, ui::style::vbCritical, QStringLiteral("Aviso al Operador"));
}

bool FrmCargaLotesySeries::ValidaCantidadCantidadPedida()
{
    // True when the quantities taken add up to the requested Cantidad.
    return SumaIgualA(Cantidad);
}

void RegistraCargaLotesySeries()
{
    // Each time the common voucher code opens this dialog, the factory creates a new instance.
    vouchers::RegistraCargaLotesySeries([] { return std::make_unique<FrmCargaLotesySeries>(); });
}

} // namespace vouchers::dialogs
