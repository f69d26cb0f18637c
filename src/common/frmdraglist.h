#pragma once
// The drag-and-drop list: one small window, on top of the others, listing
// records of one table (the active items, by default) to search, select
// several of and drag onto a document's lines grid. The view's tag tells
// the drop side which column holds the code.

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace db {
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TGrid;
class TGridDBTableView;
}

namespace common {

class TfrmDragList : public QWidget {
    Q_OBJECT
public:
    TfrmDragList();
    ~TfrmDragList() override;

    ui::TGrid *ListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    db::SqlDataSet *qrySearch_ = nullptr;
    QCheckBox *cbxFilter = nullptr;
    QLabel *lblSearch = nullptr;
    ui::TButtonEdit *GridSearch = nullptr;

    // The columns' captions kept by position, and given back after the
    // screen filter reopened the list.
    Q_INVOKABLE void SaveCaptions();
    Q_INVOKABLE void ReApplyCaptions();
    void RunSearch();
    // Unchecked: rows in slices, no sorting, filtering or footer; checked:
    // every row, sorting and filtering, the footer counting the rows.
    void cbxFilterClick();

    QString TableName;
    QString Condition;
    QString Order;
    QString FieldList;
    bool AllowColumnFiltering = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
    QStringList m_captions;
};

// Opens the list (or brings the open one to the front, ignoring the
// arguments): the table and every field are checked against the catalogue
// first, and a name it lacks is refused with a message naming it.
void ShowDragList(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                  const QString &ColumnCaptions, const QString &KeyFieldNames, const QString &Caption,
                  const QString &Condition, const QString &Order, bool AllowColumnFiltering, int ViewTag);
// The open list, or null.
TfrmDragList *DragList();
// The open routine ShowDragList, with its arguments in the routine's order.
void RegisterDragList();

} // namespace common
