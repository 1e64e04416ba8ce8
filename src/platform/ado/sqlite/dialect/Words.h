#pragma once

#include "platform/ado/SqlTokenizer.h"

#include <initializer_list>

namespace ado::sqlite::dialect {

// The dialect's rewrites speak of the tokenizer's tokens.
using sql::Token;
using sql::TokenKind;
using sql::Tokens;

bool inList(const Token& t, std::initializer_list<const char*> words);

// =, <, >, <>, <=, >=, !=, !< and !>, read by their characters: every
// literal of a long IN list asks about the commas beside it.
bool isComparison(const Token& t);

// Words that begin a statement or a clause, so never a transaction name or
// a table alias.
bool isKeyword(const Token& t);

bool isName(const Token& t);

bool isTableHint(const Token& t);

} // namespace ado::sqlite::dialect
