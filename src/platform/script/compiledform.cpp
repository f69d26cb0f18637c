/*
 * Saves a parsed script as an XML document and builds the same syntax tree from it again. Writer
 * walks the Program from the modules down through declarations, statements and expressions; Reader
 * mirrors it with one method for each kind of element and checks the structure as it goes. Both
 * sides must agree on element names, attributes and the order of children, so a change to one
 * needs the same change in the other. Any mismatch throws Refused inside Reader, which
 * readCompiled turns into a CompileError, so a caller gets a whole Program or none.
 */
#include "compiledform.h"

#include "parser.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace script {

namespace {

// Element names: a document "tsc", a module "m", a use "u", a constant
// "k", a variable group "v" with names "n", a routine "r" with parameters
// "p", an expression "e", a statement "s"; statement parts "t" (target),
// "x" (value), "c" (condition), "l" (limit), "b" (body), "h" (handler).
// Positions: attributes "q" (unit, only when not the main text), "y"
// (line), "z" (column).

class Writer {
public:
    explicit Writer(QIODevice &device) : m_xml(&device) {}

    // The units come first and the main module last. Reader relies on that order: it takes the
    // last module as the main one and refuses it if it has a unit name.
    void program(const Program &p)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("tsc"));
        // Enumerations are stored below as plain numbers, so reordering their values changes what
        // a stored document means. Reader accepts only this exact format number, which is what
        // keeps documents of another layout out.
        m_xml.writeAttribute(QStringLiteral("format"), QString::number(kCompiledFormat));
        for (const Module &unit : p.units)
            module(unit);
        module(p.main);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // Must be called right after the element is started, since attributes cannot follow child
    // content. The prefix lets one element hold two positions: a routine has "y" and "z" for
    // itself and "by" and "bz" for its body.
    void pos(const Position &p, const QString &prefix = QString())
    {
        if (!p.unit.isEmpty())
            m_xml.writeAttribute(prefix + QLatin1Char('q'), p.unit);
        m_xml.writeAttribute(prefix + QLatin1Char('y'), QString::number(p.line));
        m_xml.writeAttribute(prefix + QLatin1Char('z'), QString::number(p.column));
    }

    void name(const QString &element, const Name &n)
    {
        m_xml.writeStartElement(element);
        m_xml.writeAttribute(QStringLiteral("a"), n.text);
        pos(n.pos);
        m_xml.writeEndElement();
    }

    void module(const Module &m)
    {
        m_xml.writeStartElement(QStringLiteral("m"));
        if (!m.unit.isEmpty())
            m_xml.writeAttribute(QStringLiteral("unit"), m.unit);
        pos(m.bodyPos);
        for (const Name &u : m.uses)
            name(QStringLiteral("u"), u);
        decls(m.decls);
        // The body is written even when it is empty, because Reader demands exactly one "b" as the
        // last child of a module; the same holds for a routine.
        statements(QStringLiteral("b"), m.body);
        m_xml.writeEndElement();
    }

    void decls(const std::vector<Decl> &list)
    {
        // Constants, variables and routines stay in one list in their given order, so a
        // declaration keeps its place relative to the ones before it.
        for (const Decl &d : list) {
            switch (d.kind) {
            case DeclKind::Const:
                m_xml.writeStartElement(QStringLiteral("k"));
                pos(d.pos);
                name(QStringLiteral("n"), d.constant.name);
                expr(*d.constant.value);
                m_xml.writeEndElement();
                break;
            case DeclKind::Var:
                m_xml.writeStartElement(QStringLiteral("v"));
                pos(d.pos);
                name(QStringLiteral("ty"), d.variable.type);
                for (const Name &n : d.variable.names)
                    name(QStringLiteral("n"), n);
                m_xml.writeEndElement();
                break;
            case DeclKind::Routine: routine(*d.routine); break;
            }
        }
    }

    void routine(const Routine &r)
    {
        m_xml.writeStartElement(QStringLiteral("r"));
        pos(r.pos);
        m_xml.writeAttribute(QStringLiteral("f"), r.isFunction ? QStringLiteral("1") : QStringLiteral("0"));
        pos(r.bodyPos, QStringLiteral("b"));
        name(QStringLiteral("n"), r.name);
        // Only a function has a result type; the "f" attribute tells Reader whether to expect this
        // element.
        if (r.isFunction)
            name(QStringLiteral("ty"), r.resultType);
        for (const Param &p : r.params) {
            m_xml.writeStartElement(QStringLiteral("p"));
            m_xml.writeAttribute(QStringLiteral("o"), QString::number(int(p.mode)));
            name(QStringLiteral("n"), p.name);
            name(QStringLiteral("ty"), p.type);
            // A default value is marked by its presence alone: Reader looks for one more child
            // after the name and the type.
            if (p.defaultValue)
                expr(*p.defaultValue);
            m_xml.writeEndElement();
        }
        decls(r.decls);
        statements(QStringLiteral("b"), r.body);
        m_xml.writeEndElement();
    }

    void expr(const Expr &e)
    {
        // Only a binary operation whose left operand is binary too becomes a chain. A single a + b
        // is written as a plain "e".
        if (e.kind == ExprKind::Binary && e.items[0]->kind == ExprKind::Binary) {
            chain(e);
            return;
        }
        m_xml.writeStartElement(QStringLiteral("e"));
        m_xml.writeAttribute(QStringLiteral("k"), QString::number(int(e.kind)));
        pos(e.pos);
        // Empty values are left out, and Reader takes a missing "o" as Op::None and a missing "a"
        // as an empty text.
        if (e.op != Op::None)
            m_xml.writeAttribute(QStringLiteral("o"), QString::number(int(e.op)));
        if (!e.text.isEmpty())
            m_xml.writeAttribute(QStringLiteral("a"), e.text);
        if (e.kind == ExprKind::Integer)
            m_xml.writeAttribute(QStringLiteral("i"), QString::number(e.integer));
        // Seventeen significant digits are enough to give back exactly the same double.
        if (e.kind == ExprKind::Real)
            m_xml.writeAttribute(QStringLiteral("r"), QString::number(e.real, 'g', 17));
        for (const ExprPtr &item : e.items)
            expr(*item);
        m_xml.writeEndElement();
    }

    // A chain of binary operations deep on the left (a + b + c …) is written
    // flat: "ch" holds the first operand, then one "o" per operation with
    // its right operand, so that no length of chain nests the document.
    void chain(const Expr &e)
    {
        std::vector<const Expr *> spine;
        const Expr *left = &e;
        // Walks down the left side and collects the operations from the outermost to the
        // innermost. The loop stops at the first operand that is not binary, so the expr call on
        // it below cannot come back into this chain.
        while (left->kind == ExprKind::Binary) {
            spine.push_back(left);
            left = left->items[0].get();
        }
        m_xml.writeStartElement(QStringLiteral("ch"));
        expr(*left);
        // Backwards, so that the innermost operation is written first. For 10 - 4 - 3 the spine
        // holds "- 3" and then "- 4"; the document gets 10, "- 4", "- 3", which is the order of
        // evaluation.
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            m_xml.writeStartElement(QStringLiteral("o"));
            m_xml.writeAttribute(QStringLiteral("o"), QString::number(int((*it)->op)));
            pos((*it)->pos);
            // A right operand may be a chain itself, as in a + (b + c + d), and then nests inside
            // this "o".
            expr(*(*it)->items[1]);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // A null expression writes nothing, and the missing element is what tells Reader that the part
    // is absent.
    void part(const QString &element, const ExprPtr &e)
    {
        if (!e)
            return;
        m_xml.writeStartElement(element);
        expr(*e);
        m_xml.writeEndElement();
    }

    void statements(const QString &element, const std::vector<StmtPtr> &list)
    {
        m_xml.writeStartElement(element);
        for (const StmtPtr &s : list)
            statement(*s);
        m_xml.writeEndElement();
    }

    void statement(const Stmt &s)
    {
        m_xml.writeStartElement(QStringLiteral("s"));
        m_xml.writeAttribute(QStringLiteral("k"), QString::number(int(s.kind)));
        pos(s.pos);
        if (s.kind == StmtKind::For) {
            // The direction is an attribute and so has to come before the loop variable, which is
            // the first child element.
            m_xml.writeAttribute(QStringLiteral("d"), s.downto ? QStringLiteral("1") : QStringLiteral("0"));
            name(QStringLiteral("n"), s.variable);
        }
        part(QStringLiteral("t"), s.target);
        part(QStringLiteral("x"), s.value);
        part(QStringLiteral("c"), s.condition);
        part(QStringLiteral("l"), s.limit);
        // Other kinds get a "b" only when they have statements. These kinds write it even when it
        // is empty; Reader takes a missing list as an empty one.
        if (!s.body.empty() || s.kind == StmtKind::Block || s.kind == StmtKind::Repeat || s.kind == StmtKind::TryExcept
            || s.kind == StmtKind::TryFinally)
            statements(QStringLiteral("b"), s.body);
        if (s.kind == StmtKind::TryExcept || s.kind == StmtKind::TryFinally)
            statements(QStringLiteral("h"), s.handler);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

// Carries no detail: it only unwinds the nested reading methods up to readCompiled.
struct Refused {};

// A recursive reader over a forward-only stream. A method for an element is entered at its start
// and leaves the stream at its end. Attributes belong to the current token, so they must be read
// before the next call of child() or end().
class Reader {
public:
    explicit Reader(QIODevice &device) : m_xml(&device) {}

    Program program()
    {
        next();
        // The format is compared as text, so a missing number is refused just like a different
        // one.
        if (!m_xml.isStartElement() || m_xml.name() != QLatin1String("tsc")
            || m_xml.attributes().value(QLatin1String("format")) != QString::number(kCompiledFormat))
            refuse();
        std::vector<Module> modules;
        while (child())
            modules.push_back(module());
        // Nothing but the end of the document may follow the root element. The check for an empty
        // list also makes back() below valid.
        next();
        if (!m_xml.isEndDocument() || modules.empty())
            refuse();
        Program p;
        p.main = std::move(modules.back());
        modules.pop_back();
        if (!p.main.unit.isEmpty())
            refuse();
        for (Module &unit : modules) {
            if (unit.unit.isEmpty())
                refuse();
            p.units.push_back(std::move(unit));
        }
        return p;
    }

private:
    [[noreturn]] static void refuse() { throw Refused(); }

    // The next token that matters; a DTD, an entity, a processing
    // instruction or any fault of the document refuses it.
    void next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            switch (t) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment: continue;
            case QXmlStreamReader::Characters:
                // Blank text between elements is skipped, so an indented document reads the same;
                // any other text is refused, as all data sits in attributes.
                if (m_xml.isWhitespace())
                    continue;
                refuse();
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument: return;
            default: refuse();
            }
        }
    }

    // Steps into the next child of the current element: true at its start,
    // false at the end of the current element.
    bool child()
    {
        next();
        if (m_xml.isStartElement()) {
            // Reading recurses with the document, so the depth is bounded to keep deep nesting
            // from using up the stack. One level of the script can take several elements, for
            // instance "s" and "b" for a block, so the bound is a multiple of kMaxNesting.
            if (++m_depth > 4 * kMaxNesting + 64)
                refuse();
            return true;
        }
        if (m_xml.isEndElement())
            return false;
        refuse();
    }

    // For an element that must have no further child: reads its end and takes back the level
    // child() added. After a child() that returned false the end is already read, so closed()
    // belongs there; end() would consume the parent's end instead.
    void end()
    {
        next();
        if (!m_xml.isEndElement())
            refuse();
        --m_depth;
    }
    void closed() { --m_depth; }  // the child loop read the end

    bool is(const char *name) const { return m_xml.name() == QLatin1String(name); }

    // Required means that the attribute is there, not that it has content; name() checks for an
    // empty text itself.
    QString text(const char *attribute, bool required = true) const
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        if (!a.hasAttribute(QLatin1String(attribute))) {
            if (required)
                refuse();
            return QString();
        }
        return a.value(QLatin1String(attribute)).toString();
    }

    // A missing attribute fails the conversion and is refused too. The range check comes before
    // callers cast to an enumeration, so no number outside the given bounds becomes a kind or an
    // operator.
    qint64 number(const char *attribute, qint64 min, qint64 max) const
    {
        bool ok = false;
        const qint64 n = m_xml.attributes().value(QLatin1String(attribute)).toLongLong(&ok);
        if (!ok || n < min || n > max)
            refuse();
        return n;
    }

    // The unit may be missing, which stands for the main text, but line and column must be there
    // and not be negative.
    Position pos(const QString &prefix = QString()) const
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        Position p;
        p.unit = a.value(prefix + QLatin1Char('q')).toString();
        bool ok1 = false, ok2 = false;
        p.line = a.value(prefix + QLatin1Char('y')).toInt(&ok1);
        p.column = a.value(prefix + QLatin1Char('z')).toInt(&ok2);
        if (!ok1 || !ok2 || p.line < 0 || p.column < 0)
            refuse();
        return p;
    }

    Name name(const char *element)
    {
        if (!is(element))
            refuse();
        // Text and position are taken before end() moves the stream on and the attributes are
        // gone.
        Name n{text("a"), pos()};
        if (n.text.isEmpty())
            refuse();
        end();
        return n;
    }

    Name childName(const char *element)
    {
        if (!child())
            refuse();
        return name(element);
    }

    Module module()
    {
        if (!is("m"))
            refuse();
        Module m;
        m.unit = text("unit", false);
        m.bodyPos = pos();
        bool body = false;
        while (child()) {
            // The body closes the module: once it is read, any further child is refused. Uses are
            // allowed only before the first declaration, so the order is uses, declarations, body.
            if (body)
                refuse();
            if (is("u")) {
                if (!m.decls.empty())
                    refuse();
                m.uses.push_back(name("u"));
            } else if (is("b")) {
                m.body = statementList();
                body = true;
            } else {
                m.decls.push_back(decl());
            }
        }
        closed();
        if (!body)
            refuse();
        return m;
    }

    Decl decl()
    {
        Decl d;
        if (is("k")) {
            d.kind = DeclKind::Const;
            d.pos = pos();
            d.constant.name = childName("n");
            if (!child())
                refuse();
            d.constant.value = expr();
            end();
        } else if (is("v")) {
            d.kind = DeclKind::Var;
            d.pos = pos();
            // Only one position is stored for a variable group, and it serves both the declaration
            // and the group.
            d.variable.pos = d.pos;
            d.variable.type = childName("ty");
            while (child())
                d.variable.names.push_back(name("n"));
            closed();
            // The type comes first and at least one name must follow.
            if (d.variable.names.empty())
                refuse();
        } else if (is("r")) {
            d.kind = DeclKind::Routine;
            d.pos = pos();
            d.routine = routine();
        } else {
            refuse();
        }
        return d;
    }

    RoutinePtr routine()
    {
        auto r = std::make_unique<Routine>();
        r->pos = pos();
        r->isFunction = number("f", 0, 1) == 1;
        r->bodyPos = pos(QStringLiteral("b"));
        r->name = childName("n");
        if (r->isFunction)
            r->resultType = childName("ty");
        bool body = false;
        while (child()) {
            if (body)
                refuse();
            if (is("p")) {
                // Parameters must all come before the first local declaration, in the order Writer
                // puts them.
                if (!r->decls.empty())
                    refuse();
                Param p;
                p.mode = ParamMode(number("o", 0, 2));
                p.name = childName("n");
                p.type = childName("ty");
                // With a default value the end of "p" is still to be read; without one child() has
                // just read it. Hence end() in one case and closed() in the other.
                if (child()) {
                    p.defaultValue = expr();
                    end();
                } else {
                    closed();
                }
                r->params.push_back(std::move(p));
            } else if (is("b")) {
                r->body = statementList();
                body = true;
            } else {
                r->decls.push_back(decl());
            }
        }
        closed();
        if (!body)
            refuse();
        return r;
    }

    // At a "ch" start: the chain made left-leaning again.
    ExprPtr chain()
    {
        if (!child())
            refuse();
        ExprPtr acc = expr();
        int operations = 0;
        while (child()) {
            if (!is("o"))
                refuse();
            auto e = std::make_unique<Expr>(ExprKind::Binary, pos());
            // The bounds rely on the order of Op: the binary operators are taken to run from
            // Multiply to In.
            e->op = Op(number("o", int(Op::Multiply), int(Op::In)));
            if (!child())
                refuse();
            ExprPtr right = expr();
            end();
            // What has been read so far becomes the left operand. For 10, "- 4", "- 3" this builds
            // 10 - 4 first and then (10 - 4) - 3, with items[0] on the left as Writer::chain
            // expects it.
            e->items.push_back(std::move(acc));
            e->items.push_back(std::move(right));
            acc = std::move(e);
            ++operations;
        }
        closed();
        // Writer makes a chain only from two operations on, so a shorter one is not its work.
        if (operations < 2)
            refuse();
        return acc;
    }

    // At an "e" (or "ch") start; reads it up to and including its end.
    ExprPtr expr()
    {
        if (is("ch"))
            return chain();
        if (!is("e"))
            refuse();
        // Binary serves as the upper bound and so has to stay the last kind in ExprKind;
        // StmtKind::Raise plays the same part for statements.
        auto e = std::make_unique<Expr>(ExprKind(number("k", 0, int(ExprKind::Binary))), pos());
        e->op = m_xml.attributes().hasAttribute(QLatin1String("o")) ? Op(number("o", 0, int(Op::In))) : Op::None;
        e->text = text("a", false);
        if (e->kind == ExprKind::Integer)
            e->integer = number("i", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        if (e->kind == ExprKind::Real) {
            bool ok = false;
            e->real = m_xml.attributes().value(QLatin1String("r")).toDouble(&ok);
            if (!ok)
                refuse();
        }
        while (child())
            e->items.push_back(expr());
        closed();
        const std::size_t n = e->items.size();
        bool valid = true;
        // Checks the number of operands for each kind, so that a finished tree can be indexed
        // without asking again: Writer itself takes items[0] of a binary operation unchecked. A
        // String may have an empty text, since Writer leaves out an empty "a", but a Name or a
        // Member may not.
        switch (e->kind) {
        case ExprKind::Name: valid = n == 0 && !e->text.isEmpty(); break;
        case ExprKind::Integer:
        case ExprKind::Real:
        case ExprKind::String:
        case ExprKind::Nil: valid = n == 0; break;
        case ExprKind::Set: break;
        case ExprKind::Member: valid = n == 1 && !e->text.isEmpty(); break;
        case ExprKind::Call: valid = n >= 1; break;
        case ExprKind::Index: valid = n >= 2; break;
        case ExprKind::Unary: valid = n == 1 && (e->op == Op::Not || e->op == Op::Negate || e->op == Op::Plus); break;
        case ExprKind::Binary: valid = n == 2 && e->op >= Op::Multiply; break;
        }
        if (!valid)
            refuse();
        return e;
    }

    // At a "b" or "h" start: the statements up to its end.
    std::vector<StmtPtr> statementList()
    {
        std::vector<StmtPtr> list;
        while (child())
            list.push_back(statement());
        closed();
        return list;
    }

    // Reads a statement part that holds exactly one expression, including the end of the part. It
    // never returns null, which statement() relies on.
    ExprPtr partExpr()
    {
        if (!child())
            refuse();
        ExprPtr e = expr();
        end();
        return e;
    }

    StmtPtr statement()
    {
        if (!is("s"))
            refuse();
        auto s = std::make_unique<Stmt>(StmtKind(number("k", 0, int(StmtKind::Raise))), pos());
        bool hasBody = false, hasHandler = false;
        if (s->kind == StmtKind::For) {
            s->downto = number("d", 0, 1) == 1;
            s->variable = childName("n");
        }
        // The parts may come in any order but each only once, as a second one finds its place
        // taken and falls through to the refusal. For expressions the pointer shows that; a list
        // can be read and still be empty, so body and handler need flags.
        while (child()) {
            if (is("t") && !s->target)
                s->target = partExpr();
            else if (is("x") && !s->value)
                s->value = partExpr();
            else if (is("c") && !s->condition)
                s->condition = partExpr();
            else if (is("l") && !s->limit)
                s->limit = partExpr();
            else if (is("b") && !hasBody) {
                s->body = statementList();
                hasBody = true;
            } else if (is("h") && !hasHandler) {
                s->handler = statementList();
                hasHandler = true;
            } else {
                refuse();
            }
        }
        closed();
        bool valid = true;
        // Each kind must have the parts it cannot do without. An If has one statement or two, the
        // second for the else branch; While and For have exactly one, while a Repeat may hold
        // none. A Raise may stand without a value.
        switch (s->kind) {
        case StmtKind::Empty: break;
        case StmtKind::Assign: valid = s->target && s->value; break;
        case StmtKind::Call: valid = bool(s->target); break;
        case StmtKind::Block: break;
        case StmtKind::If: valid = s->condition && (s->body.size() == 1 || s->body.size() == 2); break;
        case StmtKind::While: valid = s->condition && s->body.size() == 1; break;
        case StmtKind::Repeat: valid = bool(s->condition); break;
        case StmtKind::For: valid = s->value && s->limit && s->body.size() == 1; break;
        case StmtKind::TryExcept:
        case StmtKind::TryFinally: break;
        case StmtKind::Raise: break;
        }
        if (!valid)
            refuse();
        return s;
    }

    QXmlStreamReader m_xml;
    // The number of elements entered by child() and not yet left; the root is not counted.
    int m_depth = 0;
};

} // namespace

void writeCompiled(const Program &program, QIODevice &device) { Writer(device).program(program); }

// The device must already be open for reading. Only Refused is translated here, and the error has
// an empty position, because it concerns the stored document and not a place in the script.
Program readCompiled(QIODevice &device)
{
    try {
        return Reader(device).program();
    } catch (const Refused &) {
        throw CompileError(QStringLiteral("The compiled script is not in a known format"), Position{});
    }
}

} // namespace script
