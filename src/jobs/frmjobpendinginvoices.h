#pragma once
// "Job Pending Invoices": the jobs with something to invoice up to a date,
// one row per job with its order value, what was invoiced so far and what
// is pending, split into approved and un-approved, chargeable and
// non-chargeable values. When the company asks for approval before job
// invoicing (JOBRULES.PENDINGINVOICEAPPROVALS) the user ticks, per job, the
// schedule rows or the actual entries that may be invoiced; the invoice
// run and the job's own invoicing then take only ticked lines. A tick is
// the only thing the screen writes, one row at a time.

#include "platform/ui/screenform.h"

#include <QDate>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace db {
class MemTable;
class SqlDataSet;
}

namespace ui {
class TAction;
class TGrid;
class TGridDBTableView;
class TTypedDateTimeEdit;
}

namespace jobs {

class TfrmJobPendingInvoices : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmJobPendingInvoices(QWidget *parent = nullptr);

    // The rules read, the date set to today and the list built.
    void FormShow();
    // Reads the view up to the date into tblList_, back on the job that
    // was current when it is still listed.
    void BuildList();
    // The detail page of the current job, its grid the one its invoice
    // style is invoiced from.
    void ShowDetail();
    // Ticks (or clears) every row of the detail shown, each posted, and
    // returns to the row that was current.
    void ApproveAllLines(bool Approve);
    QDate upTo() const;
    QString currentOrderNumber() const;
    bool approvalsRequired() const { return m_approvals; }

    db::MemTable *tblList_ = nullptr;
    db::SqlDataSet *qryPendingList_ = nullptr;
    db::SqlDataSet *qrySchedule_ = nullptr;
    db::SqlDataSet *qryActualEntries_ = nullptr;
    QLabel *lblUpTo = nullptr;
    ui::TTypedDateTimeEdit *dteUpTo = nullptr;
    QPushButton *btnRefresh = nullptr;
    ui::TGrid *cxGridList = nullptr;
    ui::TGridDBTableView *DBListView = nullptr;
    QGroupBox *grpDetail = nullptr;
    ui::TGrid *cxGridSchedule = nullptr;
    ui::TGridDBTableView *DBScheduleView = nullptr;
    ui::TGrid *cxGridActuals = nullptr;
    ui::TGridDBTableView *DBActualsView = nullptr;
    ui::TAction *acApproveAll = nullptr;
    ui::TAction *acUnApproveAll = nullptr;
    QPushButton *btnApproveAll = nullptr;
    QPushButton *btnUnApproveAll = nullptr;
    QToolButton *btnRelated = nullptr;
    QPushButton *btnReports = nullptr;
    QMenu *pumnuJobPendingInvoicesReports = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override {}
    void acDeleteExecute() override {}
    void acSaveExecute() override;
    void acCancelExecute() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop(QWidget *Strip);
    void buildListPage();
    void buildDetailPage();
    void buildRelated();
    void upToTyped();
    void upToLeft();
    void applyApprovalRule();
    void openDetail();
    // Posts both detail datasets; false when a post was refused.
    bool postDetails();
    void listShownAgain();
    bool scheduleStyle() const;
    db::SqlDataSet *shownDetail() const;
    bool m_approvals = false;
    bool m_shownOnce = false;
    bool m_tickChanged = false;
    QDate m_builtFor;
    QString m_detailOrder;
};

// "ShowJobPendingInvoices": the open screen brought to the front, or a new
// one opened (not modal).
void ShowJobPendingInvoices();
void RegisterJobPendingInvoiceScreens();

} // namespace jobs
