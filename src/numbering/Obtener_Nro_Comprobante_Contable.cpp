/*
 * Chooses the receipt book that proposes the next number for a voucher type. EligeTalonario first
 * applies the logged user's default branch and letter, then builds a filter from a "*"-marked
 * letter or branch, and then opens the type's books ordered by TALONARIO, narrowed to a business
 * unit when one is given. It walks the books: each is read with a letter, then rejected as used
 * up, skipped as expired or of another branch, or chosen. A chosen book writes branch, number,
 * upper limit and renumbering flag back through the caller's references and is recorded in
 * gTalonario. Every step runs under a StepRunner that reports errors; a run left on an error
 * yields nothing.
 */
#include "numbering/ast.h"

#include "numbering/NumberingText.h"
#include "numbering/TipoEnLista.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"
#include "startup/QueryRoutines.h"

#include <optional>

namespace numbering {

namespace {

// Outcome of one book: Agotado when its range or every free number is used up, Saltado when it is
// expired or belongs to another branch, Elegido when it gave the proposal.
enum class Talonario { Agotado, Saltado, Elegido };

// Holds references to the caller's variables, so evaluaTalonario writes the proposal straight
// back; tc and codigo are fixed when the selection is built.
struct Seleccion {
    const QString tc;        // trimmed type
    const QString codigo;    // type at width 4, as a literal
    QString& Sucursal;
    QString& Numero;
    QString& Letra;
    short& ModificaNumeracion;
    const QString& Fecha;
    // Receives the chosen book's upper number, formatted like the proposed number.
    QString& NroHasta;
    // When set, numbers already stored in its table are skipped; when null, the book's first
    // candidate is proposed without a lookup.
    const Guardados* guardados;
};

// A leading "*" marks a filter value; true when `valor` was one (the star is then removed).
bool quitaFiltro(QString& valor)
{
    // Example: " *0002 " becomes "0002" and answers true; a lone "*" has size 1, is no filter, and
    // leaves `valor` untouched.
    const QString recortado = vb::Trim(valor);
    if (recortado.size() <= 1 || !recortado.startsWith(QLatin1Char('*')))
        return false;
    valor = recortado.mid(1);
    return true;
}

// The logged user's default branch (as a filter) and letter for the types
// that have them, when the caller gave no branch.
void defaultsDelUsuario(Seleccion& s)
{
    // Only OT, FC, NC and ND take user defaults, and only when the branch is blank after trimming.
    if (!TipoEnLista(s.tc, {u"OT", u"FC", u"NC", u"ND"}) || !vb::Trim(s.Sucursal).isEmpty())
        return;
    ado::Recordset usuario;
    const db::Lectura lectura = startup::ExisteRegistro(QStringLiteral("TA_Usuarios"), startup::gUsuarioLogeado,
                                                        QStringLiteral("Nombre"), &usuario, 8, QString(), true);
    // Without the user's defaults no number is proposed from another book.
    if (lectura == db::Lectura::Fallida)
        throw LecturaFallida();
    // A user without a row keeps the caller's branch and letter.
    if (lectura == db::Lectura::SinFilas)
        return;
    dravont2::Util& util = startup::gUtil();
    const QString sucot = util.ValorCampo(usuario[QStringLiteral("sucot")]).toString();
    // "0000" counts as no default branch.
    if (vb::Trim(sucot).isEmpty() || sucot == QLatin1String("0000"))
        return;
    // The star turns the user's branch into a filter on A_SUC_DEFAULT, so it narrows the books
    // instead of being taken as the proposed branch.
    s.Sucursal = QLatin1Char('*') + sucot;
    const QString letot = vb::Trim(util.ValorCampo(usuario[QStringLiteral("letot")]).toString());
    if (!letot.isEmpty())
        s.Letra = letot;
}

// The condition of a "*" letter or branch; a branch filter that no book of
// the type meets is dropped.
QString condicionFiltro(Seleccion& s)
{
    QString condicion;
    // Matches books whose LETRAs list contains the letter anywhere.
    if (quitaFiltro(s.Letra))
        condicion = QStringLiteral(" AND (LETRAs LIKE('%") + db::TextoEnLiteral(s.Letra) + QStringLiteral("%')) ");
    // The branch filter is tried on its own query first; when no book of the type meets it, the
    // condition is cleared and every book of the type stays in the walk.
    if (quitaFiltro(s.Sucursal)) {
        condicion = QStringLiteral(" AND A_SUC_DEFAULT = ") + db::Literal(s.Sucursal);
        ado::Recordset prueba;
        LeeOSale(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + s.codigo + QStringLiteral(" ")
                     + condicion,
                 prueba);
        if (SinFilas(prueba))
            condicion.clear();
        startup::gDB().CierraRecordset(prueba);
    }
    return condicion;
}

void abreTalonarios(const Seleccion& s, const QString& UNegocio, const QString& condicion, ado::Recordset& rs)
{
    // Without a business unit, every book of the type that meets the filter is read.
    if (vb::Trim(UNegocio).isEmpty()) {
        LeeOSale(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ") + s.codigo + condicion + QStringLiteral(" ORDER BY TALONARIO"),
                 rs);
        return;
    }
    // The unit is formatted to width 4; books of that unit and books with no unit both qualify.
    const QString unidad = db::Literal(startup::gUtil().FormateaCodigo(UNegocio, 4));
    LeeOSale(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = ") + s.codigo
                 + QStringLiteral(" AND (UNEGOCIO = ") + unidad
                 + QStringLiteral(" OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + condicion
                 + QStringLiteral("  ORDER BY TALONARIO"),
             rs);
    // When nothing fits the unit, all books of the type are read again, without the filter
    // condition either.
    if (SinFilas(rs))
        LeeOSale(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + s.codigo
                     + QStringLiteral(" ORDER BY TALONARIO"),
                 rs);
}

// The letter a book is read with: its first letter when it does not offer
// the wanted one ("OT" keeps the wanted letter).
void letraDelTalonario(Seleccion& s, const ado::Recordset& rs)
{
    // Example: wanted "B" and Letras "AC" gives "A". A Null Letras keeps the wanted letter. A
    // blank letter is contained in any text, stays blank and then becomes "X".
    const QVariant letras = rs.value(QStringLiteral("Letras"));
    if (!letras.isNull() && !vb::SameText(s.tc, u"OT")
        && !letras.toString().contains(vb::Trim(s.Letra), Qt::CaseInsensitive))
        s.Letra = letras.toString().left(1);
    if (vb::Trim(s.Letra).isEmpty())
        s.Letra = QStringLiteral("X");
}

// The first number from `desde` to the book's last under which no voucher
// of the type is stored; nothing when every one is.
std::optional<double> primerLibre(const Guardados& g, const QString& sucursal, const QString& letra, double desde,
                                  double hasta)
{
    // One parameterized statement serves every candidate; the identifier probed is branch, then
    // formatted number, then letter.
    const QString sql = QStringLiteral("SELECT TOP 1 IDCOMPROBANTE FROM ") + g.Tabla
        + QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ?");
    // Example: desde 5, hasta 8, with numbers 5 and 6 stored gives 7. Each candidate costs one
    // query, so a long run of stored numbers means one round trip per number.
    for (double n = desde; n <= hasta; ++n) {
        ado::Recordset rs;
        LeeOSale(sql, rs, {g.TC, sucursal + FormatoNumero(n) + letra});
        const bool guardado = !rs.Eof();
        startup::gDB().CierraRecordset(rs);
        if (!guardado)
            return n;
    }
    return std::nullopt;
}

Talonario evaluaTalonario(Seleccion& s, const ado::Recordset& rs)
{
    dravont2::Util& util = startup::gUtil();
    // Columns are named per letter through ColumnaLetra from patterns such as "%1_ULTIMO_NRO".
    const auto columna = [&](const char* patron) {
        return rs.value(ColumnaLetra(s.Letra, QLatin1String(patron)));
    };
    const std::optional<double> ultimo = NumeroDe(columna("%1_ULTIMO_NRO"));
    const std::optional<double> hasta = NumeroDe(columna("%1_NRO_HASTA"));
    // Missing bounds count as used up. Example: last 100 and upper 100 is Agotado; last 99 goes
    // on.
    if (!ultimo || !hasta || !(*ultimo < *hasta))
        return Talonario::Agotado;
    // An expired book is skipped, not used up, so on its own it never triggers the "all used"
    // message.
    if (VenceAntesDe(columna("Vence%1"), s.Fecha))
        return Talonario::Saltado;
    const std::optional<double> sucursal = NumeroDe(columna("%1_SUC_DEFAULT"));
    // For FC, OT and PR with a branch given, a book with another default branch is skipped; the
    // comparison is numeric, so "0002" equals 2.
    if (TipoEnLista(s.tc, {u"FC", u"OT", u"PR"}) && !vb::Trim(s.Sucursal).isEmpty() && sucursal
        && vb::Val(s.Sucursal) != *sucursal)
        return Talonario::Saltado;

    const QString sucursalLibro = FormatoSucursal(sucursal.value_or(0));
    // A fresh book whose last number is 0 starts at 1; otherwise the stored last number itself is
    // the first candidate.
    const double primero = *ultimo == 0 ? 1 : *ultimo;
    const std::optional<double> numero =
        s.guardados ? primerLibre(*s.guardados, sucursalLibro, vb::Trim(s.Letra), primero, *hasta) : primero;
    if (!numero)
        return Talonario::Agotado;

    // Only a chosen book writes these back; rejected books have changed at most the letter, in
    // letraDelTalonario.
    s.Sucursal = sucursalLibro;
    s.Numero = FormatoNumero(*numero);
    s.NroHasta = FormatoNumero(*hasta);
    // Records the chosen book under the type and branch, where it is read later when the used
    // number is recorded.
    gTalonario.Asigna(s.tc, s.Sucursal, static_cast<short>(vb::CInt(ValDe(rs.value(QStringLiteral("Talonario"))))));
    const QString modifica = util.ValorCampo(rs[QStringLiteral("Modificanumeracion")]).toString();
    // The flag uses the VB boolean convention: -1 for true, 0 for false.
    s.ModificaNumeracion = startup::TextoABooleano(modifica, true) ? -1 : 0;
    return Talonario::Elegido;
}

// Walks the books in list order until one is chosen: Elegido, or at the end
// of the list Agotado when a book was used up and Saltado when none was;
// nothing when the procedure was left on an error.
std::optional<Talonario> recorreTalonarios(vb::StepRunner& runner, Seleccion& s, ado::Recordset& rs)
{
    // Starts as Saltado; any used-up book turns it into Agotado. Example: books that are expired,
    // used up and expired end as Agotado, which shows the message.
    Talonario alFinal = Talonario::Saltado;
    for (;;) {
        bool fin = false;
        Talonario resultado = Talonario::Saltado;
        const bool seguir = runner.run({
            [&] { fin = rs.Eof(); },
            [&] {
                if (!fin)
                    letraDelTalonario(s, rs);
            },
            [&] {
                if (!fin)
                    resultado = evaluaTalonario(s, rs);
            },
        });
        // A step error that was reported and left ends the walk with nothing.
        if (!seguir)
            return std::nullopt;
        if (fin)
            return alFinal;
        if (resultado == Talonario::Elegido)
            return resultado;
        if (resultado == Talonario::Agotado)
            alFinal = Talonario::Agotado;
        // The move runs under the runner too, so a failing MoveNext also ends the walk with
        // nothing.
        if (!runner.run({[&] { rs.MoveNext(); }}))
            return std::nullopt;
    }
}

} // namespace

// Branch, number, upper limit and flag change only for a chosen book or when the type has no
// books; the letter can change for any book read.
std::optional<ResultadoPropuesta> EligeTalonario(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                                 short& ModificaNumeracion, const QString& Fecha,
                                                 const QString& UNegocio, QString& NroHasta,
                                                 const Guardados* guardados)
{
    dravont2::Util& util = startup::gUtil();
    Seleccion s{vb::Trim(TC), db::Literal(util.FormateaCodigo(vb::Trim(TC), 4)), Sucursal, Numero, Letra,
                ModificaNumeracion, Fecha, NroHasta, guardados};
    QString condicion;
    ado::Recordset rs;
    vb::StepRunner runner(vb::OnError::Report, ReporteDe(QStringLiteral("Obtener_Nro_Comprobante_Contable")));
    if (!runner.run({
            [&] { defaultsDelUsuario(s); },
            [&] {
                // A blank letter becomes "X" before the filter is built; a user default letter set
                // just before is kept.
                if (vb::Trim(Letra).isEmpty())
                    Letra = QStringLiteral("X");
            },
            [&] { condicion = condicionFiltro(s); },
            [&] { abreTalonarios(s, UNegocio, condicion, rs); },
        }))
        return std::nullopt;
    // Books that could not be read, the error answered Ignore: there is no
    // list to walk, and asking again about it cannot help.
    if (rs.State() != ado::adStateOpen)
        return std::nullopt;
    // A type with no books at all proposes branch "1", number "1" and letter "X" as Propuesto,
    // leaving NroHasta untouched.
    if (SinFilas(rs)) {
        Sucursal = QStringLiteral("1");
        Numero = QStringLiteral("1");
        Letra = QStringLiteral("X");
        startup::gDB().CierraRecordset(rs);
        return ResultadoPropuesta::Propuesto;
    }
    const std::optional<Talonario> talonario = recorreTalonarios(runner, s, rs);
    if (!talonario)
        return std::nullopt;
    const bool agotado = *talonario == Talonario::Agotado;
    // The outcome of these closing steps is ignored; a failure here does not change the answer.
    runner.run({
        [&] { Letra = vb::Trim(Letra); },
        [&] {
            if (agotado)
                ui::prompter().MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TC
                                      + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo "
                                                       "talonario para el comprobante ")
                                      + TC);
        },
        [&] { startup::gDB().CierraRecordset(rs); },
    });
    if (*talonario == Talonario::Elegido)
        return ResultadoPropuesta::Propuesto;
    // A walk that ends on skipped books only answers NoObtenido and shows no message.
    return agotado ? ResultadoPropuesta::TalonariosAgotados : ResultadoPropuesta::NoObtenido;
}

ResultadoPropuesta Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero,
                                                    QString& Letra, short& ModificaNumeracion, const QString& Fecha,
                                                    const QString& UNegocio, QString& NroHasta)
{
    // No Guardados is passed, so stored numbers are not probed; a run left on an error becomes
    // NoObtenido.
    return EligeTalonario(TC, Sucursal, Numero, Letra, ModificaNumeracion, Fecha, UNegocio, NroHasta)
        .value_or(ResultadoPropuesta::NoObtenido);
}

} // namespace numbering
