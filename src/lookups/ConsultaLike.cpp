/*
 * Builds the text of a lookup's LIKE search statement for a table, with the column its rows
 * return, or a notice when it cannot build one. ArmaConsultaLike normalises the table and the
 * typed text and joins the EntornoLike's mask condition to the caller's condition. It then hands
 * off to the builder for articles, for recipients or for every other table. formaDe gives the
 * general builder its returned column, its mask table and the FROM texts around the column list.
 */
#include "lookups/ConsultaLike.h"

#include "lookups/SentenciasArticulo.h"

#include "db/Literal.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

namespace lookups {

namespace {

bool blanco(const QString& t)
{
    return vb::Trim(t).isEmpty();
}

QString literal(const QString& texto)
{
    // The text is trimmed and made fit for a quoted literal; the callers add the quotes and the %
    // signs themselves.
    return db::TextoEnLiteral(vb::Trim(texto));
}

// Both conditions kept whole: an OR in either cannot let rows escape the other.
QString une(const QString& a, const QString& b)
{
    return QLatin1Char('(') + a + QStringLiteral(") and (") + b + QLatin1Char(')');
}

// This is the notice given when the mask's column list is '*', meaning no custom columns were
// chosen; tema names the subject.
QString sinCampos(const char* tema)
{
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + QLatin1String(tema);
}

// One row of the table of kinds: returned column, mask table and the texts
// around the column list.
struct Forma {
    QString campoDevuelto;
    QString mascara;
    QString busqueda;
    QString lista;
    const char* tema = nullptr;  // the notice without custom columns; nullptr: no check
};

// Tables match case-insensitively. VT_CLIENTESvs shares the clients' row but keeps its own name in
// the FROM texts, and the clients' search text opens a parenthesis that armaGeneral closes. Any
// table not listed gets an empty returned column, itself as mask table and the Proveedores notice.
Forma formaDe(const QString& tabla)
{
    const QString desde = QStringLiteral(" FROM ") + tabla;
    if (vb::SameText(tabla, u"VT_CLIENTES") || vb::SameText(tabla, u"VT_CLIENTESvs"))
        return {QStringLiteral("CODIGO"), QStringLiteral("VT_CLIENTES"), desde + QStringLiteral(" with(nolock)  WHERE ("),
                desde + QStringLiteral(" with(nolock)  "), "Clientes"};
    if (vb::SameText(tabla, u"VT_PROVEEDORES"))
        return {QStringLiteral("CODIGO"), QStringLiteral("VT_PROVEEDORES"),
                QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE "), QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) "),
                "Proveedores"};
    if (vb::SameText(tabla, u"MA_CONTACTOS"))
        return {QStringLiteral("idContacto"), QStringLiteral("MA_CONTACTOS"),
                QStringLiteral(" FROM MA_CONTACTOS  with(nolock) WHERE "), QStringLiteral(" FROM MA_CONTACTOS  with(nolock) "),
                "Contactos"};
    const QString busquedaCuentas = desde + QStringLiteral("  with(nolock)   WHERE ");
    const QString listaCuentas = desde + QStringLiteral("  with(nolock) ");
    if (vb::SameText(tabla, u"MA_CUENTAS"))
        return {QStringLiteral("CODIGO"), tabla, busquedaCuentas, listaCuentas, "Proveedores"};
    if (vb::SameText(tabla, u"VT_MAPINFO_CALLES"))
        return {QStringLiteral("STREET"), tabla, busquedaCuentas, listaCuentas, nullptr};
    if (vb::SameText(tabla, u"MAPINFO_LOCALIDADES"))
        return {QStringLiteral("LOCALIDAD"), tabla, busquedaCuentas, listaCuentas, nullptr};
    if (vb::SameText(tabla, u"V_MA_EMAIL"))
        return {QStringLiteral("EVENTO"), QStringLiteral("V_MA_EMAIL"), QStringLiteral(" FROM V_MA_EMAIL  with(nolock) WHERE "),
                QStringLiteral(" FROM V_MA_EMAIL  with(nolock) "), nullptr};
    if (vb::SameText(tabla, u"V_MV_TROPA"))
        return {QStringLiteral("DTE"), QStringLiteral("V_MV_TROPA"), desde + QStringLiteral("  with(nolock) WHERE "),
                desde + QStringLiteral("  with(nolock) "), "Tropas"};
    return {QString(), tabla, desde + QStringLiteral(" with(nolock)    WHERE "), desde + QStringLiteral(" with(nolock)  "),
            "Proveedores"};
}

// c is taken by value and adjusted here. camposMascara fills l with the column list and s with the
// column searched, as their uses below show.
ConsultaLike armaGeneral(const QString& tabla, const QString& texto, QString c, const EntornoLike& e)
{
    const Forma forma = formaDe(tabla);
    ConsultaLike r;
    r.campoDevuelto = forma.campoDevuelto;
    QString l;
    QString s;
    e.camposMascara(forma.mascara, l, s);
    const bool clientes = vb::SameText(forma.mascara, u"VT_CLIENTES");
    // Clients always exclude rows with Dada_De_Baja set, on top of any condition. Suppliers do so
    // only when there is no other condition, so 'Zona=1' on VT_PROVEEDORES stays as it is.
    if (clientes)
        c = blanco(c) ? QStringLiteral("Dada_De_Baja = 0") : QLatin1Char('(') + c + QStringLiteral(") and Dada_De_Baja = 0");
    else if (vb::SameText(tabla, u"VT_PROVEEDORES") && blanco(c))
        c = QStringLiteral("Dada_De_Baja = 0");
    // Map and e-mail tables get default columns when the mask gives none; Tropa always searches
    // DTe.
    if (vb::SameText(tabla, u"VT_MAPINFO_CALLES")) {
        if (s.isEmpty())
            s = QStringLiteral(" STREET ");
        if (blanco(l) || l == QLatin1String("*"))
            l = QStringLiteral(" STREET ");
    } else if (vb::SameText(tabla, u"MAPINFO_LOCALIDADES")) {
        if (s.isEmpty())
            s = QStringLiteral(" LOCALIDAD ");
        if (blanco(l) || l == QLatin1String("*"))
            l = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
    } else if (vb::SameText(tabla, u"V_MA_EMAIL")) {
        if (l == QLatin1String("*"))
            l = QStringLiteral("Evento");
        if (s.isEmpty())
            s = QStringLiteral("Evento");
    } else if (vb::SameText(tabla, u"V_MV_TROPA")) {
        s = QStringLiteral("DTe");
    }
    const QString inicio = QStringLiteral("SELECT top ") + QString::number(e.filas) + QLatin1Char(' ');
    // A '*' column list on a table that has a notice ends here with no statement. Only the notice
    // is given, and for clients also a statement of all columns in sentenciaAviso.
    if (forma.tema && l == QLatin1String("*")) {
        r.tipo = ConsultaLike::Tipo::SinCampos;
        r.aviso = sinCampos(forma.tema);
        if (clientes)
            r.sentenciaAviso = inicio + l + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
        return r;
    }
    // A text of spaces is not empty here, so it goes on to the LIKE branch.
    if (texto.isEmpty()) {
        r.sentencia = inicio + l + forma.lista + (blanco(c) ? QString() : QStringLiteral(" WHERE ") + c);
        return r;
    }
    const QString t = literal(texto);
    r.sentencia = inicio + l + forma.busqueda + s + QStringLiteral(" LIKE '%") + t;
    // For clients the search also tries NUMERO_DOCUMENTO and closes the parenthesis opened after
    // WHERE. For example, 'ab' gives "WHERE (s LIKE '%ab%' OR NUMERO_DOCUMENTO LIKE '%ab%') ".
    r.sentencia += clientes ? QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + t + QStringLiteral("%') ")
                            : QStringLiteral("%'");
    if (!blanco(c))
        r.sentencia += QStringLiteral(" AND ") + c;
    return r;
}

// The code column begins with the typed code in either form the article
// master may store it: as typed, or a code of digits right-aligned in its
// width.
QString codigoComienzaCon(const QString& columna, const QString& texto)
{
    QStringList condiciones;
    // With one form the condition stands bare. With more, the forms are ORed inside parentheses so
    // that a following AND binds to all of them.
    for (const QString& forma : formas(vb::Trim(texto)))
        condiciones.append(columna + QStringLiteral(" LIKE '") + db::TextoEnLiteral(forma) + QStringLiteral("%'"));
    if (condiciones.size() == 1)
        return condiciones.first();
    return QLatin1Char('(') + condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// o is the table as the caller named it, so the FROM, the price join and the image column use that
// name.
ConsultaLike armaArticulos(const QString& o, QString& texto, QString c, bool porCodigo, const EntornoLike& e)
{
    ConsultaLike r;
    // With exigeClave, a blank text returns SinClave and no statement.
    if (e.exigeClave && blanco(texto)) {
        r.tipo = ConsultaLike::Tipo::SinClave;
        return r;
    }
    r.campoDevuelto = QStringLiteral("IDARTICULO");
    r.cmpsDelServicio = true;
    // A condition naming idlista joins V_MA_Precios, and below, either article table's price
    // column becomes V_MA_PRECIOS.PRECIO.
    const bool conLista = c.contains(QLatin1String("idlista"), Qt::CaseInsensitive);
    const QString j = conLista ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + o
            + QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                               : QString();
    const bool conTexto = !texto.isEmpty();
    // A search by code replaces the mask's and the caller's condition with SUSPENDIDO = 0.
    if (conTexto && porCodigo)
        c = QStringLiteral("SUSPENDIDO = 0");
    QString l;
    QString s;
    e.camposMascara(o, l, s);
    if (e.conImagen)
        l += l.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive) ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                                                                               : QStringLiteral(",RutaImagen ");
    if (c.contains(QLatin1String("idlista"), Qt::CaseInsensitive)) {
        const dravont2::Util util;
        l = vb::Trim(util.ReemplazaTexto(l, QStringLiteral("STK_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO")));
        l = vb::Trim(util.ReemplazaTexto(l, QStringLiteral("V_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO")));
    }
    const QString inicio = QStringLiteral("SELECT top ") + QString::number(e.filas) + QLatin1Char(' ') + l
        + QStringLiteral(" FROM ") + o;
    if (!conTexto) {
        r.sentencia = inicio + QStringLiteral("  with(nolock) ") + j + (blanco(c) ? QString() : QStringLiteral(" where ") + c);
        return r;
    }
    if (porCodigo)
        s = QStringLiteral("IdArticulo");
    else if (e.usaConsultaLike)
        texto.replace(QLatin1Char(' '), QLatin1Char('%'));
    const QString t = literal(texto);
    const QString condicion = blanco(c) ? QString() : QStringLiteral(" AND ") + c;
    // In LIKE mode the text may match anywhere. Otherwise a code search matches the start of
    // IdArticulo in each of its forms, and any other search matches the start of s.
    if (e.usaConsultaLike)
        r.sentencia = inicio + QStringLiteral(" with(nolock)  ") + j + QStringLiteral(" WHERE ") + s + QStringLiteral(" LIKE '%")
            + t + QStringLiteral("%' ") + condicion;
    else
        r.sentencia = inicio + QStringLiteral("  with(nolock) ") + j + QStringLiteral(" WHERE ")
            + (porCodigo ? codigoComienzaCon(s, texto) : s + QStringLiteral(" LIKE '") + t + QStringLiteral("%'"))
            + QLatin1Char(' ') + condicion;
    return r;
}

// The recipient's client, code and branch come back as columns of their
// own: cutting them from one concatenated Id relied on fixed-width texts.
ConsultaLike armaDestinatarios(const QString& texto, const QString& c)
{
    ConsultaLike r;
    r.campoDevuelto = QStringLiteral("ID");
    r.cmpsDelServicio = true;
    r.destinatarios = true;
    const QString columnas = QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id, Cliente, Codigo, "
                                            "Sucursal From ma_destinatarios ");
    if (texto.isEmpty())
        r.sentencia = columnas + (blanco(c) ? QString() : QStringLiteral(" WHERE ") + c);
    else
        r.sentencia = columnas + QStringLiteral("WHERE Nombre LIKE '%") + literal(texto) + QStringLiteral("%'  ")
            + (blanco(c) ? QString() : QStringLiteral(" AND ") + c);
    return r;
}

} // namespace

ConsultaLike ArmaConsultaLike(QString& Tabla, QString& Texto, const QString& Condicion, bool PorCodigo,
                              const EntornoLike& e)
{
    // Tabla changes for the caller too, with STK_MA_ARTICULOS becoming V_MA_ARTICULOS.
    const QString o = Tabla;
    if (vb::SameText(Tabla, u"STK_MA_ARTICULOS"))
        Tabla = QStringLiteral("V_MA_ARTICULOS");
    // A text equal to the clients' or the suppliers' title counts as nothing typed.
    if (vb::SameText(Texto, e.tituloClientes) || vb::SameText(Texto, e.tituloProveedores))
        Texto.clear();
    QString c = Condicion;
    if (e.hayMascaras) {
        QString m;
        // When the table has no mask condition, creaMascarasTropa, if set, creates the masks and
        // the lookup runs once more.
        bool hallada = e.condicionMascara(Tabla, m);
        if (!hallada && e.creaMascarasTropa) {
            e.creaMascarasTropa(Tabla);
            hallada = e.condicionMascara(Tabla, m);
        }
        // The mask condition goes first, and une keeps both conditions whole.
        if (hallada && !blanco(m))
            c = c.isEmpty() ? m : une(m, c);
    }
    if (vb::SameText(Tabla, u"V_MA_ARTICULOS"))
        return armaArticulos(o, Texto, c, PorCodigo, e);
    if (vb::SameText(Tabla, u"MA_DESTINATARIOS"))
        return armaDestinatarios(Texto, c);
    return armaGeneral(Tabla, Texto, c, e);
}

} // namespace lookups
