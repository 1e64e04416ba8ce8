// SQL literals, field-type classes, name routines and code searches of the
// database class.
#include "db/DB_Dll.h"

#include "db/Literal.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/ValueText.h"
#include "platform/vb/VbError.h"
#include "platform/win/Regional.h"


#include <initializer_list>

namespace db {

namespace {

// BuscaMaximo adds this condition to leave out article codes whose trimmed first character is "0".
// It also looks for this exact text in the condition to tell that the round has already been made.
const QString kSinCeroInicial = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");

// True only when the variant converts to an int and that int is in the list. A null or non-numeric
// type matches no list, so each type-class test below returns false for it.
bool inList(const QVariant& type, std::initializer_list<int> list)
{
    bool ok = false;
    const int value = type.toInt(&ok);
    return ok && std::find(list.begin(), list.end(), value) != list.end();
}

// " WHERE " and the trimmed condition; nothing for a missing or blank one,
// which would otherwise end the statement in a bare WHERE.
QString clausulaWhere(const std::optional<QString>& condicion)
{
    if (!condicion || vb::Trim(*condicion).isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + vb::Trim(*condicion);
}

} // namespace

// Tipo "@" marks a number. Null gives "0", and any other value is written with the regional
// decimal separator, after which every comma becomes a point, so a comma-decimal setting still
// yields "12.5". Tipo "'" wraps the SQL text in a literal, and any other Tipo returns it bare,
// with null as NULL.
QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo)
{
    const bool numero = Tipo == QLatin1String("@");
    if (Valor.isNull())
        return numero ? QStringLiteral("0") : QStringLiteral("NULL");
    if (numero) {
        const QString regional = util().ValorMoneda(Valor).toString(win::regional().decimalSeparator);
        return util().Reemplaza(regional, QStringLiteral(","), QStringLiteral("."));
    }
    if (Tipo == QLatin1String("'"))
        return Literal(vb::ValueText(Valor, vb::TextForm::Sql));
    return vb::ValueText(Valor, vb::TextForm::Sql);
}

bool DB_Dll::adodate(const QVariant& Qtype)
{
    return inList(Qtype, {7, 64, 133, 134, 135, 137});
}

QString DB_Dll::ADOComilla(const QVariant& Qtype)
{
    // The quote for the date and text classes and nothing for every other type, so a caller can
    // put the result on both sides of a value.
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

bool DB_Dll::ADOText(const QVariant& Qtype)
{
    return inList(Qtype, {8, 129, 130, 200, 201, 202, 203});
}

bool DB_Dll::ADONumeric(const QVariant& Qtype)
{
    return inList(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}

bool DB_Dll::ADOCurrency(const QVariant& Qtype)
{
    return inList(Qtype, {6});
}

bool DB_Dll::ADOBoolean(const QVariant& Qtype)
{
    return inList(Qtype, {11});
}

QString DB_Dll::stSTF(QString& rsName, int rnPart)
{
    // With two or more points, only the first part is dropped, and StripOwner also rewrites
    // rsName. Otherwise "dbo.Tabla" gives "dbo" for part 0 and "Tabla" for any other part. A name
    // with no point throws for part 0 and comes back whole for the others.
    if (rsName.count(QLatin1Char('.')) >= 2)
        return StripOwner(rsName);
    const qsizetype point = rsName.indexOf(QLatin1Char('.'));
    if (rnPart != 0)
        return rsName.mid(point + 1);
    if (point < 0)
        throw vb::VbError(vb::errnum::InvalidProcedureCall);
    return rsName.left(point);
}

// A "]" inside the name is doubled, or it would end the bracketed name early.
QString DB_Dll::AddBrackets(const QString& rObjName)
{
    // Only a name with a blank that is not already bracketed gets brackets; "Mi Tabla" becomes
    // "[Mi Tabla]".
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + QString(rObjName).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName)
{
    const qsizetype arrow = rsTblName.indexOf(QLatin1String("->"));
    if (arrow < 0)
        return rsTblName;
    // An arrow at the very start throws. Otherwise the text before it is kept less one character,
    // so "Tabla ->Srv" gives "Tabla".
    if (arrow == 0)
        throw vb::VbError(vb::errnum::InvalidProcedureCall);
    return rsTblName.left(arrow - 1);
}

QString DB_Dll::StripBrackets(const QString& rsObjName)
{
    if (!rsObjName.startsWith(QLatin1Char('[')))
        return rsObjName;
    // Only a name that starts with "[" changes. Its first and last characters are dropped and each
    // "]]" goes back to "]"; a lone "[" throws.
    if (rsObjName.size() < 2)
        throw vb::VbError(vb::errnum::InvalidProcedureCall);
    return rsObjName.mid(1, rsObjName.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
}

QString DB_Dll::StripOwner(QString& rsTblName)
{
    // Drops everything up to the first point, and the caller's string is changed as well.
    const qsizetype point = rsTblName.indexOf(QLatin1Char('.'));
    if (point >= 0)
        rsTblName = rsTblName.mid(point + 1);
    return rsTblName;
}

// Both separators count: names come from the suite ("\") and from Linux ("/").
QString DB_Dll::StripFileName(const QString& rsFileName)
{
    const qsizetype slash = qMax(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
    // A name with no separator has no folder and gives empty text; "C:\a\b.txt" gives "C:\a".
    return slash < 0 ? QString() : rsFileName.left(slash);
}

// The first value of a one-row search opened straight on the connection,
// without the Oracle rewriting, the views or the reconnection; Empty when the
// search returns no row.
QVariant DB_Dll::PrimerValor(const QString& sql, const QString& columna)
{
    ado::Recordset rs;
    rs.Open(sql, gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    // BOF and EOF together mean no row, so an invalid QVariant is returned and callers test it
    // with isValid.
    if (rs.BOF() && rs.Eof())
        return {};
    rs.MoveFirst();
    QVariant value = util().ValorCampo(rs[columna]);
    rs.Close();
    return value;
}

// Article codes that begin with "0" are left out until the greatest code does
// not; a round that would add nothing new to the condition ends the search.
QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             QString* Condicion)
{
    std::optional<QString> condicion = Condicion ? std::optional<QString>(*Condicion) : std::nullopt;
    QVariant maximo;
    for (;;) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        sql += clausulaWhere(condicion);
        maximo = PrimerValor(sql, QStringLiteral("MAYOR"));
        const bool ceroInicial = vb::SameText(QueTabla, u"V_MA_ARTICULOS")
            && vb::Trim(maximo.toString()).startsWith(QLatin1Char('0'));
        // The search stops when there is no value, when the table is another or the greatest code
        // does not begin with "0", or when the filter is already present. For example,
        // V_MA_ARTICULOS with MAX "0123" and no condition takes a second round with the filter,
        // which ends once MAX is "A01". The caller's Condicion receives the widened text.
        if (!maximo.isValid() || !ceroInicial || (condicion && condicion->contains(kSinCeroInicial, Qt::CaseInsensitive)))
            break;
        condicion = !condicion || vb::Trim(*condicion).isEmpty() ? QLatin1Char(' ') + kSinCeroInicial
                                                      : *condicion + QStringLiteral(" and ") + kSinCeroInicial;
        if (Condicion)
            *Condicion = *condicion;
    }
    // With no Tipo, or with Tipo 7, the value is returned as read; otherwise it goes through Val.
    if (!maximo.isValid() || !Tipo.isValid() || Tipo.toInt() == 7)
        return maximo;
    return vb::Val(maximo.toString());
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const std::optional<QString>& Condicion)
{
    // The minimum is read with a nolock hint, the type argument is unused, and a found value goes
    // through Val.
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
        + QStringLiteral("  with(nolock) ");
    sql += clausulaWhere(Condicion);
    const QVariant minimo = PrimerValor(sql, QStringLiteral("MENOR"));
    return minimo.isValid() ? QVariant(vb::Val(minimo.toString())) : minimo;
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                                   const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    // Unlike clausulaWhere, only the test is trimmed; the condition itself is appended exactly as
    // given.
    if (!vb::Trim(Condicion).isEmpty())
        sql += QStringLiteral(" WHERE ") + Condicion;
    const QVariant maximo = PrimerValor(sql, QStringLiteral("MAYOR"));
    return maximo.isValid() ? QVariant(vb::Val(maximo.toString())) : maximo;
}

} // namespace db
