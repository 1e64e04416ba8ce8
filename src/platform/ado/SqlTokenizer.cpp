#include "platform/ado/SqlTokenizer.h"

namespace ado::sql {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

namespace {

// Index just past a quoted piece that starts at `i` with `open` and ends with
// `close`; a doubled closing character stands for itself. An unterminated
// piece runs to the end of the text.
qsizetype skipQuoted(QStringView s, qsizetype i, QChar close)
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

// Index just past an E'..' literal whose quote is at `i`: a backslash takes
// the next character as it is, so \' does not close it.
qsizetype skipEscaped(QStringView s, qsizetype i, bool* closed = nullptr)
{
    ++i;
    while (i < s.size()) {
        if (s[i] == u'\\') {
            i += 2;
        } else if (s[i] == u'\'') {
            if (i + 1 < s.size() && s[i + 1] == u'\'') {
                i += 2;
                continue;
            }
            if (closed)
                *closed = true;
            return i + 1;
        } else {
            ++i;
        }
    }
    return s.size();
}

// Index just past the tag of a dollar quote at `i` ("$$" or "$name$"), or `i`
// when none starts there: "$1" and "$PARTITION" are no tag.
qsizetype dollarTagEnd(QStringView s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && (s[j].isLetter() || s[j] == u'_')) {
        while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
            ++j;
    }
    return j < s.size() && s[j] == u'$' ? j + 1 : i;
}

// Index just past a dollar-quoted text whose tag runs from `i` to `tagEnd`:
// it ends at the same tag, nothing inside it is escaped.
qsizetype skipDollarQuoted(QStringView s, qsizetype i, qsizetype tagEnd, bool* closed = nullptr)
{
    const QStringView tag = s.sliced(i, tagEnd - i);
    const qsizetype end = s.indexOf(tag, tagEnd);
    if (end < 0)
        return s.size();
    if (closed)
        *closed = true;
    return end + tag.size();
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

bool isBlank(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t' || c == u'\f' || c == u'\v';
}

// The end of the blanks that start at `i`: a Newline when a line break is
// among them, else a Space.
qsizetype skipBlanks(const QString& s, qsizetype i, TokenKind& kind)
{
    bool lineBreak = false;
    while (i < s.size() && isBlank(s[i])) {
        lineBreak = lineBreak || s[i] == u'\r' || s[i] == u'\n';
        ++i;
    }
    kind = lineBreak ? TokenKind::Newline : TokenKind::Space;
    return i;
}

// The end of the word that starts at `start`, or of the E'..' or
// dollar-quoted literal it opens.
qsizetype skipWord(const QString& s, qsizetype start, TokenKind& kind)
{
    const QChar c = s[start];
    qsizetype i = start;
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    kind = TokenKind::Word;
    // a lone E before a quote opens an E'..' literal; a word that starts with
    // a dollar tag, a dollar-quoted text
    if (i < s.size() && s[i] == u'\'' && i - start == 1 && (c.unicode() | 0x20) == u'e') {
        kind = TokenKind::String;
        return skipEscaped(s, i);
    }
    if (c == u'$' && dollarTagEnd(s, start) > start) {
        kind = TokenKind::String;
        return skipDollarQuoted(s, start, dollarTagEnd(s, start));
    }
    return i;
}

// The end of the literal, quoted name or comment that starts at `i`, with its
// kind; -1 when none starts there.
qsizetype skipQuotedPiece(const QString& s, qsizetype i, TokenKind& kind)
{
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    kind = TokenKind::String;
    if (c == u'\'')
        return skipQuoted(s, i, u'\'');
    if ((c == u'N' || c == u'n') && next == u'\'')
        return skipQuoted(s, i + 1, u'\'');
    kind = TokenKind::QuotedName;
    if (c == u'"' || c == u'`')
        return skipQuoted(s, i, c);
    if (c == u'[')
        return skipQuoted(s, i, u']');
    kind = TokenKind::Comment;
    if (c == u'-' && next == u'-') {
        while (i < s.size() && s[i] != u'\r' && s[i] != u'\n')
            ++i;
        return i;
    }
    if (c == u'/' && next == u'*')
        return skipBlockComment(s, i);
    return -1;
}

// The end of the piece that starts at `i`, and its kind.
qsizetype pieceEnd(const QString& s, qsizetype i, TokenKind& kind)
{
    const QChar c = s[i];
    if (isBlank(c))
        return skipBlanks(s, i, kind);
    const qsizetype quoted = skipQuotedPiece(s, i, kind);
    if (quoted >= 0)
        return quoted;
    if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit())) {
        kind = TokenKind::Number;
        return skipNumber(s, i);
    }
    if (isNameChar(c))
        return skipWord(s, i, kind);
    if (c == u'?') {
        kind = TokenKind::Parameter;
        return i + 1;
    }
    kind = TokenKind::Symbol;
    return i + symbolLength(s, i);
}

// The pieces of `s` handed to `piece` in order; a template, so that the
// tokenizer's own use pays no call through a std::function per piece.
template <typename Piece>
void scanPieces(const QString& s, Piece&& piece)
{
    for (qsizetype i = 0; i < s.size();) {
        TokenKind kind;
        const qsizetype end = pieceEnd(s, i, kind);
        piece(kind, i, end - i);
        i = end;
    }
}

// The value of a backslash escape of an E'..' literal that starts at `i`
// (just past the backslash), added to `out`; answers the index past it.
qsizetype unescape(QStringView s, qsizetype i, QString& out)
{
    const char16_t c = s[i].unicode();
    static const QLatin1StringView named("b\bf\fn\nr\rt\t");
    for (qsizetype k = 0; k < named.size(); k += 2) {
        if (c == char16_t(named[k].unicode())) {
            out += named[k + 1];
            return i + 1;
        }
    }
    const auto digit = [](QChar ch) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            return int(u - u'0');
        const char16_t lower = u | 0x20;
        return lower >= u'a' && lower <= u'f' ? int(lower - u'a') + 10 : 99;
    };
    const auto number = [&](qsizetype from, qsizetype most, int base) {
        char32_t code = 0;
        qsizetype end = from;
        while (end < s.size() && end - from < most && digit(s[end]) < base)
            code = code * char32_t(base) + char32_t(digit(s[end++]));
        if (end == from)
            return qsizetype(-1);
        out += QString::fromUcs4(&code, 1);
        return end;
    };
    qsizetype end = -1;
    if (c == u'x')
        end = number(i + 1, 2, 16);
    else if (c == u'u' || c == u'U')
        end = number(i + 1, c == u'u' ? 4 : 8, 16);
    else if (c >= u'0' && c <= u'7')
        end = number(i, 3, 8);
    if (end >= 0)
        return end;
    out += s[i];
    return i + 1;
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

LiteralParts literalParts(QStringView t)
{
    const char16_t first = t.isEmpty() ? 0 : t[0].unicode();
    if (first == u'$') {
        const qsizetype tag = dollarTagEnd(t, 0);
        bool closed = false;
        skipDollarQuoted(t, 0, tag, &closed);
        return {tag, t.size() - tag - (closed ? tag : 0), closed ? tag : 0};
    }
    const qsizetype opening = first == u'\'' ? 1 : 2;
    bool closed = false;
    if ((first | 0x20) == u'e') {
        skipEscaped(t, 1, &closed);
    } else {
        // the tokenizer ended it at its closing quote, or ran to the end of
        // the text: closed when its text ends in an odd run of quotes
        qsizetype run = 0;
        while (run < t.size() - opening && t[t.size() - 1 - run] == u'\'')
            ++run;
        closed = run % 2 == 1;
    }
    const qsizetype closing = closed ? 1 : 0;
    return {opening, t.size() - opening - closing, closing};
}

QString literalText(QStringView t)
{
    const LiteralParts parts = literalParts(t);
    const QStringView inside = t.sliced(parts.opening, parts.inside);
    const char16_t first = t.isEmpty() ? 0 : t[0].unicode();
    if (first == u'$')
        return inside.toString();
    if ((first | 0x20) != u'e') {
        // most literals hold no quote: one copy, no search and replace
        QString out = inside.toString();
        return inside.contains(u'\'') ? out.replace(QLatin1String("''"), QLatin1String("'")) : out;
    }
    QString out;
    out.reserve(inside.size());
    for (qsizetype i = 0; i < inside.size();) {
        if (inside[i] == u'\\' && i + 1 < inside.size()) {
            i = unescape(inside, i + 1, out);
            continue;
        }
        out += inside[i];
        // a doubled quote stands for one
        i += inside[i] == u'\'' && i + 1 < inside.size() && inside[i + 1] == u'\'' ? 2 : 1;
    }
    return out;
}

} // namespace ado::sql
