#pragma once

#include <QStringView>
#include <QUtf8StringView>

namespace vb {

// The program's one order of texts, as the database server's usual Spanish
// collation orders them: accented letters sort with their base letter, "Ñ"
// after "N", letter case is ignored and so are trailing blanks (so "OC" and
// "oc  " are equal), while accents still tell texts apart. Answers less than,
// equal to or greater than zero. Lists, the embedded database's indexes and
// its ORDER BY all sort with it.
int CompareSpanish(QStringView a, QStringView b);
// The same order for texts in UTF-8, as the embedded database hands them.
int CompareSpanish(QUtf8StringView a, QUtf8StringView b);

} // namespace vb
