/*
 * Fills the control-totals grid (MSFlexGrid4) with one summary row per visible tab: tasks,
 * articles and other concepts, in that order. Escritor writes each row into the grid's last row,
 * paints it and appends a new row. Rows therefore accumulate downwards, and the grid ends with one
 * unwritten row, which the last step paints with kCierre. For articles, ListaTotales gathers
 * per-key quantities into startup::gTotalesControl, and apertura then writes one row per gathered
 * entry, with a description read from a table. All steps run under one runner that reports errors
 * as "TotalizadorControl".
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/FilasGrilla.h"

#include "numbering/NumberingText.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/SSTab.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QHash>

namespace vouchers {

namespace {

constexpr long kResumen = 12648447;   // light yellow
constexpr long kApertura = 12640511;  // light orange
constexpr long kCierre = 16711680;    // blue

constexpr int kTabTareas = 0;
constexpr int kTabArticulos = 1;
constexpr int kTabOtrosConceptos = 2;

const QString kChr255 = QString(QChar(0xFF));
const QString kChr0 = QString(QChar(0));

// The totals list's key as IndiceTotalControl compares it.
QString claveNormal(const QString& clave)
{
    return vb::Trim(startup::gUtil().QuitaCaracteres(clave, kChr255, kChr0)).toCaseFolded();
}

// gTotalesControl with a hashed look-up of its keys for one call.
class ListaTotales {
public:
    explicit ListaTotales(int previstas)
    {
        // Element 0 of gTotalesControl is a blank placeholder mapped to the empty key. A row whose
        // trimmed key is empty adds to it instead of creating an entry.
        startup::gTotalesControl.assign(1, startup::CampoValor{});
        startup::gTotalesControl.reserve(static_cast<size_t>(previstas) + 1);
        m_indices.reserve(previstas + 1);
        m_indices.insert(QString(), 0);
    }

    void suma(const QString& clave, double cantidad)
    {
        // Keys are matched trimmed and case-folded, so "ab " and "AB" add to one total, which
        // keeps the spelling of the first one met.
        const QString normal = vb::Trim(clave).toCaseFolded();
        auto& lista = startup::gTotalesControl;
        const auto it = m_indices.constFind(normal);
        if (it == m_indices.constEnd()) {
            lista.push_back({clave, vb::CStr(cantidad)});
            // Keys containing 0xFF or NUL are indexed in the form claveNormal produces, with those
            // characters removed.
            const bool limpia = !clave.contains(kChr255) && !clave.contains(kChr0);
            m_indices.insert(limpia ? normal : claveNormal(clave), static_cast<int>(lista.size()) - 1);
            return;
        }
        QString& total = lista[*it].CampoDato;
        // Totals are stored as text: the stored total is parsed with ValorDoble, the quantity is
        // added and the result goes back through CStr. For example, a stored 2.5 plus a quantity
        // of 1 becomes 3.5.
        total = vb::CStr(startup::gUtil().ValorDoble(total) + cantidad);
    }

private:
    QHash<QString, int> m_indices;
};

// Writes the totals grid's last row, paints it and opens the next one.
class Escritor {
public:
    Escritor(ClsCmnCptes& clase, controls::FlexGrid& grid) : m_clase(clase), m_grid(grid) {}

    void fila(const QString& texto, const QString& items, const QString& total, bool conTotal, long color)
    {
        // The row is written into the last existing row, and then one row is added. When conTotal
        // is false the total column is left untouched.
        const int r = m_grid.Rows() - 1;
        m_grid.setTextMatrix(r, ColTotalDescripcion, texto);
        m_grid.setTextMatrix(r, ColTotalItems, items);
        if (conTotal)
            m_grid.setTextMatrix(r, ColTotalCantidad, total);
        m_clase.PintarFila(r, m_grid, color);
        m_grid.setRows(m_grid.Rows() + 1);
    }

private:
    ClsCmnCptes& m_clase;
    controls::FlexGrid& m_grid;
};

// Whole hours, ":" and the remaining minutes, without leading zeros.
QString horasYMinutos(qint32 minutos)
{
    // Example: 135 minutes gives "2:15", and 65 gives "1:5".
    return QString::number(minutos / 60) + QLatin1Char(':') + QString::number(minutos % 60);
}

void resumenTareas(controls::FlexGrid& grid, const QString& titulo, Escritor& escritor)
{
    qint32 minutos = 0;
    int filas = 0;
    RecorreFilasLlenas(grid, [&](int fila) {
        const QString hora = grid.TextMatrix(fila, ColTareaCantidad);
        // Each filled row's h:mm text becomes minutes, and the minutes are summed so the tasks row
        // shows the whole time in hours and minutes.
        minutos += vb::CLng(startup::HoraAMinutos(hora, QString(), QString(), true));
        ++filas;
    });
    escritor.fila(titulo, QString::number(filas), horasYMinutos(minutos), true, kResumen);
}

void apertura(const QString& tabla, const QString& campo, Escritor& escritor)
{
    const dravont2::Util& util = startup::gUtil();
    // The whole list is walked, placeholder element 0 included, in the order the keys were first
    // met.
    for (const startup::CampoValor& entrada : startup::gTotalesControl) {
        const QString clave = vb::Trim(util.QuitaCaracteres(entrada.CampoNombre, kChr255, kChr0));
        // A description that cannot be read leaves the row without a name: the
        // totals are written whole all the same, after the read's one box.
        const db::DatoLeido nombre =
            startup::gDB().DatosTabla(tabla, clave, QStringLiteral("Descripcion"), campo, 8, QString(), true, false);
        // The row's text is the key as stored, a dash and the description. Its quantity is the
        // accumulated text total, and the items column stays empty.
        escritor.fila(entrada.CampoNombre + QLatin1Char('-') + nombre.valor.toString(), QString(), entrada.CampoDato, true, kApertura);
    }
}

void resumenArticulos(controls::FlexGrid& grid, const QString& titulo, bool porRubro, bool porTipo,
                      Escritor& escritor)
{
    // Creating the list resets gTotalesControl, so totals from an earlier call are gone.
    ListaTotales lista(grid.Rows());
    // Rubro takes precedence when both flags are set.
    const int columnaClave = porRubro ? ColRubroArticulo : porTipo ? ColTipoArticulo : ColArticulo;
    const dravont2::Util& util = startup::gUtil();
    double total = 0;
    int filas = 0;
    RecorreFilasLlenas(grid, [&](int fila) {
        const double cantidad = util.ValorDoble(grid.TextMatrix(fila, ColCantidad));
        lista.suma(vb::Trim(grid.TextMatrix(fila, columnaClave)), cantidad);
        total += cantidad;
        ++filas;
    });
    escritor.fila(titulo, QString::number(filas), vb::CStr(total), true, kResumen);
    // Breakdown rows are written only when lines were counted and a grouping was requested.
    // Without a grouping, gTotalesControl is still filled by article key.
    if (filas == 0 || !(porRubro || porTipo))
        return;
    if (porRubro)
        apertura(QStringLiteral("V_ta_Rubros"), QStringLiteral("IdRubro"), escritor);
    else
        apertura(QStringLiteral("V_ta_TipoArticulo"), QStringLiteral("Tipo"), escritor);
}

} // namespace

void ClsCmnCptes::TotalizadorControl(controls::FlexGrid* MSFlexGrid1, controls::FlexGrid* MSFlexGrid2,
                                     controls::FlexGrid* MSFlexGrid3, controls::FlexGrid& MSFlexGrid4,
                                     controls::SSTab& SSTab1, bool AbiertoPorRubro, bool AbiertoPorTipo)
{
    Escritor escritor(*this, MSFlexGrid4);
    // A missing grid raises ObjectNotSet only when its tab is visible, because grilla is called
    // inside each tab check.
    auto grilla = [](controls::FlexGrid* grid) -> controls::FlexGrid& {
        if (!grid)
            throw vb::VbError(vb::errnum::ObjectNotSet);
        return *grid;
    };
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(QStringLiteral("TotalizadorControl"))).run({
        [&] {
            // Two rows: the header plus the first row the writer fills.
            MSFlexGrid4.setRows(2);
            // A first row left from the previous call would show its old texts.
            for (int col = 0; col < ColumnasTotales; ++col)
                MSFlexGrid4.setTextMatrix(1, col, QString());
        },
        [&] {
            if (SSTab1.TabVisible(kTabTareas))
                resumenTareas(grilla(MSFlexGrid1), SSTab1.TabCaption(kTabTareas), escritor);
        },
        [&] {
            if (SSTab1.TabVisible(kTabArticulos))
                resumenArticulos(grilla(MSFlexGrid2), SSTab1.TabCaption(kTabArticulos), AbiertoPorRubro,
                                 AbiertoPorTipo, escritor);
        },
        [&] {
            if (SSTab1.TabVisible(kTabOtrosConceptos))
                escritor.fila(SSTab1.TabCaption(kTabOtrosConceptos), QString::number(FilasLlenas(grilla(MSFlexGrid3))),
                              QString(), false, kResumen);
        },
        [&] { PintarFila(MSFlexGrid4.Rows() - 1, MSFlexGrid4, kCierre); },
    });
}

} // namespace vouchers
