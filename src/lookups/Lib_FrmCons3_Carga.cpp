// Loading: the statement run, the list's columns made from its fields, the
// rows read and the widths applied; and the unload.
#include "lookups/Lib_FrmCons3.h"

#include "db/DB_Dll.h"
#include "lookups/ClausulasSentencia.h"
#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TextMeasure.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "startup/Cfg.h"
#include "startup/GlobalModule.h"

#include <QComboBox>

#include <algorithm>

namespace lookups {

namespace {

constexpr int kLetrasMinimas = 10;   // a column whose size the database does not know

} // namespace

void Lib_FrmCons3::Cargar()
{
    // Only the first call loads; reloads go straight to CargaSentencia.
    if (m_cargada)
        return;
    m_cargada = true;
    CargaSentencia();
}

// The opening and filling steps run as one list under one runner that reports errors as FORM_LOAD.
// `fin` is shared by reference: once a blank statement, an unopened statement or a failed column
// list sets it, every later step does nothing.
void Lib_FrmCons3::CargaSentencia()
{
    bool fin = false;
    db::DB_Dll& base = UsarUDBC ? startup::gDBConsulta() : startup::gDB();
    std::vector<vb::Step> pasos = pasosApertura(base, fin);
    for (vb::Step& paso : pasosLlenado(base, fin))
        pasos.push_back(std::move(paso));
    vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("FORM_LOAD"))).run(pasos);
}

std::vector<vb::Step> Lib_FrmCons3::pasosApertura(db::DB_Dll& base, bool& fin)
{
    return {
        [this] { m_esArticulos = sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive); },
        [this] {
            Valores = QStringList();
            Cantidades = QVariantList();
        },
        [this] {
            ListView1->rows().clearRows();
            QFont fuente = ListView1->font();
            fuente.setBold(true);
            fuente.setPointSize(10);
            ListView1->setFont(fuente);
        },
        [this, &fin] {
            // A blank statement leaves the window prepared but empty.
            if (vb::Trim(sql).isEmpty()) {
                startup::gUtil().PreparaFormulario(this, 0);
                fin = true;
            }
        },
        [this, &fin] {
            if (fin)
                return;
            sql += QLatin1Char(' ');
            m_tablaConsulta = TablaPrincipal(sql);
        },
        [this, &fin] {
            if (fin)
                return;
            // m_sqlInicial keeps the first nonblank statement, before any F5 narrowing, for
            // "Nueva".
            if (m_sqlInicial.isEmpty())
                m_sqlInicial = sql;
            m_sqlActual = sql;
        },
        [this, &base, &fin] {
            if (fin)
                return;
            // The database layer has reported a statement it could not open.
            fin = base.AbrirRecordset(sql, m_rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
                == db::Lectura::Fallida;
            m_cargaFallida = fin;
        },
    };
}

std::vector<vb::Step> Lib_FrmCons3::pasosLlenado(db::DB_Dll& base, bool& fin)
{
    return {
        [this, &fin] { if (!fin) ListView1->setCheckboxes(CheckBoxes); },
        [this, &base, &fin] {
            // When Encolumnar fails, the recordset is closed here, because the later close step is
            // skipped once `fin` is set.
            if (fin || Encolumnar())
                return;
            // A column's name that could not be read fails the load as a
            // refused statement does.
            fin = m_cargaFallida = true;
            base.CierraRecordset(m_rs);
        },
        [this, &fin] { if (!fin) Leer(1, 0); },
        [this, &fin] { if (!fin && OrdenarPorLwv) ListView1->rows().setSorted(true); },
        [this, &fin] { if (!fin && !vb::Trim(FiltroInicial).isEmpty()) CmbSearch[0]->setEditText(FiltroInicial); },
        [this, &base, &fin] { if (!fin) base.CierraRecordset(m_rs); },
        [this, &fin] { if (!fin) LeerAnchos(); },
        [this, &fin] { if (!fin) CalcularAncho(); },
        [this, &fin] { if (!fin) startup::gUtil().PreparaFormulario(this, 0); },
    };
}

// As wide as `letras` letters X in the font the rows are drawn with, and
// never narrower than the caption, in whole pixels, plus the room the list
// keeps around a cell's text: a code of the declared size shows whole.
int Lib_FrmCons3::anchoColumna(int letras, const QString& titulo) const
{
    const ui::FontTextMeasure fuente(ListView1->font());
    // A Medidor, when set, takes the place of the list font's measure.
    const ui::TextMeasure& medida = Medidor ? *Medidor : fuente;
    const int texto = std::max(medida.TextWidth(QString(letras, QLatin1Char('X'))), medida.TextWidth(titulo));
    return controls::wholePixelTwips(texto) + ListView1->TextMargins();
}

// Rebuilds the columns from the fields. The size in letters is the declared size, 12 for currency
// or numeric fields, or 10 when the size is unknown, capped at 60. For example, an 80-character
// field shows 60 letters.
bool Lib_FrmCons3::Encolumnar()
{
    ListView1->clearColumns();
    const ado::Fields campos = m_rs.fields();
    const bool articulos = sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive)
        || sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
    const int total = campos.Count();
    for (int i = 0; i < total; ++i) {
        const ado::Field campo = campos.Item(i);
        long n = campo.DefinedSize();
        if (campo.Type() == ado::adCurrency || campo.Type() == ado::adNumeric)
            n = 12;
        else if (n <= 0)
            n = kLetrasMinimas;
        // Search boxes are created only as needed and are reused by later loads.
        if (i >= static_cast<int>(CmbSearch.size()))
            CmbSearch.push_back(nuevaCaja(i));
        CmbSearch[i]->setProperty(kDataField, campo.Name());
        CmbSearch[i]->setVisible(true);
        n = std::min<long>(n, 60);
        QString titulo = campo.Name();
        if (articulos) {
            const QString nombre = campo.Name();
            // In article lists, PRECIO1 to PRECIO8 take their header from NOM_PCLASE1 to
            // NOM_PCLASE8, and a missing entry fails the load. Lookups by header name then match
            // the class name, not PRECIO3.
            if (nombre.size() == 7 && vb::SameText(QStringView(nombre).left(6), u"PRECIO") && nombre[6] >= QLatin1Char('1')
                && nombre[6] <= QLatin1Char('8')) {
                const std::optional<QString> clase = startup::CfgLeida(QStringLiteral("NOM_PCLASE") + nombre[6]);
                if (!clase)
                    return false;
                titulo = *clase;
            }
        } else if (vb::SameText(vb::Trim(ValoresDefault), u"@10")) {
            // Added after the cap, so a column here can reach 70 letters.
            n += 10;
        }
        ListView1->addColumn(titulo, anchoColumna(static_cast<int>(n), titulo));
    }
    // Boxes beyond the field count are hidden.
    for (std::size_t i = total; i < CmbSearch.size(); ++i)
        CmbSearch[i]->setVisible(false);
    return true;
}

void Lib_FrmCons3::Descargar()
{
    // Each failed step is shown in a critical box and then ignored, so a failed width save still
    // lets the rows be cleared.
    vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) {
        ui::prompter().MsgBox(e.description(), ui::style::vbCritical, QStringLiteral("Aviso al Operador"));
        return ui::answer::vbIgnore;
    }).run({
        [&] { UsarUDBC = false; },
        [&] { GrabarAnchos(); },
        [&] { ListView1->rows().clearRows(); },
    });
}

} // namespace lookups
