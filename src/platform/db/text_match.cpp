/*
 * Decides order and pattern fit of texts without regard to letter case. The UTF-8 comparison must
 * order text as the UTF-16 one does, so it hands over to that one at a non-ASCII byte. Patterns
 * can pass through two stages: Jet wildcards are rewritten in the layer's own LIKE syntax, and
 * that syntax is compiled into folded tokens which a backtracking loop runs against the folded
 * text. No state outlives a call.
 */
#include "platform/db/text_match.h"

#include "platform/db/database.h"

#include <QList>

namespace vx::db::detail {

int compareNoCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

int compareNoCaseUtf8(const char* a, int na, const char* b, int nb)
{
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // One non-ASCII byte sends both whole texts to the decoder, since folding works on
        // characters, not on bytes.
        if ((ca | cb) & 0x80) {
            const QString sa = QString::fromUtf8(a, na);
            const QString sb = QString::fromUtf8(b, nb);
            return compareNoCase(sa, sb);
        }
        // Folding to lower case matters for signs between the two cases: '_' (95) sorts before
        // 'A', which counts as 97.
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The common part is ASCII and equal; the rest decides by length only if
    // it is ASCII as well, else compare the whole texts.
    for (int i = n; i < na; ++i)
        if (static_cast<unsigned char>(a[i]) & 0x80)
            return compareNoCase(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
    for (int i = n; i < nb; ++i)
        if (static_cast<unsigned char>(b[i]) & 0x80)
            return compareNoCase(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
    // The common part is equal here, so the shorter text comes first: "ab" before "ABC".
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

namespace {

// One step of a compiled pattern. ch and ranges hold folded characters, so only folded text may be
// compared with them.
struct Token {
    enum Kind { Any, One, Lit, Set };
    Token(Kind k, char32_t c = 0) : kind(k), ch(c) {}
    Kind kind;
    char32_t ch = 0;
    bool negate = false;
    QList<QPair<char32_t, char32_t>> ranges;
};

char32_t fold(char32_t c)
{
    return QChar::toCaseFolded(c);
}

QList<Token> compile(QStringView pattern, char32_t escape)
{
    const QList<uint> p = pattern.toUcs4();
    QList<Token> out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        // An escape at the very end has nothing to protect and stands for itself; inside brackets
        // it is an ordinary member.
        if (escape && c == escape && i + 1 < p.size()) {
            out.append(Token{Token::Lit, fold(p[++i])});
        } else if (c == '%') {
            // One Any already takes a run of whatever length, so "a%%b" compiles like "a%b".
            if (out.isEmpty() || out.last().kind != Token::Any)
                out.append(Token{Token::Any});
        } else if (c == '_') {
            out.append(Token{Token::One});
        } else if (c == '[') {
            qsizetype j = i + 1;
            Token t{Token::Set};
            if (j < p.size() && (p[j] == '^' || p[j] == '!')) {
                t.negate = true;
                ++j;
            }
            const qsizetype first = j;
            // A ']' right after the opening is a member, as in most dialects.
            while (j < p.size() && (p[j] != ']' || j == first))
                ++j;
            if (j >= p.size()) {  // no closing bracket: a plain '['
                // Only the '[' is consumed, so "[ab" becomes three literals.
                out.append(Token{Token::Lit, fold(c)});
                continue;
            }
            for (qsizetype k = first; k < j; ++k) {
                char32_t lo = fold(p[k]);
                char32_t hi = lo;
                // A '-' makes a range only between two members; in "[a-]" it stands for itself.
                if (k + 2 < j && p[k + 1] == '-') {
                    hi = fold(p[k + 2]);
                    k += 2;
                }
                // A reversed range would match nothing, so "[z-a]" is read as a to z.
                if (hi < lo)
                    std::swap(lo, hi);
                t.ranges.append({lo, hi});
            }
            out.append(t);
            i = j;
        } else {
            out.append(Token{Token::Lit, fold(c)});
        }
    }
    return out;
}

bool matchOne(const Token& t, char32_t c)
{
    switch (t.kind) {
    case Token::One:
        return true;
    case Token::Lit:
        return t.ch == c;
    case Token::Set: {
        bool in = false;
        for (const auto& r : t.ranges)
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        return in != t.negate;
    }
    // Any takes no single character here; likeMatch handles it before it calls.
    case Token::Any:
        break;
    }
    return false;
}

}  // namespace

bool likeMatch(QStringView pattern, QStringView text, char32_t escape)
{
    const QList<Token> tok = compile(pattern, escape);
    // Code points, not UTF-16 units, so that '_' takes a character outside the basic plane as one.
    QList<uint> t = text.toUcs4();
    for (auto& c : t)
        c = fold(c);
    qsizetype ti = 0, pi = 0, starP = -1, starT = -1;
    const qsizetype n = t.size(), m = tok.size();
    while (ti < n) {
        if (pi < m && tok[pi].kind == Token::Any) {
            starP = pi++;
            starT = ti;
            continue;
        }
        if (pi < m && matchOne(tok[pi], t[ti])) {
            ++pi;
            ++ti;
            continue;
        }
        // On a mismatch the latest '%' takes one character more and the tokens after it start
        // again. "%ab" on "aab" fails at the second 'a', then matches from there. Earlier '%' need
        // no retry, as the latest can absorb whatever they would.
        if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
            continue;
        }
        return false;
    }
    // The text is used up; only a '%' can still match nothing, so an empty pattern fits only an
    // empty text.
    while (pi < m && tok[pi].kind == Token::Any)
        ++pi;
    return pi == m;
}

}  // namespace vx::db::detail

namespace vx::db {

QString translateJetLike(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 8);
    // Characters special to likeMatch but plain in Jet go into brackets, so no escape is needed:
    // "50%" becomes "50[%]".
    auto literal = [&out](QChar c) {
        if (c == u'%' || c == u'_' || c == u'[')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            out += u'%';
        } else if (c == u'?') {
            out += u'_';
        } else if (c == u'#') {
            out += QStringLiteral("[0-9]");
        } else if (c == u'[') {
            // Starting two places on keeps a ']' right after the '[' as a member: "[]]" yields the
            // literal ']'.
            const qsizetype close = pattern.indexOf(u']', i + 2);
            if (close < 0) {  // the former engine refused it; a literal is the safe reading
                literal(c);
                continue;
            }
            QString body = pattern.mid(i + 1, close - i - 1);
            i = close;
            if (body.size() == 1) {  // [*] [?] [#] [[] and [x]: one literal character
                literal(body[0]);
                continue;
            }
            bool negate = false;
            if (body.startsWith(u'!')) {
                negate = true;
                body.remove(0, 1);
            }
            // "[!a-c]" becomes "[^a-c]", while "[^ab]" becomes "[ab^]".
            out += u'[';
            if (negate)
                out += u'^';
            else if (body.startsWith(u'^'))  // a literal caret must not read as negation
                body = body.mid(1) + u'^';
            out += body;
            out += u']';
        } else {
            literal(c);
        }
    }
    return out;
}

}  // namespace vx::db
