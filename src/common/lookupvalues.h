#pragma once
// A lookup number turned into a choice of the user: the pick list of the
// number's catalogue entry (lookupcatalogue.h), or the special dialog of a
// special number, opened on the caller's search text.
//
//     const QString supplier = common::GetLookupValue(1001, typedText);
//     const QString location = common::GetLookupValueWithParam(1003, warehouse, typedText);
//
// Errors of a list's statement pass the database's error handler and come
// out of these routines.

#include <QString>

namespace common {

// What a lookup cell of a statement shows when the statement is empty.
inline const QString kBlankStatement = QStringLiteral("[blank]");

// The value chosen, or empty when the user cancels or the number has no
// entry (which opens nothing). Special numbers: 0 says "No lookup assigned
// to this field"; 1149 is the script's own list (the run's ScriptLookup
// values) in the simple inquiry dialog; 1152 asks "Customer" or "Supplier"
// first; 1153 edits a statement in the query builder (InitSearchValue) and
// answers it, or "[blank]" for an erased one; 1163 answers the menu
// option's name and keeps its type in the run's LastCustomMenuOptionType;
// 1175 and 1254 the system action pickers; 1191 the condition-type picker
// (the number as text, "-1" when cancelled); the field-name numbers
// (1204-1207, 1211-1214, 1224-1226, 1253) a column of their table.
QString GetLookupValue(int iLookupIndex, const QString &InitSearchValue = QString());

// The same for the lists that depend on a parent value (3000 to 3035, and
// the narrower 1003, 1011 to 1014 and 1112): ParamOne is bound as the
// parameter of the list's condition. 3014 shows the purchase order's lines
// for viewing only and answers nothing.
QString GetLookupValueWithParam(int iLookupIndex, const QString &ParamOne, const QString &InitSearchValue = QString());

} // namespace common
