#pragma once
// The columns of the Types editor's list grid and the rows of its vertical
// grid, made from a type's positional lists of captions and editor
// specifications (typecatalogue.h), one entry per field of the dataset.
//
// Editor definition grammar (items separated by ";"):
//   "NONE"                    the field type's editor
//   "READONLY"                the field type's editor, read-only
//   "Repositry;X;0"           the drop-down X of the edit repository
//   "Repositry;X;1;N"         a lookup button for lookup number N (the tag)
//   "Repositry;X;2"           the image drop-down X (list grid only)
//   "T;COLUMN;CONDITION"      a drop-down of the values of COLUMN of table T
//                             that meet CONDITION (any other first item)
// A few captions choose a button editor by themselves (file names, the
// computer name, a default value, a layout, a resource name).
//
// What a column's button does is recorded on the column (or row) as its
// ButtonAction; the editor window runs it (typebuttons.h).

#include <QString>
#include <QStringList>

class QObject;

namespace db {
class DataSet;
}

namespace ui {
class TDBVerticalGrid;
class TGridDBTableView;
}

namespace setup {

struct EditorSpec {
    enum class Kind {
        Missing,            // no entry for the field
        None,               // "NONE"
        ReadOnly,           // "READONLY"
        RepositoryDropDown, // "Repositry;X;0"
        RepositoryLookup,   // "Repositry;X;1;N"
        RepositoryImages,   // "Repositry;X;2"
        RepositoryOther,    // "Repositry" with another kind: the field's editor
        TableValues,        // any other first item
    };
    Kind kind = Kind::Missing;
    QString item;       // the repository item, or the table of TableValues
    int lookupNumber = 0;
    QString valueColumn; // TableValues
    QString condition;   // TableValues
};
EditorSpec ParseEditorSpec(const QString &Spec);

// What pressing a column's or row's button does.
enum class ButtonAction {
    None,
    Lookup,          // the pick list of the lookup number in the tag
    TypeButton,      // the type's own button rule (TempOnButtonClick)
    ComputerBrowser, // choose a computer's name
};
ButtonAction ButtonActionOf(const QObject *ColumnOrRow);
// The lookup's parameter source written as "DS1;dataset;field;", blank
// when the lookup takes none.
QString ButtonCaptionOf(const QObject *ColumnOrRow);

struct TypeColumnsSpec {
    int TypeNumber = -1;
    QStringList ColumnCaptions;
    QStringList ColumnEditors;
    bool ColumnFilteringAndSorting = false;
};

// Builds the list grid's columns over the view's (open) dataset; nothing
// when the view has columns already. Returns the width the visible columns
// take (plus the grid's margin), for the window to widen to.
int BuildListGridColumns(ui::TGridDBTableView &View, db::DataSet &DataSet, const TypeColumnsSpec &Spec);
// Builds the vertical grid's rows; nothing when it has rows already.
void BuildVerticalGridRows(ui::TDBVerticalGrid &Grid, db::DataSet &DataSet, const TypeColumnsSpec &Spec);

} // namespace setup
