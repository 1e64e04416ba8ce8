/*
 * Builds and runs the positions-and-lots dialog. The constructor wires the shared lot-dialog base
 * to an editor on the quantity column and to the Aceptar button. CargaDatos titles the window and
 * lays out the grid before VerificaAnteriores fills its rows, and CmdAceptar_Click turns the taken
 * rows into pipe-separated lists. Quantity edits pass through CampoValida, which sets
 * CampoInvalido for the editor to read; rehusa both sets it and tells the operator. Totals are
 * checked and proposed against Cantidad1 through the base's SumaIgualA and Propone.
 */
#include "vouchers/dialogs/FrmLoteyPosicion.h"

#include "vouchers/dialogs/Toolbar.h"

#include "startup/GlobalModule.h"

#include "platform/controls/AlignmentSettings.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Currency.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/ProperCase.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include "db/DB_Dll.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace vouchers::dialogs {

FrmLoteyPosicion::FrmLoteyPosicion(QWidget* parent, std::unique_ptr<ui::TextMeasure> medida)
    : DialogoLotes(parent, std::move(medida), {ColCantidad, ColDisponible}, QStringLiteral("&Aceptar"))
{
    setWindowTitle(QStringLiteral("Posiciones"));
    Toolbar1->AgregaBoton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Proponer Automaticamente"));
    controls::Move(TxtEdit, 2025, 3075, 855, 285);
    AjustesEditor ajustes;
    ajustes.columnaEditable = [] { return ColCantidad; };
    ajustes.columnaCantidad = [] { return ColCantidad; };
    // The editor reads CampoInvalido after the call, so CampoValida must leave it set for every
    // refusal, including a text that is not a number.
    ajustes.campoValida = [this](QLineEdit& caja) {
        CampoValida(caja);
        return CampoInvalido;
    };
    ajustes.focoAlFinal = CmdAceptar;
    // A cleared quantity cell shows "0", which lista treats as a row not taken.
    ajustes.blanco = QStringLiteral("0");
    ajustes.columnaCompleta = ColUnidad;
    ajustes.proponer = [this] { ProponerCantidades(); };
    CreaEditor(std::move(ajustes));
    connect(CmdAceptar, &QPushButton::clicked, this, [this] {
        // Errors raised by the click are reported through TratamientoErrores, tagged with the name
        // CmdAceptar_Click.
        vb::StepRunner(vb::OnError::Report, [](const vb::VbError& error) {
            return int(startup::gDB().TratamientoErrores(error, std::nullopt, QStringLiteral("CmdAceptar_Click")));
        }).run({[this] { CmdAceptar_Click(); }});
    });
}

void FrmLoteyPosicion::PoneArticulo(const QString& texto)
{
    lblArticulo->setText(texto);
}

void FrmLoteyPosicion::Mostrar()
{
    ui::runModal(*this);
}

void FrmLoteyPosicion::CargaDatos()
{
    const QString deposito = QStringLiteral(" (Deposito: ") + Deposito + QLatin1Char(')');
    // The combined flag is set in the first step because the title here and the loading in
    // VerificaAnteriores both read EsPosicionYLote.
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { EsPosicionYLote = EsPosicion && EsLote; },
        [&] {
            if (EsPosicionYLote)
                setWindowTitle(QStringLiteral("Posiciones y Lotes") + deposito);
            else if (EsPosicion)
                setWindowTitle(QStringLiteral("Posiciones") + deposito);
            else if (EsLote)
                setWindowTitle(QStringLiteral("Números de Lote") + deposito);
        },
        [&] { lblArticulo->setText(vb::ProperCase(ArticuloDescripcion)); },
        [&] { InicializaGrid(); },
        [&] { CargaConAviso(QStringLiteral("VerificaAnteriores"), [this] { VerificaAnteriores(); }); },
        [&] {
            // Leaves the cursor on the quantity of the last row, which is the depot row when one
            // was added.
            MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1);
            MSFlexGrid1->setCol(ColCantidad);
        },
        [&] { AjustaAnchoColumnas(); },
    });
}

void FrmLoteyPosicion::InicializaGrid()
{
    controls::FlexGrid& g = *MSFlexGrid1;
    g.Clear();
    g.setCols(5);
    // Without positions no headers are laid out and the row count is not reset to the header row.
    if (!EsPosicion)
        return;
    ArmaColumnas({
        {ColPosicion, QStringLiteral("POSICION"), kPropio, controls::flexAlignCenterTop},
        {ColLote, EsLote ? QStringLiteral("LOTE") : QString(), EsLote ? kPropio : 0, controls::flexAlignCenterTop},
        {ColUnidad, QStringLiteral("UNIDAD")},
        {ColDisponible, QStringLiteral("DISPONIBLE")},
        {ColCantidad, QStringLiteral("CANT.")},
    });
    // Only the header row remains; the balance rows are appended later, when VerificaAnteriores
    // loads the availability.
    g.setRows(1);
}

void FrmLoteyPosicion::CmdAceptar_Click()
{
    // An open edit reaches the grid through its validation first.
    if (!Editor().Confirma())
        return;
    // A total that differs from Cantidad1 stops the accept only when the operator does not accept
    // the difference.
    if (!ValidaCantidadCantidadPedida()
        && !AceptaDiferencia(Cantidad1, MostrarForm,
                             QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ")))
        return;
    if (EsPosicion) {
        // The position list carries the quantities; the lot list has the same items in the same
        // order without them, so the two stay parallel.
        Posiciones = lista(ColPosicion, true);
        if (EsLote)
            Lotes = lista(ColLote, false);
    }
    Oculta(true);
}

// One item per row taken (its quantity neither blank nor "0"); the depot
// row's key is empty.
QString FrmLoteyPosicion::lista(int colClave, bool conCantidad) const
{
    // Rows P1 with 2, P2 with 0 and the depot row with 3 give "|P1*2|*3|" for positions and, with
    // lots L1 and none, "|L1||" for lots.
    QString texto(1, QLatin1Char('|'));
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const QString cantidad = vb::Trim(MSFlexGrid1->TextMatrix(r, ColCantidad));
        if (cantidad.isEmpty() || cantidad == QLatin1String("0"))
            continue;
        const QString clave = r == m_filaDeposito ? QString() : vb::Trim(MSFlexGrid1->TextMatrix(r, colClave));
        texto += clave + (conCantidad ? QLatin1Char('*') + cantidad : QString()) + QLatin1Char('|');
    }
    return texto;
}

void FrmLoteyPosicion::CampoValida(QLineEdit& Texto)
{
    CampoInvalido = false;
    const QString texto = vb::Trim(Texto.text());
    // Only the box bound to the Cantidad field is checked; any other field is accepted as it is.
    const QString campo = vb::Trim(Texto.property(dravont2::Controles::kDataField).toString());
    if (!vb::SameText(campo, u"Cantidad"))
        return;
    if (startup::gUtil().ValorDoble(texto) < 0)
        return rehusa(QStringLiteral("La Cantidad no puede ser Menor a Cero"));
    const QString sinDisponible = QStringLiteral("No hay disponible para esa posicion");
    // Availability comes from the row being edited: with 5 available, 5 passes and 6 is refused
    // with the no-availability box.
    const vb::Currency disponible =
        vb::Currency::fromDouble(Lee(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), ColDisponible)));
    std::optional<vb::Currency> cantidad;
    vb::StepRunner runner(vb::OnError::Report, [](const vb::VbError& error) -> int {
        return startup::gDB().TratamientoErrores(error, std::nullopt, QStringLiteral("CampoValida"));
    });
    // A text that is no number never reaches the grid, whatever the answer.
    if (!runner.run({[&] { cantidad = vb::Currency::fromDouble(vb::CDbl(texto)); },
                     [&] {
                         if (!cantidad || *cantidad > disponible)
                             rehusa(sinDisponible);
                     }}))
        CampoInvalido = true;
}

void FrmLoteyPosicion::rehusa(const QString& texto)
{
    // Every refusal goes through here, so CampoInvalido is set whenever the operator is shown a
    // reason.
    CampoInvalido = true;
    ui::prompter().MsgBox(texto, ui::style::vbCritical, QStringLiteral("Aviso al Operador"));
}

bool FrmLoteyPosicion::ValidaCantidadCantidadPedida()
{
    return SumaIgualA(Cantidad1);
}

void FrmLoteyPosicion::ProponerCantidades()
{
    Propone(Cantidad1);
}

void RegistraLoteyPosicion()
{
    // The registered factory builds each dialog with no parent and no text measure.
    vouchers::RegistraLoteyPosicion([] { return std::make_unique<FrmLoteyPosicion>(); });
}

} // namespace vouchers::dialogs
