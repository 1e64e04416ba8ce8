#pragma once

#include "platform/ado/SqlTokenizer.h"

#include <initializer_list>

namespace ado::sql {

bool inList(const Token& t, std::initializer_list<const char*> words);

// Words that begin a statement or a clause, so never a transaction name or
// a table alias.
bool isKeyword(const Token& t);

bool isName(const Token& t);

} // namespace ado::sql
