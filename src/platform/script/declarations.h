#pragma once
// The lenient reader of the declaration texts with which the host registers
// its functions: it takes them as they were written over the years, a ";"
// before ")", a doubled ";;", a function without a result type or a
// procedure with one, and keeps every type name as written.

#include "scripterror.h"
#include "syntaxtree.h"

#include <QString>
#include <vector>

namespace script {

struct DeclaredParam {
    QString name;
    ParamMode mode = ParamMode::Value;
    QString type;          // as written ("double", "TpFIBQuery")
    bool optional = false; // it has a default
    QString defaultText;   // the default as written ("''", "-1", "null")
};

struct Declaration {
    QString name;
    bool isFunction = false;
    QString resultType;    // empty when none is written
    std::vector<DeclaredParam> params;
};

// Raises DeclarationError ("Invalid declaration: " + the text) for a text it
// cannot read.
Declaration parseDeclaration(const QString &text);

} // namespace script
