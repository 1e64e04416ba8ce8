// Saving the quote request being built (or re-saving a loaded one) and
// cancelling a saved one.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/ColumnasListas.h"
#include "purchase_requests/LineasPendientes.h"
#include "purchase_requests/Transaccion.h"

#include "numbering/ast.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "db/ErrorLog.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/win/Clock.h"

#include <QLabel>

#include <optional>

namespace purchase_requests {

namespace {

using controls::ListItem;

const QString kTituloUsuario = QStringLiteral("Aviso al Usuario");

QString codigoArticulo(const QString& codigo)
{
    return startup::gUtil().FormateaCodigo(codigo, 25);
}

// The action log never stops the save; a failure of it goes to the log file.
void anotaFalloAcciones(const QString& id)
{
    const ado::Errors& errores = startup::gDB().gCnn().errors();
    if (errores.Count() == 0)
        return;
    db::ErrorLogFile(startup::ArchivoAvisoError())
        .append(db::LineaLogErrores(QStringLiteral("- cmdGuardar_Click"),
                                    QStringLiteral("Acciones de la solicitud de cotización ") + id + QStringLiteral(": ")
                                        + errores.Item(0).Description,
                                    0));
}

} // namespace

vouchers::ClsCmnCptes& FrmAvrelon::cmnCptes()
{
    if (!mCmnCptes)
        mCmnCptes = std::make_unique<vouchers::ClsCmnCptes>();
    return *mCmnCptes;
}

QString FrmAvrelon::idCotizacion() const
{
    return campo("SUCURSAL")->text() + campo("NUMERO")->text() + campo("LETRA")->text();
}

void FrmAvrelon::cmdGuardar_Click()
{
    if (ui::BusyGuard::busy(this))
        return;
    if (!HayArticulosMarcados()) {
        ui::prompter().MsgBox(QStringLiteral("Acción cancelada!!!\r\nNo se encontraron artículos seleccionados para la "
                                             "solicitud de cotización."),
                              ui::style::vbInformation + ui::style::vbOKOnly, kTituloUsuario);
        return;
    }
    if (!Datosvalidos())
        return;
    if (grabaCotizacion(idCotizacion()))
        refrescaTrasGrabar();
}

// One transaction: the header, the ticked rows, the request lines they took
// and the action row. A new quote whose id is already stored is refused (it
// belongs to another station); a loaded one is saved again only while it is
// still pending. Abort rolls everything back and leaves the window as it was.
bool FrmAvrelon::grabaCotizacion(const QString& id)
{
    ado::Connection& cnn = startup::gDB().gCnn();
    const QString cuenta = campo("cuenta")->text();
    const QString nombre = lblProv->text();
    const QString ccosto = startup::gUtil().FormateaCodigo(campo("CCOSTO")->text(), 4);
    const bool reGraba = !mCotizacionCargada.isEmpty() && mCotizacionCargada.compare(id, Qt::CaseInsensitive) == 0;
    std::optional<Transaccion> tx;
    bool libre = false;
    vb::StepRunner pasos(vb::OnError::Report, [this](const vb::VbError& e) { return MuestraError(e, QString()); });
    pasos.onLeave([&] { tx.reset(); });
    if (!pasos.run({
            [&] { tx.emplace(cnn); },
            [&] {
                long borradas = 0;
                if (reGraba) {
                    cnn.Execute(QStringLiteral("DELETE C_MV_CPTE WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? "
                                               "AND ANULADA = 0 AND FINALIZADO = 0"),
                                QVariantList{id}, &borradas);
                    libre = borradas > 0;
                } else {
                    ado::Recordset rs = cnn.Execute(
                        QStringLiteral("SELECT COUNT(*) AS CUANTAS FROM C_MV_CPTE WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
                        QVariantList{id});
                    libre = rs.value(QStringLiteral("CUANTAS")).toLongLong() == 0;
                }
            },
        }))
        return false;
    if (!libre) {
        tx.reset();
        rechazaGrabacion(id, reGraba);
        return false;
    }

    std::vector<vb::Step> escritura;
    if (reGraba) {
        escritura.push_back([&] {
            cnn.Execute(QStringLiteral("DELETE C_MV_CPTEINSUMOS WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"), QVariantList{id});
        });
    }
    escritura.push_back([&] {
        cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC,IDCOMPROBANTE,CUENTA,NOMBRE,FECHA,CCOSTO) "
                                   "VALUES ('SCOT',?,?,?,?,?)"),
                    QVariantList{id, cuenta, nombre, win::now().date(), ccosto});
    });
    // An insert answered Ignore leaves its request lines pending.
    const int filas = LvwArt->ListItems().Count();
    std::vector<char> grabada(static_cast<std::size_t>(filas) + 1, 0);
    for (int i = 1; i <= filas; ++i) {
        ListItem* fila = LvwArt->ListItems().Item(i);
        if (!fila->Checked())
            continue;
        escritura.push_back([&, fila, i] {
            cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC,IDCOMPROBANTE,CUENTA,IDARTICULO,DESCRIPCION,"
                                       "CANTIDAD) VALUES('SCOT',?,?,?,?,?)"),
                        QVariantList{id, cuenta, codigoArticulo(fila->SubItems(kColCodigo)),
                                     fila->SubItems(kColDescripcion).left(99),
                                     startup::gUtil().ValorMoneda(fila->SubItems(kColCantidad)).toDouble()});
            grabada[i] = 1;
        });
    }
    // A loaded quote took its lines when it was first saved.
    for (int i = 1; i <= filas && !reGraba; ++i) {
        ListItem* fila = LvwArt->ListItems().Item(i);
        if (!fila->Checked())
            continue;
        escritura.push_back([&, fila, i] {
            if (!grabada[i])
                return;
            const QString clave = ProcedenciaCotizacion::claveArticulo(fila->SubItems(kColCodigo),
                                                                       fila->SubItems(kColDescripcion));
            for (const Aporte& a : mProcedencia.aportes(clave))
                tomaLineas(cnn, id, a.lineas);
        });
    }
    escritura.push_back([&] {
        if (reGraba)
            cnn.Execute(QStringLiteral("DELETE V_MV_CPTEACCIONES WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
                        QVariantList{id});
    });
    escritura.push_back([&] {
        cmnCptes().ActualizaBuchon(QStringLiteral("SCOT"), id, QStringLiteral("0"), true, false, false);
        anotaFalloAcciones(id);
    });
    escritura.push_back([&] { tx->confirma(); });
    if (!pasos.run(escritura))
        return false;
    registraNumero();
    return true;
}

// The number is recorded as used outside the transaction, after the commit.
void FrmAvrelon::registraNumero()
{
    QString letra = campo("LETRA")->text();
    QString sentencia;
    numbering::ActualizaNumeracion(QStringLiteral("SCOT"), QStringLiteral("COMPRAS"), campo("SUCURSAL")->text(),
                                   QString::number(static_cast<qint64>(vb::Val(campo("NUMERO")->text())) + 1), letra,
                                   false, sentencia, false, false);
}

void FrmAvrelon::rechazaGrabacion(const QString& id, bool reGraba)
{
    if (reGraba) {
        ui::prompter().MsgBox(QStringLiteral("La solicitud de cotización número: ") + id
                                  + QStringLiteral(" fue anulada o finalizada en otro puesto; no se grabó."),
                              ui::style::vbExclamation + ui::style::vbOKOnly, kTituloUsuario);
        vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) { return MuestraError(e, QString()); })
            .run({[this] { CargaCotizacionesPendientes(); }, [this] { CargaCotizacionesAnuladas(); }});
        return;
    }
    // Another station saved this number first: it stays used, the header
    // moves on and the quote being built is kept for a new save.
    registraNumero();
    NuevoNumeroCotizacion();
    vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) { return MuestraError(e, QString()); })
        .run({[this] { CargaCotizacionesPendientes(); }});
    ui::prompter().MsgBox(QStringLiteral("La solicitud de cotización número: ") + id
                              + QStringLiteral(" ya fue grabada en otro puesto; no se grabó.\r\nSe propone el número: ")
                              + idCotizacion() + QStringLiteral(". Vuelva a grabar."),
                          ui::style::vbExclamation + ui::style::vbOKOnly, kTituloUsuario);
}

// After the commit: a failure drawing the lists can no longer undo the save.
void FrmAvrelon::refrescaTrasGrabar()
{
    vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) { return MuestraError(e, QString()); })
        .run({
            [this] { CargaCotizacionesPendientes(); },
            [this] { NuevoNumeroCotizacion(); },
            [this] { QuitaArticulosMarcados(); },
            [this] { mProcedencia.podaMarcas(); },
            [this] { ArmaVistas(); },
            [this] { LimpiaCotizacion(); },
        });
}

void FrmAvrelon::cmdAnular_Click()
{
    if (ui::BusyGuard::busy(this))
        return;
    const QString id = idCotizacion();
    if (ui::prompter().MsgBox(QStringLiteral("¿Confirma la anulación de la solicitud de cotización número: ") + id
                                  + QStringLiteral(" ?"),
                              ui::style::vbYesNo + ui::style::vbQuestion, QStringLiteral("ATENCIÓN"))
        != ui::answer::vbYes)
        return;
    long anuladas = 0;
    vb::StepRunner pasos(vb::OnError::Report, [this](const vb::VbError& e) { return MuestraError(e, QString()); });
    const bool hecho = pasos.run({[&] {
        startup::gDB().gCnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET ANULADA = 1 WHERE TC = 'SCOT' AND "
                                                     "IDCOMPROBANTE = ? AND ANULADA = 0 AND FINALIZADO = 0"),
                                      QVariantList{id}, &anuladas);
    }});
    if (!hecho)
        return;
    // Only a pending quote is cancelled: one finished or cancelled meanwhile
    // is left as it is.
    if (anuladas == 0)
        ui::prompter().MsgBox(QStringLiteral("La solicitud de cotización número: ") + id
                                  + QStringLiteral(" ya no está pendiente (fue anulada o finalizada en otro puesto)."),
                              ui::style::vbExclamation + ui::style::vbOKOnly, kTituloUsuario);
    pasos.run({
        [this] { CargaCotizacionesPendientes(); },
        [this] { QuitaArticulosMarcados(); },
        [this] { LimpiaCotizacion(); },
        [this] { CargaCotizacionesAnuladas(); },
    });
}

} // namespace purchase_requests
