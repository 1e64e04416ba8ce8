#include "platform/ado/SqlTokenizer.h"

namespace ado::sql {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Index just past a quoted piece that starts at `i` with `open` and ends with
// `close`; a doubled closing character stands for itself. An unterminated
// piece runs to the end of the text.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar close)
{
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Index just past the block comment at `i`. Block comments nest, as on the
// server: "/* a /* b */ c */" is one comment. An unterminated one runs to the
// end of the text.
qsizetype skipBlockComment(const QString& s, qsizetype i)
{
    int depth = 0;
    while (i + 1 < s.size()) {
        if (s[i] == u'/' && s[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (s[i] == u'*' && s[i + 1] == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return s.size();
}

qsizetype skipNumber(const QString& s, qsizetype i)
{
    while (i < s.size() && (s[i].isDigit() || s[i] == u'.'))
        ++i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < s.size() && s[j].isDigit()) {
            i = j;
            while (i < s.size() && s[i].isDigit())
                ++i;
        }
    }
    return i;
}

qsizetype symbolLength(const QString& s, qsizetype i)
{
    static const char* const pairs[] = {"<=", ">=", "<>", "!=", "||", "!<", "!>"};
    if (i + 1 < s.size()) {
        for (const char* p : pairs) {
            if (s[i] == QLatin1Char(p[0]) && s[i + 1] == QLatin1Char(p[1]))
                return 2;
        }
    }
    return 1;
}

// The text of a token. Most tokens of a long statement are one character
// ("?", ",", "(", a blank): those share one string each instead of
// allocating their own.
QString pieceOf(const QString& s, qsizetype start, qsizetype length)
{
    static const QVector<QString> ascii = [] {
        QVector<QString> all(128);
        for (int c = 0; c < 128; ++c)
            all[c] = QString(QChar(c));
        return all;
    }();
    if (length == 1 && s[start].unicode() < 128)
        return ascii[s[start].unicode()];
    return s.mid(start, length);
}

// The pieces of `s` handed to `piece` in order; a template, so that the
// tokenizer's own use pays no call through a std::function per piece.
template <typename Piece>
void scanPieces(const QString& s, Piece&& piece)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        TokenKind kind;
        if (c == u'\r' || c == u'\n' || c == u' ' || c == u'\t' || c == u'\f' || c == u'\v') {
            bool lineBreak = false;
            while (i < n && (s[i] == u'\r' || s[i] == u'\n' || s[i] == u' ' || s[i] == u'\t'
                             || s[i] == u'\f' || s[i] == u'\v')) {
                lineBreak = lineBreak || s[i] == u'\r' || s[i] == u'\n';
                ++i;
            }
            kind = lineBreak ? TokenKind::Newline : TokenKind::Space;
        } else if (c == u'\'') {
            i = skipQuoted(s, i, u'\'');
            kind = TokenKind::String;
        } else if ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'') {
            i = skipQuoted(s, i + 1, u'\'');
            kind = TokenKind::String;
        } else if (c == u'"' || c == u'`') {
            i = skipQuoted(s, i, c);
            kind = TokenKind::QuotedName;
        } else if (c == u'[') {
            i = skipQuoted(s, i, u']');
            kind = TokenKind::QuotedName;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\r' && s[i] != u'\n')
                ++i;
            kind = TokenKind::Comment;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            i = skipBlockComment(s, i);
            kind = TokenKind::Comment;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            i = skipNumber(s, i);
            kind = TokenKind::Number;
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            kind = TokenKind::Word;
        } else if (c == u'?') {
            ++i;
            kind = TokenKind::Parameter;
        } else {
            i += symbolLength(s, i);
            kind = TokenKind::Symbol;
        }
        piece(kind, start, i - start);
    }
}

} // namespace

void scan(const QString& s, const std::function<void(TokenKind, qsizetype, qsizetype)>& piece)
{
    scanPieces(s, piece);
}

Tokens tokenize(const QString& s)
{
    Tokens out;
    out.reserve(s.size() / 4 + 16); // about one token per word and blank
    tokenize(s, [&out](Token&& token) { out.append(std::move(token)); });
    return out;
}

void tokenize(const QString& s, const std::function<void(Token&&)>& take)
{
    scanPieces(s, [&](TokenKind kind, qsizetype start, qsizetype length) {
        take(Token{kind, pieceOf(s, start, length), {}});
    });
}

QString join(const Tokens& tokens)
{
    qsizetype size = 0;
    for (const Token& t : tokens)
        size += t.text.size() + t.after.size();
    QString out;
    out.reserve(size);
    for (const Token& t : tokens) {
        out += t.text;
        out += t.after;
    }
    return out;
}

QString nameOf(const Token& token)
{
    if (token.kind != TokenKind::QuotedName || token.text.size() < 2)
        return token.text;
    const QChar close = token.text.back();
    QString inner = token.text.mid(1, token.text.size() - 2);
    inner.replace(QString(2, close), QString(close));
    return inner;
}

} // namespace ado::sql
