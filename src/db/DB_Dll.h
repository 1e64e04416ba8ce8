#pragma once

#include "db/Lectura.h"
#include "platform/ado/Connection.h"
#include "platform/ado/PreparedStatement.h"
#include "platform/ado/Recordset.h"

#include "platform/vb/StepRunner.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace dravont2 {
class Util;
}

namespace db {

class ConnectionAsker;
class Transaccion;

// The one way into the suite's database: one object holds one connection.
//
// Some operations work on the main object (gDB) rather than on the object
// they run on: the administrator check and the connection-error text of
// OpenServerADODB and the credentials of ReintentaConectar. The owner of the
// objects (the global module) tells each of them which object is the main one
// with setMain(); an object that was never told is its own main object.
class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    void setMain(DB_Dll* mainObject);
    DB_Dll& mainObject();

    // Asks for a file to open: the chosen path, or nullopt when cancelled.
    // The suite library's file dialog unless replaced; an empty chooser counts
    // as a cancel.
    using FileChooser = std::function<std::optional<QString>(const QString& title, const QString& filter)>;

    // ---- public fields -------------------------------------------------
    FileChooser CmdDlg;
    bool gOpenFlag = false;
    QVariant gIgnoraPassWord;           // read as a Boolean; empty is False
    ado::Connection& gCnn();            // created on first use
    ado::Recordset glrcs;               // kept for the suite's programs; unused here
    QVariant gCursorLocation;           // kept for the suite's programs; unused here
    QString gProveedor;
    QString gDsn;                       // kept for the suite's programs; unused here
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;
    bool ParametrosSQL = false;         // kept for the suite's programs; unused here
    short gTQTimeOut = 0;               // kept for the suite's programs; unused here

    // ---- connection ------------------------------------------------------
    void OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                         bool ValidaAdmin, bool MuestraError);
    void ReintentaConectar();
    // The error is the link to the server lost (a transaction lost with it
    // included), as the connection's one rule (ado::Connection::LinkLost)
    // reads its Errors.
    bool EsConexionPerdida(const vb::VbError& error);
    // The operator's answer to an error box. Once the link has lost the
    // transaction no answer can help: Retry and Ignore are taken as Abort, so
    // the routine is left and the transaction's owner rolls back.
    int RespuestaUtil(int respuesta);
    // Every error box of the program is asked through here: the database
    // class's own, AvisoError's and the suite library's (Util::MuestraError,
    // through the gate the start-up registers on the main object). `caja`
    // shows the box for `error` and answers, and the answer passes
    // RespuestaUtil. One failure, one box: a statement the connection refused
    // because the transaction was already lost, once that loss has had its
    // box, asks nothing and answers Abort.
    int CajaDeError(const vb::VbError& error, const std::function<int()>& caja);
    void OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD);
    static QString pJETOLEDB40();
    static QString pJETOLEDB35();
    static QString pSQLOLEDB();

    // The connection string the object's fields describe.
    QString ArmaConnectionString() const;

    // ---- record look-ups -------------------------------------------------
    // A look-up answers ConFilas (the row exists), SinFilas or Fallida.
    Lectura ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"),
                         ado::Recordset* Lrcs = nullptr, int Tipodato = 8,
                         const QString& Condicion = {}, bool SoloLectura = false);
    Lectura ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"),
                       ado::Recordset* Lrcs = nullptr, int Tipodato = 8,
                       const QString& Condicion = {}, bool SoloLectura = true);
    // The one "record exists" look-up under the two above: opens the
    // statement on the main connection as it stands (no Oracle rewriting, no
    // reconnection) and tells whether it holds a row. `sentencia` writes the
    // statement and adds the values it binds. With `Lrcs` the caller's
    // recordset is left open on the row (with its own cursor and lock types
    // unless `SoloLectura`). A failure asks the "Aviso al Operador" box once;
    // Retry reads again, any other answer is Fallida.
    Lectura BuscaFila(const std::function<QString(QVariantList&)>& sentencia, ado::Recordset* Lrcs, bool SoloLectura);
    // The field of the first row: an empty text when there is no row, Null
    // (nothing assigned) when the connection is not open. With IgnoraError a
    // failure of the statement's building asks nothing.
    DatoLeido DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                        const QString& CampoDevuelto,
                        const QString& Campo = QStringLiteral("Codigo"), int Tipodato = 8,
                        const QString& Condicion = {}, bool UsaTrim = true,
                        bool IgnoraError = false);

    // ---- field-type classes ----------------------------------------------
    static bool adodate(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);

    // ---- recordsets and statements ----------------------------------------
    void CierraRecordset(ado::Recordset& LrcsTemp);
    // Accept their arguments and do nothing, as the suite's class always did.
    void QConsulta(const QString& TB, ado::Recordset* Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay, const QString& SQLWHERE);
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1,
                       const QString& gCnnString, const QString& CampoDevuelto2,
                       const QString& CampoDevuelto3);

    // ---- name routines ---------------------------------------------------
    static QString stSTF(QString& rsName, int rnPart);
    static QString AddBrackets(const QString& rObjName);
    static QString StripConnect(const QString& rsTblName);
    static QString StripBrackets(const QString& rsObjName);
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(const QString& rsFileName);

    // The statement text is written back into the caller's variable
    // (administrator marker removed, confidentiality views applied). After the
    // call a caller tests mainObject().gCnn().errors(): a count above 0 means
    // the statement failed; nothing is shown.
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected,
                            ado::Recordset* Lrcs = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL);
    // A statement read once to run many times with new values bound to its
    // "?" markers (the rows of a long posting, inside the caller's
    // transaction): the administrator marker leaves the text, the Oracle
    // dialect is applied once. Nothing is shown; on a failure the result is
    // empty and the connection's Errors tell why.
    std::unique_ptr<ado::PreparedStatement> PreparaSentencia(const QString& SentenciaSQL);
    // Runs it as EjecutaConsultaSQL runs a text: nothing is shown, the caller
    // tests mainObject().gCnn().errors() afterwards.
    void EjecutaPreparada(ado::PreparedStatement& Sentencia, const QVariantList& Valores, long& RecordsAffected);
    // As EjecutaConsultaSQL, but shows unexpected errors in a plain message.
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected,
                             ado::Recordset* Lrcs = nullptr);
    // Opens the caller's recordset on the statement (on Conexionactiva when
    // given). The statement, with the confidentiality views applied, is
    // written back into the caller's variable. Parametros are bound to its
    // "?" markers in order. A refusal has one box: Retry reads again, Ignore
    // and Abort answer Fallida and leave the recordset closed.
    Lectura AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs,
                        ado::Connection* Conexionactiva = nullptr,
                        long CursorType = ado::adOpenForwardOnly,
                        long LockType = ado::adLockReadOnly,
                        long Options = ado::adCmdUnspecified, bool ConvOracle = true,
                        const QVariantList& Parametros = {});

    // ---- Oracle dialect and confidentiality views --------------------------
    QString ORACLE_Dicc(const QString& Valor);
    // Whether the connection string chooses Oracle: the one test of Oracle.
    bool EsConexionOracle();
    QString SS_TSinonimos(const QString& sql);
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    // `ValorDefault` is written into the statement as an SQL expression.
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const std::optional<QString>& ValorDefault = std::nullopt);
    // Adds the column when the table exists, the column does not and Agregar
    // is true; always answers true.
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                    bool PermiteNulos, const std::optional<QString>& ValorDefault = std::nullopt);

    // ---- literals and searches -------------------------------------------
    // Text of an SQL literal: "@" a number, "'" a quoted text, any other
    // marker the value's own text.
    QString SQLValue(const QVariant& Valor, const QString& Tipo);
    // The caller's condition receives the extended condition of the article rule.
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = {}, QString* Condicion = nullptr);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = {},
                         const std::optional<QString>& Condicion = std::nullopt);
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                               const QVariant& Tipo, const QString& Condicion);

    // ---- error box and log -------------------------------------------------
    QVariant ArchivoErrores() const;
    void setArchivoErrores(const QVariant& value);
    // Shows the error (18, Abort/Retry/Ignore with the critical icon, when no
    // buttons are given), appends a line to the error log and returns the
    // answer; 0 without a box for error number 0.
    short TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones = std::nullopt,
                             std::optional<QString> Rutina = std::nullopt);

private:
    dravont2::Util& util();
    int AvisoOperador(const vb::VbError& error);
    bool RechazadaPorPerdida(const vb::VbError& error);
    vb::ErrorReporter reporter(const QString& rutina);
    // connection
    bool PideConexion();
    bool ReintentaApertura(const vb::VbError& error, bool MuestraError, bool& retried);
    void ValidaAdministrador(bool ValidaAdmin, bool MuestraError);
    QString ConnectionErrorText();
    bool EligeArchivoLocal();
    bool ClausulaPassword(QString& clausula);
    // statements
    bool RecuperaConexionPerdida(short& contador);
    void QuitaMarcaAdmin(QString& SentenciaSQL);
    void EjecutaSentencia(QString& SentenciaSQL, long& RecordsAffected, ado::Recordset* Lrcs);
    void AnotaFallo(const vb::VbError& error);
    QString DescartaSentencia(QString& Sentencia);
    void EjecutaScriptOracle(QString& Script, long& RecordsAffected);
    void EjecutaSentenciasScript(QString& Script, long& RecordsAffected);
    void EjecutaSentenciaScript(const QString& Sentencia, long& RecordsAffected);
    bool HayTransaccionScript();
    void ComienzaTransaccionScript();
    void ConfirmaTransaccionScript();
    void DeshaceTransaccionScript();
    // look-ups, searches, log
    QVariant PrimerValor(const QString& sql, const QString& columna);
    QString RutaLogErrores();

    std::unique_ptr<ado::Connection> m_cnn;
    // The transaction an Oracle script began (SET TRANSACTION), kept until a
    // script's COMMIT or ROLLBACK ends it, which may come in a later run.
    // Declared after the connection, so it ends first.
    std::unique_ptr<Transaccion> m_transaccionScript;
    // The lost transaction (its number on the connection) whose loss has
    // had its box; none once a box is shown with no transaction lost.
    std::optional<quint64> m_perdidaAvisada;
    std::unique_ptr<dravont2::Util> m_util;
    DB_Dll* m_main = nullptr;
};

} // namespace db
