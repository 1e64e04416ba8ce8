/*
 * Builds and runs the access dialog. The constructor creates the controls, then Form_Load centres
 * the window and fills the list from the registered-connections file. Picking a row copies that
 * connection's server, port and database into the boxes through DatosBase, which shares the
 * members mServidorRegistrado, mBaseRegistrada and mPuertoRegistrado with AsignarDatosBase and
 * CmdRegistrar_Click. "Registrar" first rejects a name already registered, then runs its steps in
 * order: close, test open through m_gDB, write the registration, start the ODBC tool, close again,
 * and refill the list.
 */
#include "db/frmAcceso.h"

#include "db/AccesoDirecto.h"
#include "db/BaseRegistrada.h"
#include "db/DB_Dll.h"
#include "db/LBM_Common.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Process.h"
#include "platform/win/ProcessEndWatch.h"
#include "platform/win/ProgramFolder.h"

#include "platform/ado/ConnectionString.h"

#include <QComboBox>
#include <QEventLoop>
#include <QProcess>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace db {

namespace {

// Errors the registration passes over: already closed, a service already
// running (as a code and as an HRESULT), and two the server tools raise.
bool esErrorIgnorado(long numero)
{
    return numero == vb::errnum::ObjectClosed || numero == 1056 || numero == -2147023840 || numero == 440
        || numero == 20480;
}

// The object name is set because MensajeInicial picks each box's placeholder by that name.
QLineEdit* caja(QWidget* padre, const char* nombre, const QString& ayuda)
{
    auto* edit = new QLineEdit(padre);
    edit->setObjectName(QLatin1String(nombre));
    edit->setToolTip(ayuda);
    return edit;
}

QPushButton* boton(QWidget* padre, const QString& texto, bool negrita)
{
    // Auto-default is off, so a button that has focus does not become the dialog's default button
    // for the Enter key.
    auto* b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    QFont font = b->font();
    font.setBold(negrita);
    b->setFont(font);
    return b;
}

// The server part of a display name: capitals, cut before its first ":".
QString parteServidor(const QString& servidor)
{
    // For example, " srv1:1521 " becomes "SRV1:1521" and then "SRV1"; a name with no colon is
    // returned whole, in capitals.
    const QString s = vb::Trim(servidor).toUpper();
    const qsizetype dosPuntos = s.indexOf(QLatin1Char(':'));
    return dosPuntos < 0 ? s : s.left(dosPuntos);
}

} // namespace

frmAcceso::frmAcceso(DB_Dll& gDB, QWidget* parent) : QDialog(parent), m_gDB(gDB)
{
    // The controls must exist before Form_Load fills the list and sets the placeholders.
    creaControles();
    Form_Load();
}

// The window's controls: its fields, their places and their events.
void frmAcceso::creaControles()
{
    setWindowTitle(QStringLiteral("Control de Acceso"));
    // With CustomizeWindowHint only the title bar and the close button are kept, so there is no
    // minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);
    creaCampos();
    distribuyeControles();
    conectaEventos();
}

void frmAcceso::creaCampos()
{
    // The two headings are stored in this order: Label1[0] goes above the fields and Label1[1]
    // above the list, as distribuyeControles places them.
    for (const QString& texto : {QStringLiteral("Complete los datos de conexion"),
                                 QStringLiteral("Conexiones registradas")}) {
        auto* label = new QLabel(texto, this);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        Label1 << label;
    }
    framAcceso = new QGroupBox(this);
    TxtUserId = caja(framAcceso, "TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserPassword = caja(framAcceso, "TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtDbName = caja(framAcceso, "TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor = caja(framAcceso, "TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtPuerto = caja(framAcceso, "TxtPuerto", QStringLiteral("Ingrese el Puerto "));
    TxtPuerto->setText(QStringLiteral("1433"));
    lstBases = new QListWidget(this);
    bcAceptar = boton(this, QStringLiteral("Aceptar"), true);
    bcCancelar = boton(this, QStringLiteral("Cancelar"), true);
    CmdRegistrar = boton(this, QStringLiteral("Registrar"), false);
    CmdLineaComando = boton(this, QStringLiteral("Crear Acceso Directo"), false);
}

void frmAcceso::distribuyeControles()
{
    auto* campos = new QGridLayout(framAcceso);
    campos->addWidget(TxtUserId, 0, 0, 1, 2);
    campos->addWidget(TxtUserPassword, 1, 0, 1, 2);
    campos->addWidget(TxtDbName, 2, 0, 1, 2);
    campos->addWidget(TxtServidor, 3, 0, 1, 2);
    campos->addWidget(CboPlataformaDB, 4, 0);
    campos->addWidget(TxtPuerto, 4, 1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1[0], 0, 0, 1, 2);
    grid->addWidget(Label1[1], 0, 2, 1, 2);
    grid->addWidget(framAcceso, 1, 0, 1, 2);
    grid->addWidget(lstBases, 1, 2, 1, 2);
    grid->addWidget(bcAceptar, 2, 0);
    grid->addWidget(bcCancelar, 2, 1);
    grid->addWidget(CmdRegistrar, 2, 2);
    grid->addWidget(CmdLineaComando, 2, 3);
    // The window is fixed at the layout's preferred size, so it cannot be resized.
    setFixedSize(sizeHint());
}

void frmAcceso::conectaEventos()
{
    connect(bcAceptar, &QPushButton::clicked, this, [this] { bcAceptar_Click(); });
    connect(bcCancelar, &QPushButton::clicked, this, [this] { bcCancelar_Click(); });
    connect(CmdRegistrar, &QPushButton::clicked, this, [this] { CmdRegistrar_Click(); });
    connect(CmdLineaComando, &QPushButton::clicked, this, [this] { CmdLineaComando_Click(); });
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
        // A cleared list reports row -1; that change must not refill the boxes.
        if (fila >= 0)
            AsignarDatosBase();
    });
    // Clicking the row that is already current sends no row change, so this connection re-applies
    // the row and overwrites any edits made in the boxes.
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });
}

void frmAcceso::Form_Load()
{
    // screen() can be null before the window is shown; in that case the dialog keeps its default
    // place.
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    llenarlist();
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(c);
}

QString frmAcceso::rutaBases() const
{
    return ArchivoDelPrograma(QStringLiteral("BASES.TXT"));
}

void frmAcceso::llenarlist()
{
    const QString ruta = rutaBases();
    // A missing file only empties the list; no error box is shown.
    if (!QFileInfo(ruta).isFile()) {
        lstBases->clear();
        return;
    }
    QList<BaseRegistrada> bases;
    const dravont2::Util util;
    // A failure in any of the steps below is passed to Util's error display under the routine name
    // "FormLoad".
    vb::StepRunner runner(vb::OnError::Report, [&](const vb::VbError& e) {
        return util.MuestraError(e, {}, QStringLiteral("FormLoad"));
    });
    runner.run({
        [&] {
            lstBases->clear();
            bases = LeeBasesRegistradas(ruta);
        },
        [&] {
            for (const BaseRegistrada& base : bases) {
                // Records with a blank name are not listed, so each row names a connection.
                if (!vb::Trim(base.nombre).isEmpty())
                    lstBases->addItem(base.nombre);
            }
        },
        [&] {
            // Making the first row current lets the currentRowChanged connection fill the boxes
            // from the first registered connection.
            if (lstBases->count() > 0)
                lstBases->setCurrentRow(0);
        },
    });
}

void frmAcceso::DatosBase(const QString& nombre)
{
    const QString ruta = rutaBases();
    if (!QFileInfo(ruta).isFile())
        return;
    try {
        // The first record whose trimmed name matches wins. When nothing matches, or the file
        // cannot be read, the members keep their earlier values, so callers that need to test for
        // a match clear them first.
        for (const BaseRegistrada& base : LeeBasesRegistradas(ruta)) {
            if (vb::Trim(base.nombre) == vb::Trim(nombre)) {
                mServidorRegistrado = base.servidor;
                mBaseRegistrada = base.base;
                return;
            }
        }
    } catch (const vb::VbError& e) {
        dravont2::Util().MuestraError(e, {}, QStringLiteral("DatosBase"));
    }
}

void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem* actual = lstBases->currentItem();
    if (!actual)
        return;
    DatosBase(vb::Trim(actual->text()));
    // The registered server may carry a port after a colon. For example, "srv1:1521" gives the
    // port "1521" and the server "SRV1". Without a colon, the server is used exactly as stored.
    const qsizetype dosPuntos = mServidorRegistrado.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) {
        mPuertoRegistrado = mServidorRegistrado.mid(dosPuntos + 1);
        mServidorRegistrado = vb::Trim(mServidorRegistrado.left(dosPuntos)).toUpper();
    }
    TxtServidor->setText(mServidorRegistrado);
    // User and password are cleared so the operator types them for the newly chosen connection.
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(mBaseRegistrada);
    TxtPuerto->setText(mPuertoRegistrado.toString());
}

// The cue is a placeholder shown while the box is empty, never its value:
// a box left empty hands on an empty text.
void frmAcceso::MensajeInicial(QLineEdit* c)
{
    // Only the four text boxes pass through here. The password box falls to the last branch, so it
    // shows no placeholder.
    const QString nombre = c->objectName();
    if (nombre == QLatin1String("TxtUserId"))
        c->setPlaceholderText(QStringLiteral("Ingrese el usuario"));
    else if (nombre == QLatin1String("TxtDbName"))
        c->setPlaceholderText(QStringLiteral("ingrese el nombre de la base de datos"));
    else if (nombre == QLatin1String("TxtServidor"))
        c->setPlaceholderText(QStringLiteral("ingrese el nombre del servidor e instancia"));
    else
        c->setPlaceholderText(QString());
}

void frmAcceso::bcAceptar_Click()
{
    // The opener reads this flag after the modal run to learn which button closed the dialog.
    Aceptar = true;
    QDialog::accept();
}

void frmAcceso::bcCancelar_Click()
{
    Aceptar = false;
    QDialog::reject();
}

void frmAcceso::reject()
{
    // Esc and the close button come here. bcCancelar_Click calls QDialog::reject directly, not
    // this override, so there is no recursion.
    bcCancelar_Click();
}

void frmAcceso::lstBases_DblClick()
{
    // The boxes are filled from the clicked row before accepting, so the opener reads that row's
    // data.
    AsignarDatosBase();
    bcAceptar_Click();
}

void frmAcceso::CmdRegistrar_Click()
{
    const QString servidorParte = parteServidor(TxtServidor->text());
    // For example, database "ventas" on server "srv1:1521" gives the name "VENTAS / SRV1".
    const QString nombre = vb::Trim(TxtDbName->text()).toUpper() + QStringLiteral(" / ") + servidorParte;
    // Cleared so that only a match found by DatosBase leaves it non-empty, which marks the
    // connection as already registered.
    mServidorRegistrado.clear();
    DatosBase(nombre);
    if (!vb::Trim(mServidorRegistrado).isEmpty()) {
        ui::prompter().MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "),
                              ui::style::vbInformation, QStringLiteral("Atencion"));
        return;
    }
    for (QLineEdit* c : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
        c->setText(vb::Trim(c->text()));
    // The password is trimmed but not checked against valorNoRegistrable; only the server, user
    // and database are.
    for (const QLineEdit* c : {TxtServidor, TxtUserId, TxtDbName}) {
        if (BaseRegistrada::valorNoRegistrable(c->text())) {
            ui::prompter().MsgBox(kMensajeComa, ui::style::vbExclamation, QStringLiteral("Atencion"));
            return;
        }
    }
    PruebaYRegistra(nombre, servidorParte);
}

void frmAcceso::PruebaYRegistra(const QString& nombre, const QString& servidorParte)
{
    bool conectado = true;
    const std::vector<vb::Step> pasos{
        [&] {
            if (m_gDB.gOpenFlag)
                m_gDB.gCnn().Close();
        },
        [&] {
            m_gDB.gServidor = TxtServidor->text();
            m_gDB.gUsuario = TxtUserId->text();
            m_gDB.gUserPassWord = TxtUserPassword->text();
            m_gDB.gDBName = TxtDbName->text();
            m_gDB.OpenServerADODB(false, ado::adUseClient, QString(), true, true);
            // gOpenFlag after the open attempt decides whether registration goes on. conectado
            // stays true if this step raises before the assignment.
            conectado = m_gDB.gOpenFlag;
        },
        [&] {
            GrabaBaseRegistrada(nombre, TxtDbName->text(), TxtUserId->text(), QString(), TxtServidor->text(),
                                QString(), false);
        },
        [&] { IniciaODBC(servidorParte); },
        [&] { m_gDB.gCnn().Close(); },
        [&] { llenarlist(); },
    };
    constexpr std::size_t kODBC = 3;
    // The index moves by hand: each step that ends normally, or raises one of the ignored errors,
    // passes the connection check and moves to the next step.
    for (std::size_t i = 0; i < pasos.size();) {
        try {
            pasos[i]();
        } catch (const vb::VbError& e) {
            if (!esErrorIgnorado(e.number())) {
                // A negative number is written as it is; a positive one gets a leading space, so 5
                // appears as " 5".
                const QString numero = e.number() < 0 ? QString::number(e.number())
                                                      : QLatin1Char(' ') + QString::number(e.number());
                ui::prompter().MsgBox(QStringLiteral("SQL Server start failed.  \rSQL-DMO error:  ") + numero
                                          + QLatin1Char(' ') + e.description(),
                                      ui::style::vbOKOnly);
                // A registration that failed does not start the ODBC tool.
                i = i < kODBC ? kODBC + 1 : i + 1;
                continue;
            }
        }
        // This is false only when step 1 ran without raising but left the connection closed.
        // Returning here skips the registration, the close and the list refill.
        if (!conectado) {
            ui::prompter().MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text()
                                      + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                                  ui::style::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
            return;
        }
        ++i;
    }
}

// The suite's ODBC tool, when it is installed next to the program, is told
// the new connection; it runs on its own.
void frmAcceso::IniciaODBC(const QString& servidorParte)
{
    // The tool is started in the program folder and not waited for. Its one argument looks like
    // "Server=SRV1;DB=ventas;", with the database name that step 1 stored in gDBName.
    const QString odbc = ArchivoDelPrograma(QStringLiteral("ODBC.exe"));
    if (!QFileInfo(odbc).isFile())
        return;
    win::startProgram(odbc, {QStringLiteral("Server=") + servidorParte + QStringLiteral(";DB=") + m_gDB.gDBName
                             + QLatin1Char(';')},
                      win::programFolder());
}

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Base, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor)
{
    ado::Connection& cnn = m_gDB.gCnn();
    const QString cadena = QStringLiteral("PROVIDER=") + ado::quoteConnectionValue(Proveedor)
        + QStringLiteral(";Server=") + ado::quoteConnectionValue(Servidor) + QStringLiteral(";Database =")
        + ado::quoteConnectionValue(Base) + QStringLiteral(";UId=") + ado::quoteConnectionValue(Usuario)
        + QStringLiteral(";Pwd=") + ado::quoteConnectionValue(Password) + QStringLiteral(";");
    try {
        // Any open main connection is closed first, and errors from that close are ignored, so the
        // caller loses that connection whatever the answer is.
        if (m_gDB.gOpenFlag)
            cnn.Close();
    } catch (const vb::VbError&) {
    }
    try {
        cnn.Open(cadena, QString(), QString());
    } catch (const vb::VbError&) {
        return false;
    }
    try {
        cnn.Close();
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto)
{
    // The command line is split by QProcess's quoting rules. An empty line gives no program, and
    // pid -1 sends it to the failure branch.
    const QStringList partes = QProcess::splitCommand(Archivo);
    const qint64 pid = partes.isEmpty() ? -1 : win::startProgram(partes.first(), partes.mid(1));
    if (pid <= 0) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    // The end is the child's own exit status (waitpid), whatever code it
    // gives; meanwhile the windows are painted but take no input.
    while (!win::exitCodeOf(pid)) {
        QEventLoop espera;
        const win::ProcessEndWatch fin(pid);
        QObject::connect(&fin, &win::ProcessEndWatch::ended, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // True means only that the program started and ended; its exit code is not looked at.
    return true;
}

void frmAcceso::CmdLineaComando_Click()
{
    try {
        CreaAccesoDirecto();
    } catch (const vb::VbError& e) {
        // The error is shown and the dialog stays open.
        dravont2::Util().MuestraError(e, {}, QStringLiteral("CmdLineaComando_Click"));
    }
}

} // namespace db
