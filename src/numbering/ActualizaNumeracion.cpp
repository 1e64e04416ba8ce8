#include "numbering/ast.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "db/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Clock.h"
#include "startup/GlobalModule.h"

namespace numbering {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// What is being recorded, and on which book table.
struct Registro {
    QString tipo;                 // the numbering alias of the voucher type
    const QString& Sucursal;
    const QString& Numero;
    QString& Letra;
    bool DevuelveSQL;
    QString& SentenciasSQL;
    bool RegistraControl;
    bool SoloControl;
};

struct Libro {
    QString tabla;                // V_TA_CPTE or TA_Comprobantes
    QString clave;                // the book's key condition, without WHERE
    bool respetaSoloControl;      // SoloControl only spares V_TA_CPTE's update

    QString sentencia() const
    {
        return QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral("  with(nolock)  WHERE ") + clave;
    }
};

// Saves tried before a conflict is shown: each retry follows another
// station's save, so more than a few in a row is a station gone astray.
constexpr int kIntentosDeGuardado = 3;

// The book's next number only moves forward.
bool avanza(const QVariant& ultimo, vb::Currency numero)
{
    return ultimo.isNull() || startup::gUtil().ValorMoneda(ultimo) < numero;
}

// The update of statement mode. It carries the forward-only guard itself, so
// a script run later or two stations out of order never lower the counter.
QString sentenciaActualiza(const Libro& libro, const QString& columna, const QString& numero)
{
    return QStringLiteral(" UPDATE ") + libro.tabla + QStringLiteral(" SET ") + columna + QStringLiteral(" = ") + numero
        + QStringLiteral(" WHERE ") + libro.clave + QStringLiteral(" AND (") + columna + QStringLiteral(" IS NULL OR ")
        + columna + QStringLiteral(" < ") + numero + QLatin1Char(')');
}

// The used number (one less than the next) for the control table.
void agregaControl(Registro& r, const ado::Recordset& rs)
{
    dravont2::Util& util = startup::gUtil();
    const bool contable = vb::SameText(util.ValorCampo(rs[QStringLiteral("Sistema")]).toString(), u"Contable");
    const bool ordenCompra = vb::SameText(vb::Trim(r.tipo), u"OC");
    if (!contable && !r.RegistraControl && !ordenCompra)
        return;
    const vb::Currency usado = util.ValorMoneda(r.Numero) - vb::Currency::fromScaled(vb::Currency::Scale);
    r.SentenciasSQL += kCrLf + QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (")
        + db::Literal(util.FormateaCodigo(vb::Trim(r.tipo), 4)) + QLatin1Char(',')
        + db::Literal(FormatoSucursal(util.ValorMoneda(r.Sucursal).toDouble())) + QLatin1Char(',')
        + db::Literal(FormatoNumero(usado)) + QLatin1Char(',') + db::Literal(r.Letra) + QStringLiteral(")") + kCrLf;
}

// One save of the book row, in a transaction of its own unless the caller
// holds one. A commit that failed is rolled back and raised, so that the
// routine's box shows it once and its Retry saves again.
bool guarda(ado::Recordset& rs)
{
    db::Transaccion transaccion(startup::gDB(), QStringLiteral("ActualizaNumeracion"),
                                db::Transaccion::Aviso::Silencio);
    rs.Update();
    if (transaccion.confirma())
        return true;
    if (transaccion.fallo())
        throw *transaccion.fallo();
    return false;
}

// Direct mode saves the book row under optimistic locking. When another
// station recorded a number since the row was read, the save is a conflict:
// the row is read again and the counter written only while it still moves
// forward, so the book ends at the higher number. False when the save did
// not stand.
bool guardaContador(const Libro& libro, const QString& columna, vb::Currency numero, ado::Recordset& rs)
{
    for (int intento = 1;; ++intento) {
        rs[columna].setValue(static_cast<qlonglong>(numero.scaled() / vb::Currency::Scale));
        rs[QStringLiteral("fechahora_modificacion")].setValue(win::now());
        try {
            return guarda(rs);
        } catch (const vb::VbError& error) {
            if (error.number() != vb::errnum::RowNotFound || intento == kIntentosDeGuardado)
                throw;
            rs.CancelUpdate();
            EditaOSale(libro.sentencia(), rs);
            if (SinFilas(rs))
                throw; // the book is gone: shown, nothing recorded
        }
        if (!avanza(rs.value(columna), numero))
            return true;
    }
}

// Records the number on the book row the recordset stands on, when the
// book's branch is the voucher's and the number moves the counter forward.
// False when the routine was left on an error.
bool registraEnLibro(vb::StepRunner& runner, Registro& r, const Libro& libro, ado::Recordset& rs)
{
    dravont2::Util& util = startup::gUtil();
    bool mismaSucursal = false;
    bool adelanta = true;
    QString columna;
    const vb::Currency numero = util.ValorMoneda(r.Numero);
    if (!runner.run({
            [&] {
                if (vb::Trim(r.Letra).isEmpty())
                    r.Letra = QStringLiteral("X");
            },
            [&] { columna = ColumnaLetra(r.Letra, QStringLiteral("%1_ULTIMO_NRO")); },
            [&] {
                const QVariant sucursal = rs.value(ColumnaLetra(r.Letra, QStringLiteral("%1_SUC_DEFAULT")));
                mismaSucursal = util.ValorDoble(util.ValorCampo(sucursal)) == util.ValorDoble(r.Sucursal);
            },
        }))
        return false;
    if (!mismaSucursal)
        return true;
    // Only a save step that ran to its end records: Ignore on its failure does not.
    bool guardado = false;
    return runner.run({
        [&] { adelanta = avanza(rs.value(columna), numero); },
        [&] {
            if (r.DevuelveSQL && adelanta && !(libro.respetaSoloControl && r.SoloControl))
                r.SentenciasSQL = sentenciaActualiza(libro, columna, numero.toString());
        },
        [&] {
            if (r.DevuelveSQL)
                agregaControl(r, rs);
        },
        [&] { guardado = r.DevuelveSQL || !adelanta || guardaContador(libro, columna, numero, rs); },
    }) && guardado;
}

// Neither table has the book: an external type hands back nothing; an unknown type is reported.
bool sinLibro(vb::StepRunner& runner, Registro& r, const QString& codigo, ado::Recordset& rs)
{
    return runner.run({
        [&] { EditaOSale(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + codigo, rs); },
        [&] {
            if (SinFilas(rs))
                ui::prompter().MsgBox(
                    QStringLiteral("Error en grabación del Comprobante, no se ha encontrado el comprobante configurado"),
                    ui::style::vbOKOnly + ui::style::vbCritical, QStringLiteral("ATENCION"));
            else if (Verdadero(rs.value(QStringLiteral("Externo"))))
                r.SentenciasSQL.clear();
        },
    });
}

// No book in use for the type and branch: the book selection chooses one,
// as it does for a proposal. A book of another branch stays unused. A
// selection left on an error records nothing on any book.
void eligeTalonario(const QString& tipo, const QString& Sucursal, const QString& Letra)
{
    QString sucursal = Sucursal, numero, letra = Letra, hasta;
    short modifica = 0;
    if (!EligeTalonario(tipo, sucursal, numero, letra, modifica, QString(), QString(), hasta))
        throw LecturaFallida();
}

} // namespace

bool ActualizaNumeracion(const QString& TC, const QString& SistemaCpte, const QString& Sucursal,
                         const QString& Numero, QString& Letra, bool DevuelveSQL, QString& SentenciasSQL,
                         bool RegistraControl, bool SoloControl)
{
    Registro r{QString(), Sucursal, Numero, Letra, DevuelveSQL, SentenciasSQL, RegistraControl, SoloControl};
    QString codigo;
    Libro libro;
    bool hallado = false;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("ActualizaNumeracion")));
    const auto abre = [&](const QString& tabla, const QString& clave, bool respetaSoloControl) {
        return runner.run({
            [&] {
                libro = Libro{tabla, clave, respetaSoloControl};
                EditaOSale(libro.sentencia(), rs);
            },
            [&] { hallado = !SinFilas(rs); },
        });
    };
    if (!runner.run({
            [&] { r.tipo = AliasNumeracion(TC); },
            [&] {
                QString mensaje;
                ValidaTalonario(r.tipo, Sucursal, Numero, Letra, mensaje, QString());
            },
            [&] {
                if (gTalonario.De(r.tipo, Sucursal) == 0)
                    eligeTalonario(r.tipo, Sucursal, Letra);
            },
            [&] { codigo = db::Literal(startup::gUtil().FormateaCodigo(vb::Trim(r.tipo), 4)); },
        }))
        return false;
    const QString talonario = QString::number(gTalonario.De(r.tipo, Sucursal));
    if (!abre(QStringLiteral("V_TA_CPTE"),
              QStringLiteral("CODIGO = ") + codigo + QStringLiteral(" AND TALONARIO =") + talonario, true))
        return false;
    if (!hallado
        && !abre(QStringLiteral("TA_Comprobantes"),
                 QStringLiteral("CODIGO = ") + codigo + QStringLiteral(" AND SISTEMA = ")
                     + db::Literal(vb::Trim(SistemaCpte)) + QStringLiteral(" AND TALONARIO = ") + talonario,
                 false))
        return false;
    const bool registrado = hallado ? registraEnLibro(runner, r, libro, rs) : sinLibro(runner, r, codigo, rs);
    startup::gDB().CierraRecordset(rs);
    return registrado;
}

} // namespace numbering
