#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace db {

class DB_Dll;

// "Control de Acceso": asks for the database connection, offers the
// connections registered in "BASES.TXT", registers a typed connection after a
// test login through the main database object, and makes a desktop shortcut.
// The opener sets the four texts, shows it modally, then reads Aceptar, the
// texts and the platform.
class frmAcceso : public QDialog {
public:
    explicit frmAcceso(DB_Dll& gDB, QWidget* parent = nullptr);

    bool Aceptar = false;

    QList<QLabel*> Label1;
    QGroupBox* framAcceso;
    QLineEdit* TxtUserId;
    QLineEdit* TxtUserPassword;
    QLineEdit* TxtDbName;
    QLineEdit* TxtServidor;
    QComboBox* CboPlataformaDB;
    QLineEdit* TxtPuerto;
    QListWidget* lstBases;
    QPushButton* bcAceptar;
    QPushButton* bcCancelar;
    QPushButton* CmdRegistrar;
    QPushButton* CmdLineaComando;

    void llenarlist();
    // A test login on the main object's connection: true when it opened
    // (it is closed again). Values go into the string quoted.
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Base, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    // Runs the command line (program and arguments, no shell) and waits for
    // its end, letting window events run meanwhile. False, with
    // "Error al ejecutar el comando" in ErrDevuelto, when it cannot start.
    static bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    void DatosBase(const QString& nombre);
    void AsignarDatosBase();
    void MensajeInicial(QLineEdit* caja);

    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void lstBases_DblClick();

    // Esc answers as "Cancelar".
    void reject() override;

private:
    void creaControles();
    void creaCampos();
    void distribuyeControles();
    void conectaEventos();
    void Form_Load();
    QString rutaBases() const;
    // Steps of "Registrar" after the duplicate check.
    void PruebaYRegistra(const QString& nombre, const QString& servidorParte);
    void IniciaODBC(const QString& servidorParte);

    DB_Dll& m_gDB;
    QString mServidorRegistrado;
    QString mBaseRegistrada;
    QVariant mPuertoRegistrado;
};

} // namespace db
