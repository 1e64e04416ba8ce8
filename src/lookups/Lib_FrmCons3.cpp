// The window: its controls, their places when it is resized, and the
// horizontal scroll of the search boxes and the list.
#include "lookups/Lib_FrmCons3.h"

#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"
#include "startup/ErrorRoutine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace lookups {

using controls::Left;
using controls::Width;
using controls::Height;
using controls::setLeft;
using controls::setTop;
using controls::setWidth;
using controls::setHeight;

namespace {

QPushButton* boton(QWidget* padre, const QString& texto, int left, int top, int width, int height)
{
    auto* b = new QPushButton(texto, padre);
    controls::Move(b, left, top, width, height);
    return b;
}

} // namespace

QString Lib_FrmCons3::ColumnaCantidad()
{
    return QStringLiteral("**Cantidad**");
}

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    controls::Move(this, 60, 300, 7260, 5115);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPointSizeF(8.25);

    CmdNuevo = boton(this, QStringLiteral("N&uevo"), 0, 0, 1095, 375);
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    controls::Move(Label1, 1080, 0, 6135, 375);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette naranja = Label1->palette();
    naranja.setColor(QPalette::Window, QColor(255, 192, 128));
    Label1->setPalette(naranja);
    CmdTodos = boton(this, QStringLiteral("&Marcar"), 1680, 0, 1455, 375);
    for (QWidget* w : {static_cast<QWidget*>(CmdNuevo), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(CmdTodos)})
        w->setFont(calibri);

    picFields = new QWidget(this);
    controls::Move(picFields, 0, 360, 7200, 4215);
    CmbSearch.push_back(nuevaCaja(0));
    ListView1 = new controls::RowListView(picFields);
    controls::Move(ListView1, 0, 360, 7335, 3495);
    ListView1->installEventFilter(this);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    controls::Move(HScroll1, 0, 4200, 7215, 255);
    HScroll1->setSingleStep(480);
    HScroll1->setPageStep(480);

    Frame1 = new QWidget(this);
    controls::Move(Frame1, 15, 4560, 7080, 375);
    CmdAceptar = boton(Frame1, QStringLiteral("&Aceptar"), 323, 0, 1695, 375);
    CmdAceptar->setDefault(true);
    CmdCancelar = boton(Frame1, QStringLiteral("&Cancelar"), 2760, 0, 1695, 375);
    CmdNueva = boton(Frame1, QStringLiteral("&Nueva Busqueda"), 5160, 0, 1695, 375);

    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNueva_Click);
    connect(CmdNuevo, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNuevo_Click);
    connect(CmdTodos, &QPushButton::clicked, this, &Lib_FrmCons3::CmdTodos_Click);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Lib_FrmCons3::HScroll1_Change);
    connect(ListView1, &controls::RowListView::DblClick, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(ListView1, &controls::RowListView::ColumnClick, this, &Lib_FrmCons3::ListView1_ColumnClick);
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

QComboBox* Lib_FrmCons3::nuevaCaja(int index)
{
    auto* caja = new QComboBox(picFields);
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::InsertAlphabetically);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setProperty(kIndice, index);
    caja->setProperty(kDataField, index == 0 ? QStringLiteral("IdArticulo") : QString());
    controls::Move(caja, 0, 0, 1815, 315);
    caja->lineEdit()->setProperty(kIndice, index);
    caja->lineEdit()->installEventFilter(this);
    connect(caja, &QComboBox::editTextChanged, this, [this, index] { CmbSearch_Change(index); });
    caja->setTabOrder(index == 0 ? static_cast<QWidget*>(caja) : CmbSearch[index - 1], caja);
    return caja;
}

vb::ErrorReporter Lib_FrmCons3::avisoDe(const QString& rutina)
{
    return [rutina](const vb::VbError& e) { return startup::AvisoError(e, std::nullopt, rutina); };
}

// ---- resize ------------------------------------------------------------------------

void Lib_FrmCons3::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Resize();
}

// The panel fills the window between the title strip and the buttons; the
// list fills the panel below the search boxes, above the scroll bar.
void Lib_FrmCons3::Resize()
{
    const int H = Height(this);
    const int W = Width(this);
    const int frame = Height(Frame1);
    const int barra = Height(HScroll1);
    setHeight(picFields, std::max(0, H - frame - 360 - barra - 120));
    setHeight(ListView1, std::max(0, Height(picFields) - 360));
    setWidth(picFields, std::max(Width(picFields), W - 120));
    setWidth(ListView1, std::max(Width(ListView1), W - 140));
    setTop(HScroll1, 360 + Height(picFields) + 30);
    setWidth(HScroll1, std::max(0, W - 120));
    setTop(Frame1, H - frame - 60);
    setLeft(Frame1, 0);
    setWidth(Frame1, W);
    setLeft(CmdAceptar, 100);
    setLeft(CmdCancelar, (W - Width(CmdCancelar)) / 2);
    setLeft(CmdNueva, W - (Width(CmdCancelar) + 150));
    if (CmdNueva->isHidden()) {
        if (Width(CmdAceptar) + Width(CmdCancelar) + 400 > W) {
            setWidth(CmdAceptar, Width(CmdAceptar) / 2);
            setWidth(CmdCancelar, Width(CmdAceptar));
            setLeft(CmdCancelar, W - (Width(CmdCancelar) + 150));
            setLeft(CmdNueva, Left(CmdCancelar));
        } else {
            setLeft(CmdCancelar, Left(CmdNueva));
        }
    }
    setWidth(Label1, std::max(0, W - Width(CmdNuevo)));
}

void Lib_FrmCons3::HScroll1_Change()
{
    setLeft(picFields, -HScroll1->value());
}

} // namespace lookups
