#pragma once
// The one small list of output definitions from which any report or view
// is run, or a report layout opened for editing, without the menus: the
// definitions of one output type grouped by category, the chosen row handed
// to RunOutputByName with the level it was listed under.

#include <QDialog>
#include <QModelIndex>
#include <QTreeView>

#include <functional>

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace db {
class SqlDataSet;
}

namespace reporting {

class TDataSource;

inline const QString kCompanyLayoutsOnlyNote = QStringLiteral("Note: Only company level report layouts can be edited");

// The list's view: category rows hold the definitions under them, always
// expanded; a category row can be neither focused nor selected, so the
// focus only ever rests on a definition (mouse, keys and typed search
// alike).
class TOutputListView : public QTreeView {
    Q_OBJECT
public:
    explicit TOutputListView(const QString &Name, QWidget *Parent = nullptr);
    std::function<bool(const QModelIndex &)> canFocusRecord;
    std::function<bool(const QModelIndex &)> canSelectRecord;
    void keyboardSearch(const QString &search) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool focusable(const QModelIndex &index) const;
    // The nearest definition row from Index in the direction Step (1 down,
    // -1 up); invalid when there is none that way.
    QModelIndex definitionFrom(QModelIndex index, int step) const;
};

class TfrmOutputListing : public QDialog {
    Q_OBJECT
public:
    // The view's columns.
    enum Column { colName = 0, colLevel = 1 };

    TfrmOutputListing(int OutputType, bool EditMode, QWidget *Parent = nullptr);

    db::SqlDataSet *qryMaster_ = nullptr;
    TDataSource *dsList = nullptr;
    QWidget *ListGrid = nullptr;
    TOutputListView *DBView = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnRun = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void btnRunClick();
    void btnCloseClick();
    void DBViewCellDblClick(const QModelIndex &Index);
    bool DBViewCanFocusRecord(const QModelIndex &Index) const;
    bool DBViewCanSelectRecord(const QModelIndex &Index) const;

    int outputType() const { return m_outputType; }
    bool editMode() const { return m_editMode; }
    QStandardItemModel *listModel() const { return m_model; }
    // The category rows' texts, and the definitions' names under one.
    QStringList categories() const;
    QStringList namesIn(const QString &Category) const;
    // The model index of the definition of that name and level; invalid
    // when it is not listed.
    QModelIndex definitionIndex(const QString &Name, const QString &Level) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    int m_outputType;
    bool m_editMode;
    bool m_shown = false;
    QStandardItemModel *m_model = nullptr;
};

// Opens the list modally for that output type (0 reports, 1 views); with
// EditMode the company-level report definitions, whose layouts Run opens
// for editing. Answers 0 once the window closes.
int ShowOutputListing(int OutputType, bool EditMode);
// Registers "ShowOutputListing".
void RegisterOutputListing();

} // namespace reporting
