#pragma once
// The purchase order screen: purchase orders listed, opened, entered and
// deleted. A declaration on the document screen: its list with the status
// filter, the header (the database numbers it; defaults from the purchase
// type and rules, the supplier's columns and the repricing of the lines a
// supplier change offers, the contact, delivery and currency rules), the
// lines page and its line page control.
//
// Settings: PURCHASERULES.LEADTIMEFORREQUIREDDATE (a new order's required
// date), STARTTABFORNEWORDER ("Lines" shows the Lines page after a new
// order), DEFAULTORDERLINETYPE (a new line's code type), SPEEDENTRY and
// SPEEDENTRYORDERPR, PURCHASEORDERAPPROVALS; PURCHASETYPES numbering and
// creation status; the company option DYNAMICARCHIVEDAYS (closed orders of
// the archive period only).

#include "documents/documentscreen.h"
#include "purchasing/frmnewpo.h"
#include "purchasing/purchaseorderrules.h"

#include <QPointer>
#include <QTimer>

#include <utility>

class QLabel;
class QPushButton;

namespace common {
class TDBRadioGroup;
}

namespace ui {
class TPopupPanel;
}

namespace purchasing {

inline const QString kSupplierGuard = QStringLiteral("supplier");
inline const QString kDeliveryGuard = QStringLiteral("delivery");
inline const QString kCopyGuard = QStringLiteral("copy in progress");

class TPurchaseOrderLines;
class TPurchaseLineTabs;
class TPurchaseLineTools;

inline const QString kEmailNeedsApproval =
    QStringLiteral("This Purchase Order must be Approved before it can be e-mailed");

class TfrmPurchaseOrders : public documents::TDocumentScreen {
    Q_OBJECT
    // The supplier the next Add starts its order for (the operations centre
    // sets it around its add); blank: the user chooses.
    Q_PROPERTY(QString PendingSupplier READ pendingSupplier WRITE setPendingSupplier)
public:
    explicit TfrmPurchaseOrders(QWidget *parent = nullptr);
    ~TfrmPurchaseOrders() override;
    QString pendingSupplier() const { return m_pendingSupplier; }
    void setPendingSupplier(const QString &Supplier) { m_pendingSupplier = Supplier; }

    // Shows the order: "Include Closed Status" ticked, the list on it and
    // its Detail page when the list has it.
    void openOrder(const QString &OrderNumber);
    // The order of the list on the List page, of the header elsewhere.
    QString currentOrderNumber() const;

    // The repricing of every line for the header's supplier, as Yes to the
    // question does: one unit of work; false (nothing stored, the error
    // shown) when a line could not be written.
    bool RecalculateLinePrices();
    // A first line for an order without lines (the Lines page's timer).
    void AddFirstLine();
    // The order's output ("Purchase Order") on the device of that index (0
    // the output's own, 2 print, 4 e-mail, 5 screen): a "Planned" order
    // only when the rules allow it, and not before the screen's mandatory
    // order scripts have run on it.
    // With approvals in use, an order is e-mailed (4, or the user's choice
    // of e-mail under 0) only when the database holds it "Approved".
    // After a run to the printer or by e-mail the order is "Printed".
    void PrintOrder(int DeviceIndex);
    // The copy of an order the new-order dialog chose: the header without
    // its number, status, dates, amounts and approval, the lines through
    // the line entry's own handling; one unit of work, so that a failure
    // leaves no order (the error shown, false).
    bool CopyOrder(const NewPurchaseOrderAnswers &Answers);
    // The print actions by the approval of the current order.
    void applyPrintEnabling();
    // The allocation grid menu's "Go to Order": the sales, job or assembly
    // order of the current allocation.
    Q_INVOKABLE void GotoOrder();

    bool speedEntry() const { return m_speedEntry; }
    QString speedEntryOrder() const { return m_speedEntryOrder; }
    void setSpeedEntryOrder(const QString &Order) { m_speedEntryOrder = Order; }
    // A new header was started since the list was last rebuilt; asking
    // forgets it (the caller rebuilds the list).
    bool takeHeaderWasNew() { return std::exchange(m_headerWasNew, false); }
    bool approvalsInUse() const { return m_approvals; }
    // An order copy with "Existing Prices" runs: the price calculation
    // does nothing.
    bool copyKeepsPrices() const { return m_copyKeepsPrices && guarded(kCopyGuard); }

    TPurchaseOrderLines *PurchaseLines = nullptr;
    TPurchaseLineTabs *LineTabs = nullptr;
    TPurchaseLineTools *LineTools = nullptr;

    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryLineAllocations_ = nullptr;
    db::SqlDataSet *qryLineProperties_ = nullptr;
    db::SqlDataSet *qryLineReceipts_ = nullptr;
    db::SqlDataSet *qryHistory_ = nullptr;
    QLabel *lblMessage = nullptr;
    common::TDBRadioGroup *rgDeliverTo = nullptr;
    ui::TPopupPanel *pnlAdditionalSupplier = nullptr;
    ui::TPopupPanel *pnlAdditionalDelivery = nullptr;
    QTimer SupplierChangeTimer;
    QTimer LineAddTimer;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void acSaveExecute() override;
    // On the Lines page the allocation and property tabs add, save, cancel
    // and delete their own rows.
    db::SqlDataSet *actionDataSet() const override;
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    QString displayCurrencyCode() const override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A new line of the order: its number, the rules' code type, the
    // header's required date, "Open", quantity 1, "Manual" and the default
    // allocation.
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    static documents::DocumentScreenSpec orderSpec();
    void addCommands();
    void buildPopupPanels();
    void buildDeliverTo();
    void bindEvents();
    void newHeaderDefaults(db::DataSet &Header);
    void beforeHeaderPost(db::DataSet &Header);
    void afterHeaderPost();
    void supplierChanged(db::DataSet &Header);
    void supplierTimerFired();
    void contactChanged(db::DataSet &Header);
    void deliverToChanged(db::DataSet &Header);
    void deliveryNameChanged(db::DataSet &Header);
    void chooseCustomerDeliveryAddress();
    void applyDeliverToLookup();
    void applyAllocationRule();
    void applyCurrencyFields();
    void applyHeaderLocks();
    void updateLinesCaption();
    void updateRequiredDates();
    void applyLatestGeneratedFilter();
    bool m_requiredDateChanged = false;
    QString m_pendingSupplier;
    bool m_headerPosted = false;
    bool m_headerWasNew = false;
    bool m_speedEntry = false;
    QString m_speedEntryOrder;
    bool m_approvals = false;
    bool m_copyKeepsPrices = false;
    void approvalStatusChanged();
    void applyApprovalGroup();
    QString currentApprovalStatus() const;
    bool copyLines(const QString &Source, const NewPurchaseOrderAnswers &Answers);
    NewOrderChoices m_choices;
};

// The open routine: the screen on the order (blank: the screen as it is),
// with LatestGenerated the user's latest generated orders' filter pressed.
void ShowPurchaseOrder(const QString &OrderNumber, bool LatestGenerated);
// Registers "ShowPurchaseOrder".
void RegisterPurchaseOrderScreens();

} // namespace purchasing
