#pragma once
// "Purchase Receipts": goods received from a supplier against one purchase
// order ("Receipts for Order", whose lines the database makes from the
// order once the header is stored) or without one ("Receipts No Order").
// A stock batch screen: its list of open receipts, the header, the lines
// grid with "Prefill Receipt Quantities", and the post button that writes
// "Updated" (or, on a posted receipt, "InProgress" again) into the header;
// the database moves stock, order quantities and costs in that one write,
// or refuses it with its own message.
//
// Settings: PURCHASERULES.PURCHASERECEIPTAPPROVALS (the approval box, and
// posting needs "Approved"), DEFAULTRECEIPTSTYLE, CREATEINVOICEWHENRECEIPTING
// (a new receipt's invoice flag), DEFAULTRECEIPTLINETYPE; the user's
// HIDERECEIPTCOST (every price hidden) and ALLOWAPPROVALS (the approval
// status list).

#include "documents/stockbatchscreen.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;

namespace ui {
class TAction;
struct ButtonEditorItem;
}

namespace purchasing {

class TReceiptLinesPage;

inline const QString kReceiptsForOrder = QStringLiteral("Receipts for Order");
inline const QString kReceiptsNoOrder = QStringLiteral("Receipts No Order");
inline const QString kPostReceiptCaption = QStringLiteral("Post All Purchase Receipt Entries");
inline const QString kUnpostReceiptCaption = QStringLiteral("Un-Post All Purchase Receipt Entries");
inline const QString kPostReceiptQuestion = QStringLiteral("Are you sure you wish to post this batch now?");

class TfrmPurchaseReceipts : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    explicit TfrmPurchaseReceipts(QWidget *parent = nullptr);
    ~TfrmPurchaseReceipts() override;

    // The receipt on its Detail page ("Include Updated Status" ticked so
    // that a posted one shows too); nothing when it is not there.
    void openReceipt(const QString &ReceiptNumber);
    // The supplier a receipt added here starts with.
    void setStartSupplier(const QString &Supplier) { m_startSupplier = Supplier; }
    const QString &startSupplier() const { return m_startSupplier; }
    // The receipt of the list row on the List page, of the header elsewhere.
    qint64 currentReceiptNumber() const;

    // After a script changed data: the list read again (on the receipt
    // shown when it was new), the header reopened, the enabling again.
    Q_INVOKABLE void RefreshAfterScript();

    void UpdateBatchControls() override;
    // The post button: an "Updated" receipt is un-posted without asking;
    // otherwise, after the question, posted. "Posting is complete" only
    // once the database has committed the post; a refusal shows the
    // database's message and leaves the header in its edit with the new
    // status, until it is saved again or cancelled.
    void acPurchaseReceiptPostingExecute();
    // Every line's received quantity set to what the order still expects,
    // in one unit of work; the lines read again on the same line.
    void PrefillReceiptQuantities();
    // REFRESH_RECEIPTLINES for the receipt, then its lines on the same line.
    void RefreshReceipt();
    // The lines posted and held for the save, stored now.
    bool storeLines();
    using TStockBatchScreen::reopenLines;

    bool approvalsInUse() const { return m_approvals; }

    ui::TAction *acPurchaseReceiptPosting = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnPrefill = nullptr;
    QLabel *lblMessage = nullptr;
    db::SqlDataSet *qryReceiptEntries_ = nullptr;

protected:
    void formShow() override;
    void recordShown() override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void acDeleteExecute() override;
    // On the Lines page with "Allocations" in front, Add and Delete act on
    // the line's allocation rows.
    db::SqlDataSet *actionDataSet() const override;
    void lineNewRecord(db::DataSet &Line) override;
    void lineBeforePost(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;

private:
    void addCommands();
    void headerFieldChanged(db::DataSet &Header, db::Field &Field);
    void styleChanged(db::DataSet &Header);
    void orderChanged(db::DataSet &Header);
    void supplierChanged(db::DataSet &Header);
    void applyStyle();
    void applyCostVisibility();
    void pickSupplierOrder();
    bool lineCellEditable(const QString &Field) const;
    QString headerText(const char *Field) const;
    bool orderStyle() const;
    std::unique_ptr<ui::ButtonEditorItem> m_orderPicker;
    QString m_startSupplier;
    // The supplier editor's own lookup item, given back for a receipt
    // without an order.
    QString m_supplierEditor;
    bool m_approvals = false;
    TReceiptLinesPage *m_linesPage = nullptr;
};

// The open routine: the one window, on the receipt when one is given; a
// receipt added on it starts with the supplier when one is given.
void ShowPurchaseReceipts(const QString &ReceiptNumber = QString(), const QString &Supplier = QString());
// Registers "ShowPurchaseReceipts".
void RegisterPurchaseReceiptScreens();

} // namespace purchasing
