#pragma once
// The sales invoicing screen: invoices and credits listed, opened, edited
// while "Planned", printed and e-mailed; new ones made by an invoice run.
// One screen in two modes chosen when it opens: "Batch Invoicing" and
// "Direct Invoicing". A declaration on the document screen; the database
// keeps every total, balance and status word, so the screen only reads the
// header again after it saved or printed it.
//
// Rules read when it opens: JOBRULES.PENDINGINVOICEAPPROVALS,
// SALESRULES.SPEEDENTRY and SPEEDENTRYORDERDI. The user's options
// CANNOTCHANGEORDERPRICES, ALLOWCHANGINGCUSTOMERPRICE, ALLOWSITECHANGE and
// ALLOWPRICINGMATRIXEXCLUSION apply to the line and header boxes.

#include "documents/documentscreen.h"
#include "invoicing/salescredits.h"

#include <QDate>
#include <QPointer>

class QLabel;
class QPushButton;
class QTabWidget;

namespace db {
class MemTable;
}

namespace ui {
class TPopupPanel;
}

namespace invoicing {

class TInvoiceLines;

class TfrmBatchInvoicing : public documents::TDocumentScreen {
    Q_OBJECT
    Q_PROPERTY(QString PendingCustomer READ pendingCustomer WRITE setPendingCustomer)
public:
    // In the mode the open routine asks for.
    explicit TfrmBatchInvoicing(QWidget *parent = nullptr);
    TfrmBatchInvoicing(bool DirectMode, QWidget *parent);
    ~TfrmBatchInvoicing() override;

    bool directMode() const { return m_directMode; }
    // Remembers the invoice and, once the screen shows and nothing is being
    // edited, goes to it: search cleared, "Include Fully Paid Status"
    // ticked, the list on it and "Detail" shown.
    void setInvoiceToShow(const QString &InvoiceNumber);
    void gotoInvoice();
    // The invoice the commands work on: the list's row on "List", the
    // header's elsewhere.
    QString currentInvoiceNumber() const;

    // A one-step invoicing request (the sales order and delivery screens):
    // with InvoiceAtOnce a fresh options row for that order or delivery
    // and the generator at once; else the choice first.
    void invoiceOrder(const QString &OrderNumber, bool IsCounterOrder, const QDate &Date, bool InvoiceAtOnce);
    void invoiceDelivery(int DeliveryNo, bool InvoiceAtOnce);
    // The header of an invoice or credit without an order for the billing
    // customer, in insert on "Detail" (directinvoiceheader.cpp).
    void startInvoiceWithoutOrder(const QString &Customer, bool SpecificSite, const QString &Site);
    // The billing customer the next "Add" proposes (the activity centre's
    // "New Direct Invoice"); used once.
    void setPendingCustomer(const QString &Customer) { m_pendingCustomer = Customer; }
    // Whether the run going on was started by a one-step routine with
    // invoice at once (what the generator shows when it made nothing).
    bool invoiceAtOnce() const { return m_invoiceAtOnce; }
    QString pendingCustomer() const { return m_pendingCustomer; }

    // The invoice output "Invoice" to the destination (0 the user's choice,
    // 2 print, 4 e-mail, 5 screen), then the header read again.
    void printInvoice(int Destination);
    // The delete action's caption for the invoice shown.
    void updateDeleteCaption();
    // The header rules for the header shown (also applied by applyStatus).
    void applyHeaderRules();
    // Speed entry of the lines (SALESRULES.SPEEDENTRY) and its order.
    bool speedEntry() const { return m_speedEntry; }
    QString speedEntryOrder() const { return m_speedEntryOrder; }
    void setSpeedEntryOrder(const QString &Order) { m_speedEntryOrder = Order; }

    // The Lines page (invoicelinespage.cpp).
    TInvoiceLines *Lines = nullptr;

    db::SqlDataSet *qryInvoiceGrouping_ = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryVariants_ = nullptr;
    db::SqlDataSet *qryLineProperties_ = nullptr;
    db::SqlDataSet *qryLinkedProjects_ = nullptr;
    db::MemTable *tblNewInvoice_ = nullptr;
    // The pay-now record: the invoice, its customer and balance due, and
    // the payment the dialog took.
    db::MemTable *tblPayNow_ = nullptr;
    QPushButton *btnBillingDetails = nullptr;
    QPushButton *btnFreightDetails = nullptr;
    QPushButton *btnDeliveryDetails = nullptr;
    QPushButton *btnPayNow = nullptr;
    QPushButton *btnGroupAddress = nullptr;
    ui::TPopupPanel *pnlBillingDetails = nullptr;
    ui::TPopupPanel *pnlFreightDetails = nullptr;
    ui::TPopupPanel *pnlDeliveryDetails = nullptr;
    QTabWidget *pcInvoiceTabs = nullptr;
    QWidget *tsInvoiceSources = nullptr;
    QWidget *tsHeaderAdditional = nullptr;
    QWidget *tsFinancial = nullptr;
    QWidget *tsLinkedProjects = nullptr;
    QLabel *lblMessage = nullptr;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void acSaveExecute() override;
    void formShow() override;
    void statusApplied(const QString &Status) override;
    void fieldChanged(db::Field &field) override;
    void recordShown() override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static documents::DocumentScreenSpec invoicingSpec(bool DirectMode);
    void addCommands();
    void buildPanels();
    void buildHeaderTabs();
    void buildLineEntry();
    void bindEvents();
    void beforeHeaderPost(db::DataSet &Header);
    void customerChanged(db::DataSet &Header);
    void shippingMethodChanged(db::DataSet &Header);
    void groupCustomerChanged();
    void chooseGroupAddress();
    void toggleDeliveryDetails();
    void runInvoices(bool SingleOrder, const QString &OrderNumber);
    void refreshListOnReturn();
    void storePendingLines();
    // "Pay Now": the deposit test, the dialog, the payment, and the header
    // read again.
    void btnPayNowClick();
    // The list's row of the header shown, read again by its key (when the
    // list stands on it).
    void refreshListRowOfHeader();
    // What a credit made from this screen tells it.
    class CreditTarget final : public CreditScreen {
    public:
        explicit CreditTarget(TfrmBatchInvoicing *Form) : form(Form) {}
        void ShowCredit(const QString &CreditNumber, qint64 CreditId) override;

    private:
        TfrmBatchInvoicing *form;
    };
    CreditTarget m_creditScreen{this};
    bool m_directMode = false;
    QString m_invoiceToShow;
    QString m_pendingCustomer;
    // Set by the one-step routines for the run they start, and cleared when
    // it ends.
    bool m_invoiceAtOnce = false;
    bool m_listNeedsRefresh = false;
    bool m_headerAppended = false;
    bool m_insertCancelled = false;
    bool m_copyingCredit = false;
    bool m_headerAdditional = false;
    bool m_lineAdditional = false;
    bool m_pendingInvoiceApprovals = false;
    bool m_speedEntry = false;
    QString m_speedEntryOrder;
    bool m_projectsOpened = false;
};

// The open routine behind ShowBatchInvoicing (invoicingservices.h): Mode 1
// "Direct Invoicing", else "Batch Invoicing"; an open screen comes to the
// front in its own mode and goes to the invoice.
void OpenBatchInvoicing(int Mode, const QString &InvoiceNumber);
// One-step invoicing of a sales order (a date of 0 is today) and of a
// delivery. Ignored while the screen edits something.
void InvoiceCounterOrder(const QString &OrderNumber, bool IsCounterOrder, bool DirectMode, const QDate &Date,
                         bool InvoiceAtOnce);
void InvoiceSalesDelivery(int DeliveryNo, bool InvoiceAtOnce);
bool IsBatchInvoicingOpen();
// The open screen (null when closed).
TfrmBatchInvoicing *BatchInvoicingScreen();
// Registers "ShowBatchInvoicing" and installs the invoicing host.
void RegisterInvoicingScreens();

} // namespace invoicing
