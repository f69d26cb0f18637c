#pragma once
// Field tags in the texts users write for the system to show or send (the
// pop-up message of a code, e-mail subjects and bodies): "[NAME]" takes the
// value of a field of the current record, "[SYS_NAME]" a company setting,
// and "[SELECT …]" the first value of a small select of its own. A tag may
// write its content in double quotes ("[\"NAME\"]").

#include <QString>
#include <QVariant>

namespace db {
class DataSet;
class Query;
}

namespace common {

// The content of a tag ("[" up to and including "]"): every "SYS_" (any
// case) removed when the tag holds "SYS_", then the text between the first
// double quote and the closing quote, or else between "[" and "]".
QString GetTagContent(const QString &Tag);

// FieldList becomes the comma list of the contents of the tags of Text that
// are columns of Table; true when there are any, or when Text holds a
// select tag. A blank Text gives false and leaves FieldList as it was.
bool ListTableFieldTags(const QString &Table, const QString &Text, QString &FieldList);

// Runs the stored select of a select tag on the company's read-only read
// transaction, every parameter bound from the same-named field of
// ParamDataSet: the first column of the first row as text, empty when no
// row comes back. Only one SELECT is run: a statement of another kind, or
// a text holding a second statement, is refused (db::UsageError) before
// anything runs, and so is a parameter that ParamDataSet cannot supply.
QString RunTagSelect(const QString &Statement, db::DataSet *ParamDataSet);

// What becomes of a select tag that is refused or fails: the error goes on
// to the caller, or the tag is left out of the text.
enum class SelectTagFailure { Raise, LeaveOut };

// Text with every tag replaced by its value for the current row of an
// executed select (Query: null, or not executed, for none, when every
// field tag names no field); with EveryRow, once for each row from the
// current one to the last, the results joined with nothing between them.
// A tag naming no field or setting shows as "Invalid Field(NAME)"; a field
// on a currency domain shows as money. A "[" never closed drops the rest.
QString ExpandFieldTags(db::Query *Query, const QString &Text, bool EveryRow, db::DataSet *ParamDataSet,
                        SelectTagFailure Failure = SelectTagFailure::Raise);
// The same against the current record of a dataset (EveryRow: from its
// first record to its last).
QString ExpandFieldTags(db::DataSet *DataSet, const QString &Text, bool EveryRow, db::DataSet *ParamDataSet);

// A stored message of a record: the tags of Text that are columns of Table
// filled from the row whose KeyField equals KeyValue, its select tags run
// with parameters from ParamDataSet; Text as it is when it holds neither.
QString ExpandRecordTags(const QString &Table, const QString &KeyField, const QVariant &KeyValue, const QString &Text,
                         db::DataSet *ParamDataSet, SelectTagFailure Failure = SelectTagFailure::Raise);

} // namespace common
