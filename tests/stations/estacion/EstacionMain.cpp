// One station of the many-station run: its own process and connection,
// saving, cancelling and handing off quotes on request lines picked at
// random, and posting delivery notes of those lines' articles to stock,
// and writing what it was told of each action, one line each:
//   <action> <voucher id> <told: stored | refused | unknown> [<request lines>]
// with action S (save), A (cancel), H (hand-off) or P (posting). The last
// line counts the actions a lock of another station refused:
//   # <saves> <refused by a lock> <others> <refused by a lock> <postings> <refused by a lock>
// Usage: estacion_cotizaciones PROGRAM_FOLDER SERVER STATION SECONDS SEED LOG
#include "../CuentasEstacion.h"

#include "purchase_requests/GuardadoCotizacion.h"
#include "purchase_requests/TipoCotizacion.h"
#include "numbering/ast.h"
#include "startup/GlobalModule.h"
#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/stock_posting/ActualizaStock.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace {

using purchase_requests::Resultado;

const QString kBloqueo = QStringLiteral("Lock request time out");
// The box of a commit whose outcome could not be learnt.
const QString kIncierta = QStringLiteral("no se pudo comprobar si quedó grabada");

// Nobody sits at a station of the run: every box is answered Abort (OK
// where that is the only button) and remembered, for the refusals a lock
// caused to be counted.
class SinOperador : public ui::Prompter {
public:
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        bloqueada = bloqueada || prompt.contains(kBloqueo);
        incierta = incierta || prompt.contains(kIncierta);
        return ui::answer::vbAbort;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override
    {
        return std::nullopt;
    }
    bool bloqueada = false;
    bool incierta = false;
};

using Cuentas = CuentasEstacion;

class Estacion {
public:
    Estacion(QString cuenta, quint64 semilla, QTextStream& log)
        : m_cuenta(std::move(cuenta)), m_azar(semilla), m_log(log)
    {
        ui::setPrompter(&m_cajas);
    }
    ~Estacion() { ui::setPrompter(nullptr); }

    void unaAccion()
    {
        m_cajas.bloqueada = false;
        m_cajas.incierta = false;
        const quint32 dado = m_azar.bounded(5);
        try {
            if (dado < 2)
                graba();
            else if (dado == 4)
                postea();
            else
                cambiaUnaPendiente(dado == 2);
        } catch (const vb::VbError& e) {
            // a read before the action refused: nothing was tried
            m_cajas.bloqueada = e.description().contains(kBloqueo);
        }
    }

    const Cuentas& cuentas() const { return m_cuentas; }

private:
    ado::Connection& cnn() { return startup::gDB().gCnn(); }

    static QString dicho(Resultado r)
    {
        if (r == Resultado::Hecha)
            return QStringLiteral("stored");
        return r == Resultado::Incierta ? QStringLiteral("unknown") : QStringLiteral("refused");
    }

    std::vector<std::tuple<qint64, QString, QString>> lineasPendientes()
    {
        ado::Recordset rs = cnn().Execute(QStringLiteral(
            "SELECT ID, IDARTICULO, DESCRIPCION, CANTIDAD FROM SOLICITUDCPRADET WHERE ESTADO = 1 ORDER BY ID"));
        std::vector<std::tuple<qint64, QString, QString>> pendientes;
        for (; !rs.Eof(); rs.MoveNext())
            pendientes.emplace_back(rs.value(QStringLiteral("ID")).toLongLong(),
                                    rs.value(QStringLiteral("IDARTICULO")).toString(),
                                    rs.value(QStringLiteral("DESCRIPCION")).toString());
        return pendientes;
    }

    // A new quote over one to three pending lines (often those another
    // station is after: the lines are few).
    void graba()
    {
        const auto pendientes = lineasPendientes();
        if (pendientes.empty())
            return;
        QString sucursal, numero, letra;
        short modifica = 0;
        if (numbering::Obtener_Nro_Comprobante(purchase_requests::kTipoCotizacion, sucursal, numero, letra, modifica,
                                               true, QString(), QString(), QStringLiteral("C_MV_CPTE"))
            != numbering::ResultadoPropuesta::Propuesto)
            return;
        purchase_requests::Cotizacion c{sucursal + numero + letra, m_cuenta, m_cuenta, QStringLiteral("   1"),
                                        false, {}, {}};
        QStringList lineas;
        const int cuantas = 1 + int(m_azar.bounded(3));
        for (int i = 0; i < cuantas; ++i) {
            const auto& [id, codigo, descripcion] = pendientes[m_azar.bounded(quint32(pendientes.size()))];
            if (lineas.contains(QString::number(id)))
                continue;
            lineas << QString::number(id);
            purchase_requests::Aporte aporte;
            aporte.lineas = {id};
            c.articulos.push_back({codigo, descripcion, QStringLiteral("1"), {aporte}});
        }
        purchase_requests::GuardadoCotizacion guardado(startup::gDB(), m_cmnCptes, [this](const vb::VbError& e) {
            return m_cajas.MsgBox(e.description(), 0, QString());
        });
        const Resultado r = guardado.graba(c);
        ++m_cuentas.grabaciones;
        m_cuentas.grabacionesBloqueadas += m_cajas.bloqueada ? 1 : 0;
        m_log << "S " << c.id << ' ' << dicho(r) << ' ' << lineas.join(QLatin1Char(',')) << '\n';
        m_log.flush();
        if (r == Resultado::Hecha)
            registraNumero(sucursal, numero, letra);
    }

    void registraNumero(const QString& sucursal, const QString& numero, QString letra)
    {
        QString sentencia;
        numbering::ActualizaNumeracion(purchase_requests::kTipoCotizacion, QStringLiteral("COMPRAS"), sucursal,
                                       QString::number(numero.toLongLong() + 1), letra, false, sentencia, false,
                                       false);
    }

    // A pending quote cancelled, or handed off to the purchase order
    // program (which marks it finished, as the sibling program does).
    void cambiaUnaPendiente(bool anula)
    {
        ado::Recordset rs = cnn().Execute(QStringLiteral(
            "SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE TC = 'SCOT' AND ANULADA = 0 AND FINALIZADO = 0"));
        QStringList pendientes;
        for (; !rs.Eof(); rs.MoveNext())
            pendientes << rs.value(QStringLiteral("IDCOMPROBANTE")).toString();
        if (pendientes.isEmpty())
            return;
        const QString id = pendientes[int(m_azar.bounded(quint32(pendientes.size())))];
        purchase_requests::GuardadoCotizacion guardado(startup::gDB(), m_cmnCptes, [this](const vb::VbError& e) {
            return m_cajas.MsgBox(e.description(), 0, QString());
        });
        const Resultado r = anula ? guardado.anula(id, std::nullopt) : finaliza(id);
        ++m_cuentas.otras;
        m_cuentas.otrasBloqueadas += m_cajas.bloqueada ? 1 : 0;
        m_log << (anula ? "A " : "H ") << id << ' ' << dicho(r) << '\n';
        m_log.flush();
    }

    // A delivery note of this station's own numbering, one to three rows of
    // pending lines' articles (kits: their inputs go to an input voucher,
    // whose number every station takes from the one book), posted at once.
    void postea()
    {
        const auto pendientes = lineasPendientes();
        if (pendientes.empty())
            return;
        const int filas = 1 + int(m_azar.bounded(3));
        m_grilla.setCols(101);
        m_grilla.setRows(1);
        m_grilla.setRows(filas + 1);
        for (int f = 1; f <= filas; ++f) {
            const auto& linea = pendientes[m_azar.bounded(quint32(pendientes.size()))];
            m_grilla.setTextMatrix(f, 0, std::get<1>(linea));
            m_grilla.setTextMatrix(f, 5, QStringLiteral("UN"));
            m_grilla.setTextMatrix(f, 7, QString::number(1 + m_azar.bounded(4)));
            for (const int cero : {19, 20, 61})
                m_grilla.setTextMatrix(f, cero, QStringLiteral("0"));
        }
        const QString id = QStringLiteral("0001%1X").arg(m_cuenta.mid(1).toLongLong() * 1000000 + ++m_remitos, 8, 10,
                                                         QLatin1Char('0'));
        vouchers::ClsCmnCptes cmn; // reads the settings of the open database
        vouchers::ParametrosStock p;
        vouchers::ActualizaStock(cmn, m_grilla, QStringLiteral("RM"), id, QStringLiteral("0"),
                                 QStringLiteral("09/03/2024"), p);
        ++m_cuentas.posteos;
        m_cuentas.posteosBloqueados += m_cajas.bloqueada ? 1 : 0;
        const QString dicho = !p.HayError ? QStringLiteral("stored")
            : m_cajas.incierta            ? QStringLiteral("unknown")
                                          : QStringLiteral("refused");
        m_log << "P " << id << ' ' << dicho << '\n';
        m_log.flush();
    }

    Resultado finaliza(const QString& id)
    {
        try {
            db::Transaccion tx(startup::gDB(), QStringLiteral("Finaliza"));
            long cambiadas = 0;
            cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET FINALIZADO = 1 WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? "
                                         "AND ANULADA = 0 AND FINALIZADO = 0"),
                          QVariantList{id}, &cambiadas);
            if (cambiadas == 0)
                return Resultado::NoPendiente;
            if (tx.confirma())
                return Resultado::Hecha;
            return tx.estado() == db::Transaccion::Estado::Incierta ? Resultado::Incierta : Resultado::Fallida;
        } catch (const vb::VbError& e) {
            m_cajas.bloqueada = m_cajas.bloqueada || e.description().contains(kBloqueo);
            return Resultado::Fallida;
        }
    }

    QString m_cuenta;
    QRandomGenerator m_azar;
    QTextStream& m_log;
    SinOperador m_cajas;
    vouchers::ClsCmnCptes m_cmnCptes;
    controls::FlexGrid m_grilla;
    long m_remitos = 0;
    Cuentas m_cuentas;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fputs("usage: estacion_cotizaciones PROGRAM_FOLDER SERVER STATION SECONDS SEED LOG\n", stderr);
        return 2;
    }
    win::setProgramFolder(args[1]);
    QFile archivo(args[6]);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fputs("cannot write the log\n", stderr);
        return 2;
    }
    QTextStream log(&archivo);
    db::DB_Dll& db = startup::gDB();
    startup::gUsuarioLogeado = args[3];
    startup::gUNegocio = QStringLiteral("   1");
    startup::gCaja = QStringLiteral("1");
    startup::gPeriodo = 2024;
    Estacion estacion(args[3], args[5].toULongLong(), log);
    db.gServidor = args[2];
    db.gDBName = QStringLiteral("GESTION");
    db.gUsuario = args[3];
    db.gUserPassWord = QStringLiteral("sin uso");
    db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
    if (!db.gOpenFlag) {
        std::fputs("cannot open the database\n", stderr);
        return 1;
    }
    const QDeadlineTimer fin(args[4].toLongLong() * 1000);
    while (!fin.hasExpired())
        estacion.unaAccion();
    const Cuentas& c = estacion.cuentas();
    log << "# " << c.grabaciones << ' ' << c.grabacionesBloqueadas << ' ' << c.otras << ' ' << c.otrasBloqueadas
        << ' ' << c.posteos << ' ' << c.posteosBloqueados << '\n';
    return 0;
}
