#include "interpreter.h"

#include "members.h"
#include "parser.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace script {

namespace {

thread_local Interpreter *t_current = nullptr;

const FormatSettings &defaultSettings()
{
    static const FormatSettings settings;
    return settings;
}

[[noreturn]] void valueError(const QString &message) { throw ValueError(message); }

void checkCount(std::size_t given, const std::vector<DeclaredParam> &params)
{
    std::size_t required = 0;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (!params[i].optional)
            required = i + 1;
    if (given > params.size())
        valueError(QStringLiteral("Too many actual parameters"));
    if (given < required)
        valueError(QStringLiteral("Not enough actual parameters"));
}


struct Box {
    ObjectBox *box;
    QObject *object;
};

Box checked(const Value &v)
{
    if (v.type() != Value::Type::Object) {
        if (v.isEmptyOrNull())
            valueError(QStringLiteral("Object is nil"));
        valueError(QStringLiteral("Incompatible types"));
    }
    ObjectBox *box = v.box().get();
    if (!box)
        valueError(QStringLiteral("Object is nil"));
    if (!box->alive())
        valueError(QStringLiteral("Object has been freed"));
    return {box, box->object.data()};
}

const ClassInfo *classFor(Interpreter &in, ObjectBox *box)
{
    if (!box->cls)
        box->cls = in.classOf(box->object.data());
    return box->cls;
}

[[noreturn]] void unknownMember(Interpreter &in, const Box &b, const QString &name)
{
    for (const ClassInfo *c = classFor(in, b.box); c; c = c->ancestor)
        if (c->unknownMember)
            valueError(c->unknownMember(b.object, name));
    valueError(QStringLiteral("Undeclared identifier: '%1'").arg(name));
}

int findMetaProperty(const QMetaObject *meta, const QString &name)
{
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value invokeMeta(QObject *object, const QString &name, std::vector<Value> &args, bool *found)
{
    const QMetaObject *meta = object->metaObject();
    *found = false;
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal || m.methodType() == QMetaMethod::Constructor)
            continue;
        if (name.compare(QLatin1String(m.name()), Qt::CaseInsensitive) != 0 || m.parameterCount() != int(args.size()))
            continue;
        *found = true;
        std::vector<QVariant> storage(args.size() + 1);
        std::vector<void *> argv(args.size() + 1, nullptr);
        for (std::size_t k = 0; k < args.size(); ++k) {
            const QMetaType type = m.parameterMetaType(int(k));
            QVariant v = args[k].toVariant();
            if (type.id() == QMetaType::QVariant) {
                storage[k + 1] = v;
                argv[k + 1] = &storage[k + 1];
                continue;
            }
            if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr)
                v = QVariant(type);
            else if (!v.convert(type))
                valueError(QStringLiteral("Incompatible types"));
            storage[k + 1] = v;
            argv[k + 1] = storage[k + 1].data();
        }
        QVariant result;
        const QMetaType returnType = m.returnMetaType();
        if (returnType.id() == QMetaType::QVariant) {
            argv[0] = &result;
        } else if (returnType.id() != QMetaType::Void && returnType.isValid()) {
            result = QVariant(returnType);
            argv[0] = result.data();
        }
        QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, m.methodIndex(), argv.data());
        return Value::fromVariant(result);
    }
    return Value();
}

} // namespace

// A default of a method's declaration: literals, signs, True, False, Null,
// nil; anything else is the text as written.
Value literalDefault(const QString &text)
{
    try {
        const Module m = parseModule(QStringLiteral("begin __Default := ") + text + QStringLiteral("; end."));
        const Expr *e = m.body.at(0)->value.get();
        bool negative = false;
        if (e->kind == ExprKind::Unary && e->op == Op::Negate) {
            negative = true;
            e = e->items[0].get();
        }
        switch (e->kind) {
        case ExprKind::Integer: return Value(negative ? -e->integer : e->integer);
        case ExprKind::Real: return Value(negative ? -e->real : e->real);
        case ExprKind::String: return Value(e->text);
        case ExprKind::Nil: return Value::nil();
        case ExprKind::Set: return Value::set(nullptr, 0);
        case ExprKind::Name:
            if (e->text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return Value(true);
            if (e->text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return Value(false);
            if (e->text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
                return Value::null();
            break;
        default: break;
        }
    } catch (const CompileError &) {
    }
    return Value(text);
}

[[noreturn]] void raiseAbort() { throw RuntimeError(QStringLiteral("Operation aborted"), {}, true); }

QString currentExceptionMessage()
{
    if (!t_current || t_current->handled.empty())
        return QString();
    return t_current->handled.back().message();
}

const FormatSettings &currentFormatSettings() { return t_current ? t_current->fs() : defaultSettings(); }

Interpreter *currentInterpreter() { return t_current; }

Interpreter::Interpreter(const BoundProgram &program, std::vector<Value> &globals, const FormatSettings &fs,
                         const std::atomic<bool> &terminate)
    : m_program(program), m_globals(globals), m_fs(fs), m_terminate(terminate)
{
}

const ClassInfo *Interpreter::classOf(const QObject *object) const
{
    if (!object)
        return nullptr;
    if (m_engineRegistry)
        if (const ClassInfo *c = m_engineRegistry->classOf(object->metaObject()))
            return c;
    return m_library ? m_library->classOf(object->metaObject()) : nullptr;
}

TypeRef Interpreter::typeOf(const QString &name) const
{
    static const Registry empty;
    return resolveType(name, m_engineRegistry ? *m_engineRegistry : empty,
                       m_library ? *m_library : GlobalLibrary::standard());
}

void Interpreter::lineEvent(const Position &pos)
{
    (*m_lineEvent)(pos.unit, QString::number(pos.line) + QLatin1Char(':') + QString::number(pos.column));
}

void Interpreter::runStatements(const std::vector<BStmtPtr> &body)
{
    for (const BStmtPtr &s : body)
        runStatement(*this, *s);
}

void Interpreter::runMain()
{
    Interpreter *saved = t_current;
    t_current = this;
    struct Restore {
        Interpreter *saved;
        ~Restore() { t_current = saved; }
    } restore{saved};
    for (const BModule &m : m_program.modules) {
        try {
            runStatements(m.body);
        } catch (const ExitSignal &) {
            // Exit in a main block ends it normally.
        }
    }
}

Value Interpreter::invoke(const BRoutine &routine, Frame &frame)
{
    if (m_depth >= kMaxCallDepth)
        throw RuntimeError(QStringLiteral("Stack overflow"));
    Interpreter *saved = t_current;
    t_current = this;
    Frame *caller = m_frame;
    ++m_depth;
    m_frame = &frame;
    struct Restore {
        Interpreter &in;
        Frame *caller;
        Interpreter *saved;
        ~Restore()
        {
            in.m_frame = caller;
            --in.m_depth;
            t_current = saved;
        }
    } restore{*this, caller, saved};
    try {
        runStatements(routine.body);
    } catch (const ExitSignal &) {
    }
    return routine.resultSlot >= 0 ? frame.cells[std::size_t(routine.resultSlot)] : Value();
}

Value Interpreter::call(const BRoutine &r, const std::vector<Value> &args)
{
    Frame frame;
    frame.cells.resize(r.slotTypes.size());
    frame.refs.assign(std::size_t(r.paramCount), nullptr);
    std::vector<Value> temporaries(std::size_t(r.paramCount));
    for (int i = 0; i < r.paramCount; ++i) {
        const std::size_t k = std::size_t(i);
        Value v = k < args.size() ? args[k] : r.defaults[k]->eval(*this);
        v = convertTo(r.slotTypes[k], v, m_fs);
        if (r.modes[k] == ParamMode::Var) {
            // What the routine assigns to a var parameter is dropped.
            temporaries[k] = v;
            frame.refs[k] = &temporaries[k];
        } else {
            frame.cells[k] = v;
        }
    }
    for (std::size_t k = std::size_t(r.paramCount); k < r.slotTypes.size(); ++k)
        frame.cells[k] = initialValue(r.slotTypes[k]);
    return invoke(r, frame);
}

void Interpreter::track(const Value &created)
{
    if (created.box())
        m_created.push_back(created.box());
}

void Interpreter::freeCreated()
{
    for (const std::shared_ptr<ObjectBox> &box : m_created) {
        if (box->scriptOwned && box->alive()) {
            box->freed = true;
            delete box->object.data();
        }
    }
    m_created.clear();
}

// ---- members ------------------------------------------------------------

Value convertArgument(const TypeRef &type, const Value &v, const FormatSettings &fs) { return convertTo(type, v, fs); }

namespace {

// What the host refuses in a call or a property (a value its field cannot
// take, a statement the database refuses) is the script's error at its
// statement, which the script may catch; the interpreter's own signals go
// on as they are.
template <typename Call>
auto guardedHostCall(const QString &name, Call &&call) -> decltype(call())
{
    try {
        return call();
    } catch (const RuntimeError &) {
        throw;
    } catch (const ValueError &) {
        throw;
    } catch (const TerminateSignal &) {
        throw;
    } catch (const ExitSignal &) {
        throw;
    } catch (const std::exception &e) {
        throw ValueError(QString::fromUtf8(e.what()));
    } catch (...) {
        throw ValueError(QStringLiteral("The host function '%1' failed").arg(name));
    }
}

} // namespace

Value callHostFunction(Interpreter &in, const FunctionInfo &f, std::vector<Value> &args)
{
    Value result = guardedHostCall(f.decl.name, [&] { return f.callback(f.decl.name, args); });
    in.checkTerminate();
    return result;
}

Value callMethod(Interpreter &in, QObject *self, const MethodInfo &m, const std::vector<BExpr *> &args,
                 const Position &)
{
    const std::vector<DeclaredParam> &params = m.decl.params;
    checkCount(args.size(), params);
    std::vector<Value> values(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i >= args.size()) {
            values[i] = literalDefault(params[i].defaultText);
            continue;
        }
        if (params[i].mode == ParamMode::Var && !args[i]->assignable())
            valueError(QStringLiteral("Variable required"));
        values[i] = convertArgument(in.typeOf(params[i].type), args[i]->eval(in), in.fs());
    }
    Value result = guardedHostCall(m.decl.name, [&] { return m.callback(self, m.decl.name, values); });
    for (std::size_t i = 0; i < args.size(); ++i)
        if (params[i].mode == ParamMode::Var)
            args[i]->assign(in, values[i]);
    in.checkTerminate();
    return result;
}

Value memberGet(Interpreter &in, const Value &object, const QString &name, const std::vector<BExpr *> &args,
                bool, const Position &pos, MemberCache *cache)
{
    if (name.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0 && args.empty()) {
        if (object.type() == Value::Type::Object && object.box() && !object.box()->hostName.isEmpty())
            valueError(QStringLiteral("Cannot free '%1'").arg(object.box()->hostName));
        if (object.type() == Value::Type::Object && !object.box())
            return Value();  // freeing nil does nothing
        const Box b = checked(object);
        b.box->freed = true;
        delete b.object;
        return Value();
    }
    const Box b = checked(object);
    if (const ClassInfo *cls = classFor(in, b.box)) {
        if (cache && cache->cls == cls) {
            if (cache->property) {
                if (!args.empty())
                    valueError(QStringLiteral("Too many actual parameters"));
                return guardedHostCall(name, [&] { return cache->property->get(b.object); });
            }
            if (cache->method)
                return callMethod(in, b.object, *cache->method, args, pos);
        }
        if (const PropertyInfo *p = cls->findProperty(name)) {
            if (cache)
                *cache = {cls, p, nullptr};
            if (!args.empty())
                valueError(QStringLiteral("Too many actual parameters"));
            return guardedHostCall(name, [&] { return p->get(b.object); });
        }
        if (const MethodInfo *m = cls->findMethod(name, false)) {
            if (cache)
                *cache = {cls, nullptr, m};
            return callMethod(in, b.object, *m, args, pos);
        }
        if (const IndexedPropertyInfo *ip = cls->findIndexedProperty(name)) {
            std::vector<Value> indices;
            for (BExpr *a : args)
                indices.push_back(a->eval(in));
            return indexedGet(in, object, ip->name, indices);
        }
    }
    const QMetaObject *meta = b.object->metaObject();
    if (args.empty()) {
        const int p = findMetaProperty(meta, name);
        if (p >= 0)
            return Value::fromVariant(meta->property(p).read(b.object));
    }
    std::vector<Value> values;
    for (BExpr *a : args)
        values.push_back(a->eval(in));
    bool found = false;
    Value result = invokeMeta(b.object, name, values, &found);
    if (found) {
        in.checkTerminate();
        return result;
    }
    unknownMember(in, b, name);
}

void memberSet(Interpreter &in, const Value &object, const QString &name, const Value &v, MemberCache *cache)
{
    const Box b = checked(object);
    if (const ClassInfo *cls = classFor(in, b.box)) {
        const PropertyInfo *p = cache && cache->cls == cls ? cache->property : nullptr;
        if (!p) {
            p = cls->findProperty(name);
            if (p && cache)
                *cache = {cls, p, nullptr};
        }
        if (p) {
            if (p->readOnly || !p->set)
                valueError(QStringLiteral("Cannot assign to '%1'").arg(name));
            const Value converted = convertTo(in.typeOf(p->typeName), v, in.fs());
            guardedHostCall(name, [&] { p->set(b.object, converted); });
            return;
        }
    }
    const QMetaObject *meta = b.object->metaObject();
    const int p = findMetaProperty(meta, name);
    if (p < 0)
        unknownMember(in, b, name);
    const QMetaProperty prop = meta->property(p);
    if (!prop.isWritable())
        valueError(QStringLiteral("Cannot assign to '%1'").arg(name));
    QVariant value = v.toVariant();
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr)
        value = QVariant(prop.metaType());
    if (!prop.write(b.object, value))
        valueError(QStringLiteral("Incompatible types"));
}

namespace {

const IndexedPropertyInfo *indexed(Interpreter &in, const Box &b, const QString &name)
{
    const ClassInfo *cls = classFor(in, b.box);
    const IndexedPropertyInfo *ip = nullptr;
    if (cls)
        ip = name.isEmpty() ? cls->defaultIndexedProperty() : cls->findIndexedProperty(name);
    if (!ip)
        valueError(name.isEmpty() ? QStringLiteral("Object has no default property")
                                  : QStringLiteral("Undeclared identifier: '%1'").arg(name));
    return ip;
}

std::vector<Value> indexValues(Interpreter &in, const IndexedPropertyInfo &ip, const std::vector<Value> &indices)
{
    if (indices.size() > std::size_t(ip.indexTypes.size()))
        valueError(QStringLiteral("Too many actual parameters"));
    if (indices.size() < std::size_t(ip.indexTypes.size()))
        valueError(QStringLiteral("Not enough actual parameters"));
    std::vector<Value> out;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        TypeRef t;
        t.kind = TypeKind::Unknown;
        // Compared in place: a lower-case copy would cost an allocation at
        // every indexed read (Q.Fields[i] in a loop over rows).
        const QString &type = ip.indexTypes.at(qsizetype(i));
        if (type.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
            t.kind = TypeKind::Integer;
        else if (type.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0)
            t.kind = TypeKind::String;
        out.push_back(convertTo(t, indices[i], in.fs()));
    }
    return out;
}

} // namespace

Value indexedGet(Interpreter &in, const Value &object, const QString &name, const std::vector<Value> &indices)
{
    const Box b = checked(object);
    const ClassInfo *cls = classFor(in, b.box);
    const IndexedPropertyInfo *ip = nullptr;
    if (cls)
        ip = name.isEmpty() ? cls->defaultIndexedProperty() : cls->findIndexedProperty(name);
    if (!ip && !name.isEmpty() && cls) {
        // An object-valued property indexed by its default: L.Items[0].
        if (const PropertyInfo *p = cls->findProperty(name))
            return indexedGet(in, p->get(b.object), QString(), indices);
    }
    if (!ip)
        ip = indexed(in, b, name);  // its message
    const std::vector<Value> at = indexValues(in, *ip, indices);
    return guardedHostCall(ip->name, [&] { return ip->get(b.object, at); });
}

void indexedSet(Interpreter &in, const Value &object, const QString &name, const std::vector<Value> &indices,
                const Value &v)
{
    const Box b = checked(object);
    const IndexedPropertyInfo *ip = indexed(in, b, name);
    if (ip->readOnly || !ip->set)
        valueError(QStringLiteral("Cannot assign to '%1'").arg(ip->name));
    const std::vector<Value> at = indexValues(in, *ip, indices);
    guardedHostCall(ip->name, [&] { ip->set(b.object, at, v); });
}

} // namespace script
