#pragma once
// "Job Invoices": the job orders listed; for one job its retention defaults
// and invoice notes (page "Retention") and its invoices (page "Invoices"):
// a percentage schedule of planned invoices, each invoiced once,
// or the history of a job invoiced from its actual entries. A printed
// invoice is credited, an unprinted one deleted; the row's invoice printed.
// The job and its schedule are one document: the job header with the
// schedule as its line set, whose rows each commit when they are saved;
// the row's print lines and posting cost centres follow the current row.

#include "documents/documentscreen.h"
#include "platform/db/decimal.h"

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace common {
class TDBRadioGroup;
}

namespace ui {
class TAction;
class TGridDBTableView;
}

namespace jobs {

class TfrmInvoiceSchedule : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmInvoiceSchedule(QWidget *parent = nullptr);
    static documents::DocumentScreenSpec invoiceScheduleSpec();

    // The schedule and the job saved (a refused save stays where it is),
    // then the order, when one is given, on the Invoices page whatever its
    // status.
    void openOrder(const QString &OrderNumber);

    // The job's amounts, worked out for every job shown: what is still to
    // be invoiced (unscheduled, or chargeable actuals), and for actuals
    // what is not charged and what is approved of both.
    db::Money ToBeInvoicedNett;
    db::Money ToBeInvoicedNC;
    db::Money ApprovedAmount;
    db::Money ApprovedAmountNC;

    // "Create Pending Invoice": the row saved (a refused save stops), then
    // the writer under the recalculation bracket, which is closed once
    // whatever happened.
    void acCreateJobInvoiceExecute();
    // The credit or delete button, by its caption.
    void btnGenerateCreditClick();
    void acPrintExecute(int Tag);
    void btnDisplayInvoiceClick();
    void UpdateInvoiceButtons();
    // "Pre-Fill Descriptive Lines from Job Lines" and "Reset Posting Cost
    // Centres from Rules": the database rebuilds the row's print lines or
    // mapping, the screen reads them again; the button is off meanwhile.
    void btnPrefillClick();
    void btnResetCostCentreClick();

    // The pages of the job shown: its retention defaults and invoice notes
    // (the record's own page), and its invoices.
    QWidget *tsRetention = nullptr;
    QWidget *tsInvoices = nullptr;
    db::SqlDataSet *qryInvoicesSchedule_ = nullptr;
    ui::TGridDBTableView *DBScheduleView = nullptr;
    ui::TAction *acCreateJobInvoice = nullptr;
    QPushButton *btnCreateInvoice = nullptr;
    QPushButton *btnGenerateCredit = nullptr;
    QPushButton *btnDisplayInvoice = nullptr;
    QLabel *lblToBeInvoiced = nullptr;
    QLabel *lblTotalJobValue = nullptr;
    QLabel *lblNonCharge = nullptr;
    QLabel *lblApprovedCharge = nullptr;
    QLabel *lblApprovedNonCharge = nullptr;
    QList<ui::TAction *> printActions;

    // The schedule row's sub-pages.
    QTabWidget *pcInvoicePages = nullptr;
    QWidget *tsSchedule = nullptr;
    QWidget *tsInvoiceLine = nullptr;
    QWidget *tsPrintLines = nullptr;
    QWidget *tsCostCentreMapping = nullptr;
    QWidget *tsScheduleAdditional = nullptr;
    common::TDBRadioGroup *rgLinesToPrint = nullptr;
    db::SqlDataSet *qryPrintLines_ = nullptr;
    db::SqlDataSet *qryScheduleMapping_ = nullptr;
    ui::TGridDBTableView *DBPrintLinesView = nullptr;
    ui::TGridDBTableView *DBMappingView = nullptr;
    QPushButton *btnPrefill = nullptr;
    QPushButton *btnResetCostCentre = nullptr;
    QLabel *lblLinesTotal = nullptr;
    QLabel *lblBalanceTo = nullptr;
    QLabel *lblDifference = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acSaveExecute() override;
    void acDeleteExecute() override;
    void formShow() override;
    void fieldChanged(db::Field &Field) override;
    void recordShown() override;
    void statusApplied(const QString &Status) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;

private:
    void buildInvoicePages();
    void showJobInvoicesOf(const QString &OrderNumber);
    void invoicePageTurned(int Index);
    void printLineFieldChanged(db::DataSet &Row, db::Field &Field);
    void updateRowPages();
    bool mappingEditable() const;
    void rereadRow();
    // The database rebuilds a detail of the row (print lines, mapping), the
    // row saved first and the button off meanwhile; the detail read again.
    void rebuildRowDetail(QPushButton *Button, db::SqlDataSet &Rows, const std::function<void()> &Rebuild);
    int m_invoicePage = 0;
    bool m_separateIncome = false;
    bool m_turningBack = false;
    QString orderNumber() const;
    QString heldStyle() const;
    db::Money jobTotal() const;
    qint64 rowId() const;
    void calculateAmounts();
    void scheduleFieldChanged(db::DataSet &Row, db::Field &Field);
    void reopenOn(qint64 Id);
    void rereadJob();
    bool m_approvals = false;
    bool m_following = false;
    QString m_style;
};

// "ShowJobInvoices": the open screen brought to the front (pending changes
// saved) or opened, on the order when one is given.
void ShowJobInvoices(const QString &OrderNumber);
void RegisterInvoiceScheduleScreens();

} // namespace jobs
