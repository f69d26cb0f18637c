/*
 * Turns a parsed script into a tree of nodes that run themselves, settling names, types and
 * parameter counts before anything runs. Each declaration list is bound in two passes, symbols and
 * signatures first and routine bodies last. A name is sought in the script's scopes and used
 * units, then in the engine's registry, then in the shared library. Bound variables are reached by
 * frame hops and slot or by global number, so running needs no scope lookup. Statements drive
 * expressions through eval and assign, while Exit, raise and termination travel as C++ exceptions.
 * The type functions at the end serve both binding and running.
 */
#include "binder.h"

#include "interpreter.h"
#include "members.h"
#include "parser.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace script {

// The fallback for nodes that take no value. The binder asks assignable() first, so a script
// normally gets its error at bind time and does not reach this throw.
void BExpr::assign(Interpreter &, const Value &) { throw ValueError(QStringLiteral("Variable required")); }

namespace {

// Script names ignore letter case. Every insert into a scope and every lookup must use this same
// key; the literal "result" in routineBody() is already in lower case.
QString symbolKey(const QString &name) { return name.toLower(); }

// Being noreturn, it lets functions such as exprAt() and target() end on a call to it without
// returning a node.
[[noreturn]] void fail(const QString &message, const Position &pos) { throw CompileError(message, pos); }

// ---- expressions --------------------------------------------------------

struct ConstExpr : BExpr {
    // Fixed when the node is bound; a later change to the place it was copied from is not seen.
    Value v;
    Value eval(Interpreter &) override { return v; }
};

// A use of a script constant. The constant's expression is owned by BoundProgram::constants and is
// evaluated anew at each use, so the pointer must not outlive the program.
struct ConstRef : BExpr {
    BExpr *target = nullptr;
    Value eval(Interpreter &in) override { return target->eval(in); }
};

// A parameter, a routine's variable or its Result. The frame is found by walking hops parents up
// from the running one: code in a level 3 routine reading a variable of its level 1 ancestor has
// hops 2.
struct LocalVar : BExpr {
    int hops = 0;
    int index = 0;
    // Set for var parameters only. Frame::refs has an entry for each parameter and none for the
    // other slots, so ref must stay false for Result and declared variables.
    bool ref = false;
    TypeRef type;
    Value &slot(Interpreter &in) const
    {
        Frame *f = in.frame();
        for (int i = 0; i < hops; ++i)
            f = f->parent;
        // A var parameter leads to the caller's own cell, so both reading and assigning act on the
        // caller's variable.
        return ref ? *f->refs[std::size_t(index)] : f->cells[std::size_t(index)];
    }
    Value eval(Interpreter &in) override { return slot(in); }
    Value *storage(Interpreter &in) override { return &slot(in); }
    bool isVariable() const override { return true; }
    bool assignable() const override { return true; }
    // Converted to the declared type on each assignment, so a slot keeps its type whatever the
    // script gives it. Code that writes through storage() skips this and has to supply the right
    // type itself.
    void assign(Interpreter &in, const Value &v) override { slot(in) = convertTo(type, v, in.fs()); }
};

// A module level variable. The index counts across all modules of the program, as they share the
// one list in.globals().
struct GlobalVar : BExpr {
    int index = 0;
    TypeRef type;
    Value eval(Interpreter &in) override { return in.globals()[std::size_t(index)]; }
    // The pointer leads into the globals list, so that list must keep its size while a var
    // argument or a for loop holds it.
    Value *storage(Interpreter &in) override { return &in.globals()[std::size_t(index)]; }
    bool isVariable() const override { return true; }
    bool assignable() const override { return true; }
    void assign(Interpreter &in, const Value &v) override
    {
        in.globals()[std::size_t(index)] = convertTo(type, v, in.fs());
    }
};

// A variable of the engine's registry. It points at the registry's entry, so the script sees the
// host's later changes and the host sees the script's.
struct HostVar : BExpr {
    VariableInfo *info = nullptr;
    TypeRef type;
    Value eval(Interpreter &) override { return info->value; }
    // Null when read-only. Callers that use the pointer unchecked rely on isVariable() having been
    // asked first, which refuses the same variables.
    Value *storage(Interpreter &) override { return info->readOnly ? nullptr : &info->value; }
    bool isVariable() const override { return !info->readOnly; }
    bool assignable() const override { return !info->readOnly; }
    void assign(Interpreter &in, const Value &v) override { info->value = convertTo(type, v, in.fs()); }
};

struct ObjectExpr : BExpr {
    Value v;
    Value eval(Interpreter &) override { return v; }
};

// An object looked up by name on each evaluation, unlike ObjectExpr, which holds the object found
// at bind time. Once the library no longer finds the name, the script gets an error it can catch
// instead of a stale pointer.
struct RuntimeObjectExpr : BExpr {
    QString name;
    const GlobalLibrary *library = nullptr;
    Value eval(Interpreter &) override
    {
        QObject *o = library->runtimeObject(name);
        if (!o)
            throw ValueError(QStringLiteral("Object has been freed"));
        Value v = Value::hostObject(o, library->classOf(o->metaObject()));
        v.box()->hostName = name;
        return v;
    }
};

// A class name standing alone. It has meaning only to member(), which replaces it with a
// constructor call; used as a value in any other place it fails when evaluated.
struct ClassRefExpr : BExpr {
    const ClassInfo *cls = nullptr;
    Value eval(Interpreter &) override { throw ValueError(QStringLiteral("Incompatible types")); }
};

struct UnaryExpr : BExpr {
    Op op = Op::None;
    BExprPtr a;
    Value eval(Interpreter &in) override
    {
        const Value v = a->eval(in);
        switch (op) {
        case Op::Not: return logicalNot(v);
        case Op::Negate: return negate(v, in.fs());
        // Unary plus: a text becomes a number, so +'12' gives 12 as a double, and other values
        // pass unchanged.
        default: return v.type() == Value::Type::String ? Value(v.toDouble(in.fs())) : v;
        }
    }
};

struct BinaryExpr : BExpr {
    Op op = Op::None;
    BExprPtr a, b;
    // Counted by exprAt(): in a + b + c the node for a + b has 1 and the outer node 2. A count
    // above 1 therefore means that the left operand is a BinaryExpr, which eval() relies on for
    // its static_cast.
    int chain = 1;  // binary operations down the left side, this one included

    // Long chains (a + b + c …, a text joined from many parts) are walked
    // and freed without recursing down them.
    ~BinaryExpr() override
    {
        // Each node gives up its left operand before it is destroyed, so its own destructor finds
        // nothing left to walk. Right operands are still freed by recursion, as their depth is
        // bounded by kMaxExprDepth.
        std::vector<BExprPtr> pending;
        pending.push_back(std::move(a));
        while (!pending.empty()) {
            BExprPtr n = std::move(pending.back());
            pending.pop_back();
            if (auto *left = dynamic_cast<BinaryExpr *>(n.get()))
                pending.push_back(std::move(left->a));
        }
    }

    Value eval(Interpreter &in) override
    {
        // Short chains recurse, which spares them the vector. From 64 operations on, the left side
        // is unrolled into a list, so the stack does not grow with the length of the chain.
        if (chain < 64)
            return apply(in, a->eval(in));
        std::vector<BinaryExpr *> spine;
        // Collects the nodes from the outermost down to the one whose left operand is no binary
        // operation. The cast holds because chain is above 1 exactly when the left operand is a
        // BinaryExpr.
        for (BinaryExpr *n = this; n; n = n->chain > 1 ? static_cast<BinaryExpr *>(n->a.get()) : nullptr)
            spine.push_back(n);
        Value acc = spine.back()->a->eval(in);
        // Applied from the innermost outwards, which gives the same order and the same
        // short-circuiting as the recursive way: each link receives the finished value of all that
        // stands to its left.
        for (auto it = spine.rbegin(); it != spine.rend(); ++it)
            acc = (*it)->apply(in, acc);
        return acc;
    }

    // Takes the left value ready made and evaluates the right operand itself, so that And and Or
    // can leave it unevaluated. With a Boolean False on the left, "P and F(x)" does not call F.
    Value apply(Interpreter &in, const Value &x)
    {
        // Booleans short-circuit; integers combine bit by bit.
        if (op == Op::And && x.type() == Value::Type::Boolean && !x.integerPart())
            return Value(false);
        if (op == Op::Or && x.type() == Value::Type::Boolean && x.integerPart())
            return Value(true);
        const Value y = b->eval(in);
        const FormatSettings &fs = in.fs();
        int order = 0;
        switch (op) {
        case Op::Add: return add(x, y, fs);
        case Op::Subtract: return subtract(x, y, fs);
        case Op::Multiply: return multiply(x, y, fs);
        case Op::Divide: return divide(x, y, fs);
        case Op::IntDivide: return intDivide(x, y, fs);
        case Op::Modulo: return modulo(x, y, fs);
        case Op::And: return bitAnd(x, y, fs);
        case Op::Or: return bitOr(x, y, fs);
        case Op::Equal: return Value(equals(x, y, fs));
        case Op::NotEqual: return Value(!equals(x, y, fs));
        // compare() tells by its return value whether there is an order at all and puts that order
        // into its last argument. When it returns false, all four ordering operators give False,
        // so "not (a < b)" is not the same as "a >= b".
        case Op::Less: return Value(compare(x, y, fs, order) && order < 0);
        case Op::Greater: return Value(compare(x, y, fs, order) && order > 0);
        case Op::LessEqual: return Value(compare(x, y, fs, order) && order <= 0);
        case Op::GreaterEqual: return Value(compare(x, y, fs, order) && order >= 0);
        case Op::In: return Value(inSet(x, y, fs));
        default: return Value();
        }
    }
};

// A set literal, one bit for each ordinal: elements 1 and 3 give the bits 2 + 8 = 10, and a
// repeated element changes nothing. The first enum element decides the set's type; with none, as
// in an empty set, the type stays null.
struct SetExpr : BExpr {
    std::vector<BExprPtr> items;
    Value eval(Interpreter &in) override
    {
        quint64 bits = 0;
        const EnumInfo *info = nullptr;
        for (const BExprPtr &item : items) {
            const Value v = item->eval(in);
            if (v.type() == Value::Type::Enum && !info)
                info = v.enumInfo();
            const qint64 ordinal = v.toInteger(in.fs());
            // The bits fit 64 ordinals. Shifting by a negative count or by 64 and more is
            // undefined in C++, so the check has to come before the shift.
            if (ordinal < 0 || ordinal > 63)
                throw ValueError(QStringLiteral("Set element out of range"));
            bits |= quint64(1) << ordinal;
        }
        return Value::set(info, bits);
    }
};

// Leaves the routine by an exception. It passes through enclosing try..finally statements, whose
// handlers run on the way.
struct ExitExpr : BExpr {
    Value eval(Interpreter &) override { throw ExitSignal(); }
};

// Builds the callee's frame while the caller's is still current, because arguments are evaluated
// against in.frame(). Only the call to invoke() hands the new frame over.
struct CallScript : BExpr {
    const BRoutine *routine = nullptr;
    int hops = 0;  // from the caller's frame to the callee's enclosing frame
    std::vector<BExprPtr> args;
    Value eval(Interpreter &in) override
    {
        const BRoutine &r = *routine;
        Frame frame;
        // Sized once for parameters, result and declared variables. It must not grow afterwards,
        // since refs may point into it.
        frame.cells.resize(r.slotTypes.size());
        frame.refs.assign(std::size_t(r.paramCount), nullptr);
        for (int i = 0; i < r.paramCount; ++i) {
            const std::size_t k = std::size_t(i);
            if (r.modes[k] == ParamMode::Var && k < args.size()) {
                // The callee works on the caller's variable itself. scriptCall() has made sure
                // that the argument is a variable, so storage() gives a real cell here.
                frame.refs[k] = args[k]->storage(in);
                continue;
            }
            if (r.modes[k] == ParamMode::Var) {
                // A var parameter left to its default works on a value of its own.
                frame.cells[k] = convertTo(r.slotTypes[k], r.defaults[k]->eval(in), in.fs());
                frame.refs[k] = &frame.cells[k];
                continue;
            }
            // A missing argument has a default, since checkCount() refuses a call with fewer
            // arguments than requiredCount, and no parameter from that position on lacks one.
            const Value v = k < args.size() ? args[k]->eval(in) : r.defaults[k]->eval(in);
            frame.cells[k] = convertTo(r.slotTypes[k], v, in.fs());
        }
        // The slots after the parameters are the result, if there is one, and the declared
        // variables. They start afresh on each call, so nothing is carried over from an earlier
        // one.
        for (std::size_t k = std::size_t(r.paramCount); k < r.slotTypes.size(); ++k)
            frame.cells[k] = initialValue(r.slotTypes[k]);
        // Finds the frame of the routine that encloses the callee, which need not be the caller's.
        // A level 2 routine calling its level 2 sibling goes up 2 - 1 = 1 hop, to the level 1
        // frame they share. A level 1 routine has no enclosing routine and gets null.
        Frame *parent = in.frame();
        for (int i = 0; i < hops; ++i)
            parent = parent->parent;
        frame.parent = r.level > 1 ? parent : nullptr;
        return in.invoke(r, frame);
    }
};

// A call of a host function. The vectors args, types and writeBack run in parallel, with one entry
// for each declared parameter whether or not the script gave it.
struct CallHost : BExpr {
    const FunctionInfo *function = nullptr;
    std::vector<BExprPtr> args;  // defaults filled in
    std::vector<TypeRef> types;
    std::vector<bool> writeBack;
    Value eval(Interpreter &in) override
    {
        std::vector<Value> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i)
            values[i] = convertArgument(types[i], args[i]->eval(in), in.fs());
        Value result = callHostFunction(in, *function, values);
        // The host function changes its own copies in values, and var arguments are copied back
        // only after it returns. If it throws, the script's variables keep their values. Assigning
        // converts each value to the variable's type again.
        for (std::size_t i = 0; i < args.size(); ++i)
            if (writeBack[i])
                args[i]->assign(in, values[i]);
        return result;
    }
};

// Creates an object from a class name, as in a class followed by its constructor. The new object
// is marked as owned by the script and handed to the interpreter to track; RaiseStmt relies on
// that mark to tell which objects it may delete.
struct ConstructorExpr : BExpr {
    const ClassInfo *cls = nullptr;
    const MethodInfo *method = nullptr;
    std::vector<BExprPtr> args;
    Value eval(Interpreter &in) override
    {
        std::vector<BExpr *> raw;
        for (const BExprPtr &a : args)
            raw.push_back(a.get());
        Value v = callMethod(in, nullptr, *method, raw, pos);
        if (v.box()) {
            // A class already set on the result is kept; the class named in the script only fills
            // a gap.
            if (!v.box()->cls)
                v.box()->cls = cls;
            v.box()->scriptOwned = true;
            in.track(v);
        }
        return v;
    }
};

// A property read, property write or method call on a value. The member is resolved while running,
// since the object's class may not be known before. Arguments are handed to memberGet()
// unevaluated.
struct MemberExpr : BExpr {
    BExprPtr object;
    QString name;
    std::vector<BExprPtr> args;
    bool called = false;
    Value eval(Interpreter &in) override
    {
        std::vector<BExpr *> raw;
        for (const BExprPtr &a : args)
            raw.push_back(a.get());
        return memberGet(in, object->eval(in), name, raw, called, pos, &cache);
    }
    // The outcome of a call cannot be assigned to, so "X.F(1) := 2" is refused when bound.
    bool assignable() const override { return !called; }
    void assign(Interpreter &in, const Value &v) override { memberSet(in, object->eval(in), name, v, &setCache); }
    MemberCache cache, setCache;
};

// An indexed property. For "A.Items[I]" the object is A and the name is Items, so Items is not
// read as a plain property first.
struct IndexExpr : BExpr {
    BExprPtr object;
    QString name;  // empty: the default indexed property
    std::vector<BExprPtr> indices;
    std::vector<Value> evalIndices(Interpreter &in)
    {
        std::vector<Value> out;
        for (const BExprPtr &i : indices)
            out.push_back(i->eval(in));
        return out;
    }
    Value eval(Interpreter &in) override
    {
        // Held in a variable so that the object is evaluated before the indices; the order of
        // evaluation among a call's arguments is not fixed in C++.
        const Value o = object->eval(in);
        return indexedGet(in, o, name, evalIndices(in));
    }
    bool assignable() const override { return true; }
    void assign(Interpreter &in, const Value &v) override
    {
        const Value o = object->eval(in);
        indexedSet(in, o, name, evalIndices(in), v);
    }
};

// ---- statements ---------------------------------------------------------

struct AssignStmt : BStmt {
    BExprPtr target, value;
    // The value is worked out first, and the target's object and indices only afterwards. In "A[F]
    // := G" the function G runs before F.
    void exec(Interpreter &in) override { target->assign(in, value->eval(in)); }
};

struct ExprStmt : BStmt {
    BExprPtr expr;
    void exec(Interpreter &in) override { expr->eval(in); }
};

struct BlockStmt : BStmt {
    std::vector<BStmtPtr> body;
    void exec(Interpreter &in) override { in.runStatements(body); }
};

bool condition(Interpreter &in, BExpr &e) { return e.eval(in).toBoolean(); }

struct IfStmt : BStmt {
    BExprPtr cond;
    BStmtPtr then, otherwise;
    void exec(Interpreter &in) override
    {
        if (condition(in, *cond))
            runStatement(in, *then);
        else if (otherwise)
            runStatement(in, *otherwise);
    }
};

struct WhileStmt : BStmt {
    BExprPtr cond;
    BStmtPtr body;
    void exec(Interpreter &in) override
    {
        while (condition(in, *cond)) {
            // Asked on each pass, even when the body holds no statement.
            in.checkTerminate();
            runStatement(in, *body);
        }
    }
};

struct RepeatStmt : BStmt {
    std::vector<BStmtPtr> body;
    BExprPtr cond;
    void exec(Interpreter &in) override
    {
        do {
            in.checkTerminate();
            in.runStatements(body);
        } while (!condition(in, *cond));
    }
};

struct ForStmt : BStmt {
    BExprPtr variable, start, limit;
    bool downto = false;
    BStmtPtr body;
    void exec(Interpreter &in) override
    {
        const qint64 from = start->eval(in).toInteger(in.fs());
        const qint64 to = limit->eval(in).toInteger(in.fs());
        if (downto ? from < to : from > to)
            return;
        // Written directly without convertTo(), which is right only because the binder accepts no
        // variable but an integer one.
        Value *slot = variable->storage(in);
        // The count is kept in i and copied to the variable on each pass, so a body that assigns
        // the variable does not change the number of passes. Leaving on i == to, before the step,
        // keeps i from overflowing when the limit is the largest or smallest 64-bit integer.
        for (qint64 i = from;; downto ? --i : ++i) {
            *slot = Value(i);
            runStatement(in, *body);
            if (i == to)
                break;
        }
        *slot = Value(to);
    }
};

// Catches RuntimeError alone, so signals that are not of that type pass through and the handler
// does not run for them.
struct TryExceptStmt : BStmt {
    std::vector<BStmtPtr> body, handler;
    void exec(Interpreter &in) override
    {
        try {
            in.runStatements(body);
        } catch (const RuntimeError &e) {
            // The error stays on this stack while the handler runs, so that a bare raise finds it,
            // also from a routine the handler calls. Nested handlers stack up and the innermost
            // error is on top. It has to be popped on both ways out, or a later raise would find
            // an error already dealt with.
            in.handled.push_back(e);
            try {
                in.runStatements(handler);
            } catch (...) {
                in.handled.pop_back();
                throw;
            }
            in.handled.pop_back();
        }
    }
};

// The handler runs however the body ends: normally, by an error, by Exit or by termination. The
// exception then goes on, unless the handler throws one of its own, which takes its place.
struct TryFinallyStmt : BStmt {
    std::vector<BStmtPtr> body, handler;
    void exec(Interpreter &in) override
    {
        try {
            in.runStatements(body);
        } catch (const TerminateSignal &) {
            // During termination the handler is bracketed by this call and
            // leaveTerminatingFinally(), which must stay paired even when the handler throws.
            in.enterTerminatingFinally();
            try {
                in.runStatements(handler);
            } catch (...) {
                in.leaveTerminatingFinally();
                throw;
            }
            in.leaveTerminatingFinally();
            throw;
        } catch (...) {
            in.runStatements(handler);
            throw;
        }
        in.runStatements(handler);
    }
};

struct RaiseStmt : BStmt {
    BExprPtr value;
    void exec(Interpreter &in) override
    {
        if (!value) {
            if (in.handled.empty())
                throw RuntimeError(QStringLiteral("No exception to raise again"), pos);
            // Throws a copy, since the enclosing handler pops the original from the stack while
            // the exception is on its way. The copy keeps the position of the first raise.
            throw RuntimeError(in.handled.back());
        }
        const Value v = value->eval(in);
        QString message = v.toText(in.fs());
        // For an object, its Message property is the error text. Without a known class or such a
        // property, the text of the value itself remains. The message must be read before the
        // object is deleted below.
        if (QObject *o = v.objectPointer()) {
            const ClassInfo *cls = v.box()->cls;
            if (const PropertyInfo *p = cls ? cls->findProperty(QStringLiteral("Message")) : nullptr)
                message = p->get(o).toText(in.fs());
            // Only an object the script created is deleted here; one that belongs to the host is
            // left alone. The freed mark tells other holders of the same box that the pointer is
            // gone.
            if (v.box()->scriptOwned && !v.box()->freed) {
                // The exception object is spent once raised.
                v.box()->freed = true;
                delete o;
            }
        }
        throw RuntimeError(message, pos);
    }
};

// ---- the binder ---------------------------------------------------------

struct Sym {
    // The kind decides which fields count: index and type for Local and Global, with level and ref
    // for Local; constant for Const; routine for Routine. Both pointers lead to objects owned by
    // the BoundProgram.
    enum Kind { Local, Global, Const, Routine } kind = Local;
    int level = 0;
    int index = 0;
    bool ref = false;
    TypeRef type;
    BExpr *constant = nullptr;
    BRoutine *routine = nullptr;
};

// The names declared in one module or routine. Parents lead outwards to the module scope, and only
// that outermost scope has units. Level is 0 for a module and one more for each routine nested
// inside.
struct BindScope {
    QHash<QString, Sym> names;
    const BindScope *parent = nullptr;
    int level = 0;
    BRoutine *routine = nullptr;         // none at module level
    std::vector<const BindScope *> units;    // a module's used units, in uses order
};

template <typename T> std::unique_ptr<T> node(const Position &pos)
{
    auto n = std::make_unique<T>();
    n->pos = pos;
    return n;
}

// Good for a single run(), which moves the result out.
class Binder {
public:
    Binder(const Registry &engine, const GlobalLibrary &parent) : m_engine(engine), m_parent(parent) {}

    BoundProgram run(const Program &program)
    {
        // Units are bound in the order given, and each finds only those bound before it. A unit
        // must therefore stand ahead of the modules that use it.
        for (const Module &unit : program.units)
            module(unit);
        module(program.main);
        return std::move(m_out);
    }

private:
    void module(const Module &m)
    {
        auto scope = std::make_unique<BindScope>();
        // A used name with no bound unit behind it adds no scope and raises no error here.
        for (const Name &used : m.uses)
            if (const BindScope *u = m_unitScopes.value(used.text.trimmed().toLower()))
                scope->units.push_back(u);
        BModule bm;
        bm.unit = m.unit;
        declarations(m.decls, *scope, &bm);
        bm.body = statements(m.body, *scope);
        // Registered once it is bound, so a unit does not find itself through its uses list. The
        // raw pointer stays good after the move below, because the scope itself stays where it is
        // on the heap.
        if (!m.unit.isEmpty())
            m_unitScopes.insert(m.unit.trimmed().toLower(), scope.get());
        m_scopes.push_back(std::move(scope));
        m_out.modules.push_back(std::move(bm));
    }

    // Declarations need a type that exists, so Unknown becomes an error here. Other callers use
    // resolveType() directly and go on with Unknown, which convertTo() passes through unchanged.
    TypeRef type(const Name &name) const
    {
        TypeRef t = resolveType(name.text, m_engine, m_parent);
        if (t.kind == TypeKind::Unknown)
            fail(QStringLiteral("Unknown type: '%1'").arg(name.text), name.pos);
        return t;
    }

    // Binds a declaration list of a module or a routine; bm is null for a routine and is used
    // without a check only where scope.routine is null. Constants, types and parameter defaults
    // see what was declared above them, while routine bodies see the whole list.
    void declarations(const std::vector<Decl> &decls, BindScope &scope, BModule *bm)
    {
        std::vector<std::pair<const Routine *, BRoutine *>> bodies;
        for (const Decl &d : decls) {
            switch (d.kind) {
            case DeclKind::Var: {
                const TypeRef t = type(d.variable.type);
                for (const Name &n : d.variable.names) {
                    Sym s;
                    s.type = t;
                    s.level = scope.level;
                    if (scope.routine) {
                        s.kind = Sym::Local;
                        // The next free slot, after the parameters, the result and earlier
                        // variables. A function with two parameters has its result in slot 2 and
                        // its first variable in slot 3.
                        s.index = int(scope.routine->slotTypes.size());
                        scope.routine->slotTypes.push_back(t);
                    } else {
                        s.kind = Sym::Global;
                        // Numbered across the program: after a unit with two globals, the first
                        // one of the next module gets index 2.
                        s.index = int(m_out.globalTypes.size());
                        m_out.globalTypes.push_back(t);
                        bm->globals.insert(symbolKey(n.text), s.index);
                        bm->globalNames.append(n.text);
                    }
                    scope.names.insert(symbolKey(n.text), s);
                }
                break;
            }
            case DeclKind::Const: {
                m_out.constants.push_back(expr(*d.constant.value, scope));
                Sym s;
                s.kind = Sym::Const;
                s.constant = m_out.constants.back().get();
                scope.names.insert(symbolKey(d.constant.name.text), s);
                break;
            }
            case DeclKind::Routine: {
                BRoutine *r = signature(*d.routine, scope);
                Sym s;
                s.kind = Sym::Routine;
                s.routine = r;
                s.level = scope.level;
                scope.names.insert(symbolKey(d.routine->name.text), s);
                if (bm && scope.level == 0)
                    bm->routines.insert(symbolKey(d.routine->name.text), r);
                bodies.emplace_back(d.routine.get(), r);
                break;
            }
            }
        }
        // Bodies come last, when every signature of the list is known, so routines may call each
        // other in any order without forward declarations.
        for (auto &[source, bound] : bodies)
            routineBody(*source, *bound, scope);
    }

    // Creates the routine with its parameters and result but no body. It lives behind a
    // unique_ptr, so its address stays the same as the list grows and calls can point to it before
    // the body is bound.
    BRoutine *signature(const Routine &r, const BindScope &outer)
    {
        m_out.routines.push_back(std::make_unique<BRoutine>());
        BRoutine *b = m_out.routines.back().get();
        b->name = r.name.text;
        b->pos = r.name.pos;
        b->level = outer.level + 1;
        b->isFunction = r.isFunction;
        b->paramCount = int(r.params.size());
        for (const Param &p : r.params) {
            b->modes.push_back(p.mode);
            b->slotTypes.push_back(type(p.type));
            b->defaults.push_back(p.defaultValue ? expr(*p.defaultValue, outer) : nullptr);
            // Ends up as the position of the last parameter without a default. For (A; B = 1; C)
            // it is 3, so B has to be given too; for (A; B = 1) it is 1.
            if (!p.defaultValue)
                b->requiredCount = int(b->defaults.size());
        }
        if (r.isFunction) {
            b->resultSlot = int(b->slotTypes.size());
            b->slotTypes.push_back(type(r.resultType));
        }
        return b;
    }

    // Parameters and Result enter the scope before the declarations, in the slots that signature()
    // gave them; declared variables are added behind.
    void routineBody(const Routine &r, BRoutine &b, const BindScope &outer)
    {
        auto scope = std::make_unique<BindScope>();
        scope->parent = &outer;
        scope->level = b.level;
        scope->routine = &b;
        for (int i = 0; i < b.paramCount; ++i) {
            Sym s;
            s.kind = Sym::Local;
            s.level = b.level;
            s.index = i;
            s.ref = b.modes[std::size_t(i)] == ParamMode::Var;
            s.type = b.slotTypes[std::size_t(i)];
            scope->names.insert(symbolKey(r.params[std::size_t(i)].name.text), s);
        }
        if (b.isFunction) {
            Sym s;
            s.kind = Sym::Local;
            s.level = b.level;
            s.index = b.resultSlot;
            s.type = b.slotTypes[std::size_t(b.resultSlot)];
            // A function gives its value through this name. Its own name stands for the routine,
            // and target() refuses to assign to that.
            scope->names.insert(QStringLiteral("result"), s);
        }
        declarations(r.decls, *scope, nullptr);
        b.body = statements(r.body, *scope);
        m_scopes.push_back(std::move(scope));
    }

    // ---- lookup

    const Sym *find(const QString &name, const BindScope &scope) const
    {
        const QString k = symbolKey(name);
        const BindScope *s = &scope;
        for (; s; s = s->parent) {
            const auto it = s->names.constFind(k);
            if (it != s->names.constEnd())
                return &*it;
            // Stops on the outermost scope instead of running on to null, as its units are
            // searched next.
            if (!s->parent)
                break;
        }
        // Used units come after all of the script's own scopes, and the first unit holding the
        // name wins. The units that those units use are not searched.
        for (const BindScope *u : s->units) {
            const auto it = u->names.constFind(k);
            if (it != u->names.constEnd())
                return &*it;
        }
        return nullptr;
    }

    // Makes the node for a symbol already found. The scope is the place of use, not of
    // declaration; the difference between the two levels gives the hops.
    BExprPtr symbolExpr(const Sym &s, const Name &name, const BindScope &scope)
    {
        switch (s.kind) {
        case Sym::Local: {
            auto n = node<LocalVar>(name.pos);
            n->hops = scope.level - s.level;
            n->index = s.index;
            n->ref = s.ref;
            n->type = s.type;
            return n;
        }
        case Sym::Global: {
            auto n = node<GlobalVar>(name.pos);
            n->index = s.index;
            n->type = s.type;
            return n;
        }
        case Sym::Const: {
            auto n = node<ConstRef>(name.pos);
            n->target = s.constant;
            return n;
        }
        case Sym::Routine: return scriptCall(*s.routine, name, {}, scope);
        }
        return nullptr;
    }

    // A name of the registries (engine first, then parent) as an expression.
    BExprPtr registryExpr(const Name &name, const std::vector<const Expr *> &args, const BindScope &scope, bool *found)
    {
        *found = true;
        // The engine's registry is gone through completely before the library's, so any engine
        // name hides the same name in the library. Within one registry the order is function,
        // variable, object, class, enum member.
        for (const Registry *r : {static_cast<const Registry *>(&m_engine), static_cast<const Registry *>(&m_parent)}) {
            if (const FunctionInfo *f = r->function(name.text))
                return hostCall(*f, name, args, scope);
            if (VariableInfo *v = r->variable(name.text)) {
                if (!args.empty())
                    fail(QStringLiteral("Too many actual parameters"), name.pos);
                if (r == &m_parent) {
                    // The library is shared by engines on several threads:
                    // its values are read, never written.
                    auto c = node<ConstExpr>(name.pos);
                    c->v = v->value;
                    return c;
                }
                auto n = node<HostVar>(name.pos);
                n->info = v;
                n->type = resolveType(v->typeName, m_engine, m_parent);
                return n;
            }
            QString className;
            if (QObject *o = r->object(name.text, &className)) {
                auto n = node<ObjectExpr>(name.pos);
                // The class given at registration comes first. Failing that, the object's own
                // meta-object is matched in the engine and then in the library; the class may
                // still be null after that.
                const ClassInfo *cls = className.isEmpty() ? nullptr : resolveType(className, m_engine, m_parent).cls;
                if (!cls)
                    cls = m_engine.classOf(o->metaObject());
                if (!cls)
                    cls = m_parent.classOf(o->metaObject());
                n->v = Value::hostObject(o, cls);
                n->v.box()->hostName = name.text;
                return n;
            }
            if (const ClassInfo *c = r->classInfo(name.text)) {
                auto n = node<ClassRefExpr>(name.pos);
                n->cls = c;
                return n;
            }
            const EnumInfo *info = nullptr;
            int ordinal = 0;
            if (r->enumMember(name.text, &info, &ordinal)) {
                auto n = node<ConstExpr>(name.pos);
                n->v = Value::enumValue(info, ordinal);
                return n;
            }
        }
        // Objects the library supplies at run time come last, so a registered name of either
        // registry hides them. Only the name is kept; the object is fetched at each use.
        if (m_parent.hasRuntimeObject(name.text)) {
            auto n = node<RuntimeObjectExpr>(name.pos);
            n->name = name.text;
            n->library = &m_parent;
            return n;
        }
        *found = false;
        return nullptr;
    }

    // Script symbols hide registry names. withArgs is set for empty parentheses too, so "X()" is
    // refused for a variable, while a routine may be called with or without them.
    BExprPtr nameExpr(const Name &name, const std::vector<const Expr *> &args, bool withArgs, const BindScope &scope)
    {
        if (const Sym *s = find(name.text, scope)) {
            if (s->kind == Sym::Routine)
                return scriptCall(*s->routine, name, args, scope);
            if (withArgs)
                fail(QStringLiteral("Too many actual parameters"), name.pos);
            return symbolExpr(*s, name, scope);
        }
        bool found = false;
        BExprPtr e = registryExpr(name, args, scope, &found);
        if (!found)
            fail(QStringLiteral("Undeclared identifier: '%1'").arg(name.text), name.pos);
        if (withArgs && !dynamic_cast<CallHost *>(e.get()) && !dynamic_cast<ExitExpr *>(e.get()))
            fail(QStringLiteral("Too many actual parameters"), name.pos);
        return e;
    }

    static void checkCount(std::size_t given, std::size_t total, std::size_t required, const Position &pos)
    {
        if (given > total)
            fail(QStringLiteral("Too many actual parameters"), pos);
        if (given < required)
            fail(QStringLiteral("Not enough actual parameters"), pos);
    }

    BExprPtr scriptCall(const BRoutine &r, const Name &name, const std::vector<const Expr *> &args, const BindScope &scope)
    {
        checkCount(args.size(), std::size_t(r.paramCount), std::size_t(r.requiredCount), name.pos);
        auto n = node<CallScript>(name.pos);
        n->routine = &r;
        // The callee's frame hangs from the one at level r.level - 1. From inside a level 2
        // routine, a level 2 callee needs 1 hop and a level 3 callee, declared in that routine,
        // needs 0.
        n->hops = scope.level - (r.level - 1);
        for (std::size_t i = 0; i < args.size(); ++i) {
            BExprPtr a = expr(*args[i], scope);
            // CallScript takes the address of such an argument, so a constant, a call or a
            // property is refused here, before anything runs.
            if (r.modes[i] == ParamMode::Var && !a->isVariable())
                fail(QStringLiteral("Variable required"), args[i]->pos);
            n->args.push_back(std::move(a));
        }
        return n;
    }

    // Reads a host parameter's default as script code by wrapping it into an assignment and
    // binding the value. The scope is empty, so only registry names are known to it; a bare word
    // declared nowhere ends as its own text. The temporary module can go afterwards, as nodes keep
    // no pointer into the parse tree.
    BExprPtr defaultExpr(const QString &text, const Position &pos)
    {
        try {
            const Module m = parseModule(QStringLiteral("begin __Default := ") + text + QStringLiteral("; end."));
            BindScope global;
            BExprPtr e = expr(*m.body.at(0)->value, global);
            e->pos = pos;
            return e;
        } catch (const CompileError &) {
            // A default written in a way no script could: the text itself.
            auto n = node<ConstExpr>(pos);
            n->v = Value(text);
            return n;
        }
    }

    BExprPtr hostCall(const FunctionInfo &f, const Name &name, const std::vector<const Expr *> &args, const BindScope &scope)
    {
        if (f.special == Special::Exit) {
            if (!args.empty())
                fail(QStringLiteral("Too many actual parameters"), name.pos);
            return node<ExitExpr>(name.pos);
        }
        const std::vector<DeclaredParam> &params = f.decl.params;
        std::size_t required = 0;
        // One past the last parameter that is not optional: with the second of three optional and
        // the third not, 3 arguments are required.
        for (std::size_t i = 0; i < params.size(); ++i)
            if (!params[i].optional)
                required = i + 1;
        checkCount(args.size(), params.size(), required, name.pos);
        auto n = node<CallHost>(name.pos);
        n->function = &f;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const DeclaredParam &p = params[i];
            BExprPtr a = i < args.size() ? expr(*args[i], scope) : defaultExpr(p.defaultText, name.pos);
            const bool var = p.mode == ParamMode::Var;
            if (var && i < args.size() && !a->isVariable())
                fail(QStringLiteral("Variable required"), args[i]->pos);
            // A var parameter left to its default has no variable of the script to write to.
            n->writeBack.push_back(var && i < args.size());
            n->types.push_back(resolveType(p.type, m_engine, m_parent));
            n->args.push_back(std::move(a));
        }
        return n;
    }

    // ---- expressions

    BExprPtr expr(const Expr &e, const BindScope &scope)
    {
        // Member, call and index chains are no nesting to the reader; bound,
        // each link is a level, so a chain past any real script's is refused.
        if (m_exprDepth >= kMaxExprDepth)
            fail(QStringLiteral("Nesting too deep"), e.pos);
        ++m_exprDepth;
        // Lowers the depth on an exception as well. That matters because defaultExpr() catches
        // compile errors and binding goes on with the same counter.
        struct Leave {
            int &depth;
            ~Leave() { --depth; }
        } leave{m_exprDepth};
        return exprAt(e, scope);
    }

    BExprPtr exprAt(const Expr &e, const BindScope &scope)
    {
        switch (e.kind) {
        case ExprKind::Name: return nameExpr({e.text, e.pos}, {}, false, scope);
        case ExprKind::Integer: return constant(e.pos, Value(e.integer));
        case ExprKind::Real: return constant(e.pos, Value(e.real));
        case ExprKind::String: return constant(e.pos, Value(e.text));
        case ExprKind::Nil: return constant(e.pos, Value::nil());
        case ExprKind::Set: {
            auto n = node<SetExpr>(e.pos);
            for (const ExprPtr &item : e.items)
                n->items.push_back(expr(*item, scope));
            return n;
        }
        case ExprKind::Member: return member(e, {}, false, scope);
        case ExprKind::Call: {
            std::vector<const Expr *> args;
            for (std::size_t i = 1; i < e.items.size(); ++i)
                args.push_back(e.items[i].get());
            const Expr &callee = *e.items[0];
            if (callee.kind == ExprKind::Name)
                return nameExpr({callee.text, callee.pos}, args, true, scope);
            if (callee.kind == ExprKind::Member)
                return member(callee, args, true, scope);
            fail(QStringLiteral("Identifier expected"), callee.pos);
        }
        case ExprKind::Index: {
            auto n = node<IndexExpr>(e.pos);
            const Expr &target = *e.items[0];
            // The member name is folded into the index node, which then addresses the indexed
            // property itself. Any other target is evaluated as it is and its default indexed
            // property is used.
            if (target.kind == ExprKind::Member) {
                n->object = expr(*target.items[0], scope);
                n->name = target.text;
            } else {
                n->object = expr(target, scope);
            }
            for (std::size_t i = 1; i < e.items.size(); ++i)
                n->indices.push_back(expr(*e.items[i], scope));
            return n;
        }
        case ExprKind::Unary: {
            auto n = node<UnaryExpr>(e.pos);
            n->op = e.op;
            n->a = expr(*e.items[0], scope);
            return n;
        }
        case ExprKind::Binary: {
            // Long chains are deep on the left: bound without recursing on them.
            std::vector<const Expr *> chain;
            const Expr *left = &e;
            // Goes down the left side and notes each operation. For a - b + c the list is +, -;
            // read backwards below, it builds a - b first and then adds c. The whole chain costs
            // one level of depth, since expr() is called only for the leftmost operand and the
            // right ones.
            while (left->kind == ExprKind::Binary) {
                chain.push_back(left);
                left = left->items[0].get();
            }
            BExprPtr acc = expr(*left, scope);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                auto n = node<BinaryExpr>((*it)->pos);
                n->op = (*it)->op;
                if (const auto *left = dynamic_cast<const BinaryExpr *>(acc.get()))
                    n->chain = left->chain + 1;
                n->a = std::move(acc);
                n->b = expr(*(*it)->items[1], scope);
                acc = std::move(n);
            }
            return acc;
        }
        }
        fail(QStringLiteral("Expression expected"), e.pos);
    }

    BExprPtr constant(const Position &pos, const Value &v)
    {
        auto n = node<ConstExpr>(pos);
        n->v = v;
        return n;
    }

    BExprPtr member(const Expr &e, const std::vector<const Expr *> &args, bool called, const BindScope &scope)
    {
        BExprPtr object = expr(*e.items[0], scope);
        const Position namePos = e.pos;
        // A class name before the dot makes this a constructor call, with the method and its
        // parameter count checked now. For other objects the member is left to be resolved at run
        // time.
        if (auto *classRef = dynamic_cast<ClassRefExpr *>(object.get())) {
            const MethodInfo *m = classRef->cls->findMethod(e.text, true);
            if (!m)
                fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), namePos);
            std::size_t required = 0;
            for (std::size_t i = 0; i < m->decl.params.size(); ++i)
                if (!m->decl.params[i].optional)
                    required = i + 1;
            checkCount(args.size(), m->decl.params.size(), required, namePos);
            auto n = node<ConstructorExpr>(namePos);
            n->cls = classRef->cls;
            n->method = m;
            for (const Expr *a : args)
                n->args.push_back(expr(*a, scope));
            return n;
        }
        auto n = node<MemberExpr>(namePos);
        n->object = std::move(object);
        n->name = e.text;
        n->called = called;
        for (const Expr *a : args)
            n->args.push_back(expr(*a, scope));
        return n;
    }

    // ---- statements

    std::vector<BStmtPtr> statements(const std::vector<StmtPtr> &body, const BindScope &scope)
    {
        std::vector<BStmtPtr> out;
        for (const StmtPtr &s : body)
            out.push_back(statement(*s, scope));
        return out;
    }

    // Binds the left side of an assignment and refuses what cannot take a value. Script symbols
    // are tested by kind, so a routine's name is not bound as a call first.
    BExprPtr target(const Expr &e, const BindScope &scope)
    {
        if (e.kind == ExprKind::Name) {
            if (const Sym *s = find(e.text, scope)) {
                if (s->kind == Sym::Const || s->kind == Sym::Routine)
                    fail(QStringLiteral("Cannot assign to '%1'").arg(e.text), e.pos);
                return symbolExpr(*s, {e.text, e.pos}, scope);
            }
            BExprPtr n = nameExpr({e.text, e.pos}, {}, false, scope);
            if (!n->assignable())
                fail(QStringLiteral("Cannot assign to '%1'").arg(e.text), e.pos);
            return n;
        }
        if (e.kind == ExprKind::Member || e.kind == ExprKind::Index) {
            BExprPtr n = expr(e, scope);
            if (!n->assignable())
                fail(QStringLiteral("Cannot assign to '%1'").arg(e.text), e.pos);
            return n;
        }
        fail(QStringLiteral("Variable required"), e.pos);
    }

    BStmtPtr statement(const Stmt &s, const BindScope &scope)
    {
        switch (s.kind) {
        // An empty statement becomes an empty block, so the bodies that IfStmt and the loops
        // dereference are not null.
        case StmtKind::Empty: return node<BlockStmt>(s.pos);
        case StmtKind::Assign: {
            auto n = node<AssignStmt>(s.pos);
            n->target = target(*s.target, scope);
            n->value = expr(*s.value, scope);
            // A new object of a class known here, into a variable of an
            // unrelated class, fails before anything runs.
            const auto *made = dynamic_cast<const ConstructorExpr *>(n->value.get());
            const TypeRef *into = nullptr;
            if (const auto *local = dynamic_cast<const LocalVar *>(n->target.get()))
                into = &local->type;
            else if (const auto *global = dynamic_cast<const GlobalVar *>(n->target.get()))
                into = &global->type;
            // Only a constructor's class is known this early. Objects coming from variables, calls
            // or properties are checked by convertTo() when they are assigned.
            if (made && into && into->kind == TypeKind::Class && !made->cls->inherits(into->cls))
                fail(QStringLiteral("Incompatible types"), s.value->pos);
            return n;
        }
        case StmtKind::Call: {
            auto n = node<ExprStmt>(s.pos);
            n->expr = expr(*s.target, scope);
            if (auto *m = dynamic_cast<MemberExpr *>(n->expr.get()))
                m->called = true;  // Q.Next; runs a method without parentheses
            return n;
        }
        case StmtKind::Block: {
            auto n = node<BlockStmt>(s.pos);
            n->body = statements(s.body, scope);
            return n;
        }
        case StmtKind::If: {
            auto n = node<IfStmt>(s.pos);
            n->cond = expr(*s.condition, scope);
            n->then = statement(*s.body[0], scope);
            if (s.body.size() > 1)
                n->otherwise = statement(*s.body[1], scope);
            return n;
        }
        case StmtKind::While: {
            auto n = node<WhileStmt>(s.pos);
            n->cond = expr(*s.condition, scope);
            n->body = statement(*s.body[0], scope);
            return n;
        }
        case StmtKind::Repeat: {
            auto n = node<RepeatStmt>(s.pos);
            n->body = statements(s.body, scope);
            n->cond = expr(*s.condition, scope);
            return n;
        }
        case StmtKind::For: {
            auto n = node<ForStmt>(s.pos);
            const Sym *v = find(s.variable.text, scope);
            if (!v) {
                bool found = false;
                // The node is thrown away; the call only decides which message fits. A name the
                // registries know is declared but is no variable a loop can use.
                registryExpr(s.variable, {}, scope, &found);
                if (!found)
                    fail(QStringLiteral("Undeclared identifier: '%1'").arg(s.variable.text), s.variable.pos);
                fail(QStringLiteral("Variable required"), s.variable.pos);
            }
            if (v->kind != Sym::Local && v->kind != Sym::Global)
                fail(QStringLiteral("Variable required"), s.variable.pos);
            if (v->type.kind != TypeKind::Integer)
                fail(QStringLiteral("Incompatible types"), s.variable.pos);
            n->variable = symbolExpr(*v, s.variable, scope);
            n->start = expr(*s.value, scope);
            n->limit = expr(*s.limit, scope);
            n->downto = s.downto;
            n->body = statement(*s.body[0], scope);
            return n;
        }
        case StmtKind::TryExcept: {
            auto n = node<TryExceptStmt>(s.pos);
            n->body = statements(s.body, scope);
            n->handler = statements(s.handler, scope);
            return n;
        }
        case StmtKind::TryFinally: {
            auto n = node<TryFinallyStmt>(s.pos);
            n->body = statements(s.body, scope);
            n->handler = statements(s.handler, scope);
            return n;
        }
        case StmtKind::Raise: {
            auto n = node<RaiseStmt>(s.pos);
            if (s.value)
                n->value = expr(*s.value, scope);
            return n;
        }
        }
        return node<BlockStmt>(s.pos);
    }

    static constexpr int kMaxExprDepth = 2000;
    int m_exprDepth = 0;
    const Registry &m_engine;
    const GlobalLibrary &m_parent;
    BoundProgram m_out;
    // Keeps every finished scope alive while binding goes on, since parents, units and
    // m_unitScopes are plain pointers. The bound nodes do not refer to scopes, so these can go
    // with the binder.
    std::vector<std::unique_ptr<BindScope>> m_scopes;
    QHash<QString, const BindScope *> m_unitScopes;
};

struct SimpleType {
    const char *name;
    TypeKind kind;
};

const SimpleType kSimpleTypes[] = {
    {"string", TypeKind::String},     {"widestring", TypeKind::String}, {"ansistring", TypeKind::String},
    {"char", TypeKind::String},       {"integer", TypeKind::Integer},   {"longint", TypeKind::Integer},
    {"word", TypeKind::Integer},      {"int64", TypeKind::Integer},     {"cardinal", TypeKind::Integer},
    {"byte", TypeKind::Integer},      {"smallint", TypeKind::Integer},  {"longword", TypeKind::Integer},
    {"tcolor", TypeKind::Integer},    {"double", TypeKind::Double},     {"real", TypeKind::Double},
    {"extended", TypeKind::Double},   {"single", TypeKind::Double},     {"currency", TypeKind::Double},
    {"boolean", TypeKind::Boolean},   {"tdatetime", TypeKind::DateTime}, {"tdate", TypeKind::DateTime},
    {"ttime", TypeKind::DateTime},    {"variant", TypeKind::Variant},   {"olevariant", TypeKind::Variant},
};

} // namespace

// The parse tree may be dropped afterwards, but engine and parent must outlive the result: its
// nodes hold pointers to their functions, variables, classes and enums, and to the library itself.
BoundProgram bind(const Program &program, const Registry &engine, const GlobalLibrary &parent)
{
    return Binder(engine, parent).run(program);
}

// Built-in names win over registered ones and are compared trimmed and without letter case; the
// registries get the name as written. The engine comes before the library, each tried for a class,
// an enum and then a set type. An unknown name is returned as Unknown, not thrown.
TypeRef resolveType(const QString &name, const Registry &engine, const GlobalLibrary &parent)
{
    TypeRef t;
    t.name = name;
    const QString k = name.trimmed().toLower();
    for (const SimpleType &s : kSimpleTypes) {
        if (k == QLatin1String(s.name)) {
            t.kind = s.kind;
            return t;
        }
    }
    for (const Registry *r : {static_cast<const Registry *>(&engine), static_cast<const Registry *>(&parent)}) {
        if (const ClassInfo *c = r->classInfo(name)) {
            t.kind = TypeKind::Class;
            t.cls = c;
            return t;
        }
        if (const EnumInfo *e = r->enumInfo(name)) {
            t.kind = TypeKind::Enum;
            t.enumInfo = e;
            return t;
        }
        if (const EnumInfo *e = r->setType(name)) {
            t.kind = TypeKind::Set;
            t.enumInfo = e;
            return t;
        }
    }
    t.kind = TypeKind::Unknown;
    return t;
}

// What a variable or result holds before its first assignment: zero, False, nil or an empty set.
// An enum starts at ordinal 0, and a variant holds an empty value.
Value initialValue(const TypeRef &type)
{
    switch (type.kind) {
    case TypeKind::String: return Value(QString(QLatin1String("")));
    case TypeKind::Integer: return Value(qint64(0));
    case TypeKind::Double: return Value(0.0);
    case TypeKind::Boolean: return Value(false);
    case TypeKind::DateTime: return Value::dateTime(0);
    case TypeKind::Enum: return Value::enumValue(type.enumInfo, 0);
    case TypeKind::Set: return Value::set(type.enumInfo, 0);
    case TypeKind::Class: return Value::nil();
    case TypeKind::Variant:
    case TypeKind::Unknown: return Value();
    }
    return Value();
}

// Gives the value the form its destination needs, or throws ValueError. A value already of the
// wanted simple type comes back unchanged, and variants and unknown types take anything as it is.
Value convertTo(const TypeRef &type, const Value &v, const FormatSettings &fs)
{
    switch (type.kind) {
    case TypeKind::Variant:
    case TypeKind::Unknown: return v;
    case TypeKind::String:
        if (v.type() == Value::Type::String)
            return v;
        return Value(v.toText(fs));
    case TypeKind::Integer:
        if (v.type() == Value::Type::Integer)
            return v;
        return Value(v.toInteger(fs));
    case TypeKind::Double:
        if (v.type() == Value::Type::Double)
            return v;
        return Value(v.toDouble(fs));
    case TypeKind::Boolean:
        if (v.type() == Value::Type::Boolean)
            return v;
        return Value(v.toBoolean());
    case TypeKind::DateTime:
        if (v.type() == Value::Type::DateTime)
            return v;
        if (v.type() == Value::Type::String && !v.stringPart().trimmed().isEmpty()) {
            Value n;
            // A text that reads as a number is taken as a count of days before any date format is
            // tried, so '45000.5' with a point as decimal separator means noon of day 45000.
            if (textToNumber(v.stringPart(), fs.decimalSeparator, n))
                return Value::dateTime(n.toDouble());
            const QString t = v.stringPart().trimmed();
            // Date with time is tried first, then the date alone, which gets midnight. The whole
            // text has to match the format, so the longer form cannot be left to the second
            // attempt.
            QDateTime dt = QDateTime::fromString(t, fs.dateFormat + QLatin1Char(' ') + fs.timeFormat);
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(t, fs.dateFormat), QTime(0, 0));
            if (!dt.isValid())
                throw ValueError(QStringLiteral("Could not convert '%1' to a date").arg(t));
            return Value::dateTime(dateTimeToDays(dt));
        }
        // Reached by numbers and by blank texts, which skip the parsing above; the number is taken
        // as days.
        return Value::dateTime(v.toDouble(fs));
    case TypeKind::Enum:
        // An integer, or an enum value of another type, keeps its ordinal and takes on the
        // destination's type.
        if (v.type() == Value::Type::Enum || v.type() == Value::Type::Integer)
            return Value::enumValue(type.enumInfo, v.integerPart());
        if (v.isEmptyOrNull())
            return initialValue(type);
        throw ValueError(QStringLiteral("Incompatible types"));
    case TypeKind::Set:
        if (v.type() == Value::Type::Set)
            return Value::set(type.enumInfo, v.setBits());
        if (v.isEmptyOrNull())
            return initialValue(type);
        throw ValueError(QStringLiteral("Incompatible types"));
    case TypeKind::Class:
        if (v.isEmptyOrNull())
            return Value::nil();
        if (v.type() != Value::Type::Object)
            throw ValueError(QStringLiteral("Incompatible types"));
        // An object whose class is not known is let through, since there is nothing to compare.
        // One with a known class must be of the variable's class or descend from it.
        if (v.box() && v.box()->cls && !v.box()->cls->inherits(type.cls))
            throw ValueError(QStringLiteral("Incompatible types"));
        return v;
    }
    return v;
}

} // namespace script
