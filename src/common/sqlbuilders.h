#pragma once
// The column classes the statement builders and generic writes go by, the
// builders of parameterised statements over a table's columns, and the
// generic writers that build, bind and run such a statement in one call.
//
// Every table, column and key column name is checked against the
// catalogue before it is written into a statement (core::CheckIdentifier):
// an unknown name throws "Invalid identifier: " + the name and nothing runs.
// Values always travel as parameters. The writers run on a transaction of
// their own that commits after each statement, or on the caller's
// (Transaction): one outside a unit of work is started and committed after
// each statement in the same way; inside a unit of work (db::UnitOfWork)
// the statements join the unit, the writer never commits nor rolls back,
// and an error goes to the caller, whose unit undoes all of its work.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Query;
class Transaction;
}

namespace common {

// --- column classes (names compared ignoring case)

// One of the run's computed columns (core::LoadComputedFieldNames), of any
// table.
bool IsComputedField(const QString &FieldName);
// RECID, SYSDATECREATED, SYSDATEMODIFIED and SYSUNIQUEID: the columns the
// system keeps itself.
bool IsSystemField(const QString &FieldName);
// RECID and SYSUNIQUEID.
bool IsRecordIDField(const QString &FieldName);
// SYSUSERCREATED and SYSUSERMODIFIED.
bool IsSystemUserField(const QString &FieldName);
// ExcludeList is blank, or FieldName is no item of that comma list.
bool IsFieldIncluded(const QString &FieldName, const QString &ExcludeList);

// --- builders (the statement text; they read only the column list)

// "Insert into T (A,B) Values (:A,:B)" over FieldList (a comma list) or,
// when blank, the table's columns; the columns that table computes always
// left out, the system columns unless IncludeSystemFields.
QString BuildInsertSQL(const QString &Table, bool IncludeSystemFields, const QString &FieldList);
// The same from a comma list of COLUMN=PARAM pairs ("TABLE." before a
// column is dropped); a pair without a parameter is left out.
QString BuildInsertSQLFromFieldMap(const QString &Table, const QString &FieldMap);
// "Update T set A =:PA,B =:PB where K = :OLD_K" from COLUMN=PARAM pairs.
QString BuildUpdateSQLFromFieldMap(const QString &Table, const QString &KeyField, const QString &FieldMap);
// "Update T set A =:A, B = :B" over FieldList or all the columns, with
// WithWhere followed by " where K = :OLD_K".
QString BuildUpdateSQL(const QString &Table, const QString &KeyField, const QString &FieldList, bool WithWhere);
QString BuildUpdateAllFieldsSQL(const QString &Table);
// "delete from T where K = :OLD_K".
QString BuildDeleteSQL(const QString &Table, const QString &KeyField);
// "select A, B from T" over the columns not in ExcludeList.
QString BuildSelectAllFieldsSQL(const QString &Table, const QString &ExcludeList);

// --- generic writers

// The index of the first line after Index that holds a name (text before
// its first "=" not blank); Lines.size() when none follows.
int NextNamedLineIndex(const QStringList &Lines, int Index);
// The value of the first line named Name (ignoring case) followed, each
// after a carriage return, by the lines up to the next named one; empty
// when no line has the name.
QString GetMultiLineValue(const QStringList &Lines, const QString &Name);
// Inserts one row from NAME=value entries (one a line, or separated by the
// first character of Delimiter, double quotes enclosing text that holds
// it). Date and time columns take the value as
// the workstation writes dates; others take the text. With MultiLineValues
// an entry's value goes on over the unnamed lines after it. Runs on
// Transaction (started, committed after the statement) or, when null, on
// one of its own. Returns the rows affected; 0 without doing anything for
// a blank Table or Mappings.
int InsertRecordFromMappings(const QString &Table, const QString &Mappings, db::Transaction *Transaction,
                             bool MultiLineValues, const QString &Delimiter);
// Inserts every row of MemTable into Table (BuildInsertSQL without the
// system columns), each row committed by itself: a failing row leaves the
// rows before it written (outside a unit of work). With KeepPosition the
// memory table is back on the row it was on, also after an error.
void InsertRowsFromMemData(db::DataSet &MemTable, const QString &Table, bool KeepPosition,
                           db::Transaction *Transaction = nullptr);
// "update T set F=:FV where K=:KV", both bound as text; nothing for a
// blank Field.
void UpdateFieldByKey(const QString &Table, const QString &Field, const QString &Value, const QString &KeyField,
                      const QString &KeyValue, db::Transaction *Transaction = nullptr);
// Every row of the table; nothing for a blank Field.
void UpdateColumnForAllRows(const QString &Table, const QString &Field, const QString &Value,
                            db::Transaction *Transaction = nullptr);
void SetBooleanFieldBySysID(const QString &Table, const QString &Field, bool Value, qint64 SysUniqueID,
                            db::Transaction *Transaction = nullptr);
// Empties the table.
void DeleteFromTable(const QString &Table, db::Transaction *Transaction = nullptr);
void DeleteRecordBySysUniqueID(const QString &Table, qint64 SysUniqueID, db::Transaction *Transaction = nullptr);
// Copies the additional-field columns of the row(s) with FromKeyField =
// FromKeyValue onto the row(s) with ToKeyField = ToKeyValue.
void CopyAdditionalFieldValues(const QString &Table, const QString &FromKeyField, const QString &FromKeyValue,
                               const QString &ToKeyField, const QString &ToKeyValue,
                               db::Transaction *Transaction = nullptr);
// Copies the additional-field columns of each line with FromKeyField =
// FromKeyValue onto the line IdMap names for it (lines "source=target",
// both SYSUNIQUEIDs); a line IdMap does not name is left alone.
void CopyLineAdditionalFieldValues(const QString &Table, const QString &FromKeyField, const QString &FromKeyValue,
                                   const QStringList &IdMap, db::Transaction *Transaction = nullptr);

// Runs a writer's statement. Inside a unit of work the statement joins the
// unit: nothing is committed or rolled back here and an error goes to the
// caller, whose unit then undoes all of its work. Elsewhere the statement
// is committed by itself, and rolled back when it fails. The rows affected.
int ExecuteAutoCommitted(db::Transaction &transaction, db::Query &query);

} // namespace common
