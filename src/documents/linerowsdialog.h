#pragma once
// What the dialogs over an order line's breakdown rows share ("Line Qty
// Dimensions", "Line Freight"): the grid of the rows, the buttons Add,
// Save, Cancel and Delete enabled by the rows' state, the update button
// (F12) that stores a row being typed and closes with the result taken,
// "Close", the question about a pending change on closing, and the window
// size and grid layout kept under the dialog's store name.
//
// A dialog builds its own fields around the grid and its rows' dataset:
//
//     addRowsGrid(layout);        // cxGrid1 / DBView
//     setRows(qryRows_);          // the rows the buttons act on
//     addRowButtons(layout);      // the strip; the stored size restored

#include <QDialog>

class QBoxLayout;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TAction;
class TActionList;
class TGrid;
class TGridDBTableView;
}

namespace documents {

class TLineRowsDialog : public QDialog {
    Q_OBJECT
public:
    // The user chose the update action.
    bool accepted() const { return m_accepted; }

    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    ui::TActionList *MasterActions = nullptr;
    ui::TAction *acAdd = nullptr;
    ui::TAction *acSave = nullptr;
    ui::TAction *acCancel = nullptr;
    ui::TAction *acDelete = nullptr;
    ui::TAction *acUpdate = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    TLineRowsDialog(const QString &Name, const QString &Caption, const QString &StoreName,
                    const QString &UpdateCaption, QWidget *parent);

    void addRowsGrid(QBoxLayout *Layout);
    void setRows(db::SqlDataSet *Rows);
    void addRowButtons(QBoxLayout *Layout);
    // Add appends a row only while this holds (the line's code exists).
    virtual bool canAddRows() const = 0;
    // Once, when the dialog is first shown: the rows read.
    virtual void FormShow() = 0;
    // While browsing Add is on, Save and Cancel off and Delete on only with
    // rows; while a row is typed Add, Save and Cancel are on, Delete off.
    void updateActions();

    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    // Pending changes asked about ("Do you wish to save pending
    // changes?"); false while a refused post keeps the row in edit.
    bool settlePending();
    db::SqlDataSet *m_rows = nullptr;
    QString m_store;
    bool m_accepted = false;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace documents
