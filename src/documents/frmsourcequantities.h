#pragma once
// "Source Quantities": a line's quantity split over the sources that supply
// it (stock, a purchase order and so on). The rows are edited in a copy and
// written back together only when they add up to the line's quantity, so a
// split that no longer adds up is never stored, not even in part.
//
// The source kind says whose rows: 0 a job line's (JOBLINESOURCE), 1 an
// assembly line's (ASSEMBLYLINESOURCE), 2 a sales line's
// (SALESLINESOURCE), 3 a job kitset content's (JOBLINECONTENTSSOURCE).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace documents {

class TfrmSourceQuantities : public QDialog {
    Q_OBJECT
public:
    TfrmSourceQuantities(const QString &Code, const QString &Description, int Kind, qint64 OwnerId, double LineQty,
                         QWidget *parent = nullptr);

    QLineEdit *edtLineCode = nullptr;
    QLineEdit *edtLineDescription = nullptr;
    QLineEdit *edtLineQty = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    db::MemTable *tblBatchLists_ = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    void FormShow();
    void btnCreateClick();
    int m_kind;
    qint64 m_ownerId;
    double m_lineQty;
    bool m_shown = false;
};

// Opens the dialog over the source rows of the owner (a line's or a
// content's SYSUNIQUEID) of the kind; nothing when it is open already
// (brought to the front). The callers re-read their source rows after.
void ShowSourceQuantities(const QString &Code, const QString &Description, int Kind, qint64 OwnerId, double LineQty);
// The dialog while it is open (tests answer it).
TfrmSourceQuantities *frmSourceQuantities();

// The open routines of the line dialogs: "ShowSourceQuantities",
// "ShowAlternateItems", "ShowInventoryDetails" (and its older name
// "ShowInventoryDetailsInquiry") and "ShowProductQuestionAnswers".
void RegisterLineSourceDialogs();

} // namespace documents
