#include "startup/ControlAcceso.h"

#include "startup/Formatting.h"
#include "startup/GlobalModule.h"
#include "startup/StatementBuilder.h"
#include "startup/TransactionScript.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "db/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "platform/win/AppSettings.h"
#include "platform/win/Clock.h"
#include "platform/win/ProgramFolder.h"

namespace startup {

namespace {

// The columns of the login row and their widths in Control_Acceso: a longer
// host, user or program name is cut, so that the row is never lost.
struct ColumnaAcceso {
    const char* nombre;
    int ancho;
};
constexpr int kColumnas = 6;
constexpr ColumnaAcceso kColumnasAcceso[kColumnas] = {
    {"Maquina", 128}, {"Usuario", 128}, {"Formulario", 255}, {"Tarea", 100}, {"Ingreso", 20}, {"NombreUsuario", 128},
};

const QString kSinTarea = QStringLiteral("*SINTAREA");
const QString kNoRegistra = QStringLiteral("*NOREGISTRA");

QString ahora()
{
    return vb::Format(win::now(), FmtFecha() + QLatin1Char(' ') + FmtHora());
}

QString normalizado(const QString& texto)
{
    return vb::Trim(texto).toUpper();
}

// What the suite's alias table (avrelon.ini, section [AliasProgramas], keyed
// by executable name) says of a program: the name its logins are recorded
// under, "*SINTAREA" (recorded without a task) or "*NOREGISTRA" (not
// recorded); empty for a program without an entry.
QString alias(const QString& programa)
{
    return win::appSetting(QStringLiteral("AliasProgramas"), programa);
}

// The task of a user without a menu option for this program.
QString tareaSinOpcion()
{
    db::DB_Dll& db = gDB();
    const QString programa = win::executableName();
    if (vb::SameText(programa, u"TOLVARIS"))
        return QStringLiteral("Menu Principal");
    if (vb::SameText(db.gUsuario, db.gDBName) || vb::SameText(db.gUsuario, UsuarioSupervisor()))
        return programa;
    return QString();
}

// The name of the menu option of the user that runs this program. A read
// that failed (its box has told) counts as no task: the login is still
// recorded, under no task rather than one guessed for it.
QString buscaTarea(const QString& formulario)
{
    db::DB_Dll& db = gDB();
    QString sql = QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ")
        + QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ")
        + QStringLiteral(" WHERE (TA_TAREAS.USUARIO = '") + db::TextoEnLiteral(gUsuarioLogeado)
        + QStringLiteral(" ') AND (TA_MENU.Proceso LIKE '%") + db::TextoEnLiteral(formulario) + QStringLiteral("%')");
    QString tarea;
    bool hallada = false;
    ado::Recordset rs;
    const db::Lectura lectura =
        db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (lectura == db::Lectura::Fallida)
        return QString();
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            if (lectura != db::Lectura::ConFilas)
                return;
            tarea = gUtil().ValorCampo(rs[QStringLiteral("Nombre")]).toString();
            hallada = true;
        },
        [&] { db.CierraRecordset(rs); },
    });
    return hallada ? tarea : tareaSinOpcion();
}

// The Id the database gave the row this connection inserted last (the
// session's own identity, never the table's highest Id), read straight on the
// connection.
long idInsertado()
{
    ado::Recordset rs = gDB().gCnn().Execute(QStringLiteral("SELECT @@IDENTITY"));
    const long id = rs.Eof() ? 0 : rs.fields().Item(0).Value().toLongLong();
    if (id == 0)
        throw vb::VbError(vb::errnum::BofOrEof, QStringLiteral("La base de datos no devolvió el número de la fila insertada"));
    return id;
}

// A row whose Id is unknown is found at exit by the values it was inserted with.
QString condicionDeFila(const QString (&valores)[kColumnas])
{
    QStringList partes;
    for (int i = 0; i < kColumnas; ++i)
        partes << QString::fromLatin1(kColumnasAcceso[i].nombre) + QStringLiteral(" = ") + db::Literal(valores[i]);
    return partes.join(QStringLiteral(" AND "));
}

void avisaSinIdentidad(const vb::VbError& e)
{
    ui::prompter().MsgBox(QStringLiteral("No se pudo leer el número del registro de acceso: ") + e.description(),
                          ui::style::vbCritical + ui::style::vbOKOnly, QStringLiteral("Aviso al Operador!"));
}

// What the login row records, and whether it is recorded at all.
struct LoginRow {
    QString formulario;
    QString tarea;
    bool registra = true;
    bool buscarTarea = true;
    QString fila; // the row's values as a condition, for an exit that lacks its Id
};

// The alias table may rename the program, record it without a task, or not at all.
void aplicaAlias(LoginRow& login)
{
    const QString entrada = alias(login.formulario);
    if (vb::SameText(entrada, kNoRegistra))
        login.registra = false;
    else if (vb::SameText(entrada, kSinTarea))
        login.buscarTarea = false;
    else if (!entrada.isEmpty())
        login.formulario = entrada;
}

// Collects the row's column/value pairs for the statement builder.
void preparaFila(LoginRow& login)
{
    gFilaControlAcceso.clear();
    gSentencias = QStringList{QString()};
    const QString texto = QStringLiteral("'");
    QString valores[kColumnas] = {normalizado(gSistema().NombreEquipo()), normalizado(gUsuarioLogeado),
                                  normalizado(login.formulario), normalizado(login.tarea), ahora(), gUsuarioLogeado};
    for (int i = 0; i < kColumnas; ++i)
        valores[i] = valores[i].left(kColumnasAcceso[i].ancho);
    login.fila = condicionDeFila(valores);
    for (int i = 0; i < kColumnas; ++i)
        AgregaCampoValor(QString::fromLatin1(kColumnasAcceso[i].nombre), valores[i], texto, i == 0);
}

// The identity the login row got, read inside the insert's transaction.
QVariant identidadInsertada(ado::Connection& cnn)
{
    const QVariant id = cnn.Execute(QStringLiteral("SELECT @@IDENTITY AS ID")).value(QStringLiteral("ID"));
    return id.toLongLong() > 0 ? id : QVariant();
}

// Whether a row of CONTROL_ACCESO meets `condicion`, read at read committed:
// asked once the link died at a commit.
bool hayFila(ado::Connection& cnn, const QString& condicion, const QVariantList& valores)
{
    return cnn
               .Execute(QStringLiteral("SELECT COUNT(*) AS CUANTAS FROM CONTROL_ACCESO WITH (READCOMMITTEDLOCK) "
                                       "WHERE ")
                            + condicion,
                        valores)
               .value(QStringLiteral("CUANTAS"))
               .toLongLong()
        > 0;
}

// Asked once the link died at the insert's commit: a row under the identity
// this insert got is this run's.
bool filaGrabada(ado::Connection& cnn, const QVariant& id)
{
    return hayFila(cnn, QStringLiteral("ID = ?"), QVariantList{id});
}

// Runs the insert as a script (which tells its failure or unknown outcome);
// `id` receives the identity the row got, when it could be read.
ResultadoScript insertaFila(QVariant& id)
{
    QString condicion;
    AgregaSentencia(gCamposSQL, gSentencias, QStringLiteral("Control_Acceso"), false, condicion, false);
    bool huboError = true;
    long nativo = 0;
    QString script;
    QString mensaje;
    const SalidaScript salida = GActualizarDatoScript(gSentencias, huboError, nativo, false, false, script, mensaje,
                                                      true, PreguntaScript{identidadInsertada, filaGrabada});
    id = salida.marca;
    return salida.resultado;
}

// Keeps the inserted row's Id, or, when it cannot be read, its values. A row
// whose commit is unknown is kept the same way: an exit finds it if it stands.
void tomaIdentidad(const QString& fila, const QVariant& id, ResultadoScript resultado)
{
    gFilaControlAcceso = fila;
    gIdControlAcceso = id.toLongLong();
    if (!id.isNull() || resultado == ResultadoScript::Incierto)
        return;
    try {
        gIdControlAcceso = idInsertado();
    } catch (const vb::VbError& e) {
        gIdControlAcceso = 0;
        avisaSinIdentidad(e);
    }
}

// Asked once the link died at the exit's commit: this run's row (`fila`, a
// condition) holds the exit time this exit wrote.
bool egresoGrabado(ado::Connection& cnn, const QString& fila, const QString& egreso)
{
    return hayFila(cnn, QStringLiteral("EGRESO = ? AND ") + fila, QVariantList{egreso});
}

// Writes the exit time in its own transaction, whose commit is asked about
// when its answer is lost. Answers the failure to show, empty once it stands.
QString escribeEgreso(const QString& sql, const db::Transaccion::Comprobacion& grabado)
{
    db::DB_Dll& db = gDB();
    try {
        db::Transaccion tx(db, QStringLiteral("RegistraEgreso"), db::Transaccion::Aviso::Silencio);
        QString sentencia = sql;
        long filas = 0;
        // The statement routine reports nothing itself: its failure is in the
        // connection's Errors, taken before the rollback clears them.
        db.EjecutaConsultaSQL(sentencia, filas);
        const ado::Errors& errores = db.gCnn().errors();
        if (errores.Count() > 0)
            return errores.Item(0).Description;
        return tx.confirma(grabado) ? QString() : tx.fallo()->description();
    } catch (const vb::VbError& e) {
        return e.description();
    }
}

} // namespace

QString UsuarioSupervisor()
{
    return win::appSetting(QStringLiteral("Inicio"), QStringLiteral("UsuarioSupervisor"),
                           QStringLiteral("SUPERVISOR TARQUEL MC"));
}

void RegistraAcceso(const QString& Formulario)
{
    LoginRow login;
    ResultadoScript resultado = ResultadoScript::Fallido;
    QVariant id;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            login.formulario = Formulario.isEmpty() ? win::executableName() : Formulario;
            gUsuarioLogeado = gDB().gUsuario;
        },
        [&] { aplicaAlias(login); },
        [&] {
            if (login.registra && login.buscarTarea)
                login.tarea = buscaTarea(login.formulario);
        },
        [&] {
            if (login.registra)
                preparaFila(login);
        },
        [&] {
            if (login.registra)
                resultado = insertaFila(id);
        },
        [&] {
            if (login.registra && resultado != ResultadoScript::Fallido)
                tomaIdentidad(login.fila, id, resultado);
        },
    });
}

void RegistraEgreso()
{
    // Without its Id, this run's row is the latest open one holding the
    // values it was inserted with.
    const bool sinId = gIdControlAcceso == 0 && !gFilaControlAcceso.isEmpty();
    const QString fila = sinId
        ? QStringLiteral("(SELECT MAX(ID) FROM CONTROL_ACCESO WHERE EGRESO IS NULL AND ") + gFilaControlAcceso
            + QLatin1Char(')')
        : QString::number(gIdControlAcceso);
    const QString egreso = ahora();
    const QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = ")
        + db::Literal(egreso) + QStringLiteral(" WHERE EGRESO IS NULL AND ") + QStringLiteral(" ID = ") + fila;
    // Once the exit time is written the row is no longer open: the question
    // finds it by its Id or its values.
    const QString propia = sinId ? gFilaControlAcceso : QStringLiteral("ID = ") + QString::number(gIdControlAcceso);
    const QString fallo =
        escribeEgreso(sql, [&](ado::Connection& cnn) { return egresoGrabado(cnn, propia, egreso); });
    if (!fallo.isEmpty())
        ui::prompter().MsgBox(fallo, ui::style::vbOKOnly);
}

void FinalizaSesion()
{
    RegistraEgreso();
    releaseSessionObjects();
}

} // namespace startup
