#pragma once
// Binding: the syntax tree made into a tree the interpreter walks, every
// name resolved to a slot, a routine or a registry entry, every call's
// arguments counted against its declaration. Faults are CompileErrors at
// the name or argument where they were found.

#include "library.h"
#include "scripterror.h"
#include "syntaxtree.h"

#include <QHash>
#include <memory>
#include <vector>

namespace script {

class Interpreter;

struct BExpr {
    Position pos;
    virtual ~BExpr() = default;
    virtual Value eval(Interpreter &in) = 0;
    // A variable's storage, for var arguments; nullptr for anything else.
    virtual Value *storage(Interpreter &) { return nullptr; }
    virtual bool isVariable() const { return false; }
    virtual bool assignable() const { return false; }
    virtual void assign(Interpreter &in, const Value &v);
};
using BExprPtr = std::unique_ptr<BExpr>;

struct BStmt {
    Position pos;
    virtual ~BStmt() = default;
    virtual void exec(Interpreter &in) = 0;
};
using BStmtPtr = std::unique_ptr<BStmt>;

struct BRoutine {
    QString name;
    Position pos;
    int level = 1;                  // a top-level routine is 1
    bool isFunction = false;
    int paramCount = 0;
    int requiredCount = 0;
    std::vector<ParamMode> modes;
    std::vector<BExprPtr> defaults; // per parameter, null when none
    std::vector<TypeRef> slotTypes; // parameters, Result, locals
    int resultSlot = -1;
    std::vector<BStmtPtr> body;
};

struct BModule {
    QString unit;
    QHash<QString, int> globals;        // name -> global slot
    QStringList globalNames;            // as declared, in order
    QHash<QString, BRoutine *> routines; // its top-level routines
    std::vector<BStmtPtr> body;
};

struct BoundProgram {
    std::vector<std::unique_ptr<BRoutine>> routines;
    std::vector<BExprPtr> constants;
    std::vector<TypeRef> globalTypes;
    std::vector<BModule> modules;  // units in load order, the main text last
    const BModule &main() const { return modules.back(); }
};

// Binds against the engine's registry and the parent library.
BoundProgram bind(const Program &program, const Registry &engine, const GlobalLibrary &parent);

// A declared type name; Unknown when none matches.
TypeRef resolveType(const QString &name, const Registry &engine, const GlobalLibrary &parent);
// The value a variable of the type starts with.
Value initialValue(const TypeRef &type);
// A value made the declared type's (Variant and Unknown: unchanged).
Value convertTo(const TypeRef &type, const Value &v, const FormatSettings &fs);

} // namespace script
