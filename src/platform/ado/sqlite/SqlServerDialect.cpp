/*
 * Turns SQL Server text into SQLite statements. The tokenizer feeds tokens to a splitter, which
 * hands each complete statement to translateStatement for its chain of rewrites. translateEach
 * streams the results to a callback, translateText collects them into a list, and translate keeps
 * only their texts. m_reads adds up the token reads of every translation.
 */
#include "platform/ado/sqlite/SqlServerDialect.h"

#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/sqlite/dialect/FunctionRewrites.h"
#include "platform/ado/sqlite/dialect/PlainInsert.h"
#include "platform/ado/sqlite/dialect/ScriptSplitter.h"
#include "platform/ado/sqlite/dialect/Statement.h"
#include "platform/ado/sqlite/dialect/StatementRewrites.h"
#include "platform/ado/sqlite/dialect/TextOperands.h"
#include "platform/ado/sqlite/dialect/TypeConversions.h"

#include <optional>

namespace ado::sqlite {

using namespace dialect;

namespace {

TranslatedStatement translateStatement(Tokens tokens, const ColumnIsText& columnIsText, bool bindValues,
                                       qint64& reads)
{
    // A plain INSERT skips every other rewrite and its tokens are only rejoined. When bindValues
    // is set, bindLiterals works on the tokens before they are joined, and its values travel with
    // the text.
    PlainInsert insert(tokens, reads);
    if (insert.matches()) {
        QVariantList values = bindValues ? bindLiterals(tokens, insert.literals()) : QVariantList();
        return {sql::join(tokens).trimmed(), std::move(values)};
    }
    Statement s(std::move(tokens), reads);
    dropComments(s);
    normalizeNames(s);
    dropTableHints(s);
    // A transaction or SET NOCOUNT statement stops here and returns its replacement as is. An
    // empty replacement is then dropped by translateEach.
    if (const std::optional<QString> replaced = controlStatement(s))
        return {*replaced, {}};
    addFromToDelete(s);
    renameIsNull(s);
    renameIdentity(s);
    rewriteConversions(s);
    topToLimit(s);
    unqualifyUpdateTargets(s);
    joinTextOperands(s, columnIsText);
    collateTextOperands(s);
    return {sql::join(s.tokens()).trimmed(), {}};
}

} // namespace

SqlServerDialect::SqlServerDialect(ColumnIsText columnIsText) : m_columnIsText(std::move(columnIsText)) {}

QStringList SqlServerDialect::translate(const QString& text)
{
    return texts(translateText(text, false));
}

QList<TranslatedStatement> SqlServerDialect::translateBindingLiterals(const QString& text)
{
    return translateText(text, true);
}

QStringList SqlServerDialect::texts(QList<TranslatedStatement> statements)
{
    QStringList out;
    out.reserve(statements.size());
    for (TranslatedStatement& statement : statements)
        out.append(std::move(statement.text));
    return out;
}

// Every statement is translated before any is returned, so a refused one
// leaves the whole text unrun.
QList<TranslatedStatement> SqlServerDialect::translateText(const QString& text, bool bindLiterals)
{
    QList<TranslatedStatement> out;
    translateEach(text, bindLiterals, [&out](TranslatedStatement&& translated) { out.append(std::move(translated)); });
    return out;
}

// The tokens go to the splitter as they are read: a script's are never all
// held at once.
void SqlServerDialect::translateEach(const QString& text, bool bindLiterals,
                                     const std::function<void(TranslatedStatement&&)>& each)
{
    // The splitter's second argument is text.size() / 4 + 16, e.g. 16 for an empty text and 266
    // for a 1000-character one. Each statement the splitter completes is translated at once, and
    // one that translates to empty text is never handed to `each`.
    ScriptSplitter splitter(m_reads, text.size() / 4 + 16, [&](Tokens statement) {
        TranslatedStatement translated = translateStatement(std::move(statement), m_columnIsText, bindLiterals, m_reads);
        if (!translated.text.isEmpty())
            each(std::move(translated));
    });
    sql::tokenize(text, [&](Token&& token) { splitter.add(std::move(token)); });
    splitter.finish();
}

} // namespace ado::sqlite
