#pragma once

#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <utility>

namespace vb {

// The classic trims remove blanks (U+0020) only; tabs, CR and LF stay.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

namespace detail {
template <typename View>
View rtrimView(View text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.first(n);
}
template <typename View>
View trimView(View text)
{
    text = rtrimView(text);
    qsizetype from = 0;
    while (from < text.size() && text[from] == u' ')
        ++from;
    return text.sliced(from);
}
} // namespace detail

// The same trims over a view of UTF-16 or UTF-8 text, without a copy (a
// blank is never part of a longer UTF-8 character).
inline QStringView TrimView(QStringView text) { return detail::trimView(text); }
inline QUtf8StringView TrimView(QUtf8StringView text) { return detail::trimView(text); }
inline QStringView RTrimView(QStringView text) { return detail::rtrimView(text); }
inline QUtf8StringView RTrimView(QUtf8StringView text) { return detail::rtrimView(text); }

// Whether Trim would give `text` back as it is (most texts).
inline bool Trimmed(QStringView text)
{
    return text.isEmpty() || (text.front() != u' ' && text.back() != u' ');
}

// The key under which texts SameText holds equal meet in a hash table: each
// character case-folded, as the database's collation meets them ("ß" stays
// apart from "ss", the Kelvin sign meets "k"; capitals would do neither).
inline QString CaseKey(const QString& text) { return text.toCaseFolded(); }
inline QString CaseKey(QString&& text) { return std::move(text).toCaseFolded(); }

// The program's one case rule: equal once each character is case-folded
// (letters beyond the basic plane too), as names and codes are compared.
// Folding keeps a text's length, so texts of two lengths differ without a
// character compared.
inline bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether `text` holds `what` under the same rule, as QString::contains
// with case ignored answers. The text is compared only where a character
// folds as the first one of `what` does: a script of thousands of
// statements is read once, a character at a time.
bool ContainsText(QStringView text, QStringView what);

} // namespace vb
