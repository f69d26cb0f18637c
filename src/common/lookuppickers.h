#pragma once
// Special pickers on the pick-list dialog: lists that are not rows of one
// table (the condition types, a table's field names, the system actions
// and outputs) shown in the same dialog over its in-memory tables. All of
// them share one grid layout (the view's tag -1), show no search box and
// no status box, and answer from the row the user confirms.

#include <QString>

namespace common {

// The condition types of ItemsText (one "number;name;category" per line,
// the LookupIndexes form); with LookupsOnly the editor kinds are left out.
// The chosen number; -1 when cancelled or ItemsText is blank.
int SelectConditionType(const QString &ItemsText, bool LookupsOnly);
// The allowed values of the standard property PropertyName (its
// PROPERTYVALUES, one per line) under "Select a Property Value"; Value :=
// the chosen one, unchanged on cancel. Nothing for a blank name.
void SelectPropertyValue(const QString &PropertyName, QString &Value);
// The columns of TableName without the system columns; FieldName := the
// chosen one (empty on cancel).
void SelectFieldName(const QString &TableName, QString &FieldName);
// The commands of the action list a user may bind to; Result := category,
// ";" and caption (empty on cancel).
void SelectSystemActionCaption(QString &Result);
// The commands and the outputs; Result := category, action and type
// separated by "|" (empty on cancel).
void SelectSystemAction(QString &Result);
// The caption without its "&", with " (Main Menu Top Level)" for an action
// whose name starts with "acMM" and " (Sub Menu Top Level)" for "acSM".
void GetMenuLevelCaption(const QString &ActionName, const QString &Caption, QString &Result);

} // namespace common
