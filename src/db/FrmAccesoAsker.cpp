/*
 * Shows the frmAcceso dialog modally to ask for connection data, filled with the caller's current
 * values and with SQL Server chosen as the platform. On accept it copies the fields back through
 * the reference parameters; on cancel it leaves them as they were. The single static asker refuses
 * a nested request while its dialog is open.
 */
#include "db/FrmAccesoAsker.h"

#include "db/DB_Dll.h"
#include "db/frmAcceso.h"
#include "platform/ui/ModalRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace db {

bool FrmAccesoAsker::PideConexion(DB_Dll& caller, QString& dbName, QString& servidor, QString& usuario,
                                  QString& password, int& plataforma)
{
    if (m_abierto)
        return false;
    // The rollback clears the flag on every exit, an exception from the dialog included, so a
    // later request can open it again.
    const QScopedValueRollback abierto(m_abierto, true);
    frmAcceso form(caller.mainObject());
    form.TxtDbName->setText(dbName);
    form.TxtServidor->setText(servidor);
    form.TxtUserId->setText(usuario);
    form.TxtUserPassword->setText(password);
    form.CboPlataformaDB->setCurrentIndex(SqlServer);
    ui::runModal(form);
    // On a cancel, every out parameter keeps the value it came in with.
    if (!form.Aceptar)
        return false;
    dbName = form.TxtDbName->text();
    servidor = form.TxtServidor->text();
    usuario = form.TxtUserId->text();
    password = form.TxtUserPassword->text();
    plataforma = form.CboPlataformaDB->currentIndex();
    return true;
}

FrmAccesoAsker& frmAccesoAsker()
{
    static FrmAccesoAsker asker;
    return asker;
}

} // namespace db
