#pragma once
// What a running script does with objects and host functions: members by
// name (registered classes first, then the object's QMetaObject), indexed
// properties, methods with var arguments written back, host calls whose C++
// exceptions become script errors.

#include "binder.h"

namespace script {

Value convertArgument(const TypeRef &type, const Value &v, const FormatSettings &fs);
Value callHostFunction(Interpreter &in, const FunctionInfo &f, std::vector<Value> &args);
Value callMethod(Interpreter &in, QObject *self, const MethodInfo &m, const std::vector<BExpr *> &args,
                 const Position &pos);
// What a member expression found on the class it last met: the next run
// of the same expression on an object of that class skips the lookup.
struct MemberCache {
    const ClassInfo *cls = nullptr;
    const PropertyInfo *property = nullptr;
    const MethodInfo *method = nullptr;
};
Value memberGet(Interpreter &in, const Value &object, const QString &name, const std::vector<BExpr *> &args,
                bool called, const Position &pos, MemberCache *cache = nullptr);
void memberSet(Interpreter &in, const Value &object, const QString &name, const Value &v,
               MemberCache *cache = nullptr);
Value indexedGet(Interpreter &in, const Value &object, const QString &name, const std::vector<Value> &indices);
void indexedSet(Interpreter &in, const Value &object, const QString &name, const std::vector<Value> &indices,
                const Value &v);

} // namespace script
