/*
 * Holds what a script can name: functions, variables, constants, objects, enums, and classes with
 * their members, plus the built-in library that is registered when GlobalLibrary is constructed.
 * Registry keeps functions, variables, classes and enums in owning lists, in order of
 * registration, with maps from lower-case names to raw pointers into them. ClassInfo finds members
 * through a hash index and then climbs the ancestor chain, so an ancestor must be registered
 * before the classes that name it. The registering calls first pass checkWritable(), which refuses
 * once the global library is frozen; objects added at run time go into a separate table under a
 * lock.
 */
#include "library.h"

#include "interpreter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QThread>
#include <cmath>

namespace script {

namespace {

// Registering and looking up must both go through this key, or a name such as " IntToStr" would be
// stored in one form and sought in another.
QString libraryKey(const QString &name) { return name.trimmed().toLower(); }

// The object behind Exception.Create: a message a script raises.
// The class name an object made by a script's constructor answers to when
// its Qt class is not one the library registered.
const char *const kScriptClassProperty = "scriptClassName";

// The class has no Q_OBJECT, so its meta-object is that of QObject. Its script class therefore has
// to be carried along separately: as a property for ClassName, and in the object box for finding
// members.
class ScriptExceptionObject : public QObject {
public:
    explicit ScriptExceptionObject(const QString &message) : m_message(message)
    {
        setObjectName(message);
        setProperty(kScriptClassProperty, QStringLiteral("Exception"));
    }
    QString m_message;
};

} // namespace

namespace {

// FNV-1a over the case-folded name.
size_t foldedHash(QStringView name)
{
    // Names that are equal when case is ignored must give the same hash, because a lookup compares
    // only the entries under one hash. "Caption" and "CAPTION" both hash as "caption". Two
    // different names may share a hash, so callers still compare the names.
    size_t h = 1469598103934665603ull;
    for (QChar c : name) {
        char16_t u = c.unicode();
        // ASCII letters are folded by adding 32, which spares the Unicode tables for nearly every
        // name.
        if (u < 128)
            u = (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
        else
            u = c.toCaseFolded().unicode();
        h ^= u;
        h *= 1099511628211ull;
    }
    return h;
}

// The first of the entries under the name's hash whose name matches.
template <typename Entries, typename NameOf>
int firstMatch(const std::unordered_multimap<size_t, int> &index, const Entries &entries, const QString &name,
               size_t hash, NameOf nameOf)
{
    int best = -1;
    if (index.empty())
        return best;
    const auto range = index.equal_range(hash);
    // An unordered_multimap promises no order that follows registration, so the lowest index is
    // picked explicitly. If entries 2 and 5 carry the same name, the answer is 2 whichever is
    // visited first.
    for (auto it = range.first; it != range.second; ++it)
        if ((best < 0 || it->second < best) && nameOf(entries[size_t(it->second)]).compare(name, Qt::CaseInsensitive) == 0)
            best = it->second;
    return best;
}

} // namespace

ClassInfo &ClassInfo::addProperty(const QString &name, const QString &type, std::function<Value(QObject *)> get,
                                  std::function<void(QObject *, const Value &)> set)
{
    PropertyInfo info;
    info.name = name;
    info.typeName = type;
    // Must be read before set is moved into the entry below; a moved-from function can no longer
    // tell whether there was a setter.
    info.readOnly = !set;
    info.get = std::move(get);
    info.set = std::move(set);
    // The size before push_back is the index the new entry is about to get, so this line has to
    // stay ahead of the push.
    m_propertyIndex.emplace(foldedHash(name), int(properties.size()));
    properties.push_back(std::move(info));
    return *this;
}

ClassInfo &ClassInfo::addIndexedProperty(IndexedPropertyInfo info)
{
    // A missing setter forces read-only, but a caller may also mark a property read-only although
    // it has a setter; that mark is kept.
    if (!info.set)
        info.readOnly = true;
    m_indexedIndex.emplace(foldedHash(info.name), int(indexedProperties.size()));
    indexedProperties.push_back(std::move(info));
    return *this;
}

ClassInfo &ClassInfo::addMethod(const QString &declaration, MethodFunction callback)
{
    MethodInfo info;
    info.text = declaration;
    // The name a method is found under comes out of the parsed declaration, not from a separate
    // argument. Parsing happens before the index or the list is touched.
    info.decl = parseDeclaration(declaration);
    info.callback = std::move(callback);
    m_methodIndex.emplace(foldedHash(info.decl.name), int(methods.size()));
    methods.push_back(std::move(info));
    return *this;
}

ClassInfo &ClassInfo::addConstructor(const QString &declaration, MethodFunction callback)
{
    addMethod(declaration, std::move(callback));
    // The mark decides which lookups see the entry, since findMethod() matches it against its own
    // argument. It can be set on back() because addMethod() has just appended the entry there.
    methods.back().constructor = true;
    return *this;
}

ClassInfo &ClassInfo::addEvent(const QString &name, const QString &type)
{
    events.push_back({name, type});
    return *this;
}

const PropertyInfo *ClassInfo::findProperty(const QString &name) const
{
    // The hash is worked out once and serves every class on the chain. The nearest class wins, so
    // a property of a descendant hides one of the same name in an ancestor.
    const size_t hash = foldedHash(name);
    for (const ClassInfo *c = this; c; c = c->ancestor) {
        const int i = firstMatch(c->m_propertyIndex, c->properties, name, hash, [](const PropertyInfo &p) -> const QString & { return p.name; });
        if (i >= 0)
            return &c->properties[size_t(i)];
    }
    return nullptr;
}

const IndexedPropertyInfo *ClassInfo::findIndexedProperty(const QString &name) const
{
    const size_t hash = foldedHash(name);
    for (const ClassInfo *c = this; c; c = c->ancestor) {
        const int i = firstMatch(c->m_indexedIndex, c->indexedProperties, name, hash,
                                 [](const IndexedPropertyInfo &p) -> const QString & { return p.name; });
        if (i >= 0)
            return &c->indexedProperties[size_t(i)];
    }
    return nullptr;
}

const IndexedPropertyInfo *ClassInfo::defaultIndexedProperty() const
{
    // Within one class the first property marked as default is taken, and a class's own default
    // comes before an inherited one.
    for (const ClassInfo *c = this; c; c = c->ancestor)
        for (const IndexedPropertyInfo &p : c->indexedProperties)
            if (p.isDefault)
                return &p;
    return nullptr;
}

const MethodInfo *ClassInfo::findMethod(const QString &name, bool constructor) const
{
    // Works like firstMatch() but has to test more than the name. The constructor flag and
    // ownClassOnly are checked inside the loop, so an entry that does not qualify cannot hide a
    // later one of the same name that does.
    const size_t hash = foldedHash(name);
    for (const ClassInfo *c = this; c; c = c->ancestor) {
        int best = -1;
        if (c->m_methodIndex.empty())
            continue;
        const auto range = c->m_methodIndex.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            const MethodInfo &m = c->methods[size_t(it->second)];
            // An ownClassOnly method is seen only when the search started at its own class.
            // TObject's Create is found on TObject, while a descendant without a constructor gets
            // nullptr instead of quietly making a plain object.
            if ((best < 0 || it->second < best) && m.constructor == constructor && (c == this || !m.ownClassOnly)
                && m.decl.name.compare(name, Qt::CaseInsensitive) == 0)
                best = it->second;
        }
        if (best >= 0)
            return &c->methods[size_t(best)];
    }
    return nullptr;
}

bool ClassInfo::inherits(const ClassInfo *other) const
{
    // A class counts as inheriting from itself. A null argument gives false, because the loop ends
    // before c becomes null.
    for (const ClassInfo *c = this; c; c = c->ancestor)
        if (c == other)
            return true;
    return false;
}

const FunctionInfo &Registry::registerFunction(const QString &declaration, HostFunction callback)
{
    checkWritable();
    auto info = std::make_unique<FunctionInfo>();
    info->text = declaration;
    info->decl = parseDeclaration(declaration);
    info->callback = std::move(callback);
    // Taken before the move into the list. The FunctionInfo lives on the heap, so this pointer and
    // the returned reference stay good while the list grows.
    FunctionInfo *raw = info.get();
    const QString k = libraryKey(raw->decl.name);
    // Overwriting the object also means that pointers handed out earlier now see the new
    // declaration and callback.
    if (FunctionInfo *old = m_functions.value(k)) {
        // Replaced in place, so that the browser keeps its order.
        *old = std::move(*info);
        return *old;
    }
    m_functionList.push_back(std::move(info));
    m_functions.insert(k, raw);
    return *raw;
}

const FunctionInfo &Registry::addSpecial(const QString &declaration, Special special)
{
    // Registered with an empty callback, so such a function has to be recognised by its mark and
    // not called. The mark is set afterwards because registerFunction() may overwrite a whole
    // existing entry.
    const FunctionInfo &info = registerFunction(declaration, {});
    const_cast<FunctionInfo &>(info).special = special;
    return info;
}

void Registry::registerConstant(const QString &name, const QString &type, const Value &value)
{
    // registerVariable() clears the constant flag on each call, so it can only be set after it.
    // For the same reason, registering a plain variable under a constant's name turns the entry
    // back into a variable.
    VariableInfo &info = registerVariable(name, type, value, true);
    info.constant = true;
}

VariableInfo &Registry::registerVariable(const QString &name, const QString &type, const Value &value, bool readOnly)
{
    checkWritable();
    const QString k = libraryKey(name);
    VariableInfo *info = m_variables.value(k);
    // A known name keeps its entry, its place in the list and its address; only the fields below
    // are replaced.
    if (!info) {
        m_variableList.push_back(std::make_unique<VariableInfo>());
        info = m_variableList.back().get();
        m_variables.insert(k, info);
    }
    info->name = name;
    info->typeName = type;
    info->readOnly = readOnly;
    info->constant = false;
    info->value = value;
    return *info;
}

void Registry::registerObject(const QString &name, QObject *object, const QString &className)
{
    checkWritable();
    const QString key = libraryKey(name);
    // The name list keeps the spelling as given, so the old one is removed by key: registering
    // "form1" after "Form1" leaves just "form1", now at the end of the list.
    if (m_objects.contains(key))
        m_objectNames.removeIf([&key](const QString &n) { return libraryKey(n) == key; });
    m_objects.insert(key, {object, className});
    m_objectNames << name;
}

ClassInfo &Registry::registerClass(const QString &name, const QString &ancestor, const QMetaObject *meta)
{
    checkWritable();
    const QString k = libraryKey(name);
    ClassInfo *info = m_classes.value(k);
    // Registering a class again returns the same entry with its properties, methods and events
    // still in it. Members added afterwards join the old ones, and among equal names that qualify
    // the lookups prefer the older.
    if (!info) {
        m_classList.push_back(std::make_unique<ClassInfo>());
        info = m_classList.back().get();
        m_classes.insert(k, info);
    }
    info->name = name;
    info->ancestorName = ancestor;
    // The ancestor is resolved to a pointer here and now; a class registered later under that name
    // does not fill it in.
    info->ancestor = ancestor.isEmpty() ? nullptr : ancestorClass(ancestor);
    info->meta = meta;
    return *info;
}

const EnumInfo &Registry::registerEnum(const QString &name, const QStringList &members)
{
    checkWritable();
    // Each call makes a new entry, even for a known name. The name then leads to the newest one,
    // while pointers to an earlier entry stay good and keep their own members.
    m_enumList.push_back(std::make_unique<EnumInfo>());
    EnumInfo *info = m_enumList.back().get();
    info->name = name;
    info->members = members;
    m_enums.insert(libraryKey(name), info);
    // A member's ordinal is its position, so the second name gets 1. Member names share one table
    // across all enums: when two enums use the same name, it resolves to the one registered last.
    for (int i = 0; i < members.size(); ++i)
        m_enumMembers.insert(libraryKey(members.at(i)), {info, i});
    return *info;
}

void Registry::registerSetType(const QString &name, const QString &enumName)
{
    checkWritable();
    // A set type is only another name that leads to its enum. If the enum is not known yet,
    // nothing is registered and nothing is reported, so the enum has to come first.
    if (EnumInfo *info = m_enums.value(libraryKey(enumName)))
        m_setTypes.insert(libraryKey(name), info);
}

const FunctionInfo *Registry::function(const QString &name) const { return m_functions.value(libraryKey(name)); }
VariableInfo *Registry::variable(const QString &name) const { return m_variables.value(libraryKey(name)); }

QObject *Registry::object(const QString &name, QString *className) const
{
    // An unknown name returns null and leaves className as the caller had it.
    const auto it = m_objects.constFind(libraryKey(name));
    if (it == m_objects.constEnd())
        return nullptr;
    if (className)
        *className = it->className;
    return it->object.data();
}

const ClassInfo *Registry::classInfo(const QString &name) const { return m_classes.value(libraryKey(name)); }

const ClassInfo *Registry::classOf(const QMetaObject *meta) const
{
    // Climbs from the object's own Qt class towards QObject, so the closest registered class wins:
    // a QPushButton with only QWidget registered is answered with the QWidget entry. Classes
    // registered without a meta-object cannot match here, because m is not null inside the loop.
    for (const QMetaObject *m = meta; m; m = m->superClass())
        for (const auto &c : m_classList)
            if (c->meta == m)
                return c.get();
    return nullptr;
}

const EnumInfo *Registry::enumInfo(const QString &name) const { return m_enums.value(libraryKey(name)); }
const EnumInfo *Registry::setType(const QString &name) const { return m_setTypes.value(libraryKey(name)); }

bool Registry::enumMember(const QString &name, const EnumInfo **info, int *ordinal) const
{
    // For an unknown name both outputs stay untouched, so the caller must look at the result
    // before using them.
    const auto it = m_enumMembers.constFind(libraryKey(name));
    if (it == m_enumMembers.constEnd())
        return false;
    *info = it->first;
    *ordinal = it->second;
    return true;
}

std::vector<const ClassInfo *> Registry::classes() const
{
    // The pointers are borrowed from the registry, listed in order of registration, and are good
    // until clearRegistrations().
    std::vector<const ClassInfo *> out;
    for (const auto &c : m_classList)
        out.push_back(c.get());
    return out;
}

std::vector<const FunctionInfo *> Registry::functions() const
{
    std::vector<const FunctionInfo *> out;
    for (const auto &f : m_functionList)
        out.push_back(f.get());
    return out;
}

std::vector<const VariableInfo *> Registry::variables() const
{
    std::vector<const VariableInfo *> out;
    for (const auto &v : m_variableList)
        out.push_back(v.get());
    return out;
}

std::vector<const EnumInfo *> Registry::enums() const
{
    std::vector<const EnumInfo *> out;
    for (const auto &e : m_enumList)
        out.push_back(e.get());
    return out;
}

void Registry::clearRegistrations()
{
    // Lists and maps must be emptied together, as the maps point into the lists. Every
    // FunctionInfo, VariableInfo, ClassInfo and EnumInfo pointer handed out before this call
    // dangles afterwards.
    checkWritable();
    m_functionList.clear();
    m_functions.clear();
    m_variableList.clear();
    m_variables.clear();
    m_objects.clear();
    m_objectNames.clear();
    m_classList.clear();
    m_classes.clear();
    m_enumList.clear();
    m_enums.clear();
    m_setTypes.clear();
    m_enumMembers.clear();
}

GlobalLibrary::GlobalLibrary()
{
    // True, False, Null and Unassigned are ordinary constants here, not reserved words of the
    // lexer, and are found by name like the rest.
    registerConstant(QStringLiteral("True"), QStringLiteral("Boolean"), Value(true));
    registerConstant(QStringLiteral("False"), QStringLiteral("Boolean"), Value(false));
    registerConstant(QStringLiteral("Null"), QStringLiteral("Variant"), Value::null());
    registerConstant(QStringLiteral("Unassigned"), QStringLiteral("Variant"), Value());

    // The reference stays good while Exception is registered below, because the list holds
    // pointers and not the classes themselves.
    ClassInfo &object = registerClass(QStringLiteral("TObject"));
    // A plain object, for a script that needs one (a tag, a lock). Only
    // TObject itself is made so: a class without a constructor of its own
    // still has none.
    object.addConstructor(QStringLiteral("function Create: TObject"), [](QObject *, const QString &, std::vector<Value> &) {
        auto *plain = new QObject;
        // Without this property ClassName would have only the Qt class to go by, and that is a
        // bare QObject.
        plain->setProperty(kScriptClassProperty, QStringLiteral("TObject"));
        return Value::hostObject(plain);
    });
    // back() is the constructor just added; this line must come before the next addMethod(), which
    // would make back() a different entry.
    object.methods.back().ownClassOnly = true;
    object.addMethod(QStringLiteral("function ClassName: String"), [this](QObject *self, const QString &, std::vector<Value> &) {
        // A name set by a script constructor goes first, then the class registered for the object,
        // then Qt's own class name. The object itself must not be null, since it is used without a
        // test.
        const QVariant named = self->property(kScriptClassProperty);
        if (named.isValid())
            return Value(named.toString());
        // A class registered for exactly this Qt class answers with its own name.
        const ClassInfo *cls = classOf(self->metaObject());
        // classOf() also answers with an ancestor's class, hence the exact comparison. An object
        // of an unregistered Qt class derived from a registered one reports its own Qt name, not
        // that of the ancestor.
        if (cls && cls->meta == self->metaObject())
            return Value(cls->name);
        return Value(QString::fromLatin1(self->metaObject()->className()));
    });
    ClassInfo &exception = registerClass(QStringLiteral("Exception"), QStringLiteral("TObject"));
    exception.addConstructor(QStringLiteral("function Create(Msg: String): Exception"),
                             [this](QObject *, const QString &, std::vector<Value> &args) {
                                 // The box is filled by hand to attach the Exception class. A
                                 // search by meta-object would see only QObject and would not lead
                                 // to the Message property.
                                 auto box = std::make_shared<ObjectBox>();
                                 box->object = new ScriptExceptionObject(args.at(0).toText());
                                 box->cls = classInfo(QStringLiteral("Exception"));
                                 return Value::object(std::move(box));
                             });
    // The casts are not checked at run time: they hold only because Create above makes a
    // ScriptExceptionObject. Other code that gives an object this class must use the same type.
    exception.addProperty(
        QStringLiteral("Message"), QStringLiteral("String"),
        [](QObject *self) { return Value(static_cast<ScriptExceptionObject *>(self)->m_message); },
        [](QObject *self, const Value &v) { static_cast<ScriptExceptionObject *>(self)->m_message = v.toText(); });

    addSpecial(QStringLiteral("procedure Exit"), Special::Exit);
    registerFunction(QStringLiteral("function ExceptionMessage: String"),
                     [](const QString &, std::vector<Value> &) { return Value(currentExceptionMessage()); });
    registerFunction(QStringLiteral("function IntToStr(Value: Int64): String"),
                     [](const QString &, std::vector<Value> &a) { return Value(QString::number(a[0].integerPart())); });
    // Always reads with a dot, whatever the format settings say, and also refuses a text that is a
    // number but not an integer. The ValueError has no position; runStatement() turns it into a
    // RuntimeError at the statement being run.
    registerFunction(QStringLiteral("function StrToInt(S: String): Int64"), [](const QString &, std::vector<Value> &a) {
        Value n;
        if (!textToNumber(a[0].stringPart(), QLatin1Char('.'), n) || n.type() != Value::Type::Integer)
            throw ValueError(QStringLiteral("'%1' is not a valid integer value").arg(a[0].stringPart()));
        return n;
    });
    // Takes the same texts as StrToInt, but returns the second argument where that one raises.
    registerFunction(QStringLiteral("function StrToIntDef(S: String; Default: Int64): Int64"),
                     [](const QString &, std::vector<Value> &a) {
                         Value n;
                         if (!textToNumber(a[0].stringPart(), QLatin1Char('.'), n) || n.type() != Value::Type::Integer)
                             return a[1];
                         return n;
                     });
    // Uses the running engine's decimal separator, as StrToFloat does, so under the same settings
    // the one can read what the other writes.
    registerFunction(QStringLiteral("function FloatToStr(Value: Double): String"), [](const QString &, std::vector<Value> &a) {
        return Value(doubleToText(a[0].doublePart(), currentFormatSettings().decimalSeparator));
    });
    registerFunction(QStringLiteral("function StrToFloat(S: String): Double"), [](const QString &, std::vector<Value> &a) {
        Value n;
        if (!textToNumber(a[0].stringPart(), currentFormatSettings().decimalSeparator, n))
            throw ValueError(QStringLiteral("'%1' is not a valid floating point value").arg(a[0].stringPart()));
        // A text such as '5' may be read as an integer; the conversion makes the result a Double
        // in every case, as declared.
        return Value(n.toDouble());
    });
    registerFunction(QStringLiteral("function Length(S: String): Integer"),
                     [](const QString &, std::vector<Value> &a) { return Value(qint64(a[0].stringPart().size())); });
    registerFunction(QStringLiteral("function Copy(S: String; Index: Integer; Count: Integer): String"),
                     [](const QString &, std::vector<Value> &a) {
                         // Script positions start at 1 and Qt's at 0: Copy('hello', 2, 3) calls
                         // mid(1, 3) and gives 'ell'. An index below 1 is raised to 1 without
                         // shortening the count, so Copy('hello', -2, 3) gives 'hel'.
                         const qint64 from = std::max<qint64>(1, a[1].integerPart());
                         // A negative count has to become 0, because mid() takes -1 to mean the
                         // rest of the text.
                         const qint64 count = std::max<qint64>(0, a[2].integerPart());
                         return Value(a[0].stringPart().mid(from - 1, count));
                     });
    registerFunction(QStringLiteral("function Pos(SubStr: String; S: String): Integer"),
                     [](const QString &, std::vector<Value> &a) {
                         // An empty text is found nowhere.
                         const QString &sub = a[0].stringPart();
                         // indexOf() gives -1 for no match, so adding one yields both the 0 for
                         // "not found" and positions from 1: Pos('l', 'hello') is 3. The empty
                         // text is tested apart because indexOf() would find it at 0.
                         return Value(sub.isEmpty() ? qint64(0) : qint64(a[1].stringPart().indexOf(sub) + 1));
                     });
    registerFunction(QStringLiteral("function UpperCase(S: String): String"),
                     [](const QString &, std::vector<Value> &a) { return Value(a[0].stringPart().toUpper()); });
    registerFunction(QStringLiteral("function LowerCase(S: String): String"),
                     [](const QString &, std::vector<Value> &a) { return Value(a[0].stringPart().toLower()); });
    registerFunction(QStringLiteral("function Trim(S: String): String"),
                     [](const QString &, std::vector<Value> &a) {
                         // Every control character goes, #0 too, as with TrimLeft and TrimRight.
                         const QString &s = a[0].stringPart();
                         // The kept part is the range from..to, with to just past its end: for '
                         // a b ' they stop at 2 and 5, leaving 'a b'. In a text of blanks only,
                         // from reaches to and the result is empty. A no-break space is above ' '
                         // and stays.
                         qsizetype from = 0, to = s.size();
                         while (from < to && s.at(from).unicode() <= ' ')
                             ++from;
                         while (to > from && s.at(to - 1).unicode() <= ' ')
                             --to;
                         return Value(s.mid(from, to - from));
                     });
    // The rounding rule is that of Value::toInteger(), so Round and other conversions to an
    // integer give the same result.
    registerFunction(QStringLiteral("function Round(X: Double): Int64"),
                     [](const QString &, std::vector<Value> &a) { return Value(Value(a[0].doublePart()).toInteger()); });
    registerFunction(QStringLiteral("function Trunc(X: Double): Int64"), [](const QString &, std::vector<Value> &a) {
        // The fraction is cut off towards zero first, so toInteger() has nothing left to round:
        // Trunc(-2.7) becomes -2.0 and then -2.
        return Value(Value(std::trunc(a[0].doublePart())).toInteger());
    });
    registerFunction(QStringLiteral("function Abs(X: Variant): Variant"), [](const QString &, std::vector<Value> &a) {
        const FormatSettings &fs = currentFormatSettings();
        Value zero(qint64(0));
        int order = 0;
        // Goes through the script's own comparison and negation, so the result keeps whatever type
        // negate() gives it. If compare() returns false, the argument comes back unchanged.
        if (compare(a[0], zero, fs, order) && order < 0)
            return negate(a[0], fs);
        return a[0];
    });
    registerFunction(QStringLiteral("function Now: TDateTime"), [](const QString &, std::vector<Value> &) {
        return Value::dateTime(dateTimeToDays(QDateTime::currentDateTime()));
    });
    registerFunction(QStringLiteral("function Date: TDateTime"), [](const QString &, std::vector<Value> &) {
        // Whole days are the integer part and the time of day the fraction, so floor() leaves
        // midnight of today: 45000.75 would become 45000.
        return Value::dateTime(std::floor(dateTimeToDays(QDateTime::currentDateTime())));
    });
    registerFunction(QStringLiteral("function VarIsNull(V: Variant): Boolean"),
                     [](const QString &, std::vector<Value> &a) { return Value(a[0].isNull()); });
    registerFunction(QStringLiteral("function Assigned(V: Variant): Boolean"),
                     [](const QString &, std::vector<Value> &a) { return Value(a[0].objectPointer() != nullptr); });
    registerFunction(QStringLiteral("procedure Inc(var X: Int64; N: Int64 = 1)"), [](const QString &, std::vector<Value> &a) {
        // Storing into a[0] is how the new value reaches the var parameter; the procedure's own
        // result is empty. a[1] is read without a test, so the declared default of 1 must be
        // filled in before the call: with X at 4, Inc(X) gives 5 and Inc(X, 3) gives 7.
        a[0] = add(a[0], a[1], currentFormatSettings());
        return Value();
    });
    registerFunction(QStringLiteral("procedure Dec(var X: Int64; N: Int64 = 1)"), [](const QString &, std::vector<Value> &a) {
        a[0] = subtract(a[0], a[1], currentFormatSettings());
        return Value();
    });
}

// One library for the whole process, built on the first call; the language guarantees that threads
// arriving together wait for that one construction.
GlobalLibrary &GlobalLibrary::standard()
{
    static GlobalLibrary library;
    return library;
}

void GlobalLibrary::checkWritable() const
{
    // The registering functions and clearRegistrations() come here before they change anything, so
    // a refused call leaves the library as it was.
    if (m_frozen.load())
        throw RegistrationError("The global script library is frozen: register on an engine instead");
}

void GlobalLibrary::addRuntimeObject(const QString &name, QObject *object)
{
    // There is no checkWritable() here: objects can still be added after the library is frozen,
    // which is why this table has a lock of its own. A name used again replaces the earlier
    // object.
    QMutexLocker lock(&m_runtimeLock);
    m_runtimeObjects.insert(libraryKey(name), object);
}

bool GlobalLibrary::hasRuntimeObject(const QString &name) const
{
    const QCoreApplication *app = QCoreApplication::instance();
    // The same thread test as in runtimeObject(), so on a worker thread, or without an application
    // object, a name is reported missing even when it is in the table.
    if (!app || QThread::currentThread() != app->thread())
        return false;
    QMutexLocker lock(&m_runtimeLock);
    return m_runtimeObjects.contains(libraryKey(name));
}

QObject *GlobalLibrary::runtimeObject(const QString &name) const
{
    // Forms live on the main thread: a worker's engine never sees them.
    const QCoreApplication *app = QCoreApplication::instance();
    // Tested before the lock is taken. It needs a QCoreApplication, since the main thread is the
    // one that object belongs to.
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    QMutexLocker lock(&m_runtimeLock);
    return m_runtimeObjects.value(libraryKey(name)).data();
}

} // namespace script
