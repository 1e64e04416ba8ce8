/*
 * Builds the pieces of a read-ahead that replaces many single-row reads. ClaveCodigo folds codes
 * into keys that compare as the database compares them. ListasEnLiteral splits a code list into
 * deduplicated IN-list bodies of at most kPorLista literals. LeeSinAviso opens a statement without
 * a box, so a failure can fall back to row-by-row reads. The three functions share no state.
 */
#include "numbering/LecturaPrevia.h"

#include "numbering/NumberingText.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/TextKey.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"

#include <QSet>

namespace numbering {

namespace {

// Far below what any server takes in one IN list.
constexpr qsizetype kPorLista = 400;

} // namespace

// An ASCII code folds by its capitals alone; one without capitals or
// trailing blanks comes back as it is, without a copy.
QString ClaveCodigo(const QString& codigo)
{
    // Only plain spaces are dropped from the end, so a tab stays part of the key. Example: "AB1  "
    // gives n = 3, finds capitals and returns "ab1".
    qsizetype n = codigo.size();
    while (n > 0 && codigo.at(n - 1) == QLatin1Char(' '))
        --n;
    const QStringView texto = QStringView(codigo).first(n);
    bool capitales = false;
    for (const QChar c : texto) {
        // Any character past ASCII sends the whole trimmed text through Unicode case folding
        // instead of the A-Z shift below.
        if (c.unicode() >= 0x80)
            return texto.toString().toCaseFolded();
        capitales = capitales || (c >= u'A' && c <= u'Z');
    }
    if (!capitales)
        return codigo.left(n);
    QString clave(n, Qt::Uninitialized);
    QChar* out = clave.data();
    for (const QChar c : texto)
        *out++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    return clave;
}

QStringList ListasEnLiteral(const QStringList& codigos)
{
    QStringList listas;
    QSet<vb::TextKey> vistos;
    QString lista;
    qsizetype enLista = 0;
    vistos.reserve(codigos.size());
    for (const QString& codigo : codigos) {
        // A code counts as new only when inserting it grew the set, so a repeat under
        // vb::TextKey's comparison is skipped and its first position is kept.
        const qsizetype antes = vistos.size();
        vistos.insert(codigo);
        if (vistos.size() == antes)
            continue;
        // A full list is closed before the next code is added: 401 distinct codes give one list of
        // 400 and one of 1, and no codes give an empty result.
        if (enLista == kPorLista) {
            listas << lista;
            lista = QString();
            enLista = 0;
        }
        // The first code of each list reserves room for a full list, estimated from that code's
        // length.
        if (enLista++ == 0)
            lista.reserve(kPorLista * (codigo.size() + 4));
        else
            lista += QLatin1Char(',');
        AgregaLiteral(lista, codigo);
    }
    if (enLista > 0)
        listas << lista;
    return listas;
}

bool LeeSinAviso(const QString& sql, ado::Recordset& rs)
{
    db::DB_Dll& db = startup::gDB();
    ado::Connection& cnn = db.gCnn();
    try {
        QString texto = db.SS_TSinonimos(sql);
        if (ado::choosesOracle(cnn.ConnectionString()))
            texto = db.ORACLE_Dicc(texto);
        // An open recordset is closed first, so the same object can be passed again for the next
        // list.
        if (rs.State() != ado::adStateClosed)
            rs.Close();
        rs.Open(texto, cnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return true;
    } catch (const vb::VbError&) {
        cnn.errors().Clear();
        return false;
    }
}

} // namespace numbering
