#pragma once

#include <QString>
#include <QStringView>

namespace vb {

// The classic trims remove blanks (U+0020) only; tabs, CR and LF stay.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
// Whether Trim would give `text` back as it is (most texts).
inline bool Trimmed(QStringView text)
{
    return text.isEmpty() || (text.front() != u' ' && text.back() != u' ');
}

// The program's one case rule: equal once each character is case-folded
// (letters beyond the basic plane too), as names and codes are compared.
// Folding keeps a text's length, so texts of two lengths differ without a
// character compared.
inline bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace vb
