/*
 * Rewrites one statement's SQL Server clauses in place for SQLite, each function a separate pass
 * over the Statement's tokens. Removed tokens are blanked with erase() rather than deleted, so
 * indices and the paired parentheses stay valid for later passes, and added text goes into a
 * token's after field. controlStatement only reads and returns replacement text; it and topToLimit
 * raise a DialectError for forms they refuse.
 */
#include "platform/ado/sqlite/dialect/StatementRewrites.h"

#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/dialect/Refusals.h"
#include "platform/vb/VbError.h"

namespace ado::sqlite::dialect {

namespace {

// True when the parentheses at `open` hold only table hints and commas.
bool holdsOnlyHints(const Statement& s, int open, int close)
{
    bool any = false;
    for (int i = s.nextSig(open, close); i >= 0; i = s.nextSig(i, close)) {
        if (isTableHint(s.at(i)))
            any = true;
        else if (!s.at(i).isSymbol(QLatin1StringView(",")))
            return false;
    }
    // Empty parentheses are no hint list, so "f()" is kept.
    return any;
}

// Numeric value of a TOP count, such as "100" or "100.0".
bool isHundred(const Token& count)
{
    bool ok = false;
    // The left operand is evaluated first, so ok is set before it is read; "100.0" passes.
    return count.text.toDouble(&ok) == 100 && ok;
}

} // namespace

void dropComments(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).kind != TokenKind::Comment)
            continue;
        Token& t = s.edit(i);
        t.kind = TokenKind::Space;
        t.text = QStringLiteral(" ");
    }
}

void normalizeNames(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        Token& tok = s.edit(i);
        if (tok.kind == TokenKind::QuotedName && tok.text.startsWith(u'[')) {
            QString name = sql::nameOf(tok);
            // [a"b] becomes "a""b": an inner double quote is doubled in the quoted form.
            name.replace(u'"', QLatin1String("\"\""));
            tok.text = u'"' + name + u'"';
        } else if (tok.kind == TokenKind::String && (tok.text.startsWith(u'N') || tok.text.startsWith(u'n'))) {
            tok.text.remove(0, 1); // N'..'
            // 'a'N'b' are two literals; 'a''b' would be one
            if (i > 0 && s.at(i - 1).kind == TokenKind::String)
                s.edit(i - 1).after += u' ';
        }
        const bool owner = (tok.kind == TokenKind::Word || tok.kind == TokenKind::QuotedName)
            && sql::nameOf(tok).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
        // The owner and its dot are erased whether quoted or not, so [dbo].t reads as t.
        if (owner && i + 1 < s.size() && s.at(i + 1).isSymbol(QLatin1StringView(".")))
            s.erase(i, i + 1);
    }
}

void dropTableHints(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (!s.at(i).isSymbol(QLatin1StringView("(")))
            continue;
        const int close = s.matchParen(i);
        // An unbalanced "(" pairs with the statement's end and is left alone.
        if (close >= s.size() || !holdsOnlyHints(s, i, close))
            continue;
        const int before = s.prevSig(i);
        const bool withWord = before >= 0 && s.at(before).isWord(QLatin1StringView("WITH"));
        // "FROM t (NOLOCK)" loses only the parentheses; "FROM t WITH (NOLOCK)" loses the WITH as
        // well.
        s.erase(withWord ? before : i, close);
        if (!withWord)
            continue;
        // keep a blank where "t with(nolock)where" would glue two words
        s.edit(before).text = QStringLiteral(" ");
    }
}

std::optional<QString> controlStatement(const Statement& s)
{
    const int first = s.firstSig();
    if (first < 0)
        return QString();
    const int second = s.nextSig(first);
    const Token& head = s.at(first);
    const bool tran = second >= 0 && inList(s.at(second), {"TRAN", "TRANSACTION"});
    if (head.isWord(QLatin1StringView("BEGIN")) && tran)
        return QStringLiteral("BEGIN IMMEDIATE"); // the write lock at once, as a transaction begun by the program
    if (head.isWord(QLatin1StringView("COMMIT")))
        return QStringLiteral("COMMIT");
    if (head.isWord(QLatin1StringView("ROLLBACK"))) {
        // ROLLBACK TRAN with a name is refused before anything runs; ROLLBACK WORK sets no tran,
        // so it passes as ROLLBACK.
        const int name = tran ? s.nextSig(second) : -1;
        if (name >= 0) {
            throw DialectError(vb::errnum::NativeSyntax, QStringLiteral(
                "Cannot roll back %1: a rollback to a savepoint or a named transaction is not supported here; "
                "nothing was run. Write ROLLBACK TRANSACTION without a name.").arg(s.at(name).text));
        }
        return QStringLiteral("ROLLBACK");
    }
    if (head.isWord(QLatin1StringView("SET")) && second >= 0 && s.at(second).isWord(QLatin1StringView("NOCOUNT")))
        return QString();
    return std::nullopt;
}

void addFromToDelete(Statement& s)
{
    const int first = s.firstSig();
    if (first < 0 || !s.at(first).isWord(QLatin1StringView("DELETE")))
        return;
    const int next = s.nextSig(first);
    // "DELETE t WHERE ..." becomes "DELETE FROM t WHERE ..."; a DELETE with nothing after it is
    // left as is.
    if (next >= 0 && !s.at(next).isWord(QLatin1StringView("FROM")))
        s.edit(first).after += QStringLiteral(" FROM");
}

void topToLimit(Statement& s)
{
    for (int select = 0; select < s.size(); ++select) {
        if (!s.at(select).isWord(QLatin1StringView("SELECT")))
            continue;
        int top = s.nextSig(select);
        if (top >= 0 && inList(s.at(top), {"DISTINCT", "ALL"}))
            top = s.nextSig(top);
        if (top < 0 || !s.at(top).isWord(QLatin1StringView("TOP")))
            continue;
        int count = s.nextSig(top);
        int last = count;
        // For "TOP (5)", count is the first token inside and last is the ")", so both parentheses
        // are erased with TOP.
        if (s.sigIs(count, "(")) {
            last = s.matchParen(count);
            count = s.nextSig(count, last);
        }
        // A count that is no number literal, such as a variable, or unbalanced parentheses leave
        // the TOP as written.
        if (count < 0 || last >= s.size() || s.at(count).kind != TokenKind::Number)
            continue;
        const int percent = s.nextSig(last);
        if (percent >= 0 && s.at(percent).isWord(QLatin1StringView("PERCENT"))) {
            // TOP 100 PERCENT keeps every row (views write it to allow ORDER BY)
            if (!isHundred(s.at(count))) {
                throw DialectError(vb::errnum::NativeSyntax, QStringLiteral(
                    "TOP %1 PERCENT is not supported here: only TOP 100 PERCENT (every row).").arg(s.at(count).text));
            }
            s.erase(top, percent);
            continue;
        }
        const QString n = s.at(count).text;
        s.erase(top, last);
        // LIMIT goes after the last significant token inside the SELECT's own parentheses, or of
        // the statement: "(SELECT TOP 5 a FROM t) x" gives "(SELECT a FROM t LIMIT 5) x".
        const int tail = s.prevSig(s.enclosingClose(select));
        s.edit(tail).after += QStringLiteral(" LIMIT ") + n;
    }
}

void unqualifyUpdateTargets(Statement& s)
{
    const int first = s.firstSig();
    if (first < 0 || !s.at(first).isWord(QLatin1StringView("UPDATE")))
        return;
    int i = first;
    // With no SET, i becomes -1 and the walk below starts at the end, changing nothing.
    while (i >= 0 && !s.at(i).isWord(QLatin1StringView("SET")))
        i = s.nextSig(i);
    int depth = 0;
    bool atTarget = true;
    // Walks the SET list up to a top-level FROM or WHERE: "SET t.a = 1, t.b = f(x, y)" becomes
    // "SET a = 1, b = f(x, y)".
    for (i = i < 0 ? s.size() : s.nextSig(i); i >= 0 && i < s.size(); i = s.nextSig(i)) {
        const Token& tok = s.at(i);
        if (tok.isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (tok.isSymbol(QLatin1StringView(")")))
            --depth;
        if (depth == 0 && inList(tok, {"FROM", "WHERE"}))
            return;
        if (atTarget) {
            const int dot = s.nextSig(i);
            // The qualifier and its dot are erased only when some token follows the dot.
            if (s.sigIs(dot, ".") && s.nextSig(dot) >= 0)
                s.erase(i, dot);
            atTarget = false;
        }
        // Only a top-level comma starts the next target; commas inside a call's parentheses are
        // passed over.
        if (depth == 0 && tok.isSymbol(QLatin1StringView(",")))
            atTarget = true;
    }
}

} // namespace ado::sqlite::dialect
