#pragma once
// The lookup catalogue: what every lookup number of the system lists.
//
// A field whose value is a code of another table carries a lookup number in
// the tag of its grid column, vertical-grid row or button edit: 0 for none,
// 1000 to 1264 for the plain lookups, 3000 to 3035 for those that need one
// parent value (the warehouse of a location, the item of a batch). The same
// number chooses the pick list, the validation rule of a typed value
// (lookupvalidation.h) and the auto-complete list (lookupstrings.h).
//
// The catalogue is data, one table keyed by number (lookupcatalogue_data.inc
// and lookupcatalogue_params.inc): later subsystems only consult it. Numbers
// without an entry (1024, 1050, 1051, 1076, 1102, 1215 to 1219, any number
// outside the ranges) answer null and open nothing.
//
// Parameters. A condition never holds a value pasted into its text: the
// parent value of a parameterised entry is the named parameter :PARAMONE
// (kLookupParamOne), and the point-of-sale site of lookup 1139 is
// :POSSITENAME (kLookupPosSiteParam). LookupStatementParams gives the values
// to bind for an entry.

#include "core/fieldlookups.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace common {

// How a number is answered. Everything but PickList is a dialog of its own
// that the pick-list code opens by kind; the entry still carries the title
// and, for FieldName and ViewOnly, the table.
enum class LookupKind {
    PickList,             // the searchable pick list over the entry's table or statement
    ScriptDefined,        // 1149: the simple inquiry over the statement a script set
    QueryBuilder,         // 1153: the query builder on the caller's statement ("[blank]" for an erased one)
    SystemAction,         // 1175: the system action picker (category ";" caption)
    ConditionType,        // 1191: the condition-type picker over LookupIndexes (-1 when cancelled)
    FieldName,            // 1204-1207, 1211-1214, 1224-1226, 1253: the columns of TableName
    SystemActionOrOutput, // 1254: the system action or output picker (category|action|type)
    ViewOnly,             // 3014: the entry's rows shown for viewing only; nothing is returned
};

// Variants of the two numbers that have two entries. FindLookupEntry with a
// blank variant gives the first one listed: the customer e-mails for 1152,
// the job orders without quotes for 1193.
inline const QString kLookupVariantCustomer = QStringLiteral("Customer");  // 1152, answer "Customer"
inline const QString kLookupVariantSupplier = QStringLiteral("Supplier");  // 1152, any other answer
inline const QString kLookupVariantQuoteCosts = QStringLiteral("QuoteCosts"); // 1193 when JobQuoteCostsAllowed()

// The parameter names the conditions and statements use.
inline const QString kLookupParamOne = QStringLiteral("PARAMONE");
inline const QString kLookupPosSiteParam = QStringLiteral("POSSITENAME");

// One entry of the catalogue. Every text may be blank.
struct LookupEntry {
    // The lookup number (the tag of the field).
    int Number = 0;
    // Blank, or which of the two entries of 1152 and 1193 this is (above).
    QString Variant;
    LookupKind Kind = LookupKind::PickList;
    // True for the entries of the parameterised catalogue (3000 to 3035 and
    // the narrower lists of 1003, 1011 to 1014 and 1112); their conditions
    // or statements name :PARAMONE.
    bool Parameterised = false;
    // The name shown to users in LookupIndexes; blank where the number has
    // none there.
    QString Name;
    // The dialog caption.
    QString Title;
    // The table or view the list reads; for a statement, the table(s) it
    // reads (a comma list when it joins several; blank when it reads a
    // procedure); for FieldName the table whose columns are listed.
    QString TableName;
    // The comma list of columns shown, as written (blanks after commas
    // kept). Blank for a statement entry.
    QString FieldList;
    // One caption per column, comma separated with a trailing comma where the
    // catalogue has one; an empty item leaves the column's own label. For a
    // statement, one per column of the statement.
    QString ColumnCaptions;
    // "T" or "F" per column in the same layout; "F" hides the column. Blank
    // means every column shows.
    QString ColumnFlags;
    // The fixed SQL condition of the list, without WHERE; may name the
    // parameters above. Blank for none and for statement entries (their
    // condition is inside the statement).
    QString WhereClause;
    // The SQL order, without ORDER BY; blank for none.
    QString OrderClause;
    // The field whose value the pick returns; several separated by ";"
    // return each value followed by ";". Blank for the special kinds and
    // for ViewOnly.
    QString ReturnFields;
    // The key of the grid rows: SYSUNIQUEID unless the entry says otherwise
    // (statements that do not deliver SYSUNIQUEID use their returned column).
    QString KeyFieldNames;
    // A complete statement that replaces table, columns, condition and
    // order; its own WHERE, ORDER BY and GROUP BY apply.
    QString SelectSQL;
    // "Items", "Descriptors" or "Labour Codes": the module whose user-defined
    // fields are appended to the list; blank for none.
    QString AdditionalFieldsModule;
};

// Every entry of the plain catalogue (1000 to 1264) in ascending number,
// the two entries of 1152 and of 1193 in their listed order. 1068, 1086 and
// 1116 share one entry (the active cost centres): the three rows carry the
// same list under their own numbers and names.
const QList<LookupEntry> &LookupEntries();
// Every entry of the parameterised catalogue in ascending number.
const QList<LookupEntry> &ParamLookupEntries();

// The plain entry of the number (and variant), or null when it has none.
const LookupEntry *FindLookupEntry(int Number, const QString &Variant = QString());
// The parameterised entry of the number, or null when it has none.
const LookupEntry *FindParamLookupEntry(int Number);

// The entry a plain pick of 1193 uses now: the variant with quotes when the
// job rules allow quote costs. For any other number FindLookupEntry(Number).
const LookupEntry *CurrentLookupEntry(int Number);
// JOBRULES.ALLOWQUOTECOSTS (false when the rules row is missing).
bool JobQuoteCostsAllowed();

// The items of the LookupIndexes list, each "number;name;category": the
// editor kinds (2001-2007 "Editor", 3000 "CheckList (From Table)", 4000
// "CheckList (From Domain)", 5000 "User Defined Lookup" "Lookup", 6000
// "User Defined Combo Values"), then every named lookup in ascending number
// with category "Lookup" (1076 "Contract Number" included, although it has
// no entry).
QStringList LookupIndexes();

// The columns of a pick list as the dialog reads them: without a statement,
// when FieldList does not contain "SYSUNIQUEID" (exact case), "SYSUNIQUEID,"
// is put in front of it, "F," in front of the flags and "ID," in front of the
// captions, so that the key is read but never shown. ExtraFields (the
// module's user-defined columns, a comma list) are appended with their
// captions and "T" flags when given.
struct LookupColumns {
    QString FieldList;
    QString ColumnFlags;
    QString ColumnCaptions;
};
LookupColumns LookupListColumns(const LookupEntry &Entry, const QString &ExtraFields = QString(),
                                const QString &ExtraCaptions = QString());

// The list statement of a pick list: the entry's statement as it is, or
// "Select " + the fields of LookupListColumns + " from " + table, with
// "\nwhere " + condition and "\n Order By " + order when the entry has them.
// The statement's named parameters take LookupStatementParams.
QString LookupListStatement(const LookupEntry &Entry, const QString &ExtraFields = QString());

// The values of the named parameters that the entry's condition or
// statement uses: PARAMONE := ParamOne (as given, also when empty),
// POSSITENAME := the signed-in user's point-of-sale site.
core::SqlParams LookupStatementParams(const LookupEntry &Entry, const QString &ParamOne = QString());

} // namespace common
