#pragma once
// The data-entry grid a script builds on the fly: typed columns, rows the
// script fills or the user types, shown modally in TfrmEntryGrid, with the
// script's own procedures called back as the user edits.
//
// The rows and columns belong to the script host's grid view (TableView of
// its GridViewRepository), not to the form: they last for the whole run,
// so a script may show the grid, read it, and show it again. A custom data
// screen or an edit view shows its own table view in the same form.

#include "platform/db/dataset.h"
#include "platform/script/value.h"
#include "platform/ui/dbgrid.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class TAction;
class TActionList;
} // namespace ui

namespace script {
class Engine;
}

namespace scripting {

class TDMScripter;
struct ScriptHostContext;

// Who shows the grid: the general host, a custom data screen, an edit view.
enum EntryGridHostKind { EntryGridGeneralHost = 0, EntryGridDataScreen = 1, EntryGridEditView = 2 };

// The rows of an unbound view: a memory table whose cells can be written
// on any row without moving to it, and which takes new columns while open.
class TEntryGridData : public db::MemTable {
    Q_OBJECT
public:
    explicit TEntryGridData(QObject *parent = nullptr);
    // A new column at the end, empty on every row (the one being edited too).
    void appendColumnField(const QString &Name, db::FieldType Type, int Size, int Scale);
    // Rows at the end, every cell empty, until there are Count of them; no
    // new-record values and no insert: the script's rows, not the user's.
    void growTo(int Count);
    // Writes one cell: through the field on the row being edited, straight
    // into the record on any other.
    void setCell(int Row, int Column, const QVariant &Value);
};

// The grid view of the run: the editor of the focused cell is always
// shown, Tab and Enter move to the next cell, a new row is focused on its
// first cell, leaving the grid cancels nothing. It tells its owner which
// column's editor opened, that the user started changing a cell, and which
// column took the focus.
class TEntryTableView : public ui::TGridDBTableView {
    Q_OBJECT
public:
    explicit TEntryTableView(const QString &Name, QWidget *Parent = nullptr);
    // Read only: whole rows are selected and no cell is edited.
    void setEntryReadOnly(bool ReadOnly);
    bool entryReadOnly() const { return m_readOnly; }
    // The user has changed the open cell's editor since it opened.
    bool cellEditorModified() const { return m_cellModified; }
    // Gives up the open cell's editor without writing it.
    void abandonCellEditor();
    // The focused row's place among the rows as shown (-1 none).
    int focusedRowPosition() const;

signals:
    void editorInitialised(int Column);
    void cellEditorChanged();
    void focusedColumnChanged(int Previous, int Current);

protected:
    bool edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event) override;
    void closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void currentChanged(const QModelIndex &Current, const QModelIndex &Previous) override;
    void commitData(QWidget *Editor) override;
    void rowsAboutToBeRemoved(const QModelIndex &Parent, int Start, int End) override;
    void focusInEvent(QFocusEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void markModified();
    void openCurrentEditor();
    bool m_readOnly = false;
    bool m_cellModified = false;
    bool m_removingRows = false;
};

// The general host's grid view with its rows, the state its events share
// (the new-record values, the column being edited, the event guard) and
// the handlers of those events. One per host, made on first use and freed
// with the host, which releases a form still showing it.
class TGridViewRepository : public QObject {
    Q_OBJECT
public:
    // Owned by the host's owner object, its events called on Engine.
    TGridViewRepository(QObject *Owner, script::Engine *Engine);
    ~TGridViewRepository() override;

    TEntryTableView *TableView = nullptr;
    TEntryGridData *Data = nullptr;
    QString NewRecordValues;
    int EditedColumn = -1;
    bool EventGuard = false;

    // Adds a column of the editor type (case aside; "LOOKUP" opens the pick
    // list LookupIndex) and returns its index.
    int AddColumn(const QString &Caption, int Width, const QString &EditorType, int LookupIndex);
    int ColumnCount() const;
    int RecordCount() const;
    // A cell from the script's text, adding rows up to RecordIndex first.
    // Throws script::RuntimeError for a cell that cannot exist or a text
    // the column cannot hold.
    void SetCellText(int RecordIndex, int ColumnIndex, const QString &Text);
    // The cell's value as the script reads text; empty for none.
    QString CellText(int RecordIndex, int ColumnIndex) const;
    // What the cell shows.
    QString CellDisplayText(int RecordIndex, int ColumnIndex) const;
    int FocusedRecordIndex() const;
    int FocusedRowPosition() const;
    // The focused cell's column (-1 none).
    int FocusedColumnIndex() const;

    void TableViewDataControllerAfterInsert();
    void TableViewDataControllerAfterCancel();
    void TableViewDataControllerAfterDelete();
    void TableViewDataControllerAfterPost();
    void TableViewDataControllerDataChanged();
    void TableViewDataControllerNewRecord();
    void TableViewEditing();
    void TableViewFocusedItemChanged(int Previous, int Current);
    void TableViewInitEdit(int Column);

private:
    // Runs the script's procedure of that name, when it has one, under the
    // event guard; its failure is shown and the grid goes on.
    void callScript(const QString &Name, const std::vector<script::Value> &Args);
    void setFormState();
    script::Engine *m_engine;
};

// The host's grid view (a child of its workbook owner); made when Create
// is set and there is none.
TGridViewRepository *GridViewRepositoryOf(const ScriptHostContext *Context, bool Create = true);

class TfrmEntryGrid : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntryGrid(QWidget *parent = nullptr);
    ~TfrmEntryGrid() override;

    QWidget *ListGrid = nullptr;
    QObject *ListLevel = nullptr; // caption "List"; its view is the grid's
    QLabel *pnlCaption = nullptr;
    QWidget *pnlDBButtons = nullptr;
    QPushButton *btnOK = nullptr;
    ui::TActionList *MasterActions = nullptr;
    ui::TAction *acAdd = nullptr;
    ui::TAction *acSave = nullptr;
    ui::TAction *acCancel = nullptr;
    ui::TAction *acDelete = nullptr;

    int HostKind = EntryGridGeneralHost;

    // Shows View in ListLevel (taken back, not freed, with the form).
    void AttachView(ui::TGridDBTableView *View);
    // Gives the view back to where it came from (the form keeps none).
    void DetachView();
    ui::TGridDBTableView *view() const { return m_view; }
    // The caption panel with the text, hidden when it is blank.
    void SetLabelCaption(const QString &Caption);
    // Save and Cancel while a row is being edited; Delete while there are
    // rows and none is being edited.
    void SetDataSetState();

    void acAddExecute();
    void acSaveExecute();
    void acCancelExecute();
    void acDeleteExecute();
    void btnOKClick();

private:
    // The rows of the view shown (null without one).
    db::DataSet *rows() const;
    bool rowBeingEdited() const;
    // Writes the open cell as leaving it would; false when it refused.
    bool commitCell();
    void focusGrid();
    QPointer<ui::TGridDBTableView> m_view;
    QPointer<QWidget> m_viewParent;
};

// The form of the run, or null.
TfrmEntryGrid *entryGridForm();

// Creates the form for the host kind: the general host (0) shows its own
// grid view, another kind the view it passes. A form another host kind
// has open is kept as it is.
void CreateDataEntryGrid(int HostKind, const QString &Title, int Height, int Width, bool ReadOnly,
                         ui::TGridDBTableView *HostView = nullptr);
// Shows the form modally and releases it; true when it was closed with OK.
bool ShowDataEntryGrid();
// Presses OK of the form when it exists.
void ConfirmDataEntryGrid();
// Closes the form (not OK) when it exists.
void CancelDataEntryGrid();
// The form's caption panel, when the form exists.
void SetLabelCaption(const QString &Caption);
// Frees a form still left (its view is taken back first).
void ReleaseDataEntryGrid();

// The form's messages.
inline const QString kEntryGridDeleteQuestion = QStringLiteral("Are you sure you wish to delete this Record?");

} // namespace scripting
