/*
 * Turns report expressions into trees and evaluates them to QVariant values, and holds the value
 * rules (text, truth, order, number and date patterns) that go with them. A TextTemplate splits a
 * text into literals and bracketed parts, and each part goes through Expression::parse, where
 * Parser reads tokens and builds ExprNode objects. Evaluation walks that tree and asks the
 * EvalContext for fields, names, aggregates and functions that are not built in. Aggregates need a
 * step in between: the caller fetches them with aggregates() and fills in their slots before it
 * evaluates the expression. Bad syntax and unusable values are reported by throwing
 * ExpressionError.
 */
#include "expression.h"

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace report {

// The parser produces all of these. Eval handles And, Or, Not, Neg and the six comparisons itself,
// and passes the rest to arithmetic().
enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not, Neg };

// One node of the tree, which owns its operands through children. The kind decides which of the
// other members carry meaning. Operands stand in source order, so for a Binary node children[0] is
// the left side, and for a Call they are the arguments from left to right.
struct ExprNode {
    enum Kind { Literal, Field, Name, Unary, Binary, Call, Aggregate } kind = Literal;
    QVariant value;                 // Literal
    // A field has both parts in upper case, so lookups do not depend on how the expression spelled
    // them. A call keeps the written spelling in first for messages and for the context, while
    // second is what the built-in names are matched against.
    QString first, second;          // Field: dataset, field; Name, Call: name (upper case in second)
    Op op = Op::Add;
    std::vector<std::unique_ptr<ExprNode>> children;
    AggregateKind aggregate = AggregateKind::Sum;
    // The number under which the context knows this aggregate's result; -1 means none was given,
    // and evaluating the node then throws. It is mutable because the caller sets it through the
    // pointer in AggregateRef although the tree is otherwise only read after parsing.
    mutable int slot = -1;
};

namespace {

int decimalTypeId()
{
    // The id of a registered type is known only at run time, so it can't be a case label; that is
    // why decimals are tested with isDecimal() ahead of the switches on userType(). The static
    // keeps the lookup to one.
    static const int id = qMetaTypeId<db::Decimal>();
    return id;
}

bool isDecimal(const QVariant &v)
{
    return v.userType() == decimalTypeId();
}

bool isInteger(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloat(const QVariant &v)
{
    return v.userType() == QMetaType::Double || v.userType() == QMetaType::Float;
}

// Brings a value to a decimal: null counts as 0, True as 1, and a text is trimmed and read as a
// number. The text step comes last, so whatever type was not caught before it is judged by its
// text form, and throws when that does not read as a number.
db::Decimal toDecimal(const QVariant &v)
{
    if (isNull(v))
        return db::Decimal(0);
    if (isDecimal(v))
        return v.value<db::Decimal>();
    if (isInteger(v))
        return db::Decimal(v.toLongLong());
    if (isFloat(v))
        return db::Decimal::fromDouble(v.toDouble());
    if (v.userType() == QMetaType::Bool)
        return db::Decimal(v.toBool() ? 1 : 0);
    db::Decimal d;
    if (db::Decimal::fromString(v.toString().trimmed(), &d))
        return d;
    throw ExpressionError(QStringLiteral("\"%1\" is not a number").arg(v.toString()));
}

double toDouble(const QVariant &v)
{
    // Null is tested first because the conversion below would report it as not a number; here it
    // counts as 0, the same as in toDecimal().
    if (isNull(v))
        return 0;
    if (isDecimal(v))
        return v.value<db::Decimal>().toDouble();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw ExpressionError(QStringLiteral("\"%1\" is not a number").arg(v.toString()));
    return d;
}

QVariant decimalValue(const db::Decimal &d)
{
    return QVariant::fromValue(d);
}

// Tries the number types in a fixed order: text joining, floating point, whole-number division,
// 64-bit integers and last decimals. One floating operand makes the result floating, two integers
// stay an integer while it fits, and everything else becomes a decimal. Null counts as 0, or as an
// empty text when joined to a text.
QVariant arithmetic(Op op, const QVariant &a, const QVariant &b)
{
    // Only "+" joins, and one text operand is enough: 'Nr ' + 5 gives "Nr 5", and '2' + 3 gives
    // "23". With the other operators a text is read as a number, so '5' * 2 is 10.
    const bool text = a.userType() == QMetaType::QString || b.userType() == QMetaType::QString;
    if (op == Op::Add && text)
        return valueText(a) + valueText(b);
    // Decimal steps below may leave the range; turning that exception into ExpressionError means
    // callers meet one error type for bad values. The division by zero errors thrown inside are
    // already of that type and pass through.
    try {
        if (isFloat(a) || isFloat(b)) {
            const double x = toDouble(a), y = toDouble(b);
            switch (op) {
            case Op::Add: return x + y;
            case Op::Sub: return x - y;
            case Op::Mul: return x * y;
            case Op::Div:
                if (y == 0)
                    throw ExpressionError(QStringLiteral("division by zero"));
                return x / y;
            // IntDiv and Mod have no floating form; they leave the switch here and are worked out
            // in the next step on whole numbers.
            default: break;
            }
        }
        if (op == Op::IntDiv || op == Op::Mod) {
            // Both operands lose their decimals before the division, not the quotient after it:
            // 7.9 div 2 is 7 / 2 = 3. With whole operands C++ cuts towards zero and the remainder
            // takes the sign of the left side, so -7 div 2 is -3 and -7 mod 2 is -1.
            const qint64 x = toDecimal(a).rounded(0, db::Rounding::Down).scaledValue();
            const qint64 y = toDecimal(b).rounded(0, db::Rounding::Down).scaledValue();
            if (y == 0)
                throw ExpressionError(QStringLiteral("division by zero"));
            return op == Op::IntDiv ? x / y : x % y;
        }
        // Division is kept out of the integer path so that 7 / 2 gives 3.5 and not 3.
        if ((isInteger(a) || isNull(a)) && (isInteger(b) || isNull(b)) && op != Op::Div) {
            const qint64 x = isNull(a) ? 0 : a.toLongLong(), y = isNull(b) ? 0 : b.toLongLong();
            qint64 r = 0;
            bool overflow = false;
            switch (op) {
            // The builtins report an overflow instead of running into undefined behaviour. On
            // overflow nothing is returned here, and the same operation is done again below with
            // decimals, which gives either a result or the out of range error.
            case Op::Add: overflow = __builtin_add_overflow(x, y, &r); break;
            case Op::Sub: overflow = __builtin_sub_overflow(x, y, &r); break;
            case Op::Mul: overflow = __builtin_mul_overflow(x, y, &r); break;
            default: break;
            }
            if (!overflow)
                return r;
        }
        const db::Decimal x = toDecimal(a), y = toDecimal(b);
        switch (op) {
        case Op::Add: return decimalValue(x + y);
        case Op::Sub: return decimalValue(x - y);
        case Op::Mul: return decimalValue(x * y);
        case Op::Div:
            if (y.isZero())
                throw ExpressionError(QStringLiteral("division by zero"));
            return decimalValue((x / y).normalized());
        default: break;
        }
    } catch (const db::DecimalOverflow &e) {
        throw ExpressionError(QStringLiteral("the number is out of range (%1)").arg(QString::fromUtf8(e.what())));
    }
    return {};
}

// ---- tokens

struct Token {
    enum Kind { End, Number, String, Quoted, Ident, Symbol } kind = End;
    QString text;
    int pos = 0;
};

// A recursive descent parser with one token of lookahead. There is one method for each level of
// precedence, and each calls the next tighter one for its operands: or, and, not, comparison, +
// and -, then * / div mod, sign, and last the single values. On entry m_tok is the first token of
// the part to read, and on return it is the first token after it.
class Parser {
public:
    // Reads the first token at once, since the parse methods look at m_tok before they advance. An
    // unreadable first character therefore throws from the constructor.
    explicit Parser(const QString &text) : m_text(text) { advance(); }

    std::unique_ptr<ExprNode> parseAll()
    {
        auto node = parseOr();
        // Without this test a valid beginning would be enough: "a b" would be read as a and the
        // rest silently dropped.
        if (m_tok.kind != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return node;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // Token positions count from 0 and the message from 1. The position is the start of the
        // current token, so for a text without its end it points to the opening quote.
        throw ExpressionError(QStringLiteral("%1 at position %2").arg(what).arg(m_tok.pos + 1));
    }

    // Replaces m_tok with the next token and moves m_pos behind it. At the end of the text it
    // yields End each time it is called, so the parse methods may look ahead without a length
    // check.
    void advance()
    {
        const int n = m_text.size();
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.pos = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit()) {
            int end = m_pos;
            while (end < n && m_text[end].isDigit())
                ++end;
            // The point belongs to the number only when a digit follows it. "1.5" is one token,
            // while "1." gives the number 1 and a separate "." that the parser then rejects. A
            // sign is not part of the number; parseUnary() handles it.
            if (end + 1 < n && m_text[end] == QLatin1Char('.') && m_text[end + 1].isDigit()) {
                ++end;
                while (end < n && m_text[end].isDigit())
                    ++end;
            }
            m_tok.kind = Token::Number;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            int i = m_pos + 1;
            for (;;) {
                if (i >= n) {
                    m_pos = n;
                    fail(QStringLiteral("a text without its closing quote"));
                }
                if (m_text[i] == c) {
                    // A doubled quote stands for one quote character inside the text, so 'it''s'
                    // gives it's. The other kind of quote needs no doubling.
                    if (i + 1 < n && m_text[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += m_text[i++];
            }
            // The two quotes mean different things: single quotes make a text value, double quotes
            // make a name, for data sets, fields or names with spaces or other characters an
            // identifier can't hold.
            m_tok.kind = c == QLatin1Char('\'') ? Token::String : Token::Quoted;
            m_tok.text = value;
            m_pos = i + 1;
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int end = m_pos;
            while (end < n && (m_text[end].isLetterOrNumber() || m_text[end] == QLatin1Char('_')))
                ++end;
            m_tok.kind = Token::Ident;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        static const QStringList two = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        const QString pair = m_text.mid(m_pos, 2);
        m_tok.kind = Token::Symbol;
        // Pairs are tried before single characters; otherwise "<=" would be read as "<" followed
        // by "=", and the comparison would fail on its right side.
        if (two.contains(pair)) {
            m_tok.text = pair;
            m_pos += 2;
            return;
        }
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            m_tok.text = c;
            ++m_pos;
            return;
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    bool isSymbol(const char *s) const { return m_tok.kind == Token::Symbol && m_tok.text == QLatin1String(s); }
    // Operator words are ordinary identifiers to the tokenizer and are recognised only where the
    // grammar looks for them, in either case. A field can therefore be called d.mod, because after
    // the "." any identifier is taken as the name.
    bool isWord(const char *s) const
    {
        return m_tok.kind == Token::Ident && m_tok.text.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
    }
    void expect(const char *s)
    {
        if (!isSymbol(s))
            fail(m_tok.kind == Token::End ? QStringLiteral("\"%1\" missing at the end").arg(QLatin1String(s))
                                          : QStringLiteral("\"%1\" expected").arg(QLatin1String(s)));
        advance();
    }

    static std::unique_ptr<ExprNode> binary(Op op, std::unique_ptr<ExprNode> l, std::unique_ptr<ExprNode> r)
    {
        auto node = std::make_unique<ExprNode>();
        node->kind = ExprNode::Binary;
        node->op = op;
        node->children.push_back(std::move(l));
        node->children.push_back(std::move(r));
        return node;
    }

    std::unique_ptr<ExprNode> parseOr()
    {
        auto left = parseAnd();
        // The loop hangs each new operator above the tree so far, which groups from the left. The
        // same pattern is used for "and" and the arithmetic levels, where it matters for the
        // result: 10 - 4 - 3 is (10 - 4) - 3 = 3.
        while (isWord("or")) {
            advance();
            left = binary(Op::Or, std::move(left), parseAnd());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAnd()
    {
        auto left = parseNot();
        while (isWord("and")) {
            advance();
            left = binary(Op::And, std::move(left), parseNot());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseNot()
    {
        // "not" binds looser than a comparison, so not a = b means not (a = b). The call to itself
        // allows "not not a".
        if (isWord("not")) {
            advance();
            auto node = std::make_unique<ExprNode>();
            node->kind = ExprNode::Unary;
            node->op = Op::Not;
            node->children.push_back(parseNot());
            return node;
        }
        return parseComparison();
    }
    std::unique_ptr<ExprNode> parseComparison()
    {
        auto left = parseAdditive();
        static const QHash<QString, Op> ops = {{QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
                                               {QStringLiteral("<"), Op::Lt},  {QStringLiteral("<="), Op::Le},
                                               {QStringLiteral(">"), Op::Gt},  {QStringLiteral(">="), Op::Ge}};
        // An if and not a loop: comparisons do not chain. In "a < b < c" the second "<" is left
        // over and is reported as unexpected, unless parentheses make the grouping explicit.
        if (m_tok.kind == Token::Symbol && ops.contains(m_tok.text)) {
            const Op op = ops.value(m_tok.text);
            advance();
            left = binary(op, std::move(left), parseAdditive());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAdditive()
    {
        auto left = parseMultiplicative();
        while (isSymbol("+") || isSymbol("-")) {
            const Op op = isSymbol("+") ? Op::Add : Op::Sub;
            advance();
            left = binary(op, std::move(left), parseMultiplicative());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseMultiplicative()
    {
        auto left = parseUnary();
        for (;;) {
            Op op;
            if (isSymbol("*"))
                op = Op::Mul;
            else if (isSymbol("/"))
                op = Op::Div;
            else if (isWord("div"))
                op = Op::IntDiv;
            else if (isWord("mod"))
                op = Op::Mod;
            else
                return left;
            advance();
            left = binary(op, std::move(left), parseUnary());
        }
    }
    std::unique_ptr<ExprNode> parseUnary()
    {
        if (isSymbol("-") || isSymbol("+")) {
            const bool negate = isSymbol("-");
            advance();
            // Signs may be repeated, as in "--5", and bind tighter than multiplication. A plus
            // leaves no node behind, so +d.x gives the same tree as d.x.
            auto operand = parseUnary();
            if (!negate)
                return operand;
            auto node = std::make_unique<ExprNode>();
            node->kind = ExprNode::Unary;
            node->op = Op::Neg;
            node->children.push_back(std::move(operand));
            return node;
        }
        return parsePrimary();
    }
    std::unique_ptr<ExprNode> parsePrimary()
    {
        auto node = std::make_unique<ExprNode>();
        switch (m_tok.kind) {
        case Token::End:
            // fail() never returns, so no case falls through to the next one here; the same holds
            // for the symbol case further down.
            fail(QStringLiteral("an expression is missing"));
        case Token::Number: {
            node->kind = ExprNode::Literal;
            // A point makes the literal a decimal and not a double, so 0.1 is held exactly.
            // Without a point it becomes a 64-bit integer, and one that does not fit is an error
            // rather than a rounded value.
            if (m_tok.text.contains(QLatin1Char('.'))) {
                db::Decimal d;
                if (!db::Decimal::fromString(m_tok.text, &d))
                    fail(QStringLiteral("the number %1 is out of range").arg(m_tok.text));
                node->value = QVariant::fromValue(d);
            } else {
                bool ok = false;
                const qint64 v = m_tok.text.toLongLong(&ok);
                if (!ok)
                    fail(QStringLiteral("the number %1 is out of range").arg(m_tok.text));
                node->value = v;
            }
            advance();
            return node;
        }
        case Token::String:
            node->kind = ExprNode::Literal;
            node->value = m_tok.text;
            advance();
            return node;
        case Token::Symbol:
            if (isSymbol("(")) {
                advance();
                // Parentheses start again at the loosest level and return the inner tree as it is,
                // with no node of their own.
                auto inner = parseOr();
                expect(")");
                return inner;
            }
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        case Token::Quoted:
        case Token::Ident:
            break;
        }
        const bool quoted = m_tok.kind == Token::Quoted;
        const QString name = m_tok.text;
        // The name is consumed before its meaning is settled, because the next token decides it:
        // "." makes a field, "(" a call, anything else a constant or a plain name.
        advance();
        if (isSymbol(".")) {
            advance();
            if (m_tok.kind != Token::Ident && m_tok.kind != Token::Quoted)
                fail(QStringLiteral("a field name expected after \"%1.\"").arg(name));
            node->kind = ExprNode::Field;
            node->first = name.toUpper();
            node->second = m_tok.text.toUpper();
            advance();
            return node;
        }
        // A name in double quotes is never a function, and below it is never True or False either;
        // this is how a name that collides with one of those words can still be reached.
        if (!quoted && isSymbol("(")) {
            advance();
            std::vector<std::unique_ptr<ExprNode>> args;
            if (!isSymbol(")")) {
                args.push_back(parseOr());
                while (isSymbol(",")) {
                    advance();
                    args.push_back(parseOr());
                }
            }
            expect(")");
            const QString upper = name.toUpper();
            static const QHash<QString, AggregateKind> aggregates = {
                {QStringLiteral("SUM"), AggregateKind::Sum}, {QStringLiteral("COUNT"), AggregateKind::Count},
                {QStringLiteral("MIN"), AggregateKind::Min}, {QStringLiteral("MAX"), AggregateKind::Max},
                {QStringLiteral("AVG"), AggregateKind::Avg}};
            // Aggregates are told apart while parsing, so a function of the same name in the
            // context is never asked. COUNT alone may stand without a value, written COUNT(), and
            // then has no child.
            if (aggregates.contains(upper)) {
                if (args.size() > 1 || (args.empty() && upper != QLatin1String("COUNT")))
                    fail(QStringLiteral("%1 takes one value").arg(name));
                node->kind = ExprNode::Aggregate;
                node->aggregate = aggregates.value(upper);
            } else {
                node->kind = ExprNode::Call;
            }
            node->first = name;
            node->second = upper;
            node->children = std::move(args);
            return node;
        }
        if (!quoted && name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            node->kind = ExprNode::Literal;
            node->value = true;
            return node;
        }
        if (!quoted && name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            node->kind = ExprNode::Literal;
            node->value = false;
            return node;
        }
        node->kind = ExprNode::Name;
        node->first = name;
        return node;
    }

    QString m_text;
    int m_pos = 0;
    Token m_tok;
};

// Walks the tree from the top, an outer aggregate before those inside its operand. The references
// hold bare pointers into the tree and to the slot, so they are valid only as long as the
// Expression that gave them. The operand is nullptr for COUNT().
void collectAggregates(const ExprNode *node, QVector<AggregateRef> &out)
{
    if (node->kind == ExprNode::Aggregate)
        out.append({node->aggregate, node->children.empty() ? nullptr : node->children[0].get(), &node->slot});
    for (const auto &child : node->children)
        collectAggregates(child.get(), out);
}

// Lists each data set once, in the order it first appears, and goes into aggregate operands and
// function arguments as well.
void collectDataSets(const ExprNode *node, QStringList &out)
{
    if (node->kind == ExprNode::Field && !out.contains(node->first))
        out.append(node->first);
    for (const auto &child : node->children)
        collectDataSets(child.get(), out);
}

// Declared ahead because it and eval() call each other.
QVariant callBuiltin(const ExprNode *node, EvalContext &context, bool *known);

// Computes a node from its children. An aggregate is the exception: its operand is not evaluated
// here, only the finished result is fetched by slot. The operand is for whoever does the
// collecting, through evaluateNode().
QVariant eval(const ExprNode *node, EvalContext &context)
{
    switch (node->kind) {
    case ExprNode::Literal:
        return node->value;
    case ExprNode::Field:
        return context.fieldValue(node->first, node->second);
    case ExprNode::Name:
        return context.nameValue(node->first);
    case ExprNode::Aggregate:
        // A slot that was never assigned means the expression is used in a place where nobody
        // collects aggregates; this gives a readable error instead of a lookup with -1.
        if (node->slot < 0)
            throw ExpressionError(QStringLiteral("%1 is not available here").arg(node->first));
        return context.aggregateValue(node->slot);
    case ExprNode::Unary: {
        const QVariant v = eval(node->children[0].get(), context);
        if (node->op == Op::Not)
            return !valueBool(v);
        // Minus keeps null as null, unlike the binary operators, which count it as 0.
        if (isNull(v))
            return v;
        if (isFloat(v))
            return -v.toDouble();
        if (isInteger(v))
            return -v.toLongLong();
        return decimalValue(-toDecimal(v));
    }
    case ExprNode::Binary: {
        // The right side is evaluated only when the left leaves the result open. An expression
        // such as d.n <> 0 and d.x / d.n > 1 relies on this: with d.n at 0 the division is never
        // reached. For the same reason both operators stand before the lines that evaluate both
        // operands.
        if (node->op == Op::And)
            return valueBool(eval(node->children[0].get(), context)) && valueBool(eval(node->children[1].get(), context));
        if (node->op == Op::Or)
            return valueBool(eval(node->children[0].get(), context)) || valueBool(eval(node->children[1].get(), context));
        const QVariant a = eval(node->children[0].get(), context);
        const QVariant b = eval(node->children[1].get(), context);
        switch (node->op) {
        case Op::Eq: return compareValues(a, b) == 0;
        case Op::Ne: return compareValues(a, b) != 0;
        case Op::Lt: return compareValues(a, b) < 0;
        case Op::Le: return compareValues(a, b) <= 0;
        case Op::Gt: return compareValues(a, b) > 0;
        case Op::Ge: return compareValues(a, b) >= 0;
        default: return arithmetic(node->op, a, b);
        }
    }
    case ExprNode::Call: {
        bool known = false;
        // Built-in functions come first, so one of the context with the same name is not reached.
        // Their arguments are still unevaluated at this point; only for the context are all of
        // them computed beforehand.
        QVariant result = callBuiltin(node, context, &known);
        if (known)
            return result;
        QVariantList args;
        args.reserve(int(node->children.size()));
        for (const auto &child : node->children)
            args.append(eval(child.get(), context));
        return context.callFunction(node->first, args);
    }
    }
    return {};
}

// Checks the number of arguments, both limits included. It has to run before arg() is used in
// callBuiltin(), because that indexes the children without a check of its own.
void needArgs(const ExprNode *node, size_t low, size_t high)
{
    if (node->children.size() < low || node->children.size() > high)
        throw ExpressionError(low == high ? QStringLiteral("%1 takes %2 values").arg(node->first).arg(low)
                                          : QStringLiteral("%1 takes %2 to %3 values").arg(node->first).arg(low).arg(high));
}

// Runs the function named by the node. Known tells a null result of a built-in function from a
// name that is not built in; in that case no argument has been evaluated, and eval() passes the
// call on to the context.
QVariant callBuiltin(const ExprNode *node, EvalContext &context, bool *known)
{
    *known = true;
    const QString &name = node->second;
    // Evaluates an argument at the moment it is asked for, and again at each further call, so a
    // value needed twice is kept in a variable as in ROUND.
    auto arg = [&](int i) { return eval(node->children[size_t(i)].get(), context); };
    if (name == QLatin1String("IIF")) {
        needArgs(node, 3, 3);
        // Only the chosen branch is evaluated, so IIF(d.n = 0, 0, d.x / d.n) does not divide by
        // zero.
        return valueBool(arg(0)) ? arg(1) : arg(2);
    }
    if (name == QLatin1String("TRIM")) {
        needArgs(node, 1, 1);
        return valueText(arg(0)).trimmed();
    }
    if (name == QLatin1String("UPPERCASE")) {
        needArgs(node, 1, 1);
        return valueText(arg(0)).toUpper();
    }
    if (name == QLatin1String("LOWERCASE")) {
        needArgs(node, 1, 1);
        return valueText(arg(0)).toLower();
    }
    if (name == QLatin1String("LENGTH")) {
        needArgs(node, 1, 1);
        return qint64(valueText(arg(0)).size());
    }
    if (name == QLatin1String("COPY")) {
        needArgs(node, 3, 3);
        const QString s = valueText(arg(0));
        const qint64 from = toDecimal(arg(1)).rounded(0).scaledValue();
        const qint64 count = toDecimal(arg(2)).rounded(0).scaledValue();
        // Positions count from 1: Copy('abcdef', 3, 2) takes two characters from index 2 and gives
        // "cd". A start outside the text or a count below 1 gives an empty text and no error. The
        // count is limited to the length of the text before it is narrowed to int.
        if (from < 1 || count <= 0 || from > s.size())
            return QString();
        return s.mid(int(from - 1), int(qMin<qint64>(count, s.size())));
    }
    if (name == QLatin1String("ROUND")) {
        needArgs(node, 1, 2);
        const QVariant v = arg(0);
        const int decimals = node->children.size() > 1 ? int(toDecimal(arg(1)).rounded(0).scaledValue()) : 0;
        // Checked before the value is looked at, so a wrong number of decimals is an error even
        // when the value is null.
        if (decimals < 0 || decimals > db::Decimal::kMaxScale)
            throw ExpressionError(QStringLiteral("Round takes 0 to 18 decimals"));
        if (isNull(v))
            return v;
        if (isFloat(v))
            return decimalValue(db::Decimal::fromDouble(v.toDouble(), decimals));
        const db::Decimal r = toDecimal(v).rounded(decimals);
        // Rounding to whole numbers returns an integer, so that later steps take the integer path;
        // with decimals the result stays a decimal. A floating value has left above and comes back
        // as a decimal in both cases.
        return decimals == 0 ? QVariant(r.rescaled(0).scaledValue()) : decimalValue(r);
    }
    if (name == QLatin1String("FORMATFLOAT")) {
        needArgs(node, 2, 2);
        return formatNumber(valueText(arg(0)), arg(1));
    }
    if (name == QLatin1String("FORMATDATETIME")) {
        needArgs(node, 2, 2);
        return formatDateTime(valueText(arg(0)), arg(1));
    }
    if (name == QLatin1String("DATETOSTR")) {
        needArgs(node, 1, 1);
        // Here "mm" is the month, since no hour stands before it. The time pattern below uses "nn"
        // for minutes, which has no second meaning.
        return formatDateTime(QStringLiteral("dd/mm/yyyy"), arg(0));
    }
    if (name == QLatin1String("TIMETOSTR")) {
        needArgs(node, 1, 1);
        return formatDateTime(QStringLiteral("hh:nn:ss"), arg(0));
    }
    if (name == QLatin1String("INTTOSTR") || name == QLatin1String("FLOATTOSTR")) {
        needArgs(node, 1, 1);
        return valueText(arg(0));
    }
    *known = false;
    return {};
}

} // namespace

// ---- Expression

Expression::Expression() = default;
// Defined here because ExprNode is a complete type only in this file, and destroying the tree
// needs the full type.
Expression::~Expression() = default;

// Parses the whole text or throws; a half-built expression is never returned. The tree does not
// refer to the Parser, which ends with this call.
std::unique_ptr<Expression> Expression::parse(const QString &text)
{
    auto e = std::make_unique<Expression>();
    e->m_text = text;
    Parser parser(text);
    e->m_root = parser.parseAll();
    return e;
}

QVariant Expression::evaluate(EvalContext &context) const
{
    return eval(m_root.get(), context);
}

QVector<AggregateRef> Expression::aggregates() const
{
    QVector<AggregateRef> out;
    collectAggregates(m_root.get(), out);
    return out;
}

// Tells whether the expression is nothing but one field, for callers that want the field itself
// and not its value. Parentheses or a leading plus make no difference, as they leave no node.
// Either pointer may be null, and both are left untouched when the answer is false.
bool Expression::isField(QString *dataSet, QString *field) const
{
    if (!m_root || m_root->kind != ExprNode::Field)
        return false;
    if (dataSet)
        *dataSet = m_root->first;
    if (field)
        *field = m_root->second;
    return true;
}

// Evaluates a part of a tree, such as the operand an AggregateRef points to, without going through
// the root.
QVariant Expression::evaluateNode(const ExprNode *node, EvalContext &context)
{
    return eval(node, context);
}

QStringList Expression::dataSets() const
{
    QStringList out;
    collectDataSets(m_root.get(), out);
    return out;
}

// ---- TextTemplate

std::unique_ptr<TextTemplate> TextTemplate::parse(const QString &text)
{
    // The parts keep the order of the text, and neighbouring literal characters are gathered into
    // one part. "Total: [d.x] pcs" gives three parts: a literal, an expression and a literal. An
    // empty text gives none.
    auto t = std::make_unique<TextTemplate>();
    QString literal;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // "[[" stands for one "[" in the output. A "]" outside an expression needs no such
        // doubling and is copied as it is.
        if (i + 1 < n && text[i + 1] == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        // The expression runs to the matching "]", quotes and inner
        // brackets included.
        int depth = 0;
        int j = i + 1;
        QChar quote;
        for (; j < n; ++j) {
            const QChar d = text[j];
            // Inside quotes brackets do not count, so ['a]b'] ends at the last bracket. A doubled
            // quote closes and opens again at once, which leaves the state right without a case of
            // its own.
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
                quote = d;
            else if (d == QLatin1Char('['))
                ++depth;
            else if (d == QLatin1Char(']')) {
                if (depth == 0)
                    break;
                --depth;
            }
        }
        if (j >= n)
            throw ExpressionError(QStringLiteral("\"[\" without its \"]\" in \"%1\"").arg(text));
        // The text gathered so far has to go in before the expression to keep the order; when it
        // is empty no part is made, which single() depends on.
        if (!literal.isEmpty()) {
            t->m_parts.push_back({literal, nullptr});
            literal.clear();
        }
        const QString inner = text.mid(i + 1, j - i - 1);
        try {
            t->m_parts.push_back({QString(), Expression::parse(inner)});
        } catch (const ExpressionError &e) {
            // Adds the text of the expression, because the position in the inner message counts
            // from the start of that text and not of the whole template.
            throw ExpressionError(QStringLiteral("[%1]: %2").arg(inner, e.message()));
        }
        i = j + 1;
    }
    if (!literal.isEmpty())
        t->m_parts.push_back({literal, nullptr});
    return t;
}

// Gives the expression when the text consists of one bracketed part and nothing else, so a caller
// can keep the type of its value instead of turning it into text. Even a blank beside the brackets
// makes it nullptr, and so does a text without any expression.
const Expression *TextTemplate::single() const
{
    return m_parts.size() == 1 ? m_parts[0].expression.get() : nullptr;
}

// ---- values

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isNumber(const QVariant &v)
{
    return isInteger(v) || isFloat(v) || isDecimal(v);
}

// The text form used for joining, for comparing mixed types and for the text functions. Null gives
// an empty text. Dates have a fixed day/month/year form that does not depend on the system's
// locale.
QString valueText(const QVariant &v)
{
    if (isNull(v))
        return QString();
    if (isDecimal(v))
        return v.value<db::Decimal>().toString();
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 is shown as
        // 0.3 and not as 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date and time at exactly midnight is shown as a date alone.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Null is false and a number is true unless it is zero. A text is true only for True, T, Y, Yes
// (in either case) and 1; every other text is false and not an error, so '2' is false while the
// number 2 is true.
bool valueBool(const QVariant &v)
{
    if (isNull(v))
        return false;
    if (v.userType() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return !toDecimal(v).isZero();
    const QString s = v.toString().trimmed();
    return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")
           || s.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
           || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
           || s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

// Returns -1, 0 or 1. The order of the tests is the rule for mixed types: null first, then
// numbers, dates and times, Booleans, and text for whatever is left.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = isNull(a), bn = isNull(b);
    // Two nulls are equal and null sorts before every value, so an expression like d.x = d.y is
    // true when both are null.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        // Doubles are used only when one side is floating; integers and decimals are compared as
        // decimals, so large or fractional values lose nothing on the way.
        if (isFloat(a) || isFloat(b)) {
            const double x = toDouble(a), y = toDouble(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const auto c = toDecimal(a) <=> toDecimal(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int ta = a.userType(), tb = b.userType();
    auto isTemporal = [](int t) {
        return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
    };
    if (isTemporal(ta) && isTemporal(tb)) {
        // Puts all three types on one scale: a date counts as its midnight, a time as that time on
        // 30 December 1899. A date thus equals a date and time at midnight, and formatDateTime()
        // uses the same day for bare times.
        auto stamp = [](const QVariant &v) {
            if (v.userType() == QMetaType::QTime)
                return QDateTime(QDate(1899, 12, 30), v.toTime());
            if (v.userType() == QMetaType::QDate)
                return QDateTime(v.toDate(), QTime(0, 0));
            return v.toDateTime();
        };
        const QDateTime x = stamp(a), y = stamp(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::Bool || tb == QMetaType::Bool) {
        const bool x = valueBool(a), y = valueBool(b);
        return x == y ? 0 : (x ? 1 : -1);
    }
    // The comparison is case-sensitive, and a number beside a text is compared by its text form:
    // '10' sorts before 9 because "1" comes before "9".
    const int c = QString::compare(valueText(a), valueText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Writes a number by a pattern of "0" (digit always shown), "#" (shown if needed), "," (groups of
// three) and "."; text around the pattern is kept. With "#,##0.00" the value 1234.5 becomes scaled
// 123450, splits into "1234" and "50" and gives "1,234.50". A text value is read as a number and
// throws if it is none.
QString formatNumber(const QString &pattern, const QVariant &v)
{
    if (isNull(v))
        return QString();
    if (!isNumber(v) && v.userType() != QMetaType::QString)
        return valueText(v);
    // Only the part before the first ";" is used, whatever the sign of the value.
    const QString section = pattern.section(QLatin1Char(';'), 0, 0);
    // The number part is the first run of pattern characters.
    int start = -1, end = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            start = i;
            break;
        }
    }
    // A pattern without a digit place has nowhere to put the number and is returned as plain text.
    if (start < 0)
        return section;
    end = start;
    while (end < section.size() && QStringLiteral("#0,.").contains(section[end]))
        ++end;
    // "Nr 000/" splits into the prefix "Nr ", the body "000" and the suffix "/", so 7 gives "Nr
    // 007/".
    const QString prefix = section.left(start), suffix = section.mid(end), body = section.mid(start, end - start);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);
    const bool groups = whole.contains(QLatin1Char(','));
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const int maxDecimals = int(fraction.size());
    const int minWhole = int(whole.count(QLatin1Char('0')));

    db::Decimal d;
    try {
        d = isFloat(v) ? db::Decimal::fromDouble(v.toDouble(), qMin(maxDecimals, 18)) : toDecimal(v);
        // After this the scale is exactly maxDecimals, which lets the lines below split the digits
        // by counting from the right.
        d = d.rounded(maxDecimals).rescaled(maxDecimals);
    } catch (const db::DecimalOverflow &) {
        return valueText(v);
    }
    QString digits = QString::number(d.scaledValue() < 0 ? -d.scaledValue() : d.scaledValue());
    // Leaves at least one digit before the point: 0.05 with two decimals is the scaled value 5,
    // padded to "005" and split into "0" and "05".
    while (digits.size() <= maxDecimals)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - maxDecimals);
    QString fracPart = digits.right(maxDecimals);
    // Only decimals beyond the "0" places are dropped: with "0.0##" the value 1.5 has the decimals
    // "500", which shrink to "5" and stop there.
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')) && intPart.size() > minWhole)
        intPart.remove(0, 1);
    // Without a "0" before the point the leading zero goes, so "#.##" shows 0.5 as ".5". The zero
    // stays when no decimals follow, as the number would otherwise vanish.
    if (minWhole == 0 && intPart == QLatin1String("0") && !fracPart.isEmpty())
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(QLatin1Char('0'));
    if (groups) {
        // Works from the right so that a comma put in does not move the places still to come:
        // "1234567" becomes "1234,567" and then "1,234,567". It runs after the padding, so
        // filled-in zeros are grouped too.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return (d.isNegative() ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// Writes a date or time by a pattern whose letters count in either case; the length of a run of
// the same letter selects the form. A value of another type is read as an ISO date, and when that
// fails its plain text is returned and the pattern ignored.
QString formatDateTime(const QString &pattern, const QVariant &v)
{
    if (isNull(v))
        return QString();
    QDateTime dt;
    switch (v.userType()) {
    case QMetaType::QDate: dt = QDateTime(v.toDate(), QTime(0, 0)); break;
    case QMetaType::QTime: dt = QDateTime(QDate(1899, 12, 30), v.toTime()); break;
    case QMetaType::QDateTime: dt = v.toDateTime(); break;
    default:
        dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!dt.isValid())
            return valueText(v);
    }
    const QDate date = dt.date();
    const QTime time = dt.time();
    // The C locale gives English month and day names on every system.
    const QLocale c = QLocale::c();
    QString out;
    // Tells whether an "m" means minutes: set by an hour, and kept across separators and quoted
    // text, so in "dd/mm hh:mm" the first pair is the month and the second the minutes.
    bool afterHour = false;
    const int n = pattern.size();
    int i = 0;
    auto run = [&](QChar ch) {
        int j = i;
        while (j < n && pattern[j].toLower() == ch)
            ++j;
        return j - i;
    };
    while (i < n) {
        const QChar ch = pattern[i].toLower();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            const int close = pattern.indexOf(pattern[i], i + 1);
            // A quote that is not closed takes the rest of the pattern as text; the position then
            // lies past the end and the loop stops.
            const int stop = close < 0 ? n : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Both markers are tested before single letters, because their "m" would otherwise be read
        // as a month or as minutes.
        if (pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const int len = run(ch);
        switch (ch.unicode()) {
        case 'y':
            out += len <= 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'm':
            if (afterHour && len <= 2) {
                out += len == 2 ? QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) : QString::number(time.minute());
                // The hour is used up by its minutes, so a later "m" is the month again. Three or
                // more letters always mean a month name, even right after an hour.
                afterHour = false;
            } else if (len >= 4) {
                out += c.monthName(date.month());
            } else if (len == 3) {
                out += c.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += len == 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month());
            }
            break;
        case 'd':
            if (len >= 4)
                out += c.dayName(date.dayOfWeek());
            else if (len == 3)
                out += c.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += len == 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
            break;
        case 'h': {
            int hour = time.hour();
            // A marker anywhere in the pattern, even behind the hour, switches to the 12-hour
            // clock: 0 and 12 are shown as 12, and 13 as 1.
            if (pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) || pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive))
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += len >= 2 ? QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) : QString::number(hour);
            afterHour = true;
            i += len;
            continue;
        }
        case 'n':
            out += len >= 2 ? QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) : QString::number(time.minute());
            break;
        case 's':
            out += len >= 2 ? QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0')) : QString::number(time.second());
            break;
        default:
            // Copied from the pattern and not from ch, which was lowered for the comparison. The
            // continue passes by the reset at the end of the loop, and this is what lets the ":"
            // in "hh:mm" keep the hour in effect.
            out += pattern.mid(i, len);
            i += len;
            continue;
        }
        i += len;
        if (ch != QLatin1Char('m'))
            afterHour = false;
    }
    return out;
}

// ---- declarations

FunctionDeclaration FunctionDeclaration::parse(const QString &declaration)
{
    // Takes the whole declaration apart in one match: the keyword, the name, the text between the
    // parentheses and the result type. The parentheses, the result type and the closing semicolon
    // may each be absent; whether the type fits the keyword is tested afterwards.
    static const QRegularExpression head(QStringLiteral(
        "^\\s*(function|procedure)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\((.*)\\))?\\s*(?::\\s*([A-Za-z_][A-Za-z0-9_]*))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(declaration);
    if (!m.hasMatch())
        throw ExpressionError(QStringLiteral("The declaration \"%1\" is not a function or procedure").arg(declaration));
    FunctionDeclaration f;
    f.declaration = declaration;
    f.isFunction = m.captured(1).compare(QLatin1String("function"), Qt::CaseInsensitive) == 0;
    f.name = m.captured(2);
    f.resultType = m.captured(4);
    // Both sides are equal in just the two bad cases: a function without a result type and a
    // procedure with one.
    if (f.isFunction == f.resultType.isEmpty())
        throw ExpressionError(QStringLiteral("The declaration \"%1\" has no fitting result type").arg(declaration));
    const QString params = m.captured(3).trimmed();
    if (!params.isEmpty()) {
        for (const QString &group : params.split(QLatin1Char(';'))) {
            static const QRegularExpression one(QStringLiteral(
                "^\\s*(?:const\\s+|var\\s+)?([A-Za-z_][A-Za-z0-9_\\s,]*?)\\s*:\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(?:=\\s*(.*?))?\\s*$"),
                QRegularExpression::CaseInsensitiveOption);
            const auto p = one.match(group);
            if (!p.hasMatch())
                throw ExpressionError(QStringLiteral("The parameter \"%1\" of \"%2\" does not read").arg(group.trimmed(), declaration));
            // Names that share a type become separate parameters: "A, B: Integer = 1" gives two,
            // each with the type Integer and the default 1.
            for (const QString &name : p.captured(1).split(QLatin1Char(','))) {
                Parameter par;
                par.name = name.trimmed();
                par.type = p.captured(2);
                // The start of the group is -1 only when there was no "=". Testing the text
                // instead would confuse a default that is empty with none at all.
                par.hasDefault = p.capturedStart(3) >= 0;
                par.defaultText = p.captured(3);
                f.parameters.append(par);
            }
        }
    }
    return f;
}

// Checks the number of arguments and appends the defaults of the parameters that were not given.
// Arguments passed in are kept as they are and not converted to the declared types.
QVariantList FunctionDeclaration::complete(const QVariantList &args) const
{
    int required = 0;
    for (const Parameter &p : parameters)
        if (!p.hasDefault)
            ++required;
    if (args.size() < required || args.size() > parameters.size())
        throw ExpressionError(QStringLiteral("%1 takes %2 values, not %3").arg(name)
                                  .arg(required == parameters.size() ? QString::number(required)
                                                                     : QStringLiteral("%1 to %2").arg(required).arg(parameters.size()))
                                  .arg(args.size()));
    QVariantList out = args;
    // Starts at the first parameter without an argument, so values are matched by position. The
    // default is typed by how it is written: 'a' is a text, True a Boolean, 5 an integer and 2.5 a
    // decimal, and anything else, such as a constant's name, is passed as its text.
    for (int i = int(args.size()); i < parameters.size(); ++i) {
        const QString text = parameters[i].defaultText.trimmed();
        if (text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')) && text.size() >= 2)
            out.append(text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
        else if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            out.append(true);
        else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            out.append(false);
        else {
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (ok)
                out.append(n);
            else {
                db::Decimal d;
                out.append(db::Decimal::fromString(text, &d) ? QVariant::fromValue(d) : QVariant(text));
            }
        }
    }
    return out;
}

} // namespace report
