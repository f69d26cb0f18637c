#pragma once
// Questions to the company database's own catalogue, and the small routines
// that take a dataset's SQL text apart for the search and filter features.

#include <QString>

namespace db {
class DataSet;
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

} // namespace core
