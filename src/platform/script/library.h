#pragma once
// What scripts can reach besides their own declarations: host functions
// registered by declaration text, constants, variables, named objects,
// classes, enumerations and set types. An engine has a registry of its
// own; every engine sees the frozen global library as its parent.

#include "declarations.h"
#include "value.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct QMetaObject;

namespace script {

enum class TypeKind { Variant, Unknown, String, Integer, Double, Boolean, DateTime, Enum, Set, Class };

// A declared type, resolved: Unknown types of host declarations pass values
// unchanged, as Variant does.
struct TypeRef {
    TypeKind kind = TypeKind::Variant;
    QString name;
    const EnumInfo *enumInfo = nullptr;
    const ClassInfo *cls = nullptr;
};

// The callback of host functions: the name it was called under (one
// callback may serve several names) and the arguments by position, defaults
// filled in; var arguments it changes are written back after the call.
using HostFunction = std::function<Value(const QString &calledName, std::vector<Value> &args)>;
// A method of a registered class; a constructor gets no object and returns
// the new one.
using MethodFunction = std::function<Value(QObject *self, const QString &calledName, std::vector<Value> &args)>;

enum class Special { None, Exit };

struct FunctionInfo {
    QString text;          // the declaration as registered
    Declaration decl;
    HostFunction callback;
    Special special = Special::None;
};

struct VariableInfo {
    QString name;
    QString typeName;
    bool readOnly = false;
    bool constant = false;
    Value value;
};

struct PropertyInfo {
    QString name;
    QString typeName;
    bool readOnly = false;
    std::function<Value(QObject *)> get;
    std::function<void(QObject *, const Value &)> set;
};

struct IndexedPropertyInfo {
    QString name;
    QString typeName;
    QStringList indexTypes;  // one type name per index
    bool isDefault = false;
    bool readOnly = false;
    std::function<Value(QObject *, const std::vector<Value> &)> get;
    std::function<void(QObject *, const std::vector<Value> &, const Value &)> set;
};

struct MethodInfo {
    QString text;
    Declaration decl;
    MethodFunction callback;
    bool constructor = false;
    // Not inherited: found only on its own class.
    bool ownClassOnly = false;
};

struct EventInfo {
    QString name;
    QString typeName;
};

struct ClassInfo {
    QString name;
    QString ancestorName;
    const ClassInfo *ancestor = nullptr;
    const QMetaObject *meta = nullptr;  // the Qt class its objects are, when any
    std::vector<PropertyInfo> properties;
    std::vector<IndexedPropertyInfo> indexedProperties;
    std::vector<MethodInfo> methods;   // constructors too
    std::vector<EventInfo> events;
    // The message for a member neither the class nor the object's Qt class
    // has; none: "Undeclared identifier". Ancestors' count too.
    std::function<QString(QObject *self, const QString &member)> unknownMember;

    // Members are added by declaration text (methods, constructors) or by
    // name and type.
    ClassInfo &addProperty(const QString &name, const QString &type, std::function<Value(QObject *)> get,
                           std::function<void(QObject *, const Value &)> set = {});
    ClassInfo &addIndexedProperty(IndexedPropertyInfo info);
    ClassInfo &addMethod(const QString &declaration, MethodFunction callback);
    ClassInfo &addConstructor(const QString &declaration, MethodFunction callback);
    ClassInfo &addEvent(const QString &name, const QString &type);

    // Looked up here, then in the ancestors, without regard to case.
    const PropertyInfo *findProperty(const QString &name) const;
    const IndexedPropertyInfo *findIndexedProperty(const QString &name) const;
    const IndexedPropertyInfo *defaultIndexedProperty() const;
    const MethodInfo *findMethod(const QString &name, bool constructor) const;
    bool inherits(const ClassInfo *other) const;

private:
    // Members by a case-folded hash of their names, so that a lookup costs
    // the same however many members a class has (a script calls members in
    // its inner loops). Filled as members are added.
    std::unordered_multimap<size_t, int> m_propertyIndex, m_indexedIndex, m_methodIndex;
};

// Raised by a registration the registry refuses (the frozen library).
class RegistrationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Registry {
public:
    Registry() = default;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;
    virtual ~Registry() = default;

    // A name registered again replaces the earlier one. Raises
    // DeclarationError for a text the reader cannot read.
    const FunctionInfo &registerFunction(const QString &declaration, HostFunction callback);
    void registerConstant(const QString &name, const QString &type, const Value &value);
    VariableInfo &registerVariable(const QString &name, const QString &type, const Value &value, bool readOnly = false);
    void registerObject(const QString &name, QObject *object, const QString &className = QString());
    ClassInfo &registerClass(const QString &name, const QString &ancestor = QString(),
                             const QMetaObject *meta = nullptr);
    const EnumInfo &registerEnum(const QString &name, const QStringList &members);
    void registerSetType(const QString &name, const QString &enumName);

    const FunctionInfo *function(const QString &name) const;
    VariableInfo *variable(const QString &name) const;  // constants too
    QObject *object(const QString &name, QString *className = nullptr) const;
    const ClassInfo *classInfo(const QString &name) const;
    const ClassInfo *classOf(const QMetaObject *meta) const;
    const EnumInfo *enumInfo(const QString &name) const;
    const EnumInfo *setType(const QString &name) const;  // the set's enumeration
    // An enumeration's member: its enumeration and ordinal.
    bool enumMember(const QString &name, const EnumInfo **info, int *ordinal) const;

    // In registration order, for the class browser.
    std::vector<const ClassInfo *> classes() const;
    std::vector<const FunctionInfo *> functions() const;
    std::vector<const VariableInfo *> variables() const;  // constants too
    std::vector<const EnumInfo *> enums() const;
    // The named objects' names as registered, in registration order.
    QStringList objectNames() const { return m_objectNames; }

    void clearRegistrations();

protected:
    virtual void checkWritable() const {}
    // An ancestor named at registration: here, and for an engine also in
    // its parent.
    virtual const ClassInfo *ancestorClass(const QString &name) const { return classInfo(name); }
    const FunctionInfo &addSpecial(const QString &declaration, Special special);

private:
    struct NamedObject {
        QPointer<QObject> object;
        QString className;
    };
    std::vector<std::unique_ptr<FunctionInfo>> m_functionList;
    QHash<QString, FunctionInfo *> m_functions;
    std::vector<std::unique_ptr<VariableInfo>> m_variableList;
    QHash<QString, VariableInfo *> m_variables;
    QHash<QString, NamedObject> m_objects;
    QStringList m_objectNames;
    std::vector<std::unique_ptr<ClassInfo>> m_classList;
    QHash<QString, ClassInfo *> m_classes;
    std::vector<std::unique_ptr<EnumInfo>> m_enumList;
    QHash<QString, EnumInfo *> m_enums;
    QHash<QString, EnumInfo *> m_setTypes;
    QHash<QString, QPair<EnumInfo *, int>> m_enumMembers;
};

// The classes, enumerations and standard routines every engine sees: built
// at start-up, then frozen, so that engines on several threads can read it
// without locks. Objects added at run time (a form added to scripts) are
// kept apart, under a lock, seen by engines of the main thread only and
// gone with their object.
class GlobalLibrary : public Registry {
public:
    GlobalLibrary();  // with the standard routines

    // The program's library.
    static GlobalLibrary &standard();

    void freeze() { m_frozen.store(true); }
    bool frozen() const { return m_frozen.load(); }

    // A name stays known after its object has gone (a closed form), so a
    // script using it learns "Object has been freed"; adding the name again
    // replaces it.
    void addRuntimeObject(const QString &name, QObject *object);
    QObject *runtimeObject(const QString &name) const;
    bool hasRuntimeObject(const QString &name) const;

protected:
    void checkWritable() const override;

private:
    std::atomic<bool> m_frozen{false};
    mutable QMutex m_runtimeLock;
    QHash<QString, QPointer<QObject>> m_runtimeObjects;
};

} // namespace script
