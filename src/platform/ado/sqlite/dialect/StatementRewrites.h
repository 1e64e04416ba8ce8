#pragma once

#include "platform/ado/sqlite/dialect/Statement.h"

#include <QString>

#include <optional>

namespace ado::sqlite::dialect {

// Rewrites of a statement's clauses into SQLite's: comments, names, table hints,
// transaction statements, DELETE without FROM, TOP, the targets of an UPDATE.

// Comments become blanks: SQLite ends a "--" comment at LF only, the server
// at CR too, and block comments nest on the server only.
void dropComments(Statement& s);

void normalizeNames(Statement& s);

void dropTableHints(Statement& s);

// A transaction statement or SET NOCOUNT (the splitter cut each off alone) is
// replaced whole: the text to send instead ("" drops the statement), or nothing.
std::optional<QString> controlStatement(const Statement& s);

void addFromToDelete(Statement& s);

void topToLimit(Statement& s);

// SQLite takes plain column names on the left of SET.
void unqualifyUpdateTargets(Statement& s);

} // namespace ado::sqlite::dialect
