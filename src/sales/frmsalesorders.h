#pragma once
// The sales order screen: sales quotes and orders listed, opened, entered
// and acted upon. A declaration on the document screen: its list with the
// status filter, the header (numbering, defaults from the sales type and
// rules, the customer's addresses, contact, currency and freight), the
// lines page and its line page control (filled by the lines), and the
// screen-wide state other screens and scripts find by name.
//
// Settings: SALESRULES.QUOTEEXPIRYDAYS (a quote's expiry), STARTTABFORNEWORDER
// ("Lines" shows the Lines page after a new order), ONESTEPINVOICEACTION,
// SPEEDENTRY, SPEEDENTRYORDERSO, DEACTIVATEORDERPRICINGMATRIX (no order
// pricing step); SALESTYPES numbering, prefix, status, style, rental and
// invoicing style; the company option DYNAMICARCHIVEDAYS (closed orders of
// the archive period only).

#include "documents/documentscreen.h"
#include "sales/frmneworder.h"

#include <QDate>
#include <QPointer>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace ui {
class TPopupPanel;
}

namespace sales {

// The guards of the header's own field writes.
inline const QString kCurrencyGuard = QStringLiteral("currency");
inline const QString kRateGuard = QStringLiteral("rate");
inline const QString kRepricingGuard = QStringLiteral("repricing");
inline const QString kCopyModeGuard = QStringLiteral("copy mode");
inline const QString kNewLinePendingGuard = QStringLiteral("new-line pending");

// The screen-wide state, kept for the life of the process.
struct SalesOrderScreenState {
    QString OrderToOpen;
    // The call request of CreateSalesOrderFromCall and its result.
    bool CallRequest = false;
    QString CallCustomer, CallDescription, CallNotes;
    int CallTicket = 0;
    QString CallResult;
    bool HeaderPosted = false;
    bool OrderAdded = false;
    bool InsertCancelled = false;
    bool PickingOpened = false, DeliveriesOpened = false, BatchInvoicingOpened = false;
    bool SpeedEntry = false;
    QString SpeedEntryOrder;
    bool FreeStockByDate = false;
    bool OneStepNewOrder = false;
    bool OrderAdditionalFields = false, LineAdditionalFields = false;
    QString EffectivePriceLevel;
};
SalesOrderScreenState &salesOrderState();

class TSalesOrderLines;
class TSalesOrderLinePages;

class TfrmSalesOrders : public documents::TDocumentScreen {
    Q_OBJECT
    // The customer the next Add starts its order for (the operations centre
    // sets it around its add); blank: the user chooses.
    Q_PROPERTY(QString PendingCustomer READ pendingCustomer WRITE setPendingCustomer)
public:
    explicit TfrmSalesOrders(QWidget *parent = nullptr);
    ~TfrmSalesOrders() override;

    // The order of the list on the List page, of the header elsewhere.
    QString currentOrderNumber() const;
    QString pendingCustomer() const { return m_pendingCustomer; }
    void setPendingCustomer(const QString &Customer) { m_pendingCustomer = Customer; }
    // Shows the order: "Include Closed" ticked, the list on it and its
    // Detail page when the list has it.
    void openOrder(const QString &OrderNumber);
    // A new order for the stored call request (CreateSalesOrderFromCall).
    void newOrderFromCall();
    // The source document of the current line-source row.
    void GotoOrder();

    // --- header rules the line pages call
    void ApplyOrderPricingMatrix();
    QString GetEffectivePriceLevel() const;
    // The list's status filter after a click on one of its three boxes.
    void ListStatusClick();
    // The status-dependent controls.
    void UpdateStatusControls();

    // --- the quote's commands (salesorderquotes.cpp): "Convert Quote" (to
    // an order, lost, or a lost quote back to a quote), "Quote Changes
    // Check" (the change log offered when the items changed), "Quote
    // Options" and "Set Current".
    void mnuConvertQuoteClick();
    void QuoteChangesCheck();
    void acSalesQuoteOptionsExecute();
    void btnSetCurrentClick();

    // The new-order dialog's answers of the last Add.
    const NewOrderAnswers &newOrderAnswers() const { return m_answers; }
    bool copyMode() const { return guarded(kCopyModeGuard); }

    // --- components
    QCheckBox *chbxLost = nullptr;
    QCheckBox *cbxExQuotes = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    QLabel *lblCustomerMessage = nullptr;
    QLabel *lblPrintStatus = nullptr;
    QComboBox *cbxOrderStatus = nullptr;
    QComboBox *cbxPrintStatus = nullptr;
    QComboBox *cbxQuotePrintStatus = nullptr;
    QPushButton *btnQuoteOptions = nullptr;
    QMenu *pmnuQuoteOptions = nullptr;
    QPushButton *btnSetCurrent = nullptr;
    QPushButton *btnInvoices = nullptr;
    QPushButton *btnDeliveries = nullptr;
    QPushButton *btnFreightDetails = nullptr;
    QTabWidget *pcHeader = nullptr;
    QWidget *tsPickedLines = nullptr;
    QWidget *tsRentalInfo = nullptr;
    QTimer SupplierChangeTimer;
    QTimer LineAddTimer;
    ui::TPopupPanel *pnlAdditionalCustomer = nullptr;
    ui::TPopupPanel *pnlAdditionalBilling = nullptr;
    ui::TPopupPanel *pnlFreightDetails = nullptr;
    // The lines' repricing for a header change ("customer", "currency",
    // "rate", "price level"); set by the lines, nothing without them.
    std::function<void(const QString &Why)> LineRepricing;
    // The Lines page: its sub-page, handlers and pricing.
    TSalesOrderLines *Lines = nullptr;
    // The line's other sub-pages (source, properties, picks ...).
    TSalesOrderLinePages *LinePages = nullptr;
    // The rows of the line sub-page shown, else the screen's own.
    db::SqlDataSet *actionDataSet() const override;
    // The focused line at NewPrice, marked overridden and priced; left in
    // edit (the price build-up of the price information calls it).
    Q_INVOKABLE void OverrideLinePrice(const db::Decimal &NewPrice);

    // --- the order's commands
    // The picking screen on the order (the line posted first).
    void acSOPickingExecute();
    // Every line picked by the database, after the question.
    void acSOAutoPickExecute();
    // The deliveries screen starting a new delivery of the order.
    void acSalesDeliveriesExecute();
    // The order's output ("Sales Order", or "Sales Quote" from the quote
    // print menu) on the device of that index.
    void PrintOrder(int DeviceIndex, bool FromQuoteMenu = false);
    // The order invoiced: in one step for a one-step sales type, else
    // through batch invoicing; the invoice output on that device (0 the
    // user chooses, 2 printed at once).
    void acInvoicingExecute(int DeviceIndex);
    // The header read again as stored (totals the line triggers keep).
    void rereadHeader();
    // "Print Quote" and "Quote Options", below the print button.
    QMenu *pmnuQuotePrint = nullptr;
    QPushButton *btnPrint = nullptr;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void acSaveExecute() override;
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void statusApplied(const QString &Status) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    QString displayCurrencyCode() const override;
    bool activationRefreshWanted() const override;
    void activationRefresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static documents::DocumentScreenSpec orderSpec();
    void addCommands();
    void buildPrintCommands();
    // The current line posted (a line begun without a code given up);
    // false when the line stays in edit.
    bool postCurrentLine();
    // The Lines page's picking buttons and one-step pick style.
    void updatePickingControls();
    void buildQuoteCommands();
    void buildPopupPanels();
    void bindEvents();
    void newHeaderDefaults(db::DataSet &Header);
    void beforeHeaderPost(db::DataSet &Header);
    void afterHeaderPost();
    void createOrder(const QString &Customer, const QString &SelectedQuote, bool FromCall);
    void showStartPage();
    // The header's field changes.
    void customerChanged(db::DataSet &Header);
    void billingCustomerChanged(db::DataSet &Header);
    void contactChanged(db::DataSet &Header);
    void shippingMethodChanged(db::DataSet &Header);
    void currencyChanged(db::DataSet &Header);
    void exchangeRateChanged();
    void salesTypeChanged();
    void updateLocks();
    void updateLinesCaption();
    void showCustomerMessage();
    void repriceLines(const QString &Why);
    bool m_requiredDateChanged = false;
    bool m_oneStepDate = false;
    QString m_invoicingStyle;
    // The sales type whose controls show (read again only for another).
    QString m_typeShown = QStringLiteral("\n");
    // The quote expiry editor and its label, shown for quotes only.
    QList<QWidget *> m_quoteExpiryWidgets;
    NewOrderAnswers m_answers;
    QString m_pendingCustomer;
};

// The open routine: the screen on the order (blank: the screen as it is).
void ShowSalesOrder(const QString &OrderNumber);
// An order for a call of the call centre; OrderNumber the order made (blank
// when none was).
void CreateSalesOrderFromCall(const QString &Customer, const QString &Description, const QString &Notes,
                              QString &OrderNumber, int CallTicket);
// The purchase and assembly order screens, through their open routines.
void ShowPurchaseOrder(const QString &OrderNumber);
void ShowAssemblyOrder(const QString &OrderNumber);
// Registers "ShowSalesOrder", "CreateSalesOrderFromCall" and "ShowQuoteOptions".
void RegisterSalesOrderScreens();

} // namespace sales
