#pragma once
// The dialogs that take money on the spot (an invoice paid now, a deposit
// against an order) over a one-row copy of their caller's record: the
// fields of a declaration bound to that row, "Accept" and "Cancel". Accept
// posts the row and closes only when the dialog's refusal is blank, else it
// says why and stays open.

#include <QDialog>
#include <QString>

class QPushButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
struct GroupSpec;
}

namespace documents {

class TPaymentEntryDialog : public QDialog {
    Q_OBJECT
public:
    db::MemTable *tblPayNow_ = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // The form name and caption; the row's table is made but not yet
    // defined nor opened.
    TPaymentEntryDialog(const QString &FormName, const QString &Caption, QWidget *parent);
    // Lays the fields out over the row and connects the buttons and the
    // row's changes; called once the row is there.
    void buildFields(const ui::GroupSpec &Fields);
    // A field of the row changed (by the user or by the dialog itself).
    virtual void rowFieldChanged(const QString &Field) = 0;
    // Why the posted row may not be taken; blank when it may.
    virtual QString refusal() = 0;

private:
    void acceptRow();
};

// The dialog's row into Target's current record (appended when Target has
// none, a pending edit given up first), posted.
void TakeDialogRow(db::DataSet &Source, db::DataSet &Target);

} // namespace documents
