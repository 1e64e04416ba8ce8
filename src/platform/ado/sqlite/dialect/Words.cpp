#include "platform/ado/sqlite/dialect/Words.h"

namespace ado::sqlite::dialect {

bool inList(const Token& t, std::initializer_list<const char*> words)
{
    if (t.kind != TokenKind::Word)
        return false;
    for (const char* w : words) {
        if (t.isWord(QLatin1StringView(w)))
            return true;
    }
    return false;
}

bool isComparison(const Token& t)
{
    if (t.kind != TokenKind::Symbol || t.text.isEmpty() || t.text.size() > 2)
        return false;
    const char16_t first = t.text[0].unicode();
    if (t.text.size() == 1)
        return first == u'=' || first == u'<' || first == u'>';
    const char16_t second = t.text[1].unicode();
    switch (first) {
    case u'<':
        return second == u'>' || second == u'=';
    case u'>':
        return second == u'=';
    case u'!':
        return second == u'=' || second == u'<' || second == u'>';
    default:
        return false;
    }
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
    return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !isKeyword(t));
}

bool isTableHint(const Token& t)
{
    return inList(t, {"NOLOCK", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "READPAST",
                      "TABLOCK", "TABLOCKX", "PAGLOCK", "XLOCK", "NOWAIT", "READCOMMITTED",
                      "REPEATABLEREAD", "SERIALIZABLE"});
}

} // namespace ado::sqlite::dialect
