#include "syntaxtree.h"

namespace script {

Expr::~Expr()
{
    std::vector<ExprPtr> pending;
    for (ExprPtr &item : items)
        pending.push_back(std::move(item));
    while (!pending.empty()) {
        ExprPtr node = std::move(pending.back());
        pending.pop_back();
        if (!node)
            continue;
        for (ExprPtr &item : node->items)
            pending.push_back(std::move(item));
        // node is freed here with no children left.
    }
}

namespace {

// A text as the language writes it: quoted, '' for a quote, #n for a
// control character.
QString quoted(const QString &text)
{
    QString out;
    bool open = false;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127) {
            if (open) {
                out += QLatin1Char('\'');
                open = false;
            }
            out += QLatin1Char('#') + QString::number(c.unicode());
            continue;
        }
        if (!open) {
            out += QLatin1Char('\'');
            open = true;
        }
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    if (open || out.isEmpty())
        out += open ? QStringLiteral("'") : QStringLiteral("''");
    return out;
}

QString opName(Op op)
{
    switch (op) {
    case Op::None: return QString();
    case Op::Not: return QStringLiteral("not");
    case Op::Negate: return QStringLiteral("neg");
    case Op::Plus: return QStringLiteral("pos");
    case Op::Multiply: return QStringLiteral("*");
    case Op::Divide: return QStringLiteral("/");
    case Op::IntDivide: return QStringLiteral("div");
    case Op::Modulo: return QStringLiteral("mod");
    case Op::And: return QStringLiteral("and");
    case Op::Add: return QStringLiteral("+");
    case Op::Subtract: return QStringLiteral("-");
    case Op::Or: return QStringLiteral("or");
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::Greater: return QStringLiteral(">");
    case Op::LessEqual: return QStringLiteral("<=");
    case Op::GreaterEqual: return QStringLiteral(">=");
    case Op::In: return QStringLiteral("in");
    }
    return QString();
}

class Dumper {
public:
    explicit Dumper(bool positions) : m_positions(positions) {}

    QString head(const QString &word, const Position &pos) const
    {
        if (!m_positions)
            return QLatin1Char('(') + word;
        QString where = QString::number(pos.line) + QLatin1Char(':') + QString::number(pos.column);
        if (!pos.unit.isEmpty())
            where = pos.unit + QLatin1Char(':') + where;
        return QLatin1Char('(') + word + QLatin1Char('@') + where;
    }

    QString expr(const Expr &e) const
    {
        switch (e.kind) {
        case ExprKind::Name: return head(QStringLiteral("name"), e.pos) + QLatin1Char(' ') + e.text + QLatin1Char(')');
        case ExprKind::Integer:
            return head(QStringLiteral("int"), e.pos) + QLatin1Char(' ') + QString::number(e.integer) + QLatin1Char(')');
        case ExprKind::Real: return head(QStringLiteral("real"), e.pos) + QLatin1Char(' ') + e.text + QLatin1Char(')');
        case ExprKind::String:
            return head(QStringLiteral("string"), e.pos) + QLatin1Char(' ') + quoted(e.text) + QLatin1Char(')');
        case ExprKind::Nil: return head(QStringLiteral("nil"), e.pos) + QLatin1Char(')');
        case ExprKind::Set: return withItems(head(QStringLiteral("set"), e.pos), e, 0);
        case ExprKind::Member:
            return head(QStringLiteral("member"), e.pos) + QLatin1Char(' ') + expr(*e.items[0]) + QLatin1Char(' ')
                   + e.text + QLatin1Char(')');
        case ExprKind::Call: return withItems(head(QStringLiteral("call"), e.pos), e, 0);
        case ExprKind::Index: return withItems(head(QStringLiteral("index"), e.pos), e, 0);
        case ExprKind::Unary:
        case ExprKind::Binary: return withItems(head(opName(e.op), e.pos), e, 0);
        }
        return QString();
    }

    void statement(const Stmt &s, int indent)
    {
        switch (s.kind) {
        case StmtKind::Empty: line(indent, head(QStringLiteral("empty"), s.pos) + QLatin1Char(')')); return;
        case StmtKind::Assign:
            line(indent, head(QStringLiteral("assign"), s.pos) + QLatin1Char(' ') + expr(*s.target) + QLatin1Char(' ')
                             + expr(*s.value) + QLatin1Char(')'));
            return;
        case StmtKind::Call:
            line(indent, head(QStringLiteral("exec"), s.pos) + QLatin1Char(' ') + expr(*s.target) + QLatin1Char(')'));
            return;
        case StmtKind::Block: statements(head(QStringLiteral("block"), s.pos), s.body, indent); return;
        case StmtKind::If:
            line(indent, head(QStringLiteral("if"), s.pos) + QLatin1Char(' ') + expr(*s.condition));
            labelled(QStringLiteral("(then"), *s.body[0], indent + 1);
            if (s.body.size() > 1)
                labelled(QStringLiteral("(else"), *s.body[1], indent + 1);
            close();
            return;
        case StmtKind::While:
            line(indent, head(QStringLiteral("while"), s.pos) + QLatin1Char(' ') + expr(*s.condition));
            statement(*s.body[0], indent + 1);
            close();
            return;
        case StmtKind::Repeat:
            line(indent, head(QStringLiteral("repeat"), s.pos));
            for (const StmtPtr &child : s.body)
                statement(*child, indent + 1);
            line(indent + 1, QStringLiteral("(until ") + expr(*s.condition) + QLatin1Char(')'));
            close();
            return;
        case StmtKind::For:
            line(indent, head(QStringLiteral("for"), s.pos) + QLatin1Char(' ') + s.variable.text + QLatin1Char(' ')
                             + expr(*s.value) + (s.downto ? QStringLiteral(" downto ") : QStringLiteral(" to "))
                             + expr(*s.limit));
            statement(*s.body[0], indent + 1);
            close();
            return;
        case StmtKind::TryExcept:
        case StmtKind::TryFinally:
            line(indent, head(QStringLiteral("try"), s.pos));
            statements(QStringLiteral("(body"), s.body, indent + 1);
            statements(s.kind == StmtKind::TryExcept ? QStringLiteral("(except") : QStringLiteral("(finally"),
                       s.handler, indent + 1);
            close();
            return;
        case StmtKind::Raise:
            line(indent, head(QStringLiteral("raise"), s.pos)
                             + (s.value ? QLatin1Char(' ') + expr(*s.value) : QString()) + QLatin1Char(')'));
            return;
        }
    }

    void declarations(const std::vector<Decl> &decls, int indent)
    {
        for (const Decl &decl : decls) {
            switch (decl.kind) {
            case DeclKind::Const:
                line(indent, head(QStringLiteral("const"), decl.pos) + QLatin1Char(' ') + decl.constant.name.text
                                 + QLatin1Char(' ') + expr(*decl.constant.value) + QLatin1Char(')'));
                break;
            case DeclKind::Var: {
                QString text = head(QStringLiteral("var"), decl.pos);
                for (const Name &name : decl.variable.names)
                    text += QLatin1Char(' ') + name.text;
                line(indent, text + QLatin1Char(' ') + decl.variable.type.text + QLatin1Char(')'));
                break;
            }
            case DeclKind::Routine: routine(*decl.routine, indent); break;
            }
        }
    }

    void routine(const Routine &r, int indent)
    {
        QString text = head(r.isFunction ? QStringLiteral("function") : QStringLiteral("procedure"), r.pos)
                       + QLatin1Char(' ') + r.name.text;
        if (r.isFunction)
            text += QLatin1Char(' ') + r.resultType.text;
        line(indent, text);
        for (const Param &p : r.params) {
            const QString mode = p.mode == ParamMode::Var     ? QStringLiteral("var")
                                 : p.mode == ParamMode::Const ? QStringLiteral("const")
                                                              : QStringLiteral("value");
            QString param = QStringLiteral("(param ") + mode + QLatin1Char(' ') + p.name.text + QLatin1Char(' ')
                            + p.type.text;
            if (p.defaultValue)
                param += QLatin1Char(' ') + expr(*p.defaultValue);
            line(indent + 1, param + QLatin1Char(')'));
        }
        declarations(r.decls, indent + 1);
        statements(head(QStringLiteral("block"), r.bodyPos), r.body, indent + 1);
        close();
    }

    void module(const QString &headText, const Module &m, int indent)
    {
        line(indent, headText);
        if (!m.uses.empty()) {
            QString uses = QStringLiteral("(uses");
            for (const Name &name : m.uses)
                uses += QLatin1Char(' ') + quoted(name.text);
            line(indent + 1, uses + QLatin1Char(')'));
        }
        declarations(m.decls, indent + 1);
        statements(head(QStringLiteral("block"), m.bodyPos), m.body, indent + 1);
        close();
    }

    QString result() const { return m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

private:
    QString withItems(QString text, const Expr &e, std::size_t from) const
    {
        for (std::size_t i = from; i < e.items.size(); ++i)
            text += QLatin1Char(' ') + expr(*e.items[i]);
        return text + QLatin1Char(')');
    }

    void line(int indent, const QString &text) { m_lines.append(QString(indent * 2, QLatin1Char(' ')) + text); }
    void close() { m_lines.last() += QLatin1Char(')'); }

    void statements(const QString &headText, const std::vector<StmtPtr> &body, int indent)
    {
        line(indent, headText);
        for (const StmtPtr &child : body)
            statement(*child, indent + 1);
        close();
    }

    void labelled(const QString &label, const Stmt &s, int indent)
    {
        line(indent, label);
        statement(s, indent + 1);
        close();
    }

    bool m_positions;
    QStringList m_lines;
};

} // namespace

QString dumpExpr(const Expr &expr, bool positions) { return Dumper(positions).expr(expr); }

QString dump(const Module &module, bool positions)
{
    Dumper dumper(positions);
    dumper.module(module.unit.isEmpty() ? QStringLiteral("(program") : QStringLiteral("(unit ") + quoted(module.unit),
                  module, 0);
    return dumper.result();
}

QString dump(const Program &program, bool positions)
{
    Dumper dumper(positions);
    for (const Module &unit : program.units)
        dumper.module(QStringLiteral("(unit ") + quoted(unit.unit), unit, 0);
    dumper.module(QStringLiteral("(program"), program.main, 0);
    return dumper.result();
}

} // namespace script
