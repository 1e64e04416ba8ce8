#pragma once

#include "platform/ado/Errors.h"
#include "platform/vb/VbError.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ado {
class Connection;
}

namespace db {

class DB_Dll;

// One transaction of a save on the connection of `db` (its gCnn()).
//
// Owned or joined. With no transaction open on the connection, the object
// begins one and owns it. When the caller already holds one (or holds one
// the link has lost), the object joins it: it never commits nor rolls back
// the caller's transaction, and a failure it meets is left to the owner.
//
// Begin: the constructor. A link found dead is mended by the connection as
// the begin runs; a begin that loses the link is tried once more, as nothing
// was open. A begin that still fails raises vb::VbError and leaves nothing
// open.
//
// Commit: confirma() never raises; it answers whether the save stands.
//  - owned: true once committed. A commit that fails (refused by the server,
//    link lost, disk full) is rolled back, shown in the database class's
//    error box (TratamientoErrores, OK only, titled with `rutina`) unless the
//    object was built with Aviso::Silencio, and answered false. fallo() then
//    holds the error and mensajes() every provider message of the commit,
//    which the connection's Errors hold again after the rollback.
//  - owned, the link lost at the commit: the server may have committed
//    before the link died, so the outcome is unknown here. Given the
//    question `grabada` (does a row only this save wrote stand?), the
//    object asks it on the mended link (pregunta): yes is a commit that
//    stood (true, no box); no is the failure above. When it cannot be
//    asked, or its wait for the old transaction ran out, the state is
//    Incierta and the box says the outcome could not be checked.
//  - joined: true, nothing sent; false (no box: the owner reports it at its
//    own commit) when the caller's transaction is lost.
// Rollback: deshace(), or leaving the scope with an owned transaction neither
// committed nor rolled back. Neither raises; a joined object sends nothing,
// nor does an owned one whose transaction the connection no longer holds
// (closed with it, or ended by other means), even when another is open now.
//
// A transaction that spans several calls (an Oracle script's, begun by one
// script and ended by a later one) is an object its runner keeps between
// the calls.
//
//   db::Transaccion tx(gDB(), QStringLiteral("GrabaAlgo"));
//   ... statements; any failure just leaves the scope (rolled back) ...
//   if (!tx.confirma())
//       return false;        // box shown, nothing stored
class Transaccion {
public:
    enum class Aviso { Caja, Silencio };
    enum class Estado { Abierta, Unida, Confirmada, Deshecha, Perdida, Incierta };
    // Asked on a mended link; raises vb::VbError when it cannot be answered.
    using Comprobacion = std::function<bool(ado::Connection&)>;

    Transaccion(DB_Dll& db, const QString& rutina, Aviso aviso = Aviso::Caja);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    bool confirma(const Comprobacion& grabada = {});
    void deshace();

    // Asks `grabada` once the server has ended the session of the link the
    // connection last mended (a commit in flight there has ended one way or
    // the other: on PostgreSQL no read waits for it), at read committed, the
    // session's level restored after: its read waits for the locks a
    // transaction still ending holds on the rows it wrote, where a dirty read
    // would answer before that transaction ended. Raises vb::VbError when it
    // cannot be answered, or when that session outlived the command time-out.
    static bool pregunta(ado::Connection& cnn, const Comprobacion& grabada);

    // Perdida while the link has lost the transaction (owned or joined).
    Estado estado() const;
    bool propia() const { return m_propia; }
    // The connection still holds the transaction this object began or
    // joined (lost or not), and not one opened after it ended.
    bool vigente() const;
    const std::optional<vb::VbError>& fallo() const { return m_fallo; }
    const QList<ado::Error>& mensajes() const { return m_mensajes; }

private:
    void comienza();
    void anotaFallo(const vb::VbError& error);
    bool quedoGrabada(const Comprobacion& grabada);

    DB_Dll& m_db;
    ado::Connection& m_cnn;
    QString m_rutina;
    Aviso m_aviso;
    bool m_propia;
    Estado m_estado;
    quint64 m_numero = 0; // the connection's number of the transaction
    std::optional<vb::VbError> m_fallo;
    QList<ado::Error> m_mensajes;
};

} // namespace db
