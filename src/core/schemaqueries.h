#pragma once
// Questions to the company database's own catalogue, and the small routines
// that take a dataset's SQL text apart for the search and filter features.

#include <QString>
#include <QSet>
#include <QStringList>

namespace db {
class DataSet;
class Database;
enum class FieldType;
enum class StatementKind;
}

namespace core {

// The allowed values of a domain's CHECK (VALUE in ('A','B')) rule as a
// comma text of double-quoted values; empty, with an error message (none in
// queue mode), when the domain does not exist.
QString GetDomainCheckValues(const QString &DomainName);

// The domain of a column (trimmed); empty when the column is not found.
QString GetFieldDomain(const QString &Table, const QString &Field);
// True when the column is a segment of a unique index of the table.
bool IsUniqueIndexField(const QString &Table, const QString &Field);
// The first column of the table's unique indices that is neither
// SYSUNIQUEID nor SYSUNIQUEKEY; empty when there is none.
QString GetUniqueKeyField(const QString &Table);
// A view of that name exists (false at once for a name with "," or of 32
// characters or more).
bool IsView(const QString &Name);
// Table + "_CRVIEW", upper-cased: the table's cross-reference view.
QString GetCrossReferenceViewName(const QString &Table);
// The advanced search: the rows of the dataset's first table whose
// cross-reference text contains SearchText, as a comma text of
// KEYFIELD=value items (TABLE.KEYFIELD=value when the select names
// several tables). Empty unless the company option ADVANCEDSEARCH is on,
// the dataset's owner is not "ReportData", the text is not blank and the
// view exists. The text is a bound parameter.
QString FindCrossReferenceMatches(db::DataSet &DataSet, const QString &SearchText);

// A searched text as a statement's parameter: ":Name" cast to a VARCHAR
// that holds the text as typed and as it upper-cases ("ß" becomes "SS"),
// so that neither the column it is compared with nor an upper-casing of it
// can make it too long. CONTAINING ignores case by itself.
QString SearchTextParameter(const QString &Name, const QString &Text);
// The same upper-cased in the statement, by the database's own rule: the
// one upper(column) follows (it leaves "ß" as it is, where Qt writes "SS"),
// so a key compared ignoring case is found whatever letters it holds.
QString UpperSearchTextParameter(const QString &Name, const QString &Text);

// The table list after FROM, upper-cased (a table's alias left out; two
// tables written "A, B" give "A,B"). A FieldsClause holding "FROM" (a
// sub-select) is removed from the text first.
QString GetFromClauseTable(const QString &SQL, const QString &FieldsClause);
// The first table (FirstOnly) or the comma text of all tables of an SQL
// dataset's select; empty when none is found.
QString GetDataSetTableName(db::DataSet &DataSet, bool FirstOnly);
// The condition part of a select (from its first WHERE), less "Order By "
// + OrderClause and "Group By " + GroupByClause; with KeepWhereWord the
// word WHERE stays at its start.
QString GetWhereClause(const QString &SQL, const QString &OrderClause, const QString &GroupByClause,
                       bool KeepWhereWord);
// Word occurs in Text (ignoring case) followed by a blank or the end.
bool ContainsKeyword(const QString &Text, const QString &Word);

// True when FieldName is a column of Table (compared ignoring case).
bool FieldExists(const QString &Table, const QString &FieldName);

// 9 for an integer column; the character length of a text column, the
// scale of a fixed-point one, 0 for any other. Only the column's
// description is read: the statement is prepared, never run.
int GetFieldSize(const QString &Table, const QString &Field);
// The type of the column, from the prepared statement's description.
db::FieldType GetFieldDataType(const QString &Table, const QString &Field);
// The view's source holds neither "GROUP BY" nor "CASE WHEN" (a name that
// is no view gives true; false at once for the names IsView refuses).
bool IsSimpleView(const QString &Name);
// The names the viewers ask by: IsDatabaseView is IsView; ViewAllowsSearch
// reads the view's source (RDB$VIEW_SOURCE) and is false when it holds
// "GROUP BY" or "CASE WHEN" (and for the names IsView refuses), true
// otherwise.
bool IsDatabaseView(const QString &Name);
bool ViewAllowsSearch(const QString &Name);
// The expression a result column stands for in a select's field list: the
// list is split at commas and each item at blanks; the first word of the
// first item whose last word is FieldName (ignoring case; a last word
// "TABLE.FIELD" counts by its part after the ".") is the answer, else
// FieldName itself.
QString GetFieldSourceExpression(const QString &FieldList, const QString &FieldName);
bool StoredProcedureExists(const QString &Name);
// The output parameter names of a stored procedure, comma-separated, in
// their order (RETURN_SPOUTPUTS).
QString GetStoredProcOutputParams(const QString &ProcedureName);
// SQL holds "WHERE" followed by a blank or a line break (ignoring case).
bool HasWhereClause(const QString &SQL);
// "Insert", "Update" or "Delete" for the statements that write; empty
// otherwise.
QString GetSQLTypeName(db::StatementKind StatementKind);

// --- identifiers spliced into SQL
// Every table, column, generator, procedure or domain name that a routine
// writes into a statement's text is first looked up in the catalogue of
// the attachment. The names are kept per attachment and read again when a
// name is missing, so objects made while the program runs are found. A
// name that is no plain identifier or not in the catalogue throws
// db::UsageError "Invalid identifier: " + the name; nothing has run then.
enum class IdentifierKind { Relation, Generator, Procedure, Domain };
// The name trimmed, as it may be spliced.
QString CheckIdentifier(db::Database &Database, IdentifierKind Kind, const QString &Name);
QString CheckIdentifier(IdentifierKind Kind, const QString &Name);
// A column of the table (a table or a view); the table is checked too.
QString CheckColumnName(db::Database &Database, const QString &Table, const QString &Column);
QString CheckColumnName(const QString &Table, const QString &Column);
// The columns of a table or view in their order (computed ones included),
// read from the catalogue afresh; the table is checked first.
QStringList GetTableColumnNames(db::Database &Database, const QString &Table);
QStringList GetTableColumnNames(const QString &Table);
// The columns that table computes (COMPUTED BY), upper case: they take no
// value in an insert. Kept from the table's last GetTableColumnNames, read
// then if there was none on this connection.
QSet<QString> GetComputedColumnNames(db::Database &Database, const QString &Table);
QSet<QString> GetComputedColumnNames(const QString &Table);
// The text a parameter is named by in a statement: a plain identifier, or
// "Invalid identifier: " + the name.
QString CheckParameterName(const QString &Name);

} // namespace core
