#pragma once

#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/SqlWords.h"

namespace ado::sqlite::dialect {

// The dialect's rewrites speak of the tokenizer's tokens.
using sql::Token;
using sql::TokenKind;
using sql::Tokens;
using sql::inList;
using sql::isKeyword;
using sql::isName;

// =, <, >, <>, <=, >=, !=, !< and !>, read by their characters: every
// literal of a long IN list asks about the commas beside it.
bool isComparison(const Token& t);

bool isTableHint(const Token& t);

} // namespace ado::sqlite::dialect
