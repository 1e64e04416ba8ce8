// Column widths: those a clerk kept for the table read back and stored
// again, and the window sized to its columns.
#include "lookups/Lib_FrmCons3.h"

#include "lookups/AnchosConsulta.h"
#include "lookups/MascaraConsulta.h"
#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/win/ProgramFolder.h"

#include <QComboBox>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace lookups {

using controls::setLeft;
using controls::setWidth;
using controls::Width;

// Applies the widths a clerk kept for this table, but only when CONSULTASLEN.TQF is in the program
// folder. Each matching line holds the widths in column order, each ended by "|". Each search box
// is moved under its column and given that column's width.
void Lib_FrmCons3::LeerAnchos()
{
    if (!QFileInfo(ArchivoExistente(win::programFolder() + QStringLiteral("/CONSULTASLEN.TQF"))).isFile())
        return;
    // The lookup key is renamed before matching and stays renamed, so GrabarAnchos also saves this
    // table under VT_MA_ARTICULOS.
    if (vb::SameText(m_tablaConsulta, u"Stk_ma_articulos"))
        m_tablaConsulta = QStringLiteral("VT_MA_ARTICULOS");
    const int columnas = ListView1->rows().columns();
    // Every matching line is applied in turn, so a later line for the same table overrides an
    // earlier one.
    for (const AnchoConsulta& linea : LeeAnchosConsulta()) {
        if (!vb::SameText(linea.tabla, m_tablaConsulta))
            continue;
        QString resto = linea.anchos;
        for (int i = 0; i < columnas; ++i) {
            const qsizetype barra = resto.indexOf(QLatin1Char('|'));
            // A line with fewer widths than columns ends the whole reading. For example,
            // "1200|800|" on three columns sets the first two, leaves the third as it was and
            // looks at no later line.
            if (barra < 0)
                return;
            // The file's numbers have "." for decimals whatever the regional
            // settings: the program's own tropa widths are written so.
            const int ancho = static_cast<int>(std::lround(vb::Val(resto.left(barra))));
            ListView1->setColumnWidthTwips(i, ancho);
            setLeft(CmbSearch[i], ListView1->columnLeftTwips(i));
            setWidth(CmbSearch[i], std::max(0, ancho));
            resto = resto.mid(barra + 1);
        }
    }
}

// Search boxes sit over their columns, 50 twips narrower. The list and field panel get the column
// total plus 360, the scroll bar the total. Example: columns 1500 and 2500 give 4000, a list of
// 4360, a scroll maximum of round((4360+480)*0.6) = 2904 and a window of 4640 when 4720 is under
// the screen width.
void Lib_FrmCons3::CalcularAncho()
{
    long total = 0;
    const int columnas = ListView1->rows().columns();
    for (int i = 0; i < columnas; ++i) {
        const int ancho = ListView1->columnWidthTwips(i);
        setLeft(CmbSearch[i], ListView1->columnLeftTwips(i));
        setWidth(CmbSearch[i], std::max(0, ancho - 50));
        total += ancho;
    }
    setWidth(ListView1, total + 360);
    setWidth(picFields, total + 360);
    setWidth(HScroll1, total);
    const long panel = Width(picFields);
    HScroll1->setMaximum(panel > 32700 ? 32700 : static_cast<int>(std::nearbyint((panel + 480) * 0.6)));
    // Without a screen the width is taken as 1280 pixels.
    const int pantalla = controls::pixelsToTwips(screen() ? screen()->geometry().width() : 1280);
    // A list too wide for the screen leaves the window 480 twips narrower than the screen.
    setWidth(this, Width(ListView1) + 360 < pantalla ? Width(ListView1) + 280 : pantalla - 480);
}

void Lib_FrmCons3::GrabarAnchos()
{
    if (!GrabarCfg)
        return;
    QString anchos;
    // Each width is followed by "|", the form LeerAnchos reads back, e.g. "1500|2500|".
    for (int i = 0; i < ListView1->rows().columns(); ++i)
        anchos += QString::number(ListView1->columnWidthTwips(i)) + QLatin1Char('|');
    GrabaAnchosConsulta(m_tablaConsulta, anchos);
}

} // namespace lookups
