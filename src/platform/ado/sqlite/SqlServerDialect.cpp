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

} // namespace

SqlServerDialect::SqlServerDialect(ColumnIsText columnIsText) : m_columnIsText(std::move(columnIsText)) {}

QStringList SqlServerDialect::translate(const QString& text)
{
    return translate(sql::tokenize(text));
}

QStringList SqlServerDialect::translate(Tokens tokens)
{
    QStringList out;
    for (TranslatedStatement& statement : translateStatements(std::move(tokens), false))
        out.append(std::move(statement.text));
    return out;
}

QList<TranslatedStatement> SqlServerDialect::translateBindingLiterals(Tokens tokens)
{
    return translateStatements(std::move(tokens), true);
}

// Every statement is translated before any is returned, so a refused one
// leaves the whole text unrun.
QList<TranslatedStatement> SqlServerDialect::translateStatements(Tokens tokens, bool bindLiterals)
{
    QList<TranslatedStatement> out;
    for (const auto& [first, end] : ScriptSplitter(tokens, m_reads).split()) {
        Tokens statement;
        if (first == 0 && end == tokens.size()) {
            statement = std::move(tokens); // the usual text of one statement
        } else {
            statement.reserve(end - first);
            for (int i = first; i < end; ++i)
                statement.append(std::move(tokens[i]));
        }
        TranslatedStatement translated =
            translateStatement(std::move(statement), m_columnIsText, bindLiterals, m_reads);
        if (!translated.text.isEmpty())
            out.append(std::move(translated));
    }
    return out;
}

} // namespace ado::sqlite
