// Oracle dialect of the database class: statements written for SQL Server are
// rewritten by fixed textual rules, and scripts run one statement at a time.
// Every rule works on the text with the inside of string literals hidden.
#include "db/DB_Dll.h"

#include "db/LiteralMask.h"
#include "db/Transaccion.h"
#include "platform/ado/AdoError.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QRegularExpression>

#include <array>

namespace db {

namespace {

constexpr Qt::CaseSensitivity kIgnoreCase = Qt::CaseInsensitive;
const QString kDateFormat = QStringLiteral("'DD/MM/YYYY'");

// First occurrence of `word` from `from` that does not continue a longer name
// on its left; -1 when none.
qsizetype findWordStart(const QString& text, const QString& word, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(word, from, kIgnoreCase); at >= 0;
         at = text.indexOf(word, at + 1, kIgnoreCase)) {
        if (at == 0 || !ado::sql::isNameChar(text[at - 1]))
            return at;
    }
    return -1;
}

// The text with what stands inside parentheses blotted out (same length), so
// that a clause word of a subquery is not taken for the statement's own.
QString outsideParentheses(const QString& text)
{
    QString out = text;
    int depth = 0;
    for (QChar& c : out) {
        if (c == QLatin1Char(')'))
            --depth;
        const bool inside = depth > 0;
        if (c == QLatin1Char('('))
            ++depth;
        if (inside)
            c = QLatin1Char('#');
    }
    return out;
}

[[noreturn]] void refuseRowLimit(const QString& text, const QString& why)
{
    throw vb::VbError(vb::errnum::InvalidProcedureCall,
                      QStringLiteral("The row limit (TOP) of this statement cannot be rewritten for Oracle: %1. "
                                     "Nothing was run: %2")
                          .arg(why, text));
}

// The forms rule 1 rewrites: SELECT [DISTINCT|ALL] TOP n|(n) at the start of
// the statement, once, as the limit of the whole statement. Any other form
// would come out with its text moved, so it is refused.
void checkRowLimit(const QString& text, const QString& outer, qsizetype top, const QString& count,
                   const QString& after)
{
    static const QRegularExpression selectFirst(QStringLiteral("^ *SELECT +((DISTINCT|ALL) +)?$"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression wholeNumber(QStringLiteral("^(\\d+|\\( *\\d+ *\\))$"));
    static const QRegularExpression noRowNumberForm(QStringLiteral("^(PERCENT|WITH +TIES)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otherPart(QStringLiteral("\\b(UNION|INTERSECT|EXCEPT|MINUS)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!selectFirst.match(text.left(top)).hasMatch())
        refuseRowLimit(text, QStringLiteral("TOP stands elsewhere than right after the first SELECT"));
    if (!wholeNumber.match(count).hasMatch())
        refuseRowLimit(text, QStringLiteral("the row count \"%1\" is not a whole number").arg(count));
    if (noRowNumberForm.match(after).hasMatch())
        refuseRowLimit(text, QStringLiteral("TOP PERCENT and WITH TIES have no row-number form"));
    if (findWordStart(text, QStringLiteral("top "), top + 1) >= 0)
        refuseRowLimit(text, QStringLiteral("it holds more than one TOP"));
    if (otherPart.match(outer).hasMatch())
        refuseRowLimit(text, QStringLiteral("the limit would fall on the last part of a UNION"));
}

// TOP n becomes a ROWNUM condition after the body, before the tails.
// TOP counts only as a word of its own.
QString rowLimit(const QString& text)
{
    const qsizetype top = findWordStart(text, QStringLiteral("top "));
    if (top < 0)
        return text;
    const QString outer = outsideParentheses(text);
    const QString head = text.left(top);
    const qsizetype restAt = top + 3 + (text.mid(top + 3).size() - vb::LTrim(text.mid(top + 3)).size());
    const QString rest = vb::RTrim(text.mid(restAt));
    const qsizetype blank = outsideParentheses(rest).indexOf(QLatin1Char(' '));
    if (blank < 0)
        throw vb::VbError(vb::errnum::InvalidProcedureCall);
    const QString count = rest.left(blank);
    const qsizetype bodyAt = restAt + blank + 1;
    checkRowLimit(text, outer, top, count, vb::LTrim(text.mid(bodyAt)));

    // the tails of the statement itself, never of a subquery
    qsizetype tailAt = outer.indexOf(QLatin1String(" GROUP BY "), bodyAt, kIgnoreCase);
    const bool grouped = tailAt >= 0;
    if (!grouped)
        tailAt = outer.indexOf(QLatin1String("ORDER BY "), bodyAt, kIgnoreCase);
    const QString tail = tailAt >= 0 ? text.mid(tailAt) : QString();
    const QString body = tailAt >= 0 ? text.mid(bodyAt, tailAt - bodyAt + (grouped ? 1 : 0)) + QLatin1Char(' ')
                                     : vb::RTrim(text.mid(bodyAt));
    const QString limit = (outer.contains(QLatin1String(" WHERE "), kIgnoreCase)
                               ? QStringLiteral(" AND ROWNUM <= ")
                               : QStringLiteral(" WHERE ROWNUM <= "))
        + count;
    const QChar sp = QLatin1Char(' ');
    return head + sp + body + sp + limit + sp + (grouped ? tail : QString()) + sp + (grouped ? QString() : tail);
}

// LEN after a blank, with up to four blanks before the parenthesis.
QString lengthFunction(QString text)
{
    for (int blanks = 0; blanks <= 4; ++blanks)
        text.replace(QStringLiteral(" LEN") + QString(blanks, QLatin1Char(' ')) + QLatin1Char('('),
                     QStringLiteral(" LENGTH("), kIgnoreCase);
    return text;
}

// A bracketed name becomes a quoted identifier.
QString bracketedNames(QString text)
{
    text.replace(QLatin1Char('['), QLatin1Char('"'));
    text.replace(QLatin1Char(']'), QLatin1Char('"'));
    return text;
}

// A literal that holds a whole date, day before month, with or without a time
// of day. A text such as '1/2' is a value, not a date.
std::optional<QDate> dateOf(const QString& content)
{
    static const QRegularExpression dayFirst(QStringLiteral(
        R"(^ *(\d{1,2})[/-](\d{1,2})[/-](\d{4}|\d{2})( +\d{1,2}:\d{2}(:\d{2})?( *[AP]M)?)? *$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression yearFirst(QStringLiteral(
        R"(^ *(\d{4})-(\d{1,2})-(\d{1,2})([ T]\d{1,2}:\d{2}(:\d{2}(\.\d+)?)?)? *$)"));
    int day = 0, month = 0, year = 0;
    if (const auto m = dayFirst.match(content); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
    } else if (const auto m = yearFirst.match(content); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Date literals become TO_DATE calls. A literal that already stands
// inside TO_DATE( is left as it is, so every date comes out wrapped once.
QString dateLiterals(const QString& text, const LiteralMask& mask)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(QLatin1Char('\'')); open >= 0;) {
        const qsizetype close = text.indexOf(QLatin1Char('\''), open + 1);
        if (close < 0)
            throw vb::VbError(vb::errnum::InvalidProcedureCall);
        const auto date = dateOf(mask.restore(text.mid(open + 1, close - open - 1)));
        if (date && !vb::RTrim(text.left(open)).endsWith(QLatin1String("TO_DATE("), kIgnoreCase)) {
            out += text.mid(copied, open - copied) + QStringLiteral("TO_DATE('")
                + date->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("',") + kDateFormat
                + QLatin1Char(')');
            copied = close + 1;
        }
        open = text.indexOf(QLatin1Char('\''), close + 1);
    }
    return out + text.mid(copied);
}

// The arguments of the call whose "(" stands at `open`, split at the commas
// of its own level; `close` receives the position of its ")" (-1 when open).
QStringList callArguments(const QString& text, qsizetype open, qsizetype& close)
{
    QStringList args;
    QString current;
    int depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0) {
                args << current;
                close = i;
                return args;
            }
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            args << current;
            current.clear();
            continue;
        }
        current += c;
    }
    close = -1;
    return {};
}

// Charindex(sought, searched) becomes InStr(searched, sought).
QString characterPosition(QString text)
{
    const QString name = QStringLiteral("Charindex");
    for (qsizetype at = text.indexOf(name, 0, kIgnoreCase); at >= 0;
         at = text.indexOf(name, at + 1, kIgnoreCase)) {
        text.replace(at, name.size(), QStringLiteral("InStr"));
        qsizetype open = at + 5;
        while (open < text.size() && text[open] == QLatin1Char(' '))
            ++open;
        if (open >= text.size() || text[open] != QLatin1Char('('))
            continue;
        qsizetype close = -1;
        QStringList args = callArguments(text, open, close);
        if (close < 0 || args.size() < 2)
            continue;
        args.swapItemsAt(0, 1);
        text.replace(open + 1, close - open - 1, args.join(QLatin1Char(',')));
    }
    return text;
}

// CONVERT to a text or a whole number becomes TO_CHAR or TO_NUMBER.
QString conversions(QString text)
{
    text.replace(QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("), kIgnoreCase);
    text.replace(QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("), kIgnoreCase);
    return text;
}

// An empty-text test after WHERE becomes IS NULL.
QString emptyTextTests(QString text)
{
    for (const char* test : {"= ''", "=''"}) {
        const qsizetype where = text.indexOf(QLatin1String("WHERE "), 0, kIgnoreCase);
        if (where < 0)
            return text;
        text = text.left(where)
            + text.mid(where).replace(QLatin1String(test), QStringLiteral(" IS NULL "), kIgnoreCase);
    }
    return text;
}

// Style 103 directly inside TO_CHAR( becomes the date format.
QString dateStyle103(QString text)
{
    for (qsizetype at = text.indexOf(QLatin1String("103")); at >= 0;
         at = text.indexOf(QLatin1String("103"), at + 3)) {
        const qsizetype paren = text.lastIndexOf(QLatin1Char('('), at);
        if (paren >= 7 && vb::SameText(QStringView(text).mid(paren - 7, 8), u"TO_CHAR("))
            text.replace(at, 3, kDateFormat);
    }
    return text;
}

// SUBSTRING becomes SUBSTR and ISNULL becomes NVL.
QString functionNames(QString text)
{
    text.replace(QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("), kIgnoreCase);
    text.replace(QStringLiteral("ISNULL("), QStringLiteral("NVL("), kIgnoreCase);
    return text;
}

const std::array<QString, 12>& statementKeywords()
{
    static const std::array<QString, 12> keywords{
        QStringLiteral("INSERT "), QStringLiteral("DELETE "),          QStringLiteral("UPDATE "),
        QStringLiteral("CREATE "), QStringLiteral("DROP "),            QStringLiteral("ALTER "),
        QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
        QStringLiteral("IF NOT EXIST"), QStringLiteral("IF EXIST"),   QStringLiteral("GRANT "),
    };
    return keywords;
}

// Where the next statement starts at or after `from`; -1 when none. A keyword
// counts where it starts a word, outside string literals.
qsizetype nextStatement(const QString& script, qsizetype from)
{
    qsizetype first = -1;
    for (const QString& keyword : statementKeywords()) {
        const qsizetype at = findWordStart(script, keyword, from);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

QString normalisedScript(QString script)
{
    // A "GO" line only separates batches, the last line of the script too.
    static const QRegularExpression goLine(QStringLiteral("(^|\\r\\n|\\r|\\n)[ \\t]*GO[ \\t]*(?=\\r\\n|\\r|\\n|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    script.replace(goLine, QStringLiteral(" "));
    const QString blank = QStringLiteral(" ");
    const QString crlf = QStringLiteral("\r\n");
    const std::array<std::pair<QString, QString>, 13> replacements{{
        {QStringLiteral("SET NOCOUNT ON"), QString()},
        {QStringLiteral("SET NOCOUNT OFF"), QString()},
        {QStringLiteral(" GO "), blank},
        {crlf + QStringLiteral("GO "), blank},
        {crlf + QStringLiteral("GO") + crlf, blank},
        {crlf, blank},
        {QStringLiteral("\r"), blank},
        {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION")},
        {QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION")},
        {QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT")},
        {QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT")},
        {QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK")},
        {QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK")},
    }};
    for (const auto& [find, put] : replacements)
        script.replace(find, put, kIgnoreCase);
    return script;
}

bool isCommand(const QString& statement, const char* command)
{
    return vb::SameText(statement, QString::fromLatin1(command));
}

} // namespace

QString DB_Dll::ORACLE_Dicc(const QString& Valor)
{
    if (!EsConexionOracle())
        return Valor;
    if (util().CuentaPalabras(Valor) < 2)
        return vb::SameText(Valor, u"LEN") ? QStringLiteral("LENGTH") : Valor;

    const LiteralMask mask(Valor);
    QString text = rowLimit(mask.text());
    text = lengthFunction(text);
    text = bracketedNames(text);
    text = dateLiterals(text, mask);
    text = characterPosition(text);
    text = conversions(text);
    text = emptyTextTests(text);
    text = dateStyle103(text);
    text = functionNames(text);
    return mask.restore(text);
}

// Consumes `Script`: after a normal end it holds what followed the last
// statement; after a failure, the rest of the script from the failing
// statement on. A transaction the script began stays open for a later
// script when the script ends without its COMMIT, and is rolled back when a
// statement fails before it.
void DB_Dll::EjecutaScriptOracle(QString& Script, long& RecordsAffected)
{
    try {
        EjecutaSentenciasScript(Script, RecordsAffected);
    } catch (const vb::VbError&) {
        m_transaccionScript.reset();
        throw;
    }
    ado::Errors& errors = gCnn().errors();
    if (errors.Count() == 1 && errors.Item(0).Number == vb::errnum::NoResult)
        errors.Clear();
}

void DB_Dll::EjecutaSentenciasScript(QString& Script, long& RecordsAffected)
{
    const LiteralMask mask(Script);
    QString rest = normalisedScript(mask.text());
    Script = mask.restore(rest);
    for (qsizetype start = nextStatement(rest, 0); start >= 0; start = nextStatement(rest, 0)) {
        const qsizetype next = nextStatement(rest, start + 1);
        const qsizetype end = next < 0 ? rest.size() : next;
        const QString statement = vb::Trim(rest.mid(start, end - start));
        rest = rest.mid(start);
        Script = mask.restore(rest);
        if (isCommand(statement, "SET TRANSACTION"))
            ComienzaTransaccionScript();
        else if (isCommand(statement, "COMMIT"))
            ConfirmaTransaccionScript();
        else if (isCommand(statement, "ROLLBACK"))
            DeshaceTransaccionScript();
        else
            EjecutaSentenciaScript(mask.restore(statement), RecordsAffected);
        rest = rest.mid(end - start);
        Script = mask.restore(rest);
    }
}

void DB_Dll::EjecutaSentenciaScript(const QString& Sentencia, long& RecordsAffected)
{
    QString sentencia = ORACLE_Dicc(Sentencia);
    if (vb::Trim(DescartaSentencia(sentencia)).isEmpty())
        return;
    long affected = 0;
    gCnn().Execute(sentencia, &affected, ado::adCmdUnspecified);
    if (affected > 0)
        RecordsAffected += affected;
}

// The transaction a script began, in this run or an earlier one, while the
// connection still holds that very one: not one the caller opened after it
// ended.
bool DB_Dll::HayTransaccionScript()
{
    return m_transaccionScript && m_transaccionScript->vigente();
}

// Inside the caller's transaction the script joins it; inside its own
// transaction a second begin opens nothing new. A kept one that has ended
// goes before the new one begins.
void DB_Dll::ComienzaTransaccionScript()
{
    if (HayTransaccionScript())
        return;
    m_transaccionScript.reset();
    m_transaccionScript = std::make_unique<Transaccion>(*this, QStringLiteral("EjecutaScriptOracle"),
                                                        Transaccion::Aviso::Silencio);
}

// Commits what the script began; a joined transaction is committed by its
// owner, so nothing is sent for it (nor for a COMMIT with nothing begun).
void DB_Dll::ConfirmaTransaccionScript()
{
    if (!HayTransaccionScript()) {
        m_transaccionScript.reset();
        return;
    }
    const bool confirmada = m_transaccionScript->confirma();
    const std::optional<vb::VbError> fallo = m_transaccionScript->fallo();
    m_transaccionScript.reset();
    if (!confirmada)
        throw *fallo;
}

// Rolls back what the script began. The caller's transaction is the
// caller's to end: the script's ROLLBACK in it is the script's failure,
// which reaches the caller, whose transaction is left as it stands.
void DB_Dll::DeshaceTransaccionScript()
{
    const bool delLlamador = !(HayTransaccionScript() && m_transaccionScript->propia()) && gCnn().InTransaction();
    m_transaccionScript.reset();
    if (delLlamador)
        ado::raiseAdoError(vb::errnum::OperationNotAllowed);
}

} // namespace db
