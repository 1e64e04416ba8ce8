/*
 * Builds the text of INSERT and UPDATE statements from a list of column/value pairs.
 * AgregaCampoValor fills the shared gCamposSQL list, turning each value into an SQL literal
 * through gDB().SQLValue. AgregaSentencia and AgregaColumnasValores read any such list to write a
 * statement. Names and literals are joined in list order, so they line up by position.
 */
#include "startup/StatementBuilder.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace startup {

namespace {

// Raises SubscriptOutOfRange on an empty list, so no builder writes a statement with no columns; a
// list holding one empty element still passes.
void requireElements(const std::vector<CampoValor>& campos)
{
    if (campos.empty())
        throw vb::VbError(vb::errnum::SubscriptOutOfRange);
}

// Same order as datos, so for names A,B and literals 1,'x' the nth name and the nth literal belong
// together.
QString nombres(const std::vector<CampoValor>& campos)
{
    QStringList list;
    for (const CampoValor& c : campos)
        list << c.CampoNombre;
    return list.join(QLatin1Char(','));
}

QString datos(const std::vector<CampoValor>& campos)
{
    QStringList list;
    for (const CampoValor& c : campos)
        list << c.CampoDato;
    return list.join(QLatin1Char(','));
}

// For that list: "(A,B) VALUES (1,'x')".
QString columnasValores(const std::vector<CampoValor>& campos)
{
    return QLatin1Char('(') + nombres(campos) + QStringLiteral(") VALUES (") + datos(campos)
        + QLatin1Char(')');
}

} // namespace

void AgregaCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool Nuevo)
{
    // Nuevo replaces the whole list with one element, which the code below fills; without it a
    // list must already exist or this throws.
    if (Nuevo)
        gCamposSQL.assign(1, CampoValor{});
    else {
        requireElements(gCamposSQL);
        gCamposSQL.emplace_back();
    }

    // A quoted text keeps its apostrophes (doubled by the literal), so O'Hara
    // is stored as typed; a number or a bare value may not hold one.
    if (Tipo != QLatin1String("'"))
        Valor.remove(QLatin1Char('\''));

    CampoValor& campo = gCamposSQL.back();
    campo.CampoNombre = Campo;
    // Any case of "NULL" ("null", "Null") becomes the bare word Null, never a quoted text.
    campo.CampoDato = vb::SameText(Valor, u"NULL") ? QStringLiteral("Null")
                                                               : gDB().SQLValue(Valor, Tipo);
}

void AgregaSentencia(std::vector<CampoValor>& Campos, QStringList& Sentencias,
                     const QString& Tabla, bool EsUpdate, QString& Condicion,
                     bool ConservarCampos)
{
    requireElements(Campos);
    QString sentencia;
    if (!EsUpdate) {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QLatin1Char(' ') + columnasValores(Campos);
    } else {
        QStringList asignaciones;
        for (const CampoValor& c : Campos)
            asignaciones << c.CampoNombre + QStringLiteral(" = ") + c.CampoDato;
        // A case-insensitive substring test, so a condition holding "where" anywhere gets no
        // prefix.
        if (!Condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ")
            + asignaciones.join(QLatin1Char(',')) + QLatin1Char(' ') + Condicion;
    }
    Sentencias << sentencia;
    // One empty element, the same shape Nuevo leaves, rather than an empty list.
    if (!ConservarCampos)
        Campos.assign(1, CampoValor{});
}

void AgregaColumnasValores(QString& Texto, std::vector<CampoValor>& Campos, bool Vaciar)
{
    requireElements(Campos);
    Texto += columnasValores(Campos);
    // An emptied list makes the next builder call throw until AgregaCampoValor starts a new list
    // with Nuevo.
    if (Vaciar)
        Campos.clear();
}

} // namespace startup
