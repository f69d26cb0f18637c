#pragma once
// Key-based reads of single values from the company database.
//
// Business code that needs one value of one row calls these with a table, a
// column and a key. Table and column names are identifiers of the program's
// own code: they go into the statement text, so each is checked to be a plain
// identifier first (a UsageError otherwise) and can never change what the
// statement does. Every value travels as a statement parameter. Where a
// routine takes a ready "table where ..." text, that text is the caller's
// constant and any data value in it is a named parameter passed in Params.
//
// Reads run on the main data module's connection and its read transaction.
// The statement texts depend only on the names, never on the values, so the
// data layer's cache of prepared statements serves repeated calls.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace db {
class DataSet;
class Database;
class Transaction;
}

namespace core {

// Values of the named parameters of a caller's condition text.
using SqlParams = QVariantMap;

// The name unchanged when it is a plain identifier (a letter, then letters,
// digits, "_" or "$"); throws db::UsageError naming the role otherwise.
QString checkedIdentifier(const QString &name, const char *role = "name");

// The company database and its transactions where the common data
// routines run: the main data module's on its own thread, a session of the
// thread's own on any other (web requests, the queue, background posting);
// db::UsageError when there is no main data module.
db::Database &companyDatabase();
db::Transaction *companyReadTransaction();
db::Transaction *companyWriteTransaction();

// The zero date-time (30 December 1899, midnight): the "nothing found"
// result of the date-time readers.
QDateTime ZeroDateTime();
// The date-time as a day number (days since the zero date, the fraction the
// time of day).
double DateTimeToNumber(const QDateTime &value);

// --- single-key lookups: Field of the first row of Table where KeyField
// equals KeyValue. A blank KeyValue (empty after trimming) gives the empty
// result without a statement.

// Empty text for no row or a null. With RetryIgnoringCase a failed exact
// match is tried again comparing upper-cased key and column.
QString GetFieldValueByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                           const QString &KeyField, bool RetryIgnoringCase = false);
int GetIntegerFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                         const QString &KeyField, bool RetryIgnoringCase = false);
// Always retried ignoring case.
QDateTime GetDateFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                            const QString &KeyField);
bool GetBooleanFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                          const QString &KeyField);
// Never retried.
double GetFloatFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                          const QString &KeyField);
// No blank test and no retry: the value (a null QVariant for a null) when
// exactly one row matches; the boolean false for no row or several.
QVariant GetFieldVariantByKey(const QString &Table, const QString &Field, const QVariant &KeyValue,
                              const QString &KeyField);
// Field as stored for the row whose Field equals Value (Exact) or equals it
// ignoring case; Value unchanged when there is none.
QString GetKeyAsStored(const QString &Table, const QString &Field, const QString &Value, bool Exact);

// --- two-key lookups (exact, no blank test); note the argument order: both
// key columns, then both values.
double GetFloatFieldByTwoKeys(const QString &Table, const QString &Field, const QString &KeyField1,
                              const QString &KeyField2, const QVariant &KeyValue1, const QVariant &KeyValue2);
// A null QVariant for no row or a null.
QVariant GetFieldVariantByTwoKeys(const QString &Table, const QString &Field, const QString &KeyField1,
                                  const QString &KeyField2, const QVariant &KeyValue1, const QVariant &KeyValue2);

// --- readers of "select FieldName from " + FromAndWhere. FromAndWhere is a
// table name with an optional WHERE clause, constant text of the caller; its
// data values are named parameters given in Params. The field is read only
// when exactly one row comes back; otherwise the default (a one-row rules
// table with no row or several gives the default).
QString GetSQLFieldAsString(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params = {});
bool GetSQLFieldAsBoolean(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params = {});
int GetSQLFieldAsInteger(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params = {});
double GetSQLFieldAsFloat(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params = {});
QDateTime GetSQLFieldAsDateTime(const QString &FromAndWhere, const QString &FieldName,
                                const SqlParams &Params = {});

// --- lists of values, one per line, each line ending with CR LF.
// FullSQL (caller's constant text), when not blank, is run as it is and its
// first column read; otherwise Field of Table, with " where " Where and
// " Order By " OrderBy when given (Where's values in Params). MaxCount 0
// reads every row.
QString GetFieldValueList(const QString &Table, const QString &Field, const QString &OrderBy, const QString &Where,
                          const QString &FullSQL, int MaxCount, const SqlParams &Params = {});
// The values of such a list, trimmed, blank lines left out.
QStringList FieldValueLines(const QString &List);
// Every row's date of a date column as its day number in the workstation's
// number format, one per line.
QString GetColumnDateValues(const QString &Table, const QString &Field);

// --- the company settings in memory (the SYSTEMMASTER row of the main data
// module); a column it does not have is the data layer's field-not-found
// error.
bool GetSystemMasterBoolean(const QString &Column);
double GetSystemMasterFloat(const QString &Column);
int GetSystemMasterInteger(const QString &Column);
// PROPERTYTYPE of the STANDARDPROPERTIES row of that name; empty when none.
QString GetStandardPropertyType(const QString &PropertyName);

// --- copies columns of one row of Table (found by key, retried ignoring
// case) into the fields of a dataset being edited. FieldMap is a comma list
// of "SOURCECOLUMN=TARGETFIELD" pairs. ToParams writes the statement
// parameters of an SQL dataset instead of its fields. A dataset that is not
// being edited gets the message "DataSet is not in edit mode so values
// cannot be set" and no change.
void AssignFieldsFromLookup(db::DataSet &DataSet, const QString &Table, const QString &FieldMap,
                            const QString &KeyField, const QString &KeyValue, bool ToParams = false);

} // namespace core

namespace core {

// The first field of the first row of a caller's (or a layout's or a
// script's) statement, null when it gives no row. Only one SELECT is run,
// in a read-only transaction of its own, so the text can change nothing;
// any other statement throws db::UsageError ("Only a select statement can
// be run here").
QVariant GetSQLResultValue(const QString &SQL);
inline const QString kOnlySelect = QStringLiteral("Only a select statement can be run here");
inline const QString kNoStatement = QStringLiteral("There is no statement for this comparison");
inline const QString kUnknownParameter = QStringLiteral("The statement uses an unknown parameter: ");

// A stored statement checked before it runs or is saved: empty when it is
// a single SELECT (or WITH ... SELECT) whose ":NAME" parameters are all
// among Known, else the refusal (kNoStatement for a blank text, kOnlySelect,
// or kUnknownParameter and the name).
QString CheckSelectStatement(const QString &Sql, const QStringList &Known);
// The GENERALRULES columns that hold the budget comparisons' statements,
// upper case, and the parameters the dialogs give each (empty for any
// other column).
QStringList ComparisonStatementColumns();
QStringList ComparisonStatementParameters(const QString &Column);

} // namespace core
