/*
 * Turns script text into tokens, one per call: next() skips blanks and brace comments, then read()
 * looks at the first character and hands over to the reader for words, numbers or strings, or
 * builds a sign itself. All of them share one cursor of offset, line and column, which after the
 * constructor moves only through advance(), so positions stay in step with the text. Once the text
 * is used up, next() keeps returning EndOfText. A fault is thrown as a CompileError that carries
 * the position where the faulty piece began, not where reading stopped.
 */
#include "lexer.h"

#include <QHash>

namespace script {

namespace {

// Keys are in lower case, and readWord() lowers a word before it looks here, so reserved words
// match in whatever case they are written. tokenName() searches the same table backwards, which
// keeps the scanner and the messages in agreement when a word is added.
const QHash<QString, Tok> &reservedWords()
{
    static const QHash<QString, Tok> words = {
        {QStringLiteral("and"), Tok::And},         {QStringLiteral("begin"), Tok::Begin},
        {QStringLiteral("const"), Tok::Const},     {QStringLiteral("div"), Tok::Div},
        {QStringLiteral("do"), Tok::Do},           {QStringLiteral("downto"), Tok::Downto},
        {QStringLiteral("else"), Tok::Else},       {QStringLiteral("end"), Tok::End},
        {QStringLiteral("except"), Tok::Except},   {QStringLiteral("finally"), Tok::Finally},
        {QStringLiteral("for"), Tok::For},         {QStringLiteral("function"), Tok::Function},
        {QStringLiteral("if"), Tok::If},           {QStringLiteral("in"), Tok::In},
        {QStringLiteral("mod"), Tok::Mod},         {QStringLiteral("nil"), Tok::Nil},
        {QStringLiteral("not"), Tok::Not},         {QStringLiteral("or"), Tok::Or},
        {QStringLiteral("procedure"), Tok::Procedure}, {QStringLiteral("raise"), Tok::Raise},
        {QStringLiteral("repeat"), Tok::Repeat},   {QStringLiteral("then"), Tok::Then},
        {QStringLiteral("to"), Tok::To},           {QStringLiteral("try"), Tok::Try},
        {QStringLiteral("until"), Tok::Until},     {QStringLiteral("uses"), Tok::Uses},
        {QStringLiteral("var"), Tok::Var},         {QStringLiteral("while"), Tok::While},
    };
    return words;
}

// Plain ASCII on purpose: QChar::isLetter would also take accented and non-Latin letters, which
// this language treats as illegal outside strings and comments.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// The readers turn digits into numbers by subtracting '0' or through Qt's parsers, so only 0 to 9
// may pass, not the other Unicode digits that QChar::isDigit accepts.
bool isDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9';
}

bool isWordStart(QChar c) { return isAsciiLetter(c) || c == QLatin1Char('_'); }
bool isWordPart(QChar c) { return isWordStart(c) || isDigit(c); }

} // namespace

// Signs and token classes are named by the switch; a reserved word falls through to a search of
// the table by value. Tok::End, for example, comes back as 'end' with its quotes. The linear
// search is enough for building a message.
QString tokenName(Tok kind)
{
    switch (kind) {
    case Tok::EndOfText: return QStringLiteral("end of text");
    case Tok::Identifier: return QStringLiteral("Identifier");
    // The three literal kinds share one name, so a message does not tell a number from a string.
    case Tok::Integer:
    case Tok::Real:
    case Tok::String: return QStringLiteral("literal");
    case Tok::Semicolon: return QStringLiteral("';'");
    case Tok::Comma: return QStringLiteral("','");
    case Tok::Dot: return QStringLiteral("'.'");
    case Tok::Colon: return QStringLiteral("':'");
    case Tok::Assign: return QStringLiteral("':='");
    case Tok::Equal: return QStringLiteral("'='");
    case Tok::NotEqual: return QStringLiteral("'<>'");
    case Tok::Less: return QStringLiteral("'<'");
    case Tok::Greater: return QStringLiteral("'>'");
    case Tok::LessEqual: return QStringLiteral("'<='");
    case Tok::GreaterEqual: return QStringLiteral("'>='");
    case Tok::Plus: return QStringLiteral("'+'");
    case Tok::Minus: return QStringLiteral("'-'");
    case Tok::Star: return QStringLiteral("'*'");
    case Tok::Slash: return QStringLiteral("'/'");
    case Tok::LParen: return QStringLiteral("'('");
    case Tok::RParen: return QStringLiteral("')'");
    case Tok::LBracket: return QStringLiteral("'['");
    case Tok::RBracket: return QStringLiteral("']'");
    default: break;
    }
    for (auto it = reservedWords().cbegin(); it != reservedWords().cend(); ++it)
        if (it.value() == kind)
            return QLatin1Char('\'') + it.key() + QLatin1Char('\'');
    return QString();
}

Lexer::Lexer(const QString &text, QString unit) : m_text(text), m_unit(std::move(unit))
{
    if (!m_text.isEmpty() && m_text.at(0) == QChar(0xFEFF))
        m_at = 1;
}

// Past the end this gives the null character, which matches no digit, quote or sign, so callers
// can look ahead without a bounds check. A null character can also stand in the text itself, so
// tests for the end compare m_at with the size instead.
QChar Lexer::peek(int ahead) const
{
    const qsizetype at = m_at + ahead;
    return at < m_text.size() ? m_text.at(at) : QChar();
}

// CR LF, LF and a lone CR each end a line.
void Lexer::advance()
{
    // Reads the character before any bounds check, so the caller must have made sure that m_at is
    // inside the text.
    const QChar c = m_text.at(m_at++);
    if (c == QLatin1Char('\r')) {
        // Taking the LF together with its CR makes the pair one line end; otherwise each CR LF
        // would count as two lines.
        if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('\n'))
            ++m_at;
        ++m_line;
        m_column = 1;
    } else if (c == QLatin1Char('\n')) {
        ++m_line;
        m_column = 1;
    } else {
        // Columns count UTF-16 units, so a tab adds one and a character outside the basic plane
        // adds two.
        ++m_column;
    }
}

Position Lexer::here() const { return Position{m_unit, m_line, m_column}; }

void Lexer::skipBlanks()
{
    while (m_at < m_text.size()) {
        const QChar c = m_text.at(m_at);
        if (c == QLatin1Char('{')) {
            // Kept from before the opening brace, because an unterminated comment is noticed only
            // at the end of the text.
            const Position start = here();
            advance();
            // The first closing brace ends the comment, so comments do not nest: in "{ a { b } c
            // }" the text after b's brace is read as code again. Going through advance() keeps the
            // line count right across comments of several lines.
            while (m_at < m_text.size() && m_text.at(m_at) != QLatin1Char('}'))
                advance();
            if (m_at >= m_text.size())
                throw CompileError(QStringLiteral("Unterminated comment"), start);
            advance();
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
                   || c == QLatin1Char('\n') || c == QLatin1Char('\f') || c == QLatin1Char('\v')) {
            advance();
        } else {
            return;
        }
    }
}

Token Lexer::next()
{
    skipBlanks();
    // Taken after the blanks, so start and end enclose just the token's own characters. The
    // readers leave both fields alone; they are filled in here for every kind of token.
    const qsizetype start = m_at;
    Token t = read();
    t.start = start;
    t.end = m_at;
    return t;
}

Token Lexer::read()
{
    Token t;
    // At the end of the text the token goes back with its default kind, EndOfText, and this
    // position.
    t.pos = here();
    if (m_at >= m_text.size())
        return t;
    const QChar c = m_text.at(m_at);
    if (isWordStart(c))
        return readWord();
    if (isDigit(c))
        return readNumber();
    if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
        return readString();

    // Moves past the sign and returns the token whose position was taken before the move. The
    // two-character signs are tested with peek(1) before their one-character beginnings are
    // accepted, so "<=" is one token and not Less followed by Equal.
    auto sign = [&](Tok kind, int length) {
        for (int i = 0; i < length; ++i)
            advance();
        t.kind = kind;
        return t;
    };
    switch (c.unicode()) {
    case ';': return sign(Tok::Semicolon, 1);
    case ',': return sign(Tok::Comma, 1);
    case '.': return sign(Tok::Dot, 1);
    case ':': return peek(1) == QLatin1Char('=') ? sign(Tok::Assign, 2) : sign(Tok::Colon, 1);
    case '=': return sign(Tok::Equal, 1);
    case '<':
        if (peek(1) == QLatin1Char('>'))
            return sign(Tok::NotEqual, 2);
        return peek(1) == QLatin1Char('=') ? sign(Tok::LessEqual, 2) : sign(Tok::Less, 1);
    case '>': return peek(1) == QLatin1Char('=') ? sign(Tok::GreaterEqual, 2) : sign(Tok::Greater, 1);
    case '+': return sign(Tok::Plus, 1);
    case '-': return sign(Tok::Minus, 1);
    case '*': return sign(Tok::Star, 1);
    case '/': return sign(Tok::Slash, 1);
    case '(': return sign(Tok::LParen, 1);
    case ')': return sign(Tok::RParen, 1);
    case '[': return sign(Tok::LBracket, 1);
    case ']': return sign(Tok::RBracket, 1);
    default: break;
    }
    // A character outside the language; a pair of surrogates is one
    // character to the reader.
    QString shown(c);
    if (c.isHighSurrogate() && peek(1).isLowSurrogate())
        shown += peek(1);
    throw CompileError(QStringLiteral("Illegal character '%1'").arg(shown), t.pos);
}

Token Lexer::readWord()
{
    Token t;
    t.pos = here();
    const qsizetype start = m_at;
    while (m_at < m_text.size() && isWordPart(m_text.at(m_at)))
        advance();
    t.text = m_text.mid(start, m_at - start);
    // Only the lookup uses the lowered copy; the token keeps the word as it was written, so
    // "BEGIN" gives Tok::Begin with the text "BEGIN".
    const auto found = reservedWords().constFind(t.text.toLower());
    t.kind = found == reservedWords().cend() ? Tok::Identifier : found.value();
    return t;
}

Token Lexer::readNumber()
{
    Token t;
    t.pos = here();
    const qsizetype start = m_at;
    bool isReal = false;
    while (isDigit(peek()))
        advance();
    // "1." before a non-digit is the integer and a dot.
    if (peek() == QLatin1Char('.') && isDigit(peek(1))) {
        isReal = true;
        advance();
        while (isDigit(peek()))
            advance();
    }
    if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
        // An "e" belongs to the number only when a digit follows, directly or after one sign.
        // "2e-3" is one real, while "2e" and "2e+" give the integer 2 and leave the rest for the
        // next token.
        const bool signedExponent = peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-');
        if (isDigit(peek(1)) || (signedExponent && isDigit(peek(2)))) {
            isReal = true;
            advance();
            if (signedExponent)
                advance();
            while (isDigit(peek()))
                advance();
        }
    }
    t.text = m_text.mid(start, m_at - start);
    if (!isReal) {
        bool ok = false;
        // A leading minus is a token of its own, so the text here has no sign. 9223372036854775807
        // still fits; 9223372036854775808 makes ok false and goes on to become a real.
        t.integer = t.text.toLongLong(&ok);
        if (ok) {
            t.kind = Tok::Integer;
            return t;
        }
    }
    // Too large for an integer: a real, as the reader of a sum expects.
    t.kind = Tok::Real;
    t.real = t.text.toDouble();
    return t;
}

// Quoted parts and #n codes written one after the other make one literal.
Token Lexer::readString()
{
    Token t;
    t.kind = Tok::String;
    t.pos = here();
    // Each round takes one quoted part or one #n code, and anything else ends the literal.
    // 'a'#13#10'b' is one token of four characters, and blanks between the parts would split it
    // into separate tokens.
    for (;;) {
        if (peek() == QLatin1Char('\'')) {
            const Position start = here();
            advance();
            for (;;) {
                // A string may not run over a line end; a break inside a value has to be written
                // as #13 or #10.
                if (m_at >= m_text.size() || peek() == QLatin1Char('\r') || peek() == QLatin1Char('\n'))
                    throw CompileError(QStringLiteral("Unterminated string"), start);
                const QChar c = peek();
                advance();
                if (c == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote and a single one closes the part:
                    // 'it''s' gives it's, and '''' gives a single quote.
                    if (peek() != QLatin1Char('\''))
                        break;
                    advance();
                }
                t.text += c;
            }
        } else if (peek() == QLatin1Char('#')) {
            const Position start = here();
            advance();
            if (!isDigit(peek()))
                throw CompileError(QStringLiteral("Illegal character '#'"), start);
            char32_t code = 0;
            bool tooLarge = false;
            while (isDigit(peek())) {
                code = code * 10 + char32_t(peek().unicode() - '0');
                if (code > 0x10FFFF) {
                    tooLarge = true;
                    // Holding the value at the limit keeps the next multiplication by ten within
                    // 32 bits however many digits follow. The remaining digits are still consumed
                    // before the error is thrown.
                    code = 0x10FFFF;
                }
                advance();
            }
            if (tooLarge)
                throw CompileError(QStringLiteral("Illegal character '#'"), start);
            // Converts from a code point, so a code above 65535 is stored as a surrogate pair.
            t.text += QString::fromUcs4(&code, 1);
        } else {
            return t;
        }
    }
}

} // namespace script
