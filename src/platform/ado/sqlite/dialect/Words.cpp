/*
 * Tells two kinds of tokens apart for the dialect's rewrites: comparison operators, read straight
 * from a symbol's one or two characters with no list search, and table-hint words, matched against
 * a fixed list of the server's lock and isolation hints.
 */
#include "platform/ado/sqlite/dialect/Words.h"

namespace ado::sqlite::dialect {

bool isComparison(const Token& t)
{
    if (t.kind != TokenKind::Symbol || t.text.isEmpty() || t.text.size() > 2)
        return false;
    const char16_t first = t.text[0].unicode();
    if (t.text.size() == 1)
        return first == u'=' || first == u'<' || first == u'>';
    const char16_t second = t.text[1].unicode();
    // With two characters only these pairs pass: "<<" or "=>" fail here.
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

bool isTableHint(const Token& t)
{
    return inList(t, {"NOLOCK", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "READPAST",
                      "TABLOCK", "TABLOCKX", "PAGLOCK", "XLOCK", "NOWAIT", "READCOMMITTED",
                      "READCOMMITTEDLOCK", "REPEATABLEREAD", "SERIALIZABLE"});
}

} // namespace ado::sqlite::dialect
