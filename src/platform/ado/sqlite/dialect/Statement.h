#pragma once

#include "platform/ado/sqlite/dialect/Words.h"

#include <QVector>

namespace ado::sqlite::dialect {

// One statement's tokens with the navigation the rewrites need. Every token
// read goes through at() or edit() and is counted; the parentheses are
// paired once, so no rewrite walks a nested part to find its end.
class Statement {
public:
    Statement(Tokens tokens, qint64& reads) : m_t(std::move(tokens)), m_reads(reads) { pairParentheses(); }

    int size() const { return int(m_t.size()); }
    const Token& at(int i) const
    {
        ++m_reads;
        return m_t[i];
    }
    Token& edit(int i)
    {
        ++m_reads;
        return m_t[i];
    }
    const Tokens& tokens() const { return m_t; }

    int nextSig(int i, int end = -1) const
    {
        const int stop = end < 0 ? size() : end;
        for (++i; i < stop; ++i) {
            if (!at(i).isBlank())
                return i;
        }
        return -1;
    }
    int prevSig(int i) const
    {
        for (--i; i >= 0; --i) {
            if (!at(i).isBlank())
                return i;
        }
        return -1;
    }
    int firstSig() const { return nextSig(-1); }

    // Index of the ")" closing the "(" at `open`, or the end when unbalanced.
    int matchParen(int open) const { return m_match[open]; }
    // The ")" closing the innermost parentheses around `i`, or the end.
    int enclosingClose(int i) const { return m_parent[i] < 0 ? size() : m_match[m_parent[i]]; }
    // The next token after `i` at the same depth: a "(" is passed whole.
    int stepOver(int i) const { return at(i).isSymbol(QLatin1StringView("(")) ? m_match[i] + 1 : i + 1; }

    bool sigIs(int i, const char* symbol) const
    {
        return i >= 0 && at(i).isSymbol(QLatin1StringView(symbol));
    }

    void erase(int from, int to) // inclusive
    {
        for (int i = from; i <= to && i < size(); ++i) {
            Token& t = edit(i);
            t.kind = TokenKind::Space;
            t.text.clear();
        }
    }

    // Indices of the commas at the top level of the parentheses at `open`.
    QVector<int> topCommas(int open, int close) const
    {
        QVector<int> out;
        for (int i = open + 1; i < close; i = stepOver(i)) {
            if (at(i).isSymbol(QLatin1StringView(",")))
                out.append(i);
        }
        return out;
    }

private:
    void pairParentheses()
    {
        m_match = QVector<int>(size(), size());
        m_parent = QVector<int>(size(), -1);
        QVector<int> open;
        for (int i = 0; i < size(); ++i) {
            m_parent[i] = open.isEmpty() ? -1 : open.last();
            if (at(i).isSymbol(QLatin1StringView("("))) {
                open.append(i);
            } else if (at(i).isSymbol(QLatin1StringView(")")) && !open.isEmpty()) {
                m_match[open.last()] = i;
                open.removeLast();
            }
        }
    }

    Tokens m_t;
    qint64& m_reads;
    QVector<int> m_match;  // for each "(", its ")"
    QVector<int> m_parent; // for each token, the "(" it stands in (-1: none)
};

} // namespace ado::sqlite::dialect
