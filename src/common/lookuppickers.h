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
// The script templates of TemplatesText (one "name=style;category;link;
// description;template version;required scripts" per line) that suit a
// script of Style, only the template called Name when Name is given, each
// beside the version in use of its stored script (ScriptName's when both
// names are given). With none the user is told so. True when the user
// confirmed one; the outputs are then the chosen template's (every output
// is set whatever the answer, empty without a row). Nothing for a blank
// TemplatesText; false, with the reason shown, when the script subsystem
// cannot tell the versions.
bool SelectScriptTemplate(const QString &ScriptName, const QString &Style, const QString &TemplatesText, QString &Name,
                          QString &Link, QString &Category, QString &Description, QString &TemplateVersion,
                          QString &CurrentVersion, QString &RequiredScripts);
// The templates of TemplatesText whose names are in the comma list
// RequiredNames (any letter case), each ticked when its stored script is
// missing or older; the user ticks the ones to install. Selected := one
// "name=style;category;description;link;template version;current version"
// line per ticked row, whatever the answer. True when confirmed; with no
// such template the user is told so and the answer is false.
bool SelectRequiredTemplates(const QString &TemplatesText, const QString &RequiredNames, QString &Selected);
// Whether a template of TemplateStyle suits a script of Style (one of the
// script styles, any letter case): a "Screen Data", "Custom Data Screen",
// "Edit View" or "Web Service" script only a template of exactly its
// style, any other style every template not of those four.
bool IsTemplateStyleOffered(const QString &Style, const QString &TemplateStyle);
// Any template when Name is blank, else only the one of exactly that name.
bool IsTemplateNameOffered(const QString &Name, const QString &TemplateName);
// The columns of TableName without the system columns; FieldName := the
// chosen one (empty on cancel).
void SelectFieldName(const QString &TableName, QString &FieldName);
// The domain lists of the edit repository (its items tagged 4000) with
// their values; DomainName := the chosen domain (empty on cancel).
void SelectDatabaseDomain(QString &DomainName);
// The allowed values of the additional field FieldName of ModuleName (its
// ADDFIELDVALUES, one per line) under "Select a Value"; Value := the chosen
// one, unchanged on cancel. Nothing unless both names are given.
void SelectAdditionalFieldValue(const QString &ModuleName, const QString &FieldName, QString &Value);
// The records a scanned or typed Code matched: Candidates holds one
// "TABLE=identifier" per line (ITEMMASTER, INVENTORY or DESCRIPTORMASTER; an
// identifier's part before "|" is the record's SYSUNIQUEID). Result := the
// chosen row's table, "=" and its bar-code identifier (ReturnBarcodeID) or
// its SYSUNIQUEID; empty on cancel.
void SelectFromMultipleMatches(const QString &Candidates, const QString &Code, bool ReturnBarcodeID, QString &Result);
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
