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
    PlainInsert insert(tokens, reads);
    if (insert.matches()) {
        QVariantList values = bindValues ? bindLiterals(tokens, insert.literals()) : QVariantList();
        return {sql::join(tokens).trimmed(), std::move(values)};
    }
    Statement s(std::move(tokens), reads);
    dropComments(s);
    normalizeNames(s);
    dropTableHints(s);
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

// A splitter that translates each statement as it ends, into `out`.
ScriptSplitter translatingInto(QList<TranslatedStatement>& out, qsizetype expected, const ColumnIsText& columnIsText,
                               bool bindLiterals, qint64& reads)
{
    return ScriptSplitter(reads, expected, [&out, &columnIsText, bindLiterals, &reads](Tokens statement) {
        TranslatedStatement translated = translateStatement(std::move(statement), columnIsText, bindLiterals, reads);
        if (!translated.text.isEmpty())
            out.append(std::move(translated));
    });
}

} // namespace

SqlServerDialect::SqlServerDialect(ColumnIsText columnIsText) : m_columnIsText(std::move(columnIsText)) {}

QStringList SqlServerDialect::translate(const QString& text)
{
    return texts(translateText(text, false));
}

QStringList SqlServerDialect::translate(Tokens tokens)
{
    return texts(translateTokens(std::move(tokens), false));
}

QList<TranslatedStatement> SqlServerDialect::translateBindingLiterals(const QString& text)
{
    return translateText(text, true);
}

QList<TranslatedStatement> SqlServerDialect::translateBindingLiterals(Tokens tokens)
{
    return translateTokens(std::move(tokens), true);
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
// leaves the whole text unrun. The tokens go to the splitter as they are
// read: a script's are never all held at once.
QList<TranslatedStatement> SqlServerDialect::translateText(const QString& text, bool bindLiterals)
{
    QList<TranslatedStatement> out;
    ScriptSplitter splitter = translatingInto(out, text.size() / 4 + 16, m_columnIsText, bindLiterals, m_reads);
    sql::tokenize(text, [&](Token&& token) { splitter.add(std::move(token)); });
    splitter.finish();
    return out;
}

QList<TranslatedStatement> SqlServerDialect::translateTokens(Tokens tokens, bool bindLiterals)
{
    QList<TranslatedStatement> out;
    ScriptSplitter splitter = translatingInto(out, tokens.size(), m_columnIsText, bindLiterals, m_reads);
    for (Token& token : tokens)
        splitter.add(std::move(token));
    splitter.finish();
    return out;
}

} // namespace ado::sqlite
