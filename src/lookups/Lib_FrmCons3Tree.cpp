/*
 * The tree lookup window: it builds a tree of codes from the lookup statement, moves to the first
 * node matching what is typed, passes a check down to the nodes below, and on accept leaves the
 * answer in ValorDevuelto or Valores. Cargar empties Valores and picks a builder by whether `sql`
 * names the family view. armaArbol opens the statement and agregaFilas feeds each row to the
 * model. F5 adds a condition to `sql` and loads again, so `sql` and the model are the state shared
 * by loading, searching and answering. CmdAceptar_Click dispatches to aceptaUno or aceptaMarcados
 * by CheckBoxes; cancelling or closing empties the answer.
 */
#include "lookups/Lib_FrmCons3Tree.h"

#include "lookups/ClausulasSentencia.h"
#include "lookups/ModeloArbol.h"
#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/ValueText.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace lookups {

namespace {

// How far a check travels below the node the user checked: nodes down to six levels under it take
// its state, and deeper ones are left as they are.
constexpr int kNivelesPropagados = 6;

// Turns a routine name into the error reporter the step runners use, so every box names the
// routine whose step failed.
vb::ErrorReporter avisoDe(const QString& rutina)
{
    return [rutina](const vb::VbError& e) { return startup::AvisoError(e, std::nullopt, rutina); };
}

// A field's text as UTF-8: the recordset's own bytes, or else its value's
// text (a number's, a date's) as the lists write it, made in `otro`.
QByteArrayView textoDe(const ado::Field& campo, QByteArray& otro)
{
    // Own bytes are returned as a view without copying; otherwise the view points into `otro`,
    // which must outlive it and is overwritten by the next call with the same buffer.
    const QByteArrayView utf8 = campo.Utf8();
    if (!utf8.isNull())
        return utf8;
    otro = vb::ValueText(campo.Value(), vb::TextForm::List).toUtf8();
    return otro;
}

} // namespace

// For each family b, `relative` is the largest shorter code below b's, taken as its parent; e.g.
// for "0102" it is "01", and for "01" nothing qualifies, so it is Null. Ordering by IdFamilia puts
// each parent before its children, so padreFamilia finds it already in the tree.
QString Lib_FrmCons3Tree::SentenciaFamilias()
{
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")
        + QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ")
        + QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
                         "Len(LTrim(RTrim(b.IdFamilia)))) ")
        + QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
                         "ORDER BY IdFamilia");
}

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    controls::setWidth(this, 5910);
    controls::setHeight(this, 4755);
    picFields = new QWidget(this);
    controls::Move(picFields, 0, 0, 5955, 4185);
    CmbSearch = new QComboBox(picFields);
    // A line edit of its own makes the box editable as setEditable does,
    // without building the drop-down list before the user first opens it.
    auto* edicion = new QLineEdit(CmbSearch);
    edicion->setPalette(CmbSearch->palette());
    CmbSearch->setLineEdit(edicion);
    CmbSearch->setInsertPolicy(QComboBox::InsertAlphabetically);
    CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    controls::Move(CmbSearch, 0, 0, 5895, 315);
    // The filter sees the edit's keys before the edit does, so F5 and the arrow keys can be taken
    // in eventFilter.
    CmbSearch->lineEdit()->installEventFilter(this);
    m_modelo = new ModeloArbol(this);
    TreeV = new QTreeView(picFields);
    TreeV->setModel(m_modelo);
    TreeV->setHeaderHidden(true);
    TreeV->setRootIsDecorated(true);
    TreeV->setUniformRowHeights(true);
    controls::Move(TreeV, 0, 330, 5895, 3705);
    Frame1 = new QWidget(this);
    controls::Move(Frame1, 0, 4095, 6180, 615);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    controls::Move(CmdAceptar, 120, 0, 1695, 495);
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    controls::Move(CmdCancelar, 2040, 0, 1695, 495);
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    controls::Move(CmdNueva, 3915, 0, 1695, 495);

    connect(CmbSearch, &QComboBox::editTextChanged, this, &Lib_FrmCons3Tree::CmbSearch_Change);
    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdNueva_Click);
    // A double-click answers as Aceptar does.
    connect(TreeV, &QTreeView::doubleClicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    // Check changes the model reports start the propagation in TreeV_NodeCheck.
    connect(m_modelo, &ModeloArbol::marcadoPorUsuario, this, &Lib_FrmCons3Tree::TreeV_NodeCheck);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

// ---- building ------------------------------------------------------------------

void Lib_FrmCons3Tree::Cargar()
{
    // The steps run in order under the FORM_LOAD reporter; Valores is emptied first so a previous
    // answer does not carry into this load.
    vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("FORM_LOAD"))).run({
        [&] { Valores = QStringList(); },
        [&] { vaciaArbol(); },
        [&] {
            if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
                ArmarTreeVFamilias();
            else
                ArmarTreeVAutomatico();
        },
    });
}

void Lib_FrmCons3Tree::vaciaArbol()
{
    m_modelo->vacia();
}

// The family named by the row's parent code (`relative`), or the root when it
// is Null; a parent not in the tree raises the error of a missing key.
int Lib_FrmCons3Tree::padreFamilia(const ado::Fields& campos) const
{
    // The parent code is field 2; a statement with fewer than three fields uses the text of a Null
    // value instead.
    const QVariant relativo = campos.Count() > 2 ? campos.Item(2).Value() : QVariant();
    const QString codigoPadre = vb::ValueText(relativo, vb::TextForm::List);
    const int padre = m_modelo->nodoDeCodigo(codigoPadre);
    // The thrown error reaches the row's step runner, whose box offers to retry or ignore the row.
    if (padre < 0)
        throw vb::VbError(vb::errnum::ElementNotFound, QStringLiteral("No se encontró el elemento: A") + codigoPadre);
    return padre;
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    armaArbol(QStringLiteral("ArmarTreeVFamilias"), true);
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    armaArbol(QStringLiteral("ArmarTreeVAutomatico"), false);
}

void Lib_FrmCons3Tree::armaArbol(const QString& rutina, bool familias)
{
    ado::Recordset rs;
    db::DB_Dll& base = startup::gDB();
    // Starts as failed, so a run that stops before the open step counts as a failed load and
    // nothing is read.
    db::Lectura lectura = db::Lectura::Fallida;
    vb::StepRunner(vb::OnError::Report, avisoDe(rutina)).run({
        [&] { m_modelo->comienza(CheckBoxes, QStringLiteral("Consulta...")); },
        [&] {
            // The family tree reads the fixed statement from SentenciaFamilias, and `sql` is
            // replaced by it.
            if (familias)
                sql = SentenciaFamilias();
        },
        [&] { lectura = base.AbrirRecordset(sql, rs, &base.gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
    });
    // A refused statement has had its box: the tree stays empty.
    m_cargaFallida = lectura == db::Lectura::Fallida;
    // The recordset holds every row, read in one block when it opened.
    if (!m_cargaFallida) {
        agregaFilas(rs, rutina, familias);
        vb::StepRunner(vb::OnError::Report, avisoDe(rutina)).run({[&] { base.CierraRecordset(rs); }});
    }
    m_modelo->termina();
    // The first node is opened so the top level's children show.
    TreeV->setExpanded(m_modelo->indice(0), true);
}

// A row that cannot be added is asked about: Retry tries it again, Ignore
// skips it, anything else leaves the tree as built so far.
void Lib_FrmCons3Tree::agregaFilas(ado::Recordset& rs, const QString& rutina, bool familias)
{
    const ado::Fields campos = rs.fields();
    const bool conDescripcion = campos.Count() > 1;
    // RecordCount is known here because the whole result was read when the recordset opened.
    m_modelo->reserva(rs.RecordCount());
    // One buffer per field: the code's and the description's views are both held until agrega, so
    // sharing one buffer would overwrite the code with the description.
    QByteArray otroCodigo;
    QByteArray otraDescripcion;
    // Built once: the steps run for every row.
    const std::vector<vb::Step> fila{
        [&] {
            const QByteArrayView codigo = textoDe(campos.Item(0), otroCodigo);
            const int padre = familias ? padreFamilia(campos) : -1;
            const QByteArrayView descripcion =
                conDescripcion ? textoDe(campos.Item(1), otraDescripcion) : QByteArrayView();
            if (familias)
                m_modelo->agrega(codigo, descripcion, padre);
            else
                m_modelo->agregaBajoPrefijo(codigo, descripcion);
        },
        [&] { rs.MoveNext(); },
    };
    vb::StepRunner runner(vb::OnError::Report, avisoDe(rutina));
    while (!rs.Eof()) {
        // run answers false when the user neither retried nor ignored; the loop stops with the
        // nodes added so far kept.
        if (!runner.run(fila))
            break;
    }
}

// ---- searching -------------------------------------------------------------------

void Lib_FrmCons3Tree::CmbSearch_Change()
{
    // Each node's text is split at its first dash: code on the left, description on the right,
    // both trimmed. "0102 - Tornillos" is found by "01" or by "tor"; text with no dash has an
    // empty code. The first match in node order is selected, and an empty search matches the first
    // node.
    const QString buscado = CmbSearch->currentText();
    for (int nodo = 0; nodo < m_modelo->cantidad(); ++nodo) {
        const QString texto = m_modelo->texto(nodo);
        const qsizetype guion = texto.indexOf(QLatin1Char('-'));
        const QString codigo = guion < 0 ? QString() : vb::Trim(texto.left(guion));
        const QString descripcion = vb::Trim(guion < 0 ? texto : texto.mid(guion + 1));
        if (codigo.startsWith(buscado, Qt::CaseInsensitive) || descripcion.startsWith(buscado, Qt::CaseInsensitive)) {
            const QModelIndex indice = m_modelo->indice(nodo);
            TreeV->setCurrentIndex(indice);
            TreeV->scrollTo(indice);
            return;
        }
    }
}

void Lib_FrmCons3Tree::NuevaBusqueda()
{
    // Errors here are skipped without a box. The typed text is escaped before it goes inside the
    // quotes, and each F5 adds to the conditions already in `sql`, narrowing further.
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            const QString texto = db::TextoEnLiteral(CmbSearch->currentText());
            sql = AgregaCondicion(sql, QStringLiteral("Descripcion like '%") + texto + QStringLiteral("%'"));
        },
        [&] { CmbSearch->setEditText(QString()); },
        [&] { Cargar(); },
    });
}

bool Lib_FrmCons3Tree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CmbSearch->lineEdit() && event->type() == QEvent::KeyPress) {
        using namespace controls::vbkey;
        const int codigo = controls::vbKeyCode(*static_cast<QKeyEvent*>(event));
        // F5 is consumed so the edit never sees it.
        if (codigo == F(5)) {
            NuevaBusqueda();
            return true;
        }
        // Paging keys move focus to the tree; returning true keeps them from also changing the
        // box's item.
        if (codigo == Down || codigo == Up || codigo == PageDown || codigo == PageUp) {
            TreeV->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- checks and answer ---------------------------------------------------------------

void Lib_FrmCons3Tree::TreeV_NodeCheck(int nodo)
{
    // The state is read back after the user's change and copied to the nodes below.
    const Qt::CheckState estado = m_modelo->marca(nodo);
    // The nodes below, level by level: their numbers follow their parents'.
    std::vector<int> niveles(m_modelo->cantidad(), -1);
    niveles[nodo] = 0;
    // Nodes are numbered after their parents, so scanning forward from `nodo` meets each parent
    // before its children. With `nodo` 3: node 4 under 3 gets level 1, node 5 under 4 gets level
    // 2, and a node under 2 has no level and is skipped. Nodes under a level-6 node are skipped
    // too.
    for (int n = nodo + 1; n < m_modelo->cantidad(); ++n) {
        const int padre = m_modelo->padre(n);
        if (padre < 0 || niveles[padre] < 0 || niveles[padre] == kNivelesPropagados)
            continue;
        niveles[n] = niveles[padre] + 1;
        m_modelo->marca(n, estado);
    }
}

db::Lectura Lib_FrmCons3Tree::buscaValor(const QString& tabla, const QString& columna, const QString& codigo,
                                         QVariant& valor)
{
    ado::Recordset rs;
    // `valor` is written only when a row was found; with no row or a failed read it keeps what the
    // caller put there.
    const db::Lectura lectura = startup::gDB().ExisteEnTabla(tabla, codigo, columna, &rs, 8, QString(), true);
    if (lectura == db::Lectura::ConFilas)
        valor = startup::gUtil().ValorCampo(rs[CampoDevuelto]);
    return lectura;
}

// The chosen node's value, read by its code: an empty text when no table
// has it. A failed read writes nothing and answers false.
bool Lib_FrmCons3Tree::aceptaUno()
{
    // With nothing selected the error reaches CmdAceptar_Click's box and the window stays open.
    const int nodo = ModeloArbol::nodo(TreeV->currentIndex());
    if (nodo < 0)
        throw vb::VbError(vb::errnum::ObjectNotSet, QStringLiteral("No hay un elemento seleccionado"));
    const QString codigo = m_modelo->codigo(nodo);
    // Starts as empty text, so a code found in no table answers "".
    QVariant valor = QString();
    db::Lectura lectura = db::Lectura::SinFilas;
    if (vb::SameText(CampoDevuelto, u"IDFAMILIA")) {
        lectura = buscaValor(QStringLiteral("@admin_V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), codigo, valor);
    } else if (vb::SameText(CampoDevuelto, u"IDPOSICION")) {
        lectura = buscaValor(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), codigo, valor);
    } else if (vb::SameText(CampoDevuelto, u"CODIGO")) {
        lectura = buscaValor(QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO"), codigo, valor);
        // For CODIGO, MA_CUENTAS is asked only when TA_CCOSTO has no row for the code.
        if (lectura == db::Lectura::SinFilas)
            lectura = buscaValor(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"), codigo, valor);
    } else {
        // Any other CampoDevuelto accepts without touching ValorDevuelto.
        return true;
    }
    if (lectura == db::Lectura::Fallida)
        return false;
    ValorDevuelto = valor;
    return true;
}

// The checked nodes' values added to Valores; a failed read adds none and
// answers false.
bool Lib_FrmCons3Tree::aceptaMarcados()
{
    // Family and CODIGO answers are the nodes' trimmed codes, read from no table; IDPOSICION reads
    // each checked node's value; any other field adds nothing.
    const bool porCodigo = vb::SameText(CampoDevuelto, u"IDFAMILIA") || vb::SameText(CampoDevuelto, u"CODIGO");
    const bool posiciones = vb::SameText(CampoDevuelto, u"IDPOSICION");
    // Built in a copy and stored at the end, so a read failing partway leaves Valores as it was.
    QStringList valores = Valores.value_or(QStringList());
    for (int nodo = 0; nodo < m_modelo->cantidad(); ++nodo) {
        if (m_modelo->marca(nodo) != Qt::Checked)
            continue;
        if (porCodigo) {
            valores.append(vb::Trim(m_modelo->codigo(nodo)));
        } else if (posiciones) {
            QVariant valor;
            const db::Lectura lectura =
                buscaValor(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), m_modelo->codigo(nodo), valor);
            if (lectura == db::Lectura::Fallida)
                return false;
            // A position code with no row adds no value.
            if (lectura == db::Lectura::ConFilas)
                valores.append(vb::ValueText(valor, vb::TextForm::List));
        }
    }
    Valores = valores;
    return true;
}

// A read that failed on the way has had its box: the window stays open
// with its answer as it was.
void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    bool leido = false;
    const bool completo = vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("CmdAceptar_Click"))).run({
        [&] { leido = CheckBoxes ? aceptaMarcados() : aceptaUno(); },
    });
    // The window closes only when the step ran to its end and the chosen read succeeded.
    if (completo && leido)
        QDialog::accept();
}

void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    // ValorDevuelto becomes empty text while the lists become absent, so the caller can tell a
    // cancel from an empty choice.
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::reject();
}

void Lib_FrmCons3Tree::reject()
{
    // Esc and the title bar's close come here too, so each way out empties the answer.
    CmdCancelar_Click();
}

void Lib_FrmCons3Tree::CmdNueva_Click()
{
    // Rebuilds from the current `sql`; unlike Cargar it leaves Valores as it is, and errors
    // escaping the build are skipped without a box.
    vb::StepRunner(vb::OnError::Skip).run({[&] {
        if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
            ArmarTreeVFamilias();
        else
            ArmarTreeVAutomatico();
    }});
}

} // namespace lookups
