#pragma once

#include <QString>

namespace vb {

// Each word with its first letter in capitals and the rest in small letters,
// as the classic proper case: a word starts after any character that is
// neither a letter, a digit nor an apostrophe ("o'neil" is "O'neil").
QString ProperCase(const QString& text);

} // namespace vb
