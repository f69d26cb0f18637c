#pragma once
// The supplier invoicing screen: supplier invoice batches listed, entered,
// checked against the supplier's paper invoice, approved and posted. A
// declaration on the document screen: its list with the status filter, the
// header with its charges, the supplier's values beside the batch totals
// the database keeps, the approval box and the post button, and the lines
// page with its information box, read-only lines grid and line-entry pages.
//
// Settings: PURCHASERULES.SPEEDENTRY and SPEEDENTRYORDERINV,
// PURCHASEINVOICEAPPROVALS, DEFAULTCHARGETAXCODE (the company's
// DEFAULTTAXCODE when blank), DEFAULTINVOICESTYLE; the signed-in user's
// USERMASTER.ALLOWAPPROVALS.

#include "documents/documentscreen.h"
#include "platform/db/decimal.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace purchasing {

class TInvoiceLinesPage;

class TfrmPurchaseInvoicing : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmPurchaseInvoicing(QWidget *parent = nullptr);
    ~TfrmPurchaseInvoicing() override;

    // The batch and supplier ShowPurchaseInvoicing asked for: the batch is
    // shown once the screen shows (or at once when it is open), the
    // supplier becomes the supplier of the next batch added.
    void setRequest(const QString &BatchNo, const QString &Supplier);
    void gotoRequestedBatch();
    // After a user script changed data: the list and the batch read again.
    Q_INVOKABLE void RefreshAfterScript();

    // Posts the batch shown: the question, the status change stored by the
    // database in one statement, "Posting is complete"; a refusal shows the
    // database's text and the batch as stored.
    void acPurchaseInvoicePostExecute();
    // The enabling by the batch's status, approval and lines.
    void UpdateBatchControls();
    void RecalcFreightCharge(bool TaxTyped);
    void RecalcOtherCharge(bool TaxTyped);
    void RecalcSupplierInvoiceTotals();
    // The batch's nett as the database holds it now, shown on the Lines
    // page ("Batch Nett Total").
    db::Decimal BatchNettTotal() const;

    // 'Select Receipt Batch for Matching': the receipts chosen, their open
    // lines copied into the batch in one unit of work (a refusal shows the
    // database's text and leaves the batch as it was), the last line
    // current.
    void btnSelectBatchClick();
    // 'Select All Lines' / 'De-Select All Lines': every line matched (its
    // whole receipt quantity) or not, stored together.
    void SelectAllLines(bool Match);
    // 'Close for future matching' by the current line's quantities.
    void UpdateCloseForFutureMatching();
    // 'Enter Extended Line Unit Price': the line's extended amount typed,
    // stored, the lines read again on the same line.
    void btnExtendedLinePriceClick();
    // The tool bar's batch line entry of the direct style: 0 'Lists',
    // 1 'Items', 2 'Descriptors', 3 'Catalogue Items'.
    void BatchEntry(int Which);

    bool approvalsInUse() const { return m_approvals; }
    bool matchedStyle() const { return m_matchedStyle; }
    bool speedEntry() const { return m_speedEntry; }
    const QString &speedEntryOrder() const { return m_speedEntryOrder; }
    void setSpeedEntryOrder(const QString &Order) { m_speedEntryOrder = Order; }
    using TDocumentScreen::status;

    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryLineAllocations_ = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblBatchNettTotal = nullptr;
    QLabel *lblInfoSupplier = nullptr;
    QLabel *lblInvoiceNett = nullptr;
    QPushButton *btnPostBatch = nullptr;
    QPushButton *btnSelectReceipts = nullptr;
    QPushButton *btnSelectAllLines = nullptr;
    QPushButton *btnDeselectAllLines = nullptr;

    // The current direct line's own allocation resolved into its target (a
    // line being entered is stored first).
    void applyLineAllocation();

protected:
    void acAddExecute() override;
    void acCancelExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    void acDeleteExecute() override;
    void acSaveExecute() override;
    void formShow() override;
    void fieldChanged(db::Field &field) override;
    void recordShown() override;
    void statusApplied(const QString &Status) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void updateActions() override;
    QString displayCurrencyCode() const override;

private:
    static documents::DocumentScreenSpec invoicingSpec();
    void buildLinesInfo();
    void buildLineEntry();
    void buildMatchingPage();
    void lineFieldChanged(db::DataSet &Line, db::Field &Field);
    void lineBeforePost(db::DataSet &Line);
    bool storeLines();
    void bindEvents();
    void newBatchDefaults(db::DataSet &Header);
    void beforeHeaderPost(db::DataSet &Header);
    void applyStyle();
    void applyAllocationReference();
    // The 'Allocations' page is shown: the screen's commands act on its rows.
    bool allocationRowsShown() const;
    // Runs the command on the rows when they are shown; false otherwise.
    bool allocationRowCommand(char Command);
    void applyCurrencyFields();
    void showLinesInfo();
    void recalcCharge(const char *Prefix, bool TaxTyped);
    qint64 batchId() const;
    QString m_requestedBatch;
    QString m_requestedSupplier;
    bool m_approvals = false;
    bool m_mayApprove = false;
    bool m_speedEntry = false;
    QString m_speedEntryOrder;
    bool m_matchedStyle = true;
    bool m_newBatch = false;
    bool m_listNeedsReading = false;
    // The program writes the lines (copying receipts, selecting all): the
    // matching rules stay out of it.
    bool m_writingLines = false;
    bool m_matchGuard = false;
    TInvoiceLinesPage *m_invoiceLines = nullptr;
};

// The open routine behind "ShowPurchaseInvoicing" (BatchNo, Supplier).
void ShowPurchaseInvoicing(const QString &BatchNo, const QString &Supplier);
// The open screen (null when closed).
TfrmPurchaseInvoicing *PurchaseInvoicingScreen();
void RegisterPurchaseInvoicingScreens();

} // namespace purchasing
