#include "articles/LecturaPrevia.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextKey.h"
#include "platform/vb/VbError.h"
#include "startup/GlobalModule.h"

#include <QSet>

#include <algorithm>

namespace articles {

namespace {

// Far below what any server takes in one IN list.
constexpr qsizetype kPorLista = 400;
// The lengths a list of markers takes: a short voucher binds a short list,
// and a read-ahead has a handful of texts at most.
constexpr qsizetype kLargos[] = {16, 32, 64, 128, 256, kPorLista};

// The codes each once, in their first order.
QStringList distintos(const QStringList& codigos)
{
    QStringList unicos;
    QSet<vb::TextKey> vistos;
    vistos.reserve(codigos.size());
    for (const QString& codigo : codigos) {
        const qsizetype antes = vistos.size();
        vistos.insert(codigo);
        if (vistos.size() != antes)
            unicos << codigo;
    }
    return unicos;
}

// The shortest list length that holds `codigos` values.
qsizetype largoLista(qsizetype codigos)
{
    for (const qsizetype largo : kLargos) {
        if (codigos <= largo)
            return largo;
    }
    return kPorLista;
}

QString marcas(qsizetype cuantas)
{
    QString texto;
    texto.reserve(2 * cuantas);
    for (qsizetype i = 0; i < cuantas; ++i)
        texto += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    return texto;
}

// `texto` with its small ASCII letters in capitals, changed in place.
QString capitalesAscii(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

} // namespace

// Codes are mostly written in capitals: the key keeps them and brings small
// ASCII letters up, so such a code without trailing blanks comes back as it
// is, without a copy. A text beyond ASCII is case-folded first, so that a
// character folding to an ASCII letter (the Kelvin sign to k) meets it.
// Against a plain fold of every code this saves 7% of the instructions of
// loading a voucher with applied quantities (some 18 keys a line).
QString ClaveCodigo(const QString& codigo)
{
    qsizetype n = codigo.size();
    while (n > 0 && codigo.at(n - 1) == QLatin1Char(' '))
        --n;
    const QStringView texto = QStringView(codigo).first(n);
    bool pequenas = false;
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80)
            return capitalesAscii(texto.toString().toCaseFolded());
        pequenas = pequenas || (c >= u'a' && c <= u'z');
    }
    if (!pequenas)
        return codigo.left(n);
    return capitalesAscii(texto.toString());
}

QString ClaveCodigoEnAncho(const QString& codigo, int ancho)
{
    return ClaveCodigo(startup::gUtil().FormateaCodigo(vb::Trim(codigo), ancho));
}

QStringList ListasEnLiteral(const QStringList& codigos)
{
    QStringList listas;
    const QStringList unicos = distintos(codigos);
    for (qsizetype desde = 0; desde < unicos.size(); desde += kPorLista) {
        const qsizetype hasta = std::min(desde + kPorLista, unicos.size());
        QString lista;
        lista.reserve((hasta - desde) * (unicos[desde].size() + 4));
        for (qsizetype i = desde; i < hasta; ++i) {
            if (i > desde)
                lista += QLatin1Char(',');
            db::AgregaLiteral(lista, unicos[i]);
        }
        listas << lista;
    }
    return listas;
}

bool LeeSinAviso(const QString& sql, ado::Recordset& rs, const QVariantList& valores)
{
    db::DB_Dll& db = startup::gDB();
    ado::Connection& cnn = db.gCnn();
    try {
        QString texto = db.SS_TSinonimos(sql);
        if (ado::choosesOracle(cnn.ConnectionString()))
            texto = db.ORACLE_Dicc(texto);
        if (rs.State() != ado::adStateClosed)
            rs.Close();
        rs.Open(texto, cnn, valores, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return true;
    } catch (const vb::VbError&) {
        cnn.errors().Clear();
        return false;
    }
}

bool LeePorListas(const QString& inicio, const QStringList& codigos,
                  const std::function<bool(ado::Recordset&)>& lectura)
{
    const QStringList unicos = distintos(codigos);
    for (qsizetype desde = 0; desde < unicos.size(); desde += kPorLista) {
        const qsizetype cuantos = std::min(kPorLista, unicos.size() - desde);
        QVariantList valores(unicos.cbegin() + desde, unicos.cbegin() + desde + cuantos);
        valores.resize(largoLista(cuantos)); // Null to the end
        ado::Recordset rs;
        if (!LeeSinAviso(inicio + marcas(valores.size()) + QLatin1Char(')'), rs, valores) || !lectura(rs))
            return false;
    }
    return true;
}

} // namespace articles
