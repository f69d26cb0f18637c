#include "declarations.h"

#include "lexer.h"

namespace script {

namespace {

class DeclarationReader {
public:
    explicit DeclarationReader(const QString &text) : m_text(text), m_lexer(text, QString()) { advance(); }

    Declaration read()
    {
        Declaration declaration;
        if (m_cur.kind != Tok::Function && m_cur.kind != Tok::Procedure)
            invalid();
        declaration.isFunction = m_cur.kind == Tok::Function;
        advance();
        declaration.name = identifier();
        if (m_cur.kind == Tok::LParen) {
            advance();
            for (;;) {
                // Empty parameters, as in ";;" and ";)", are no parameters;
                // a "," after a type parts two groups as a ";" does.
                while (m_cur.kind == Tok::Semicolon || m_cur.kind == Tok::Comma)
                    advance();
                if (m_cur.kind == Tok::RParen) {
                    advance();
                    break;
                }
                readGroup(declaration.params);
                if (m_cur.kind != Tok::Semicolon && m_cur.kind != Tok::RParen && m_cur.kind != Tok::Comma)
                    invalid();
            }
        }
        // A procedure may be written with a result type; it is kept.
        if (m_cur.kind == Tok::Colon) {
            advance();
            declaration.resultType = identifier();
        }
        while (m_cur.kind == Tok::Semicolon)
            advance();
        if (m_cur.kind != Tok::EndOfText)
            invalid();
        return declaration;
    }

private:
    [[noreturn]] void invalid() const { throw DeclarationError(m_text); }

    void advance()
    {
        try {
            m_cur = m_lexer.next();
        } catch (const CompileError &) {
            invalid();
        }
    }

    QString identifier()
    {
        if (m_cur.kind != Tok::Identifier)
            invalid();
        const QString text = m_cur.text;
        advance();
        return text;
    }

    void readGroup(std::vector<DeclaredParam> &params)
    {
        ParamMode mode = ParamMode::Value;
        if (m_cur.kind == Tok::Var) {
            mode = ParamMode::Var;
            advance();
        } else if (m_cur.kind == Tok::Const) {
            mode = ParamMode::Const;
            advance();
        }
        QStringList names;
        for (;;) {
            names.append(identifier());
            if (m_cur.kind != Tok::Comma)
                break;
            advance();
        }
        if (m_cur.kind != Tok::Colon)
            invalid();
        advance();
        const QString type = identifier();
        QString defaultText;
        if (m_cur.kind == Tok::Equal) {
            if (names.size() > 1)
                invalid();
            advance();
            defaultText = readDefault();
        }
        for (const QString &name : names) {
            DeclaredParam param;
            param.name = name;
            param.mode = mode;
            param.type = type;
            param.optional = !defaultText.isEmpty();
            param.defaultText = defaultText;
            params.push_back(param);
        }
    }

    // The tokens up to the ";", "," or ")" that ends the parameter, as
    // written.
    QString readDefault()
    {
        const qsizetype start = m_cur.start;
        qsizetype end = start;
        int depth = 0;
        while (depth > 0 || (m_cur.kind != Tok::Semicolon && m_cur.kind != Tok::RParen && m_cur.kind != Tok::Comma)) {
            if (m_cur.kind == Tok::EndOfText)
                invalid();
            if (m_cur.kind == Tok::LParen || m_cur.kind == Tok::LBracket)
                ++depth;
            else if (m_cur.kind == Tok::RParen || m_cur.kind == Tok::RBracket)
                --depth;
            end = m_cur.end;
            advance();
        }
        if (end == start)
            invalid();
        return m_text.mid(start, end - start);
    }

    const QString m_text;
    Lexer m_lexer;
    Token m_cur;
};

} // namespace

Declaration parseDeclaration(const QString &text) { return DeclarationReader(text).read(); }

} // namespace script
