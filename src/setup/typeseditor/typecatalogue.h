#pragma once
// The catalogue of the Types editor: what each type number opens. A type is
// one code or rules table of the company database: its caption, the list
// query of its dataset, the table and key column that the dataset writes
// back to, the positional lists of column captions and editor
// notations, the company default kept in SYSTEMMASTER, and the one
// parameter of the list query where it has one.
//
// Numbers 0 to 194 are list tables (many rows, a list grid), 1000 to 1021
// one-row rules tables (one record, a vertical grid of settings). The
// catalogue is data (typecatalogue.txt, a resource of the program, one block
// per type): adding a type is adding its block there (and its validation row
// in typevalidation_data.inc when it has one). A number without a block opens
// the editor unconfigured. What differs by type beyond the data stays in
// code keyed by the type number.

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace setup {

// Where the value of the list query's one parameter comes from.
enum class TypeParameter {
    None,
    CurrentUser,     // the signed-in user's name
    ParentKeyText,   // the text the editor was opened with
    ParentKeyNumber, // that text read as a number
};

// A column locked (cannot be focused, so not edited) or opened.
struct ColumnLock {
    int Position = 0;
    bool Open = false;
    bool operator==(const ColumnLock &) const = default;
};

struct KeyColumnLocks {
    QList<ColumnLock> AtBuild{{0, false}};
    QList<ColumnLock> OnNewRecord{{0, true}};
    QList<ColumnLock> AfterSave{{0, false}};
    QList<ColumnLock> AfterCancel{{0, false}};
};

struct TypeDefinition {
    int TypeNumber = -1;
    QString Title;
    QString TableName;
    // The select of the dataset; its columns are the columns the editor
    // shows and writes, in this order.
    QString ListQuery;
    // The table's column names in the order of the list query's columns.
    QStringList ColumnNames;
    // The column that identifies a row in the generated statements.
    QString KeyColumn = QStringLiteral("SYSUNIQUEID");
    TypeParameter Parameter = TypeParameter::None;
    // The list query's parameter name, and the field a new row takes the
    // parameter's value into (so that it shows in the list it was added to).
    QString ParameterName;
    QString ParameterField;
    // One caption per column ("notvisible": bound but hidden), one editor
    // definition per column (may be shorter, or empty).
    QStringList ColumnCaptions;
    QStringList ColumnEditors;
    // The SYSTEMMASTER column of the company default, the second one (tax
    // groups: the purchase default beside the sales default), and the
    // column of the current row that Set Default copies into it.
    QString DefaultColumn;
    QString SecondDefaultColumn;
    QString DefaultSourceColumn;
    // The list-grid columns (by position) that are locked or opened when
    // the grid is built, when a new row starts, after a save and after a
    // cancel: the key, the first column, is open only while a new row is
    // entered unless the type says otherwise.
    KeyColumnLocks KeyLocks;
    // Columns kept enciphered in the table (a password): the editor's
    // dataset holds the clear text and stores the enciphered form.
    QStringList SecretColumns;
    // Users may filter and sort the list's columns.
    bool ColumnFilteringAndSorting = false;

    bool IsRulesTable() const { return TypeNumber >= 1000; }
    bool HasDefault() const { return !DefaultColumn.isEmpty(); }
};

// Every defined type, in the order of the catalogue file.
const QList<TypeDefinition> &TypeDefinitions();
// The definition of a type number, or null when it has none.
const TypeDefinition *FindTypeDefinition(int TypeNumber);

// A malformed catalogue: the message names the line.
class TypeCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads catalogue text in the format of typecatalogue.txt; throws
// TypeCatalogueError with the line number of the first fault.
QList<TypeDefinition> ParseTypeCatalogue(const QString &Text);

} // namespace setup
