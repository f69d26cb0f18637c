#pragma once
// The "Customize Fields" dialog of a configurable list ("Customize
// Sorting" for a list whose columns are fixed and only the order may
// change): which of the list's table columns it shows, under which
// captions, in which order, and how it is sorted. The choice is one row per
// user and list key in LISTCONFIGURATION, stored on Save and applied to the
// calling screen at once; "Set back to Default" removes the user's row.
//
// Sort items keep their direction ("ORDERDATE DESC" is one item); fields
// are dragged from "Available Fields" to "Sort By", within "Sort By" to
// re-order, and back to remove. On the pick-list screen's lists the fields
// themselves are dragged to change the column order.

#include <QDialog>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

class QGroupBox;
class QLabel;
class QMimeData;
class QPushButton;

namespace ui {
class TGridView;
}

namespace common {

class TfrmListConfig;

// The field grid and the two sort lists hand their drags to the dialog: a
// drag carries the list it came from and the row, a drop is settled by the
// dialog at the position dropped on.
template <class View>
class TListConfigDragView : public View {
public:
    TListConfigDragView(TfrmListConfig *Owner, QWidget *parent) : View(parent), m_owner(Owner) {}

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TfrmListConfig *m_owner;
};

using TListConfigFieldGrid = TListConfigDragView<QTableWidget>;
using TListConfigSortList = TListConfigDragView<QListWidget>;

class TfrmListConfig : public QDialog {
    Q_OBJECT
public:
    // The field grid's columns.
    enum { ColField = 0, ColCaption = 1, ColShow = 2 };

    TfrmListConfig(QWidget *Form, ui::TGridView *View, QWidget *parent = nullptr);

    QGroupBox *grpFields = nullptr;
    TListConfigFieldGrid *grdFields = nullptr;
    QGroupBox *grpSort = nullptr;
    TListConfigSortList *lstAvailable = nullptr; // "Available Fields"
    TListConfigSortList *lstSortBy = nullptr;    // "Sort By"
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDefault = nullptr;
    // Moves a dragged field row 50 ms after its drop.
    QTimer tmrMoveField;

    bool orderOnly() const { return m_orderOnly; }
    QString gridKey() const { return m_key; }

    // What a drag from Source (one of the three lists) of Row carries.
    QMimeData *dragData(const QWidget *Source, int Row) const;
    bool acceptsDrag(const QMimeData *Data) const;
    // A drop on Target at Pos (in its viewport).
    void dropAt(QWidget *Target, const QMimeData *Data, const QPoint &Pos);

    // The sort items as "Sort By" holds them.
    QStringList sortItems() const;
    // "Save", "Set back to Default".
    void save();
    void setBackToDefault();

private:
    void fillFields();
    void addSortItem(const QString &Item);
    void moveFieldRow(int From, int After);

    QWidget *m_form;
    ui::TGridView *m_view;
    QString m_key;
    QString m_formName;
    QString m_formCaption;
    QString m_table;
    bool m_orderOnly = false;
    bool m_hasRow = false;
    int m_moveFrom = -1;
    int m_moveAfter = -1;
};

// Opens the dialog modally for the view of the screen it sits on; brings
// an open one to the front instead.
void CustomizeListFields(ui::TGridView *View);
// Registers the open routine "CustomizeListFields" (the view's widget).
void RegisterCustomizeListFields();

} // namespace common
