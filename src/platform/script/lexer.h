#pragma once
// The tokens of the script language, read one at a time on demand, so that
// a text after the final "end." is never read and the first fault in the
// text is the one reported.

#include "scripterror.h"
#include "syntaxtree.h"

#include <QString>

namespace script {

enum class Tok {
    EndOfText,
    Identifier,
    Integer,
    Real,
    String,
    // reserved words
    And, Begin, Const, Div, Do, Downto, Else, End, Except, Finally, For, Function, If, In, Mod, Nil, Not,
    Or, Procedure, Raise, Repeat, Then, To, Try, Until, Uses, Var, While,
    // signs
    Semicolon, Comma, Dot, Colon, Assign, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    Plus, Minus, Star, Slash, LParen, RParen, LBracket, RBracket,
};

struct Token {
    Tok kind = Tok::EndOfText;
    Position pos;
    QString text;      // an identifier as written, a string's value, a number as written
    qint64 integer = 0;
    double real = 0;
    qsizetype start = 0;  // where it is in the text, and just after it
    qsizetype end = 0;
};

// How a token is named in a message: "'end'", "';'".
QString tokenName(Tok kind);

class Lexer {
public:
    // The unit is empty for the main text. A byte-order mark at the start
    // is skipped.
    Lexer(const QString &text, QString unit);

    // The next token; raises CompileError for an unterminated string or
    // comment and for a character that starts no token.
    Token next();

private:
    Token read();
    void skipBlanks();
    QChar peek(int ahead = 0) const;
    void advance();
    Position here() const;
    Token readNumber();
    Token readString();
    Token readWord();

    const QString m_text;
    const QString m_unit;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_column = 1;
};

} // namespace script
