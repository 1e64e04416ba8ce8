/*
 * Renames SQL Server functions in place, one token each, so the arguments that follow stay as
 * written; a name not followed by "(" is left alone.
 */
#include "platform/ado/sqlite/dialect/FunctionRewrites.h"

namespace ado::sqlite::dialect {

void renameIsNull(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isWord(QLatin1StringView("ISNULL")) && s.sigIs(s.nextSig(i), "("))
            s.edit(i).text = QStringLiteral("IFNULL");
    }
}

void renameIdentity(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        // @@IDENTITY has no parentheses, so its replacement brings them; SCOPE_IDENTITY keeps its
        // own.
        if (s.at(i).isWord(QLatin1StringView("@@IDENTITY")))
            s.edit(i).text = QStringLiteral("last_insert_rowid()");
        else if (s.at(i).isWord(QLatin1StringView("SCOPE_IDENTITY")) && s.sigIs(s.nextSig(i), "("))
            s.edit(i).text = QStringLiteral("last_insert_rowid");
    }
}

} // namespace ado::sqlite::dialect
