/*
 * Turns the text of one script unit into a Module tree by recursive descent, looking one token
 * ahead. Control runs from the module through its declarations and routines to statements and
 * expressions, where each precedence level is a method that calls the next tighter one. The
 * methods share the current token: each starts on the first token of its construct and leaves the
 * first one it did not use. Redeclared names are caught on the way, but types and uses of names
 * are only recorded as written. The first error throws CompileError and ends the parse, so no
 * partial tree comes back.
 */
#include "parser.h"

#include "lexer.h"
#include "scripterror.h"

#include <QSet>

namespace script {

namespace {

// The names of one declaration part (a routine's parameters included),
// compared without regard to case.
using Scope = QSet<QString>;

// Serves one text: there is no way to rewind, and after a successful parse the current token is
// still the closing dot. Nodes are held by unique_ptr, so a throw halfway frees what was built so
// far.
class Parser {
public:
    // Reads the first token at once, because the parse methods look at m_cur before they advance.
    Parser(const QString &text, const QString &unit) : m_lexer(text, unit) { advance(); }

    // With emptyAllowed, a text without a single token gives a module with no declarations and an
    // empty body. A text that has only a uses clause still needs its begin and end.
    Module parseModule(bool emptyAllowed, const QString &unit)
    {
        Module module;
        module.unit = unit;
        if (emptyAllowed && m_cur.kind == Tok::EndOfText) {
            module.bodyPos = m_cur.pos;
            return module;
        }
        if (m_cur.kind == Tok::Uses) {
            advance();
            for (;;) {
                // A unit may be named by an identifier or a quoted string; the stored Name does
                // not tell which. These names do not enter the scope, so a declaration may repeat
                // one.
                if (m_cur.kind != Tok::Identifier && m_cur.kind != Tok::String)
                    fail(QStringLiteral("Identifier expected"));
                module.uses.push_back(Name{m_cur.text, m_cur.pos});
                advance();
                if (m_cur.kind != Tok::Comma)
                    break;
                advance();
            }
            expect(Tok::Semicolon);
        }
        Scope scope;
        parseDeclarations(module.decls, scope);
        if (m_cur.kind != Tok::Begin)
            fail(QStringLiteral("'begin' expected"));
        module.bodyPos = m_cur.pos;
        parseBlock(module.body);
        // The final dot ends the text: what follows it is never read.
        if (m_cur.kind != Tok::Dot)
            fail(QStringLiteral("'.' expected"));
        return module;
    }

private:
    // Counts one level of a kind of nesting while it lives.
    class Nesting {
    public:
        // Takes the counter by reference, so one class serves routines, statements and
        // parentheses. The limit keeps deeply nested text from exhausting the call stack, since
        // each level is a recursive call.
        Nesting(Parser &parser, int &depth) : m_depth(depth)
        {
            if (++m_depth > kMaxNesting) {
                // An object whose constructor throws gets no destructor call, so the level has to
                // be given back here before fail throws.
                --m_depth;
                parser.fail(QStringLiteral("Nesting too deep"));
            }
        }
        ~Nesting() { --m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        int &m_depth;
    };

    void advance() { m_cur = m_lexer.next(); }

    // Reports at the current token, so it suits errors about what stands there now. Being
    // noreturn, it can end a method that returns a value, as in parseStatement and parsePrimary.
    [[noreturn]] void fail(const QString &message) const { throw CompileError(message, m_cur.pos); }

    // Checks and consumes in one step. Where a closing token must stay current, as with the
    // module's final dot, the callers compare m_cur.kind themselves.
    void expect(Tok kind)
    {
        if (m_cur.kind != kind)
            fail(tokenName(kind) + QStringLiteral(" expected"));
        advance();
    }

    Name expectIdentifier()
    {
        if (m_cur.kind != Tok::Identifier)
            fail(QStringLiteral("Identifier expected"));
        // Copied before advance, which overwrites the current token.
        Name name{m_cur.text, m_cur.pos};
        advance();
        return name;
    }

    // Refuses a name its scope already has: after "Count", "COUNT" fails. It throws at the name's
    // own position rather than through fail, because the current token has already moved past the
    // name.
    static void declare(Scope &scope, const Name &name)
    {
        const QString key = name.text.toLower();
        if (scope.contains(key))
            throw CompileError(QStringLiteral("Identifier redeclared: '%1'").arg(name.text), name.pos);
        scope.insert(key);
    }

    // --- declarations

    void parseDeclarations(std::vector<Decl> &decls, Scope &scope)
    {
        // Sections may come in any order and repeat. The first token that opens none of them ends
        // the list without an error; the caller then insists on begin.
        for (;;) {
            switch (m_cur.kind) {
            case Tok::Const:
                advance();
                // One const word covers several constants: "const A = 1; B = 2;" gives two Decls.
                // An identifier after the semicolon continues the section, and at least one
                // constant is required.
                do {
                    Decl decl;
                    decl.kind = DeclKind::Const;
                    decl.pos = m_cur.pos;
                    decl.constant.name = expectIdentifier();
                    declare(scope, decl.constant.name);
                    expect(Tok::Equal);
                    decl.constant.value = parseExpression();
                    expect(Tok::Semicolon);
                    decls.push_back(std::move(decl));
                } while (m_cur.kind == Tok::Identifier);
                break;
            case Tok::Var:
                advance();
                // Each group with one type becomes one Decl: "var a, b: T; c: U;" gives a Decl
                // with the names a and b, then another with c.
                do {
                    Decl decl;
                    decl.kind = DeclKind::Var;
                    decl.pos = m_cur.pos;
                    decl.variable.pos = m_cur.pos;
                    for (;;) {
                        decl.variable.names.push_back(expectIdentifier());
                        declare(scope, decl.variable.names.back());
                        if (m_cur.kind != Tok::Comma)
                            break;
                        advance();
                    }
                    expect(Tok::Colon);
                    decl.variable.type = expectIdentifier();
                    expect(Tok::Semicolon);
                    decls.push_back(std::move(decl));
                } while (m_cur.kind == Tok::Identifier);
                break;
            case Tok::Procedure:
            case Tok::Function: {
                Decl decl;
                decl.kind = DeclKind::Routine;
                decl.pos = m_cur.pos;
                decl.routine = parseRoutine(scope);
                decls.push_back(std::move(decl));
                break;
            }
            default:
                return;
            }
        }
    }

    // Handles procedures and functions, nested ones included, through its mutual recursion with
    // parseDeclarations. The body must be there, and its end is followed by a semicolon, not a
    // dot.
    RoutinePtr parseRoutine(Scope &outer)
    {
        Nesting nesting(*this, m_routineDepth);
        auto routine = std::make_unique<Routine>();
        routine->pos = m_cur.pos;
        // Has to be read before advance drops the word that tells a function from a procedure.
        routine->isFunction = m_cur.kind == Tok::Function;
        advance();
        routine->name = expectIdentifier();
        // The routine's name goes into the scope around it, so it clashes with its siblings and
        // not with its own parameters or locals.
        declare(outer, routine->name);
        // Starts empty instead of copying the outer scope, so a routine may reuse outer names.
        // Parameters and locals share it: "procedure P(a: T); var A: T;" is refused at the second
        // a.
        Scope inner;
        if (m_cur.kind == Tok::LParen) {
            advance();
            // Empty parentheses are allowed and give the same empty parameter list as none.
            if (m_cur.kind != Tok::RParen) {
                for (;;) {
                    parseParameterGroup(routine->params, inner);
                    if (m_cur.kind != Tok::Semicolon)
                        break;
                    advance();
                }
            }
            expect(Tok::RParen);
        }
        if (routine->isFunction) {
            expect(Tok::Colon);
            routine->resultType = expectIdentifier();
        }
        expect(Tok::Semicolon);
        parseDeclarations(routine->decls, inner);
        if (m_cur.kind != Tok::Begin)
            fail(QStringLiteral("'begin' expected"));
        routine->bodyPos = m_cur.pos;
        parseBlock(routine->body);
        expect(Tok::Semicolon);
        return routine;
    }

    // Reads one group, such as "var a, b: T", into one Param per name, each with the group's mode
    // and type. Without a leading var or const the mode is Value.
    void parseParameterGroup(std::vector<Param> &params, Scope &scope)
    {
        ParamMode mode = ParamMode::Value;
        if (m_cur.kind == Tok::Var) {
            mode = ParamMode::Var;
            advance();
        } else if (m_cur.kind == Tok::Const) {
            mode = ParamMode::Const;
            advance();
        }
        std::vector<Name> names;
        for (;;) {
            names.push_back(expectIdentifier());
            declare(scope, names.back());
            if (m_cur.kind != Tok::Comma)
                break;
            advance();
        }
        expect(Tok::Colon);
        const Name type = expectIdentifier();
        ExprPtr defaultValue;
        if (m_cur.kind == Tok::Equal) {
            // Checked while "=" is still the current token, so the error points at it: "a, b: T =
            // 1" is refused, "a: T = 1" is accepted.
            if (names.size() > 1)
                fail(QStringLiteral("Default value not allowed for a parameter group"));
            advance();
            defaultValue = parseExpression();
        }
        for (Name &name : names) {
            Param param;
            param.name = std::move(name);
            param.mode = mode;
            param.type = type;
            params.push_back(std::move(param));
        }
        // A default exists only for a group of one name, so the last Param added is the one it
        // belongs to.
        if (defaultValue)
            params.back().defaultValue = std::move(defaultValue);
    }

    // --- statements

    // The tokens that may follow a statement: before them a statement is
    // empty.
    static bool endsStatement(Tok kind)
    {
        switch (kind) {
        case Tok::Semicolon:
        case Tok::End:
        case Tok::Else:
        case Tok::Until:
        case Tok::Except:
        case Tok::Finally:
        case Tok::EndOfText: return true;
        default: return false;
        }
    }

    // Relies on the order of Tok: the reserved words must stand together from And to While. A
    // word's token placed outside that range would get "Identifier expected" in parseStatement
    // instead of being left to the statement list.
    static bool isReservedWord(Tok kind) { return kind >= Tok::And && kind <= Tok::While; }

    // begin … end, the current token being begin.
    void parseBlock(std::vector<StmtPtr> &body)
    {
        advance();
        parseStatements(body, Tok::End, Tok::End, QStringLiteral("'end' expected"));
        expect(Tok::End);
    }

    // Statements separated by ";" up to one of the closing words (left as
    // the current token).
    void parseStatements(std::vector<StmtPtr> &out, Tok closer, Tok otherCloser, const QString &missing)
    {
        // Each round consumes a semicolon, returns or fails, so the loop cannot stall on a
        // statement that read nothing.
        for (;;) {
            StmtPtr statement = parseStatement();
            // Empty statements are dropped here, so "begin ; ; end" gives an empty body and a
            // semicolon before the closing word adds nothing.
            if (statement->kind != StmtKind::Empty)
                out.push_back(std::move(statement));
            if (m_cur.kind == Tok::Semicolon) {
                advance();
                continue;
            }
            // Two closers serve try, whose first part ends at except or finally; other callers
            // pass the same word twice. The caller looks at the token left here to see which one
            // it was.
            if (m_cur.kind == closer || m_cur.kind == otherCloser)
                return;
            // Another block's closing word, or the end of the text: the
            // word this block needs is missing.
            if (m_cur.kind == Tok::EndOfText || m_cur.kind == Tok::End || m_cur.kind == Tok::Until
                || m_cur.kind == Tok::Except || m_cur.kind == Tok::Finally)
                fail(missing);
            // Reached by "a := 1 b := 2", at b, and by "if x then y; else z", at else: the
            // semicolon has already ended the if, so no statement is left to take the else.
            fail(QStringLiteral("';' expected"));
        }
    }

    // Does not consume a semicolon after the statement; that is up to parseStatements. The result
    // is never null: where nothing stands, an Empty statement is returned, which the if and loop
    // branches rely on.
    StmtPtr parseStatement()
    {
        const Position start = m_cur.pos;
        switch (m_cur.kind) {
        case Tok::Begin: {
            Nesting nesting(*this, m_statementDepth);
            auto statement = std::make_unique<Stmt>(StmtKind::Block, start);
            parseBlock(statement->body);
            return statement;
        }
        case Tok::If: {
            Nesting nesting(*this, m_statementDepth);
            auto statement = std::make_unique<Stmt>(StmtKind::If, start);
            advance();
            statement->condition = parseExpression();
            expect(Tok::Then);
            // body[0] is the then branch, kept even when Empty, so that an else branch is found at
            // body[1]. A body of one entry means there was no else.
            statement->body.push_back(parseStatement());
            // In "if a then if b then x else y" the inner if sees the else first and takes it.
            // Each "else if" is parsed inside the if before it, so a long chain adds a nesting
            // level per link.
            if (m_cur.kind == Tok::Else) {
                advance();
                statement->body.push_back(parseStatement());
            }
            return statement;
        }
        case Tok::While: {
            Nesting nesting(*this, m_statementDepth);
            auto statement = std::make_unique<Stmt>(StmtKind::While, start);
            advance();
            statement->condition = parseExpression();
            expect(Tok::Do);
            statement->body.push_back(parseStatement());
            return statement;
        }
        case Tok::Repeat: {
            Nesting nesting(*this, m_statementDepth);
            auto statement = std::make_unique<Stmt>(StmtKind::Repeat, start);
            advance();
            parseStatements(statement->body, Tok::Until, Tok::Until, QStringLiteral("'until' expected"));
            // No check is needed: parseStatements returns only with until as the current token.
            advance();
            statement->condition = parseExpression();
            return statement;
        }
        case Tok::For: {
            Nesting nesting(*this, m_statementDepth);
            auto statement = std::make_unique<Stmt>(StmtKind::For, start);
            advance();
            // The loop variable is a plain name; a member or an indexed element is refused at the
            // ":=" check.
            statement->variable = expectIdentifier();
            expect(Tok::Assign);
            statement->value = parseExpression();
            if (m_cur.kind == Tok::To || m_cur.kind == Tok::Downto)
                statement->downto = m_cur.kind == Tok::Downto;
            else
                fail(QStringLiteral("'to' or 'downto' expected"));
            advance();
            statement->limit = parseExpression();
            expect(Tok::Do);
            statement->body.push_back(parseStatement());
            return statement;
        }
        case Tok::Try: {
            Nesting nesting(*this, m_statementDepth);
            // The kind is provisional, as the word that decides it comes only after the body. Both
            // forms share the node: body holds the guarded statements, handler those after except
            // or finally.
            auto statement = std::make_unique<Stmt>(StmtKind::TryExcept, start);
            advance();
            parseStatements(statement->body, Tok::Except, Tok::Finally,
                            QStringLiteral("'except' or 'finally' expected"));
            if (m_cur.kind == Tok::Finally)
                statement->kind = StmtKind::TryFinally;
            advance();
            parseStatements(statement->handler, Tok::End, Tok::End, QStringLiteral("'end' expected"));
            advance();
            return statement;
        }
        case Tok::Raise: {
            auto statement = std::make_unique<Stmt>(StmtKind::Raise, start);
            advance();
            // A bare raise leaves value null. Without this test the semicolon or closing word
            // after it would be reported as a missing expression.
            if (!endsStatement(m_cur.kind))
                statement->value = parseExpression();
            return statement;
        }
        case Tok::Identifier: {
            // An assignment and a call start alike, so the designator is read first and ":="
            // decides. Anything else makes a Call statement, even a name without parentheses;
            // whether the target can be assigned or called is not judged here.
            ExprPtr target = parseDesignator();
            if (m_cur.kind == Tok::Assign) {
                auto statement = std::make_unique<Stmt>(StmtKind::Assign, start);
                advance();
                statement->target = std::move(target);
                statement->value = parseExpression();
                return statement;
            }
            auto statement = std::make_unique<Stmt>(StmtKind::Call, start);
            statement->target = std::move(target);
            return statement;
        }
        default:
            break;
        }
        // A word that starts no statement is left to the list, which asks
        // for the ";" that should have come before it.
        if (endsStatement(m_cur.kind) || isReservedWord(m_cur.kind))
            return std::make_unique<Stmt>(StmtKind::Empty, start);
        fail(QStringLiteral("Identifier expected"));
    }

    // --- expressions

    static Op relationalOp(Tok kind)
    {
        // None means that the token is no operator of this level, which is how the expression
        // methods know where to stop. The three tables together define precedence, so moving a
        // token between them changes how scripts are read.
        switch (kind) {
        case Tok::Equal: return Op::Equal;
        case Tok::NotEqual: return Op::NotEqual;
        case Tok::Less: return Op::Less;
        case Tok::Greater: return Op::Greater;
        case Tok::LessEqual: return Op::LessEqual;
        case Tok::GreaterEqual: return Op::GreaterEqual;
        case Tok::In: return Op::In;
        default: return Op::None;
        }
    }

    static Op addingOp(Tok kind)
    {
        // "or" ranks with plus and minus: "a or b + c" reads "(a or b) + c".
        switch (kind) {
        case Tok::Plus: return Op::Add;
        case Tok::Minus: return Op::Subtract;
        case Tok::Or: return Op::Or;
        default: return Op::None;
        }
    }

    static Op multiplyingOp(Tok kind)
    {
        // "and" ranks with the multiplying operators: "a + b and c" reads "a + (b and c)".
        switch (kind) {
        case Tok::Star: return Op::Multiply;
        case Tok::Slash: return Op::Divide;
        case Tok::Div: return Op::IntDivide;
        case Tok::Mod: return Op::Modulo;
        case Tok::And: return Op::And;
        default: return Op::None;
        }
    }

    // The left operand is items[0] and the right one items[1]. Callers pass the position where the
    // left operand starts, not that of the operator.
    static ExprPtr binary(Op op, Position pos, ExprPtr left, ExprPtr right)
    {
        auto node = std::make_unique<Expr>(ExprKind::Binary, std::move(pos));
        node->op = op;
        node->items.push_back(std::move(left));
        node->items.push_back(std::move(right));
        return node;
    }

    // One comparison at most: "a > 1 and b < 2" reads "a > (1 and b)" and
    // stops at "<".
    ExprPtr parseExpression()
    {
        const Position start = m_cur.pos;
        ExprPtr left = parseSimpleExpression();
        // Tested once, not in a loop: in "a = b = c" the second "=" stays the current token, and
        // the caller refuses it when it looks for what should follow the expression.
        const Op op = relationalOp(m_cur.kind);
        if (op == Op::None)
            return left;
        advance();
        return binary(op, start, std::move(left), parseSimpleExpression());
    }

    ExprPtr parseSimpleExpression()
    {
        const Position start = m_cur.pos;
        ExprPtr left = parseTerm();
        // Looping instead of recursing on the right groups from the left: "10 - 4 - 3" becomes
        // "(10 - 4) - 3", which is 3, not 9.
        for (Op op = addingOp(m_cur.kind); op != Op::None; op = addingOp(m_cur.kind)) {
            advance();
            left = binary(op, start, std::move(left), parseTerm());
        }
        return left;
    }

    ExprPtr parseTerm()
    {
        const Position start = m_cur.pos;
        ExprPtr left = parseFactor();
        for (Op op = multiplyingOp(m_cur.kind); op != Op::None; op = multiplyingOp(m_cur.kind)) {
            advance();
            // The order in which the arguments are evaluated does not matter, since parseFactor
            // does not touch left.
            left = binary(op, start, std::move(left), parseFactor());
        }
        return left;
    }

    // not, - and + bind tighter than every operator; a run of them is read
    // without recursion and counts towards the nesting of parentheses.
    ExprPtr parseFactor()
    {
        struct Prefix {
            Op op;
            Position pos;
        };
        std::vector<Prefix> prefixes;
        // The prefixes raise the count by hand, not through Nesting, so it is put back to this
        // value both after the operand and when the operand throws.
        const int depthBefore = m_parenDepth;
        for (;;) {
            Op op = Op::None;
            if (m_cur.kind == Tok::Not)
                op = Op::Not;
            else if (m_cur.kind == Tok::Minus)
                op = Op::Negate;
            else if (m_cur.kind == Tok::Plus)
                op = Op::Plus;
            if (op == Op::None)
                break;
            // Tested before the increment: a prefix that would go past kMaxNesting is refused at
            // its own position.
            if (m_parenDepth + 1 > kMaxNesting)
                fail(QStringLiteral("Nesting too deep"));
            ++m_parenDepth;
            prefixes.push_back(Prefix{op, m_cur.pos});
            advance();
        }
        ExprPtr operand;
        try {
            operand = parsePrimary();
        } catch (...) {
            m_parenDepth = depthBefore;
            throw;
        }
        m_parenDepth = depthBefore;
        // Wrapped from the last prefix outwards, so the first one ends up on top: "not -x" gives
        // Not over Negate over x. As the operand is a single primary, "not a = b" compares "not a"
        // with b.
        for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
            auto node = std::make_unique<Expr>(ExprKind::Unary, it->pos);
            node->op = it->op;
            node->items.push_back(std::move(operand));
            operand = std::move(node);
        }
        return operand;
    }

    ExprPtr parsePrimary()
    {
        const Position start = m_cur.pos;
        switch (m_cur.kind) {
        case Tok::Integer: {
            auto node = std::make_unique<Expr>(ExprKind::Integer, start);
            node->integer = m_cur.integer;
            node->text = m_cur.text;
            advance();
            return node;
        }
        case Tok::Real: {
            auto node = std::make_unique<Expr>(ExprKind::Real, start);
            node->real = m_cur.real;
            node->text = m_cur.text;
            advance();
            return node;
        }
        case Tok::String: {
            auto node = std::make_unique<Expr>(ExprKind::String, start);
            node->text = m_cur.text;
            advance();
            return node;
        }
        case Tok::Nil: {
            auto node = std::make_unique<Expr>(ExprKind::Nil, start);
            advance();
            return node;
        }
        // Parentheses leave no node of their own; they show only in the shape of the tree. No
        // suffix is read after them, so "(a).b" stops at the dot: a designator starts with a name.
        case Tok::LParen: {
            Nesting nesting(*this, m_parenDepth);
            advance();
            ExprPtr inner = parseExpression();
            expect(Tok::RParen);
            return inner;
        }
        // An empty "[]" is a valid set with no items.
        case Tok::LBracket: {
            Nesting nesting(*this, m_parenDepth);
            auto node = std::make_unique<Expr>(ExprKind::Set, start);
            advance();
            if (m_cur.kind != Tok::RBracket)
                parseList(node->items);
            expect(Tok::RBracket);
            return node;
        }
        case Tok::Identifier: return parseDesignator();
        default: break;
        }
        fail(QStringLiteral("Expression expected"));
    }

    // Needs at least one expression, and a comma must be followed by another. Callers that allow
    // an empty list test for the closing token first.
    void parseList(std::vector<ExprPtr> &items)
    {
        for (;;) {
            items.push_back(parseExpression());
            if (m_cur.kind != Tok::Comma)
                return;
            advance();
        }
    }

    // name { .member | (arguments) | [indices] }
    ExprPtr parseDesignator()
    {
        // Both callers have checked that the current token is an identifier; its text is taken
        // here without a test.
        const Position start = m_cur.pos;
        auto node = std::make_unique<Expr>(ExprKind::Name, start);
        node->text = m_cur.text;
        advance();
        ExprPtr result = std::move(node);
        // Every suffix wraps what was read so far as items[0], so the last suffix is the root:
        // "a.b(c)[1]" is an Index over a Call over a Member over the name a. All these nodes carry
        // the position of the first name.
        for (;;) {
            if (m_cur.kind == Tok::Dot) {
                advance();
                auto member = std::make_unique<Expr>(ExprKind::Member, start);
                member->text = expectIdentifier().text;
                member->items.push_back(std::move(result));
                result = std::move(member);
            } else if (m_cur.kind == Tok::LParen) {
                Nesting nesting(*this, m_parenDepth);
                // Arguments follow the callee from items[1] on. "f()" gives a Call with the callee
                // alone, which stays distinct from the plain name "f".
                auto call = std::make_unique<Expr>(ExprKind::Call, start);
                call->items.push_back(std::move(result));
                advance();
                if (m_cur.kind != Tok::RParen)
                    parseList(call->items);
                expect(Tok::RParen);
                result = std::move(call);
            } else if (m_cur.kind == Tok::LBracket) {
                Nesting nesting(*this, m_parenDepth);
                auto index = std::make_unique<Expr>(ExprKind::Index, start);
                index->items.push_back(std::move(result));
                advance();
                // At least one index is required, so "a[]" fails with "Expression expected". "a[1,
                // 2]" is one Index node with two indices, "a[1][2]" is two nested nodes.
                parseList(index->items);
                expect(Tok::RBracket);
                result = std::move(index);
            } else {
                return result;
            }
        }
    }

    Lexer m_lexer;
    Token m_cur;
    // Separate counts, each with the full kMaxNesting. Expressions hold no statements and
    // statements no declarations, so the deepest recursion is bounded by the sum of the three, not
    // by their product.
    int m_parenDepth = 0;
    int m_statementDepth = 0;
    int m_routineDepth = 0;
};

} // namespace

// Builds a new Parser for each text, so calls share no parser state. The unit name goes both to
// the lexer and into the Module; a CompileError passes through to the caller.
Module parseModule(const QString &text, const QString &unit, bool emptyAllowed)
{
    Parser parser(text, unit);
    return parser.parseModule(emptyAllowed, unit);
}

} // namespace script
