/*
 * Builds the progress sign's window: three bold centred labels, an image label animated by a timer
 * and a cancel button. The constructor builds the controls and then runs Form_Load, which centres
 * the window on the primary screen, shows image 1 and applies the opacity. The timer starts during
 * construction and fires every 100 ms, showing images 1 to AnimationFrames in turn and then
 * starting again. Clicking cancel only changes the button's caption.
 */
#include "ui_shared/Lbf_CtrlDisplay.h"

#include "platform/controls/Twips.h"
#include "ui_shared/AnimationImages.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace ui_shared {

namespace {

void setWhiteBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    // The design sizes are in twips and are converted to pixels, as are all the Move positions
    // below.
    setFixedSize(controls::twipsToPixels(7845), controls::twipsToPixels(2970));
    setWhiteBackground(this);
    buildControls();
    Form_Load();
}

void Lbf_CtrlDisplay::buildControls()
{
    QFont font(QStringLiteral("MS Sans Serif"), 12);
    font.setBold(true);
    for (int i = 0; i < 3; ++i) {
        QLabel* line = new QLabel(this);
        line->setObjectName(QStringLiteral("LblCtrol(%1)").arg(i));
        // Each line sits 360 twips below the one before, so the tops are 240, 600 and 960 twips.
        controls::Move(line, 0, 240 + 360 * i, 7815, 255);
        line->setAlignment(Qt::AlignCenter);
        line->setFont(font);
        setWhiteBackground(line);
        LblCtrol[i] = line;
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    controls::Move(Image1, 3480, 1320, 1095, 975);
    // Image1 is placed first, so the size passed here is its final one.
    ImageList1 = animationImages(AnimationFrames, Image1->size());

    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    controls::Move(CmdDisplayCancelar, 3120, 2400, 1695, 375);
    setWhiteBackground(CmdDisplayCancelar);
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);
    Timer1->start();
}

void Lbf_CtrlDisplay::Form_Load()
{
    Centra();
    // This drops the trailing blank from the construction caption, so a fresh window starts with
    // the caption "&Cancelar".
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    MuestraImagen(1);
    // The window has no border, so its frame is its client area already;
    // only the translucency is left to set.
    setWindowOpacity(Opacity / 255.0);
}

void Lbf_CtrlDisplay::Centra()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The full screen geometry is used, with integer halves: a 500 px window on a 1920 px screen
    // starts at x 710.
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void Lbf_CtrlDisplay::MuestraImagen(int numero)
{
    // A number outside 1 to the frame count is ignored, and the current image and m_imagen stay as
    // they are.
    if (numero < 1 || numero > ImageList1.size())
        return;
    Image1->setPixmap(ImageList1.at(numero - 1));
    m_imagen = numero;
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    // The counter runs 1, 2 … 12 and is reset to 0 after image 12, so the next tick shows image 1
    // again.
    ++m_contador;
    MuestraImagen(m_contador);
    if (m_contador == AnimationFrames)
        m_contador = 0;
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click()
{
    // Only the caption changes. The timer keeps running and the window stays open.
    CmdDisplayCancelar->setText(QStringLiteral("Abortado"));
}

} // namespace ui_shared
