#include "lookups/Lib_FrmCons3Tree.h"

#include "lookups/ClausulasSentencia.h"
#include "db/DB_Dll.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace lookups {

namespace {

constexpr int kRolClave = Qt::UserRole;
constexpr int kNivelesPropagados = 6;

vb::ErrorReporter avisoDe(const QString& rutina)
{
    return [rutina](const vb::VbError& e) { return startup::AvisoError(e, std::nullopt, rutina); };
}

QString claveDe(const QTreeWidgetItem* nodo)
{
    return nodo->data(0, kRolClave).toString();
}

QString textoDe(const QVariant& valor)
{
    return dravont2::Util().ValorCampo(valor).toString();
}

} // namespace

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
    CmbSearch->setEditable(true);
    CmbSearch->setInsertPolicy(QComboBox::InsertAlphabetically);
    CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    controls::Move(CmbSearch, 0, 0, 5895, 315);
    CmbSearch->lineEdit()->installEventFilter(this);
    TreeV = new QTreeWidget(picFields);
    TreeV->setHeaderHidden(true);
    TreeV->setRootIsDecorated(true);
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
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nodo, int) {
        if (m_programa == 0)
            TreeV_NodeCheck(nodo);
    });
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

QString Lib_FrmCons3Tree::Codigo(const QTreeWidgetItem* nodo)
{
    return claveDe(nodo).mid(1);
}

// ---- building ------------------------------------------------------------------

void Lib_FrmCons3Tree::Cargar()
{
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
    ++m_programa;
    TreeV->clear();
    --m_programa;
    m_nodos.clear();
    m_porClave.clear();
    m_porClaveSinCaso.clear();
}

QTreeWidgetItem* Lib_FrmCons3Tree::agregaNodo(const QString& clave, const QString& texto, QTreeWidgetItem* padre)
{
    if (m_porClave.contains(clave))
        throw vb::VbError(35602, QStringLiteral("La clave no es única en la colección: ") + clave);
    ++m_programa;
    // Nodes grow under a root that joins the tree once it is built, so the
    // view hears of one insertion instead of one per row.
    auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem();
    nodo->setText(0, texto);
    nodo->setData(0, kRolClave, clave);
    if (CheckBoxes)
        nodo->setCheckState(0, Qt::Unchecked);
    --m_programa;
    m_nodos.push_back(nodo);
    m_porClave.insert(clave, nodo);
    const QString sinCaso = clave.toCaseFolded();
    if (!m_porClaveSinCaso.contains(sinCaso))
        m_porClaveSinCaso.insert(sinCaso, nodo);
    return nodo;
}

// The node with the longest key that begins the new key, letter case
// ignored, the first added among equals: every leading part is looked up
// once, longest first, instead of comparing with every node.
QTreeWidgetItem* Lib_FrmCons3Tree::padreAutomatico(const QString& clave) const
{
    const QString sinCaso = clave.toCaseFolded();
    for (qsizetype largo = sinCaso.size() - 1; largo >= 1; --largo) {
        const auto hallado = m_porClaveSinCaso.constFind(sinCaso.left(largo));
        if (hallado != m_porClaveSinCaso.constEnd())
            return hallado.value();
    }
    return nullptr;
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
    std::vector<QVariantList> filas;
    db::DB_Dll& base = startup::gDB();
    QTreeWidgetItem* raiz = nullptr;
    vb::StepRunner(vb::OnError::Report, avisoDe(rutina)).run({
        [&] { vaciaArbol(); },
        [&] { raiz = agregaNodo(QStringLiteral("A"), QStringLiteral("Consulta..."), nullptr); },
        [&] {
            if (familias)
                sql = SentenciaFamilias();
        },
        [&] { base.AbrirRecordset(sql, rs, &base.gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
        [&] {
            // All rows are read in one block before the first node is added.
            const ado::Fields campos = rs.fields();
            for (; !rs.Eof(); rs.MoveNext()) {
                QVariantList fila;
                for (int c = 0; c < std::min(campos.Count(), 3); ++c)
                    fila.append(campos.Item(c).Value());
                filas.push_back(std::move(fila));
            }
        },
        [&] { base.CierraRecordset(rs); },
    });
    // A row that cannot be added is asked about: Retry tries it again,
    // Ignore skips it, anything else leaves the tree as built so far.
    for (std::size_t i = 0; i < filas.size();) {
        const QVariantList& fila = filas[i];
        try {
            const QString codigo = textoDe(fila.value(0));
            const QString clave = QLatin1Char('A') + codigo;
            QTreeWidgetItem* padre = nullptr;
            if (familias) {
                const QVariant relativo = fila.value(2);
                const QString clavePadre = QLatin1Char('A') + (relativo.isNull() ? QString() : relativo.toString());
                padre = m_porClave.value(clavePadre);
                if (!padre)
                    throw vb::VbError(35601, QStringLiteral("No se encontró el elemento: ") + clavePadre);
            } else {
                padre = padreAutomatico(clave);
            }
            agregaNodo(clave, codigo + QStringLiteral(" - ") + textoDe(fila.value(1)), padre);
            ++i;
        } catch (const vb::VbError& error) {
            const int respuesta = startup::AvisoError(error, std::nullopt, rutina);
            if (respuesta == ui::answer::vbIgnore)
                ++i;
            else if (respuesta != ui::answer::vbRetry)
                break;
        }
    }
    if (raiz) {
        ++m_programa;
        TreeV->addTopLevelItem(raiz);
        raiz->setExpanded(true);
        --m_programa;
    }
}

// ---- searching -------------------------------------------------------------------

void Lib_FrmCons3Tree::CmbSearch_Change()
{
    const QString buscado = CmbSearch->currentText();
    for (QTreeWidgetItem* nodo : m_nodos) {
        const QString texto = nodo->text(0);
        const qsizetype guion = texto.indexOf(QLatin1Char('-'));
        const QString codigo = guion < 0 ? QString() : vb::Trim(texto.left(guion));
        const QString descripcion = vb::Trim(guion < 0 ? texto : texto.mid(guion + 1));
        if (codigo.startsWith(buscado, Qt::CaseInsensitive) || descripcion.startsWith(buscado, Qt::CaseInsensitive)) {
            TreeV->setCurrentItem(nodo);
            TreeV->scrollToItem(nodo);
            return;
        }
    }
}

void Lib_FrmCons3Tree::NuevaBusqueda()
{
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            const QString texto = QString(CmbSearch->currentText()).replace(QLatin1Char('\''), QStringLiteral("''"));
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
        if (codigo == F(5)) {
            NuevaBusqueda();
            return true;
        }
        if (codigo == Down || codigo == Up || codigo == PageDown || codigo == PageUp) {
            TreeV->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- checks and answer ---------------------------------------------------------------

void Lib_FrmCons3Tree::TreeV_NodeCheck(QTreeWidgetItem* nodo)
{
    const Qt::CheckState estado = nodo->checkState(0);
    ++m_programa;
    std::vector<std::pair<QTreeWidgetItem*, int>> pendientes{{nodo, 0}};
    while (!pendientes.empty()) {
        const auto [actual, nivel] = pendientes.back();
        pendientes.pop_back();
        if (nivel == kNivelesPropagados)
            continue;
        for (int i = 0; i < actual->childCount(); ++i) {
            actual->child(i)->setCheckState(0, estado);
            pendientes.emplace_back(actual->child(i), nivel + 1);
        }
    }
    --m_programa;
}

QVariant Lib_FrmCons3Tree::buscaValor(const QString& tabla, const QString& columna, const QString& codigo,
                                      bool& hallado)
{
    ado::Recordset rs;
    hallado = startup::gDB().ExisteEnTabla(tabla, codigo, columna, &rs, 8, QString(), true);
    return hallado ? dravont2::Util().ValorCampo(rs[CampoDevuelto]) : QVariant();
}

void Lib_FrmCons3Tree::aceptaUno()
{
    QTreeWidgetItem* nodo = TreeV->currentItem();
    if (!nodo)
        throw vb::VbError(91, QStringLiteral("No hay un elemento seleccionado"));
    const QString codigo = Codigo(nodo);
    bool hallado = false;
    if (CampoDevuelto.compare(QLatin1String("IDFAMILIA"), Qt::CaseInsensitive) == 0) {
        const QVariant v = buscaValor(QStringLiteral("@admin_V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), codigo, hallado);
        ValorDevuelto = hallado ? v : QVariant(QString());
    } else if (CampoDevuelto.compare(QLatin1String("IDPOSICION"), Qt::CaseInsensitive) == 0) {
        const QVariant v = buscaValor(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), codigo, hallado);
        ValorDevuelto = hallado ? v : QVariant(QString());
    } else if (CampoDevuelto.compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0) {
        QVariant v = buscaValor(QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO"), codigo, hallado);
        if (!hallado)
            v = buscaValor(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"), codigo, hallado);
        ValorDevuelto = hallado ? v : QVariant(QString());
    }
}

void Lib_FrmCons3Tree::aceptaMarcados()
{
    const bool porCodigo = CampoDevuelto.compare(QLatin1String("IDFAMILIA"), Qt::CaseInsensitive) == 0
        || CampoDevuelto.compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0;
    const bool posiciones = CampoDevuelto.compare(QLatin1String("IDPOSICION"), Qt::CaseInsensitive) == 0;
    if (!Valores)
        Valores = QStringList();
    for (QTreeWidgetItem* nodo : m_nodos) {
        if (nodo->checkState(0) != Qt::Checked)
            continue;
        if (porCodigo) {
            Valores->append(vb::Trim(Codigo(nodo)));
        } else if (posiciones) {
            bool hallado = false;
            const QVariant v = buscaValor(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), Codigo(nodo), hallado);
            if (hallado)
                Valores->append(v.toString());
        }
    }
}

void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    const bool completo = vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("CmdAceptar_Click"))).run({
        [&] {
            if (CheckBoxes)
                aceptaMarcados();
            else
                aceptaUno();
        },
    });
    if (completo)
        QDialog::accept();
}

void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::reject();
}

void Lib_FrmCons3Tree::reject()
{
    CmdCancelar_Click();
}

void Lib_FrmCons3Tree::CmdNueva_Click()
{
    vb::StepRunner(vb::OnError::Skip).run({[&] {
        if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
            ArmarTreeVFamilias();
        else
            ArmarTreeVAutomatico();
    }});
}

} // namespace lookups
