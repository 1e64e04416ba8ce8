/*
 * The lookup service. One process-wide Lib_ClsCons3, created by gConsulta on first use and dropped
 * by resetConsulta, holds the connection string, the mask settings, and the stock and LIKE
 * settings read when it is built. ConsultaSearch builds a statement through ArmaSentenciaConsulta,
 * clears the previous answer, and shows the tree or list window modally. The choice is left in
 * ValorDevuelto, Valores and Cantidades. CampoDevuelto and Checks apply to one search: callers set
 * them before it, and the search clears them. MuestraOpciones and ConsultaDesdeArchivo reuse the
 * list window as a one-column list. PreparaConsultas points the service at a connection and a mask
 * file, seeding default masks when the file is missing.
 */
#include "lookups/Lib_ClsCons3.h"

#include "lookups/CreaMascarasDefault.h"
#include "lookups/Lib_FrmCons3.h"
#include "lookups/Lib_FrmCons3Tree.h"
#include "lookups/MascaraConsulta.h"
#include "lookups/SentenciaConsulta.h"
#include "db/DB_Dll.h"
#include "platform/controls/RowListView.h"
#include "platform/controls/Twips.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "startup/Cfg.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

namespace lookups {

namespace {

// Held in a function-local static, so the instance is built lazily and resetConsulta can destroy
// it for gConsulta to build again.
std::unique_ptr<Lib_ClsCons3>& servicio()
{
    static std::unique_ptr<Lib_ClsCons3> s;
    return s;
}

// The table's columns in their order, read from its first row on the main
// connection (an empty table has them too); nothing when the read failed
// (the database layer has said why).
std::optional<QStringList> columnasDeTabla(const QString& tabla)
{
    db::DB_Dll& base = startup::gDB();
    // "top 1" reads at most one row; the column names come from the field list even when the table
    // has no rows.
    QString sentencia = QStringLiteral("select top 1 * from ") + tabla;
    ado::Recordset rs;
    // A failed open returns before there is anything to close. On success, the recordset is closed
    // once the names are copied.
    if (base.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true)
        == db::Lectura::Fallida)
        return std::nullopt;
    QStringList columnas;
    const ado::Fields campos = rs.fields();
    for (int i = 0; i < campos.Count(); ++i)
        columnas.append(campos.Item(i).Name());
    base.CierraRecordset(rs);
    return columnas;
}

int anchoPantalla(const QWidget& ventana)
{
    // With no screen attached, a 1280-pixel width is assumed. The result is in twips, like the
    // other control widths.
    return controls::pixelsToTwips(ventana.screen() ? ventana.screen()->geometry().width() : 1280);
}

// The list window as a one-column list of texts: no statement, no new
// search, the column headed and returned by `titulo`.
void preparaListaSimple(Lib_FrmCons3& w, const QString& titulo, bool checks)
{
    // Cargar comes first so the later steps work on a loaded window. Each step runs under
    // OnError::Skip, so one failing step does not stop the rest.
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { w.Cargar(); },
        [&] { w.setWindowTitle(titulo); },
        [&] { w.CmdNueva->hide(); },
        [&] {
            w.OrdenarPorLwv = true;
            w.sql.clear();
            w.gConnString.clear();
            // The single column is headed by the title, and the same name is set as the returned
            // column.
            w.CampoDevuelto = titulo;
        },
        [&] {
            w.CheckBoxes = checks;
            w.ListView1->setCheckboxes(checks);
        },
        [&] { controls::setWidth(w.CmbSearch[0], controls::Width(w.ListView1)); },
        [&] {
            w.ListView1->clearColumns();
            w.ListView1->addColumn(titulo, controls::Width(w.ListView1));
        },
    });
}

void anchoDeLista(Lib_FrmCons3& w, qsizetype largo)
{
    const int pantalla = anchoPantalla(w);
    // 120 twips per character of the longest text, capped at the screen width. Example: 30
    // characters give 3600 twips.
    const qsizetype ancho = 120 * largo;
    controls::setWidth(&w, ancho < pantalla ? static_cast<int>(ancho) : pantalla);
}

// The options shown; an array whose first element is an array stands for it.
QVariantList opcionesDe(const QVariantList& Opc)
{
    // Example: [["a","b"]] shows "a" and "b". ["a","b"] is shown as it is, and an empty list stays
    // empty.
    if (!Opc.isEmpty() && Opc.first().typeId() == QMetaType::QVariantList)
        return Opc.first().toList();
    return Opc;
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3()
{
    // A setting that could not be read has had its box: the ones after it
    // are not read (one failure, one box) and keep their defaults.
    const std::optional<QString> muestra = startup::CfgLeida(QStringLiteral("MostrarStockenConsultas"));
    if (!muestra)
        return;
    MuestraStock = *muestra;
    // Levels are read in order. A failed read stops at once, leaving this and the later levels,
    // and UsaConsultaLike, at their defaults.
    for (const auto& [nivel, clave] : {std::pair{&StkNivel1, "Stk_Nivel1"}, std::pair{&StkNivel2, "Stk_Nivel2"},
                                       std::pair{&StkNivel3, "Stk_Nivel3"}, std::pair{&StkNivel4, "Stk_Nivel4"}}) {
        const std::optional<QString> valor = startup::CfgLeida(QLatin1String(clave));
        if (!valor)
            return;
        *nivel = valor->isEmpty() ? QVariant(0) : QVariant(*valor);
    }
    const std::optional<QString> like = startup::CfgLeida(QStringLiteral("UsaConsultaLike"));
    // Only "SI", in any letter case, turns the LIKE search on. Any other value leaves it off.
    if (like)
        m_usaConsultaLike = vb::SameText(*like, u"SI");
}

void Lib_ClsCons3::ConsultaSearch(const QString& sql)
{
    // Runs with default arguments in a local object, so anything the search writes back into them
    // is discarded.
    ArgumentosConsulta argumentos;
    ConsultaSearch(sql, argumentos);
}

// The statement of the lookup; a read it needs that failed builds none.
SentenciaArmada Lib_ClsCons3::ArmaSentencia(const QString& sql, ArgumentosConsulta& a) const
{
    // TopConsArt is read on every search, so a changed setting applies at the next lookup.
    const std::optional<QString> top = startup::CfgLeida(QStringLiteral("TopConsArt"));
    if (!top)
        return {SentenciaArmada::LecturaFallida, {}};
    FuenteConsulta fuente;
    fuente.filas = FilasConsulta(*top);
    fuente.usarMascaras = gUsarMascarasConsultas;
    fuente.rutaMascaras = gRutaMascaraConsultas;
    // The statement builder can ask for a table's columns, which are read on the main connection.
    fuente.columnas = columnasDeTabla;
    return ArmaSentenciaConsulta(sql, a, fuente);
}

void Lib_ClsCons3::ConsultaSearch(const QString& sql, ArgumentosConsulta& a)
{
    const SentenciaArmada armada = ArmaSentencia(sql, a);
    // SinConfigurar returns before anything is cleared, so the previous answer, CampoDevuelto and
    // Checks keep their values.
    if (armada.estado == SentenciaArmada::SinConfigurar) {
        ui::prompter().MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"),
                              ui::style::vbOKOnly + ui::style::vbInformation, QStringLiteral("Aviso al operador"));
        return;
    }
    // Whatever happens to the window, the answer is this lookup's own: a list
    // that cannot be built or loaded must not hand back the previous choice.
    ValorDevuelto = QString();
    Valores.reset();
    // A failed read shows no window and leaves the answer empty; only Checks is reset.
    if (armada.estado == SentenciaArmada::LecturaFallida)
        Checks = false;
    else if (a.TreeView)
        MuestraArbol(armada.sentencia);
    else
        MuestraLista(armada.sentencia, a);
    // After every search that got past SinConfigurar, CampoDevuelto and the caller's CmpsDevueltos
    // are emptied, so the next search must set them again.
    CampoDevuelto.clear();
    if (a.CmpsDevueltos) {
        a.CmpsDevueltos->clear();
        a.CmpsDevueltos.reset();
    }
}

void Lib_ClsCons3::MuestraArbol(const QString& sentencia)
{
    Lib_FrmCons3Tree w;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            w.sql = sentencia;
            w.CampoDevuelto = CampoDevuelto;
            w.CheckBoxes = Checks;
        },
        // A tree whose statement the database refused has been reported:
        // no empty window, and no answer. Only an accepted choice answers.
        [&] { w.Cargar(); },
        [&] {
            // A tree that failed to load or was not accepted leaves the answer empty, as cleared
            // by ConsultaSearch.
            if (!w.CargaFallida() && ui::runModal(w) == QDialog::Accepted) {
                ValorDevuelto = w.ValorDevuelto;
                Valores = w.Valores;
            }
        },
    });
    // Reset even when a step failed, so checkboxes never carry over to the next search.
    Checks = false;
}

void Lib_ClsCons3::MuestraLista(const QString& sentencia, ArgumentosConsulta& a)
{
    Lib_FrmCons3 w;
    // Set from Cargar's result; when true, the whole second batch is skipped, including the modal
    // run.
    bool fallida = false;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            w.StkNivel1 = StkNivel1;
            w.StkNivel2 = StkNivel2;
            w.StkNivel3 = StkNivel3;
            w.StkNivel4 = StkNivel4;
            w.MuestraStock = MuestraStock;
            w.CfgUsaConsultaLIKE = m_usaConsultaLike;
        },
        [&] { w.OrdenarPorLwv = !sentencia.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive); },
        [&] {
            w.FiltroInicial = a.Clave;
            w.CampoBusqueda = a.CampoBusqueda;
        },
        [&] {
            // Filled once from the main database's connection string when never set, then kept for
            // later searches.
            if (gConnString.isEmpty())
                gConnString = startup::gDB().gConnString;
        },
        [&] {
            w.sql = sentencia;
            w.gConnString = gConnString;
            w.CampoDevuelto = CampoDevuelto;
            w.CheckBoxes = Checks;
            w.UsaCantidades = UsaCantidades;
            w.ValoresDefault = a.ValoresDefault;
            w.CmpsDevueltos = a.CmpsDevueltos;
        },
        [&] {
            // A statement the database refused has been reported: no empty
            // window, and no answer.
            w.Cargar();
            fallida = w.CargaFallida();
        },
    });
    if (!fallida) {
        vb::StepRunner(vb::OnError::Skip).run({
            [&] { Cantidades.reset(); },
            [&] {
                // With checkboxes, every row starts unchecked before the window is shown.
                if (Checks)
                    for (int r = 0; r < w.ListView1->rows().rows(); ++r)
                        w.ListView1->rows().setChecked(r, false);
            },
            [&] { ui::runModal(w); },
            [&] {
                // The answer is copied however the window closed; there is no Accepted test as in
                // the tree path.
                Valores = w.Valores;
                Cantidades = w.Cantidades;
                ValorDevuelto = w.ValorDevuelto;
                w.CampoDevuelto.clear();
            },
        });
    }
    // Both paths end here. The window's own Valores and Cantidades are dropped before Descargar,
    // after the service's members have been assigned from them.
    Checks = false;
    w.Valores.reset();
    w.Cantidades.reset();
    w.Descargar();
}

QString Lib_ClsCons3::MuestraOpciones(const QString& Titulo, const QVariantList& Opc, bool checks)
{
    // With checks, each option's first character is a flag: "1Rojo" shows "Rojo" checked and
    // "0Azul" shows "Azul" unchecked. The checked answer goes to Valores and the text returned is
    // "". Without checks, the text is shown whole and the chosen text is returned.
    QString resultado;
    const QVariantList opciones = opcionesDe(Opc);
    Lib_FrmCons3 w;
    preparaListaSimple(w, Titulo, checks);
    qsizetype largo = Titulo.size();
    controls::RowListModel& filas = w.ListView1->rows();
    for (const QVariant& opcion : opciones) {
        // Each option is added in its own step under OnError::Skip, so one option that fails does
        // not keep out the rest.
        vb::StepRunner(vb::OnError::Skip).run({[&] {
            const QString texto = opcion.toString();
            const int fila = filas.appendRow(checks ? texto.mid(1) : texto);
            if (checks)
                filas.setChecked(fila, texto.startsWith(QLatin1Char('1')));
            // The width counts the flag character too, and never falls below the title's length.
            largo = std::max(largo, texto.size());
        }});
    }
    anchoDeLista(w, largo);
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { ui::runModal(w); },
        [&] {
            if (checks)
                Valores = w.Valores;
            else
                resultado = w.ValorDevuelto.toString();
        },
        [&] { w.Descargar(); },
    });
    return resultado;
}

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QStringList&, const QVariantList& Opc)
{
    // Always returns ""; the caller reads the checked options from Valores.
    MuestraOpciones(Titulo, Opc, true);
    return QString();
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QVariantList& Opc)
{
    return MuestraOpciones(Titulo, Opc, false);
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&)
{
    // A missing file gets a message box and returns "" without showing a window.
    if (!startup::ExisteArchivo(QueArchivo)) {
        ui::prompter().MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo
                              + QStringLiteral(" que desea consultar consulta "));
        return QString();
    }
    QString resultado;
    Lib_FrmCons3 w;
    preparaListaSimple(w, Titulo, false);
    qsizetype largo = Titulo.size();
    // Double quotes are removed from the path before opening, so "\"lista.txt\"" opens lista.txt.
    // A file that cannot be opened still shows an empty list.
    QFile archivo(QString(QueArchivo).remove(QLatin1Char('"')));
    if (archivo.open(QIODevice::ReadOnly)) {
        // Lines end in CR LF, CR or LF alike; the last one needs no ending.
        QStringList lineas = vb::fromCp1252(archivo.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // Example: "a\r\nb\n" splits into "a", "b" and "", and the empty last element is dropped.
        if (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        for (const QString& linea : lineas) {
            w.ListView1->rows().appendRow(linea);
            largo = std::max(largo, linea.size());
        }
    }
    anchoDeLista(w, largo);
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { ui::runModal(w); },
        [&] { resultado = w.ValorDevuelto.toString(); },
        [&] { w.Descargar(); },
    });
    return resultado;
}

Lib_ClsCons3& gConsulta()
{
    // A reference taken before resetConsulta must not be used after it; the next call builds a
    // fresh service with default members.
    if (!servicio())
        servicio() = std::make_unique<Lib_ClsCons3>();
    return *servicio();
}

void resetConsulta()
{
    servicio().reset();
}

void CreaMascarasDefault()
{
    // Uses the service's current mask path, so PreparaConsultas sets that path before calling
    // this.
    CreaMascarasDefault(gConsulta().gRutaMascaraConsultas);
}

void PreparaConsultas(const QString& connString, const QString& carpeta)
{
    Lib_ClsCons3& consulta = gConsulta();
    consulta.gConnString = connString;
    consulta.gUsarMascarasConsultas = true;
    // The folder is joined as given, so it needs its trailing separator: "datos/" becomes
    // "datos/consultas.tqf".
    consulta.gRutaMascaraConsultas = carpeta + QStringLiteral("consultas.tqf");
    // Defaults are written only when the file is missing; an existing file is left as it is.
    if (!ExisteArchivoConsulta(consulta.gRutaMascaraConsultas))
        CreaMascarasDefault();
}

} // namespace lookups
