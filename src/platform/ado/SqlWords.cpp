/*
 * Classifies tokens from the SQL tokenizer: inList matches a Word token against a list of
 * spellings, isKeyword applies one fixed list, and isName accepts every quoted name and every word
 * outside that list.
 */
#include "platform/ado/SqlWords.h"

namespace ado::sql {

bool inList(const Token& t, std::initializer_list<const char*> words)
{
    // Only Word tokens can match, so a quoted name spelled SELECT is never a keyword.
    if (t.kind != TokenKind::Word)
        return false;
    for (const char* w : words) {
        if (t.isWord(QLatin1StringView(w)))
            return true;
    }
    return false;
}

bool isKeyword(const Token& t)
{
    return inList(t, {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE", "BEGIN",
                      "COMMIT", "ROLLBACK", "SAVE", "DECLARE", "EXEC", "EXECUTE", "PRINT", "SET", "WITH", "IF",
                      "WHILE", "RETURN", "GO", "END", "ELSE", "TRAN", "TRANSACTION", "WORK", "USE", "MERGE",
                      "FROM", "WHERE", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "ON", "GROUP",
                      "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "VALUES", "DEFAULT", "AS", "LIMIT",
                      "INTO", "NATURAL", "USING", "NOT", "AND", "OR"});
}

bool isName(const Token& t)
{
    // A quoted name counts as a name even when its text is a keyword.
    return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !isKeyword(t));
}

} // namespace ado::sql
