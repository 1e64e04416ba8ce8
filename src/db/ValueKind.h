#pragma once

namespace db::value_kind {

// The kinds of value a record look-up's `Tipodato` names, by the old
// runtime's type codes: a text, a date, and three kinds of number.
constexpr int kLong = 3;
constexpr int kSingle = 4;
constexpr int kDouble = 5;
constexpr int kDate = 7;
constexpr int kText = 8;

constexpr bool isNumber(int kind)
{
    return kind == kLong || kind == kSingle || kind == kDouble;
}

} // namespace db::value_kind
