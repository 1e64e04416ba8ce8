#include "startup/QueryRoutines.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "db/ValueKind.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace startup {

namespace {

constexpr qsizetype kMaxIndex = 32767;

// The statement of ExisteRegistro. The value is bound for every kind but the
// numbers, written as the plain decimal Val reads: never pasted as it came.
QString sentenciaExiste(const QString& Tabla, const QString& Valor, const QString& Campo,
                        int Tipodato, const QString& Condicion, QVariantList& params)
{
    const QString head = QStringLiteral("SELECT * FROM ") + Tabla;
    if (!Condicion.isEmpty()) {
        const bool hasWhere = Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
        return head + QStringLiteral(" with(nolock)  ")
            + (hasWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + Condicion;
    }
    const QString where = head + QStringLiteral("  with(nolock)  WHERE ");
    if (Tipodato == db::value_kind::kText) {
        params << Valor;
        return where + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =?");
    }
    // Written with ".", whatever the regional settings say.
    if (db::value_kind::isNumber(Tipodato))
        return where + Campo + QStringLiteral(" = ") + vb::plainDecimal(vb::Val(Valor));
    params << (Tipodato == db::value_kind::kDate ? vb::Trim(Valor) : Valor);
    return where + Campo + QStringLiteral(" = ?");
}

// The classic conversion of a value to a truth value: Null is false.
bool truthValue(const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = vb::Trim(value.toString());
        if (vb::SameText(text, u"True"))
            return true;
        if (vb::SameText(text, u"False"))
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return number != 0;
        break;
    }
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return number != 0;
    }
    }
    throw vb::VbError(vb::errnum::TypeMismatch);
}

QString termino(const QString& Campo, const QString& Operador, const QString& Comilla,
                QString valor)
{
    if (Comilla == QLatin1String("'"))
        valor = db::TextoEnLiteral(valor);
    return Campo + Operador + Comilla + valor + Comilla;
}

// Where the top-level WHERE of a statement's tail is and where its condition
// ends (at a top-level GROUP BY or ORDER BY, else at the end); -1 for a tail
// without one. Words inside literals, quoted names and parentheses do not count.
struct ClausulaWhere {
    qsizetype inicio = -1;    // the "W" of WHERE
    qsizetype fin = -1;       // end of the condition
};

ClausulaWhere clausulaWhere(const QString& tail)
{
    ClausulaWhere where;
    int nivel = 0;
    qsizetype pos = 0;
    for (const ado::sql::Token& t : ado::sql::tokenize(tail)) {
        if (t.isSymbol(QLatin1StringView("(")))
            ++nivel;
        else if (t.isSymbol(QLatin1StringView(")")))
            --nivel;
        else if (nivel == 0 && where.inicio < 0 && t.isWord(QLatin1StringView("WHERE")))
            where.inicio = pos;
        else if (nivel == 0 && where.inicio >= 0 && where.fin < 0
                 && (t.isWord(QLatin1StringView("GROUP")) || t.isWord(QLatin1StringView("ORDER"))))
            where.fin = pos;
        pos += t.text.size();
    }
    if (where.inicio >= 0 && where.fin < 0)
        where.fin = tail.size();
    return where;
}

} // namespace

db::Lectura ExisteRegistro(const QString& Tabla, const QString& Valor, const QString& Campo,
                    ado::Recordset* Lrcs, int Tipodato, const QString& Condicion,
                    bool SoloLectura)
{
    return gDB().BuscaFila(
        [&](QVariantList& params) {
            return gDB().SS_TSinonimos(sentenciaExiste(Tabla, Valor, Campo, Tipodato, Condicion, params));
        },
        Lrcs, SoloLectura);
}

QString ArmaCondicion(const QString& Campo, const QString& Operador,
                      const QStringList& ListaValores, const QString& Conector,
                      const QString& Comilla, const QVariant& IncluirNulos, bool OmitirVacios)
{
    try {
        if (ListaValores.isEmpty())
            throw vb::VbError(vb::errnum::SubscriptOutOfRange);
        if (ListaValores.size() - 1 > kMaxIndex)
            throw vb::VbError(vb::errnum::Overflow);
        QString condicion = termino(Campo, Operador, Comilla, ListaValores[0]);
        for (qsizetype i = 1; i < ListaValores.size(); ++i) {
            if (OmitirVacios && vb::Trim(ListaValores[i]).isEmpty())
                continue;
            condicion += Conector + termino(Campo, Operador, Comilla, ListaValores[i]);
        }
        if (truthValue(IncluirNulos))
            condicion += Conector + Campo + QStringLiteral(" is null ");
        return condicion;
    } catch (const vb::VbError&) {
        // A broken list must filter everything out, not let everything through.
        return QStringLiteral("1=0");
    }
}

QString AdaptaSQLOracle(const QString& Texto)
{
    if (!gDB().EsConexionOracle())
        return Texto;
    if (gUtil().CuentaPalabras(Texto) < 2)
        return vb::SameText(Texto, u"LEN") ? QStringLiteral("LENGTH") : Texto;
    if (!Texto.contains(QLatin1String("top "), Qt::CaseInsensitive))
        return Texto;
    const qsizetype p = Texto.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString head = Texto.left(p);
    const QString rest = Texto.mid(p + 3);
    const qsizetype star = rest.indexOf(QLatin1Char('*'));
    if (star < 0)
        throw vb::VbError(vb::errnum::InvalidProcedureCall);
    const QString count = rest.left(star);
    const QString tail = rest.mid(star + 1);
    const QString limite = QStringLiteral("ROWNUM <= ") + count;
    const ClausulaWhere where = clausulaWhere(tail);
    if (where.inicio < 0)
        return head + QStringLiteral(" * ") + tail + QStringLiteral(" WHERE ") + limite;
    // A statement with a condition of its own: the limit joins it with AND,
    // the condition in parentheses so that an OR in it keeps its meaning.
    const qsizetype condicion = where.inicio + 5;
    return head + QStringLiteral(" * ") + tail.left(condicion) + QStringLiteral(" (")
        + tail.mid(condicion, where.fin - condicion) + QStringLiteral(") AND ") + limite
        + (where.fin < tail.size() ? QStringLiteral(" ") + tail.mid(where.fin) : QString());
}

} // namespace startup
