#pragma once

#include <QString>

namespace vb {

// The classic trims remove blanks (U+0020) only; tabs, CR and LF stay.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

} // namespace vb
