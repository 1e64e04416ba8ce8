// The window's wiring: each control's signals to the handlers that answer them.
#include "purchase_requests/FrmAvrelon.h"

#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SplitterBar.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace purchase_requests {

void FrmAvrelon::conectaEventos()
{
    connect(Fenlow1, &controls::Fenlow::Comando, this, &FrmAvrelon::Fenlow1_Comando);
    connect(cmdImprimir, &QToolButton::clicked, this, &FrmAvrelon::cmdImprimir_Click);
    // request browser
    connect(LvwCab, &controls::ListView::ItemClick, this, &FrmAvrelon::LvwCab_ItemClick);
    connect(LvwCab, &controls::ListView::ColumnClick, this, &FrmAvrelon::LvwCab_ColumnClick);
    connect(LvwDet, &controls::ListView::ColumnClick, this, &FrmAvrelon::LvwDet_ColumnClick);
    // toggled, not clicked: clicking the option already chosen is no change.
    connect(optArticulos, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optArticulos_Click();
    });
    connect(optUsuarios, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optUsuarios_Click();
    });
    connect(picNivel, &controls::SplitterBar::MouseDown, this, &FrmAvrelon::picNivel_MouseDown);
    connect(picNivel, &controls::SplitterBar::MouseUp, this, &FrmAvrelon::picNivel_MouseUp);
    connect(picNivel2, &controls::SplitterBar::MouseDown, this, &FrmAvrelon::picNivel2_MouseDown);
    connect(picNivel2, &controls::SplitterBar::MouseUp, this, &FrmAvrelon::picNivel2_MouseUp);
    // quote builder and quote request
    connect(LvwCab, &controls::ListView::ItemCheck, this, &FrmAvrelon::LvwCab_ItemCheck);
    connect(LvwPen, &controls::ListView::ItemCheck, this, &FrmAvrelon::LvwPen_ItemCheck);
    // A loaded quote request keeps every row ticked.
    connect(LvwArt, &controls::ListView::ItemCheck, this, [this](controls::ListItem* Item) {
        if (!mCotizacionCargada.isEmpty())
            Item->setChecked(!Item->Checked());
    });
    connect(LstPro, &QListWidget::itemClicked, this, [this] { LstPro_Click(); });
    connect(cmdGuardar, &QPushButton::clicked, this, &FrmAvrelon::cmdGuardar_Click);
    connect(cmdOC, &QPushButton::clicked, this, &FrmAvrelon::cmdOC_Click);
    connect(cmdAnular, &QPushButton::clicked, this, &FrmAvrelon::cmdAnular_Click);
    // The header fields' keys, focus and mouse reach their handlers through
    // an event filter.
    conectaCampos();
}

} // namespace purchase_requests
