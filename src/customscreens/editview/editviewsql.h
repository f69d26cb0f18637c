#pragma once
// The statements an edit view writes its header rows and their lines
// with. The definition gives only the two selects; the view derives the
// insert, update, delete and refresh statements from them and from the
// fields the database reports, and links each line to its header through
// SYSUNIQUEID and HEADERSYSUNIQUEID. Only columns the database itself
// names as columns of the edited table are ever written: a field of
// another table, an expression and a second field of the same column are
// read-only.

#include "platform/db/dataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace db {
class Database;
class SqlDataSet;
} // namespace db

namespace customscreens {

// What a view's dataset writes with.
struct EditViewStatements {
    // The edited table as the database spells it; blank when the select's
    // first table is none of the database's (nothing is then written).
    QString table;
    // The select the dataset runs: the header's as given, the lines' with
    // the link to the header.
    QString selectSql;
    // "COLUMN=FIELD" pairs of the fields written, comma-separated, in field
    // order.
    QString columnMap;
    // Per field, in field order: the column of the table it writes, blank
    // when it writes none.
    QStringList sourceColumns;
    // The fields the statements leave out (their editors are read-only).
    QStringList readOnlyFields;
    QString insertSql;
    QString updateSql;
    QString deleteSql;
    QString refreshSql;
};

// The columns of a table that a statement may write (upper case, computed
// ones left out); an empty list when the name is no table or view of the
// database.
using EditViewColumnsOf = std::function<QStringList(const QString &Table)>;
EditViewColumnsOf EditViewTableColumns(db::Database &Database);

// The first table after FROM, as written (upper case).
QString EditViewSelectTable(const QString &SelectSql);

// The column a header field without origin stands for, by its item in the
// select list (found by its name after AS, else by Position): the word after
// the last of "cast(", "sum(", "min(", "max(", "avg(" in the item's first
// word, up to the end of the identifier. Blank when there is none.
QString EditViewSelectItemColumn(const QString &SelectSql, const QString &FieldName, int Position);

// The header's statements from its select and the fields the database
// reports for it (the dataset opened on that select).
EditViewStatements DeriveHeaderStatements(const QString &SelectSql, const QVector<db::FieldDef> &Fields,
                                          const EditViewColumnsOf &ColumnsOf);

// The lines' select with the link to the header (":SYSUNIQUEID", the
// header's key), placed before an ORDER BY.
QString LinesSelectSql(const QString &LinesSelect);
// The lines' statements from the caller's lines select (without the link)
// and the fields the database reports for the linked select. Lines fields
// write their origin only.
EditViewStatements DeriveLinesStatements(const QString &LinesSelect, const QVector<db::FieldDef> &Fields,
                                         const EditViewColumnsOf &ColumnsOf);

// --- the view's two datasets

// Both datasets: key SYSUNIQUEID with new values from the generator
// "SYSUNIQUEID" as soon as a record starts, the company's read and write
// transactions, every post committed at once, the field repository
// applied and dates shown "dd/mm/yyyy" once open, a record that re-reading
// finds deleted dropped.
void SetupEditViewDataSet(db::SqlDataSet &DataSet);
// Puts the statements on the dataset and marks the fields they leave out
// read-only.
void ApplyEditViewStatements(db::SqlDataSet &DataSet, const EditViewStatements &Statements);

// The Custom Entry view's own copy of its list keeps the master's
// conditions ("NAME=condition" lines) and parameters by name.
struct EditViewSavedSelection {
    QStringList conditions;
    QList<QPair<QString, QVariant>> params;
};
EditViewSavedSelection SaveEditViewSelection(const db::SqlDataSet &List);

// The header: qryMasterEntry_ takes the list's select, the list's
// conditions and parameter values (or, when the list carries no conditions,
// the saved ones, enabled), opens, and gets its derived statements, which
// are returned.
EditViewStatements PrepareEditViewHeader(db::SqlDataSet &qryMasterEntry_, const db::SqlDataSet &List,
                                         const EditViewSavedSelection &Saved = {});
// The lines: DC_1 takes the linked select, follows qryMasterEntry_ (its
// parameter SYSUNIQUEID is the header's), opens, and gets its derived
// statements. A new line's HEADERSYSUNIQUEID is the header's SYSUNIQUEID
// before LinesNewRecord (the script's new-line event) runs.
EditViewStatements PrepareEditViewLines(db::SqlDataSet &DC_1, const QString &LinesSelect,
                                        db::SqlDataSet &qryMasterEntry_,
                                        std::function<void(db::DataSet &)> LinesNewRecord = {});

// How long the lines wait after the header stops moving before they are
// read again: DC_1.masterDelayMs once the screen is shown.
inline constexpr int kEditViewLinesDelayMs = 50;

} // namespace customscreens
