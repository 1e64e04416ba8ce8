/*
 * A modal dialog edits a purchase request number split over three text fields: branch, number and
 * letter. Muestra fills the fields from NroSolCpra and runs the dialog. Ok writes the joined,
 * zero-padded text back to NroSolCpra and accepts. Fields are found by their data field name, and
 * key presses in them reach TxtFields_KeyDown through the dialog's event filter.
 */
#include "purchase_requests/FrmNroSolicitudCpra.h"

#include "purchase_requests/AnchoParaTexto.h"

#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Controles.h"
#include "platform/ui/ModalRunner.h"
#include "platform/vb/Format.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace purchase_requests {

namespace {

using controls::Move;

// A whole number is written with the pattern's leading zeros; any other
// text stays as typed (an empty one stays empty).
QString conCeros(const QString& texto, const QString& patron)
{
    static const QRegularExpression entero(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (!entero.match(texto).hasMatch())
        return texto;
    // Example: " 7 " with "00000000" is trimmed and formatted as "00000007".
    return vb::Format(texto.trimmed().toLongLong(), patron);
}

} // namespace

FrmNroSolicitudCpra::FrmNroSolicitudCpra(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nro de Solicitud de Cpra"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);

    Label1 = new QLabel(QStringLiteral("Ingrese el número de la Solicitud de Cpra que desea imprimir:"), this);
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    Move(Label1, 120, 120, 5400, 255);
    anchoParaTexto(Label1);

    Frame1 = new QGroupBox(this);
    // The frame takes the label's width as it stands after anchoParaTexto.
    Move(Frame1, 120, 420, controls::Width(Label1), 900);
    lblTitulo2 = new QLabel(QStringLiteral("Nº de Solicitud:"), Frame1);
    Move(lblTitulo2, 120, 330, 1200, 255);
    anchoParaTexto(lblTitulo2);
    const struct {
        const char* dataField;
        int largo;
        int ancho;
    } campos[] = {{"SUCURSAL", 4, 600}, {"NUMERO", 8, 1100}, {"LETRA", 1, 350}};
    // Positions are in twips. Fields run left to right after the label with 30 between them. With
    // the label at 120 and 1200 wide, they start at 1380, 2010 and 3140.
    int left = controls::Left(lblTitulo2) + controls::Width(lblTitulo2) + 60;
    for (int i = 0; i < 3; ++i) {
        // Each field's length argument equals the slice Form_Load gives it: 4, 8 and 1.
        TxtFields[i] = new CampoTexto(i, QString::fromLatin1(campos[i].dataField), campos[i].largo, QString(), Frame1);
        Move(TxtFields[i], left, 300, campos[i].ancho, 285);
        TxtFields[i]->installEventFilter(this);
        left += campos[i].ancho + 30;
    }
    cmdOk = new QPushButton(QStringLiteral("Ok"), Frame1);
    // The button sits 1100 twips left of the frame's right edge.
    Move(cmdOk, controls::Width(Frame1) - 1100, 240, 975, 405);
    connect(cmdOk, &QPushButton::clicked, this, &FrmNroSolicitudCpra::cmdOk_Click);

    // The width is the frame plus an equal margin on each side.
    setFixedSize(controls::twipsToPixels(controls::Left(Frame1) * 2 + controls::Width(Frame1)),
                 controls::twipsToPixels(1500));
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

CampoTexto* FrmNroSolicitudCpra::campo(const char* dataField) const
{
    QList<QWidget*> lista(TxtFields.begin(), TxtFields.end());
    return TxtFields[dravont2::Controles().IndiceCampo(QString::fromLatin1(dataField), lista)];
}

int FrmNroSolicitudCpra::Muestra()
{
    // The fields are filled before the dialog shows, so they show the current NroSolCpra.
    Form_Load();
    return ui::runModal(*this);
}

void FrmNroSolicitudCpra::Form_Load()
{
    // Qt's mid past the end gives an empty text, so a short NroSolCpra such as "0001" leaves the
    // number and letter empty.
    campo("SUCURSAL")->setText(NroSolCpra.mid(0, 4));
    campo("NUMERO")->setText(NroSolCpra.mid(4, 8));
    campo("LETRA")->setText(NroSolCpra.mid(12, 1));
}

void FrmNroSolicitudCpra::cmdOk_Click()
{
    // The letter is never padded. "1", "25", "A" gives "0001" "00000025" "A", while non-numeric
    // text keeps its own length.
    NroSolCpra = conCeros(campo("SUCURSAL")->text(), QStringLiteral("0000"))
        + conCeros(campo("NUMERO")->text(), QStringLiteral("00000000")) + campo("LETRA")->text();
    accept();
}

void FrmNroSolicitudCpra::TxtFields_KeyDown(int /*Index*/, int& KeyCode, int /*Shift*/)
{
    dravont2::Controles().PasaFoco(KeyCode);
}

bool FrmNroSolicitudCpra::eventFilter(QObject* watched, QEvent* event)
{
    auto* campoTexto = qobject_cast<CampoTexto*>(watched);
    if (campoTexto && event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        int keyCode = controls::vbKeyCode(*tecla);
        // Keys that map to code 0 are not passed on. Any change made to keyCode does not reach the
        // event.
        if (keyCode != 0)
            TxtFields_KeyDown(campoTexto->Index, keyCode, controls::vbShiftState(tecla->modifiers()));
    }
    // The event is never consumed here, so the field still receives every key.
    return QDialog::eventFilter(watched, event);
}

} // namespace purchase_requests
