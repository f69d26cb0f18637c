#pragma once
// "Purchase Requirements Split": one replenishment requirement replaced by
// several, each with its own supplier and quantity.

#include "inventory/requiredorderrules.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace inventory {

class TfrmPurReqSplit : public QDialog {
    Q_OBJECT
public:
    // Requirement: the list row being split.
    TfrmPurReqSplit(db::DataSet &Requirement, QWidget *parent = nullptr);
    ~TfrmPurReqSplit() override;
    // Adds a split row as the requirement's copy without supply choices.
    void AddRow();
    // Replaces the requirement by the split rows; true when done.
    bool AcceptSplit();

    db::MemTable *tblSplit_ = nullptr;
    ui::TGrid *gridSplit = nullptr;
    ui::TGridDBTableView *DBViewSplit = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void reject() override;

private:
    void updateButtons();
    qint64 m_requirementId = 0;
};

// Shows the dialog on the list's current row; true when the split was
// accepted. Nothing while a split dialog is open.
bool SplitPurchaseRequirement(db::DataSet &List);

} // namespace inventory
