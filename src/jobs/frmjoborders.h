#pragma once
// The job order screen: job orders and job quotes listed, opened, edited,
// printed and deleted. A declaration on the document screen: the list with
// its status filter (closed jobs of the archive period, lost quotes, no
// quotes), the whole job header on the Detail page with its tab groups and
// notes, the planned lines with the line-entry pages over each line's own
// rows, the quote and job layouts and the locks that issues, invoices,
// tasks and bookings put on the header, the history notes, printing, and
// the re-reading of the order after the screens it opens have closed.
//
// Settings: JOBRULES.ALLOWQUOTECOSTS (a quote's actual issues), SPEEDENTRY
// with SPEEDENTRYORDER, DISPLAYDIMENSIONS, STARTTABFORNEWORDER ("Lines"
// shows the Lines page after a new order), ALLOWPRINTINGFORPLANNED; the job
// type's DISPLAYCOSTINGLINE, DISPLAYVALUESBAR and SIMPLESCHEDULING; the
// user's ALLOWSITECHANGE, CANNOTCHANGEORDERPRICES, ALLOWCHANGINGCUSTOMERPRICE
// and ALLOWPRICINGMATRIXEXCLUSION; the company option DYNAMICARCHIVEDAYS.

#include "documents/documentscreen.h"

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

namespace jobs {

class TJobOrderLines;
class TJobContents;
class TJobActualIssues;
class TJobTaskBillIssues;
class TJobLineAttributes;

// The screen-wide state, kept for the life of the process.
struct JobOrderScreenState {
    QString GotoOrderNumber;
    bool AddingOrder = false;
    bool CancelledInsert = false;
    bool ListNeedsRefresh = false;
    // The call-centre request and the order made for it.
    QString CallCustomer, CallDescription, CallNotes, CallProjectOrAsset;
    int CallTicketId = 0;
    QString CallOrderNumber;
    // JOBRULES, read when the screen shows.
    bool AllowQuoteCosts = false;
    bool SpeedEntry = false;
    QString SpeedEntryOrder;
    bool DisplayDimensions = false;
    bool FreeStockDateBased = false;
    bool OrderAdditionalFields = false, LineAdditionalFields = false;
    // Of the order shown, from its job type.
    bool CostsShown = false;
    bool ValuesBarShown = false;
};
JobOrderScreenState &jobOrderState();

// The flags of the sub-screens whose closing makes the screen read the
// order again (documents::DocumentSubScreenWatch).
inline const QString kJobTasksFlag = QStringLiteral("JobTasks");
inline const QString kAssetTrackingFlag = QStringLiteral("AssetTracking");
inline const QString kJobBookingFlag = QStringLiteral("JobBooking");
inline const QString kJobIssuesFlag = QStringLiteral("JobIssues");
inline const QString kJobInvoicesFlag = QStringLiteral("JobInvoices");

class TfrmJobOrders : public documents::TDocumentScreen {
    Q_OBJECT
    // The customer the next Add starts its order for (the operations centre
    // sets it around its add); blank: the user chooses.
    Q_PROPERTY(QString PendingCustomer READ pendingCustomer WRITE setPendingCustomer)
public:
    explicit TfrmJobOrders(QWidget *parent = nullptr);
    ~TfrmJobOrders() override;
    QString pendingCustomer() const { return m_pendingCustomer; }
    void setPendingCustomer(const QString &Customer) { m_pendingCustomer = Customer; }

    // The order of the list's row on the List page, of the header elsewhere.
    QString currentOrderNumber() const;
    // Shows the order: "Include Closed" ticked, the list on it and the
    // Detail page when the list has it.
    void openOrder(const QString &OrderNumber);
    // The call request's order through CreateJobOrderFromCall.
    void CreateOrderFromCall();
    // The supply order of the current line-source row.
    Q_INVOKABLE void GotoOrder();
    // The grid menu's "Move Actual to another Job" (jobactualmove.h).
    Q_INVOKABLE void SwapActualToAnotherJob();
    // The list's status filter after a click on one of its three boxes.
    void chbxListStatusClick();
    // A deposit against the job through the order deposit dialog, the
    // header read again for its deposit totals; the job's deposits on
    // "Customer Deposits".
    void btnCreateDepositClick();
    void btnEditDepositClick();
    void btnInvoiceScheduleClick();
    void cbxInvoiceStylePropertiesChange(const QString &Text);
    void cbxInvoiceStylePropertiesEditValueChanged();
    void chbxFixedPriceJobPropertiesEditValueChanged();

    // --- the layouts and locks of the order shown
    void ApplyOrderModeLayout();
    // The two actual-issue pages for a line of that type in the order's
    // layout.
    void ShowLineIssuePages(const QString &LineType);
    void UpdateInvoiceStyleLocks();
    void UpdateDurationEditing();
    void UpdateSchedulingVisibility();
    void UpdateCreateItemVisibility();
    void UpdateCustomerLock();
    void SetPlannedDatesEnabled();
    void SetCostColumnsVisible(bool Visible);
    // "Set Current": shown on the List page for a quote revision that is
    // not current; pressed, the revision is stored "Current".
    void UpdateSetCurrentButton();
    void btnSetCurrentClick();
    // --- the quote's drop-down (jobquotes.cpp): "Quote Options", "Quote
    // Changes Check" and "Convert Quote". Converting makes the quote a job
    // (the customer's purchase order asked for when the customer must give
    // one) or a lost quote with its reason; a lost quote is made a quote
    // again. After a conversion the changes logged since the quote was made
    // are offered on "Job Quote Change Log".
    void mnuConvertQuoteClick();
    void QuoteChangesCheck();
    QMenu *pmnuQuoteOptions = nullptr;
    // The item-information pop-up's tracking columns for the output item.
    void SetCreateItemTrackingColumns();
    void SetLinesCaption();
    // The customer's order message away from the List page.
    void ShowCustomerOrderMessage();
    // The company's weight, volume and area units after their captions.
    void SetJobDimensionCaptions();
    // Whether the current order (the list's row on the List page, the
    // header elsewhere) is a quote.
    bool IsCurrentOrderQuote() const;
    // The values bar's four figures for "Order Values" or "Actual Values".
    void ShowValuesBar(bool Actual);

    // --- printing: Destination 0 (the user chooses), 2 printer, 4 e-mail,
    // 5 screen; FromQuoteMenu the quote menu's "Print Quote".
    void PrintOrder(int Destination, bool FromQuoteMenu = false);

    // --- the history notes
    bool historyNotesActive() const { return m_notesActive; }

    // --- components
    QCheckBox *chbxLost = nullptr;
    QCheckBox *cbxExQuotes = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryHistoryNotes_ = nullptr;
    db::SqlDataSet *qryLineSource_ = nullptr;
    db::SqlDataSet *qryLineProperties_ = nullptr;
    db::SqlDataSet *qryPlannedVariants_ = nullptr;
    db::SqlDataSet *qryActualIssues_ = nullptr;
    db::SqlDataSet *qryTBActualIssues_ = nullptr;
    db::SqlDataSet *qryKitsetComponents_ = nullptr;
    db::SqlDataSet *qryContentSource_ = nullptr;
    db::SqlDataSet *qryContentProperties_ = nullptr;
    db::SqlDataSet *qryContentWarranty_ = nullptr;
    db::SqlDataSet *qryWarrantyContents_ = nullptr;
    db::SqlDataSet *qryHistory_ = nullptr;
    ui::TGridDBTableView *DBViewHistoryNotes = nullptr;
    QTabWidget *pcKitsetContents = nullptr;
    // "Edit Source Quantities" of the line's and the content's sources.
    QPushButton *btnSourceQuantities = nullptr;
    QPushButton *btnContentSourceQtys = nullptr;
    QLabel *lblCustomerMessage = nullptr;
    QLabel *lblPrintStatus = nullptr;
    QLabel *lblCustomer = nullptr;
    QComboBox *cbxOrderStatus = nullptr;
    QComboBox *cbxPrintStatus = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnSetCurrent = nullptr;
    QWidget *pnlValuesBar = nullptr;
    ui::TPopupPanel *pnlItemInfo = nullptr;
    ui::TGridDBTableView *DBViewItemInfo = nullptr;
    QComboBox *mnuJobValues = nullptr;
    QMenu *pmnuQuotePrint = nullptr;
    QTimer HNTimer;
    QTimer SupplierChangeTimer;
    QTimer CopyRecalcTimer;
    // After a job was made by copying: its lines repriced without a
    // question, 300 ms on (CopyRecalcTimer).
    void CopyRecalculatePrices() { CopyRecalcTimer.start(); }
    // The lines' repricing for a changed customer; set by the lines, nothing
    // without them.
    std::function<void(const QString &Why)> LineRepricing;
    // The Lines page: the line handlers and the line pricing.
    TJobOrderLines *Lines = nullptr;
    // The kitset and task-bill contents of the focused line.
    TJobContents *Contents = nullptr;
    // The sources, properties, variants and warranties of a line and of
    // its contents.
    TJobLineAttributes *LineAttributes = nullptr;
    // The actuals of the focused line, and the components issued to a
    // task-bill or kitset line.
    TJobActualIssues *ActualIssues = nullptr;
    TJobTaskBillIssues *TaskBillIssues = nullptr;
    // "Issues" of the batch toolbar (and of the header): the lines posted,
    // then the issue screen of the job, after whose closing the order is
    // read again.
    void mnuBatchIssuesClick();
    // The Service page's name picks employees or teams by the switch.
    void chbxEmployeeorTeamPropertiesChange();

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    // The asset's (project's) description by the job style, and the hint of
    // its label.
    void UpdateProjectOrAssetDescription();
    void showAssetDescriptionHint();
    void statusApplied(const QString &Status) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void subScreenRefreshed(const QString &Flag) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static documents::DocumentScreenSpec orderSpec();
    void addCommands();
    void buildPrintCommands();
    void buildQuoteCommands();
    void buildLineEntryPages();
    // The panel under a source grid with its "Edit Source Quantities"
    // button, shown while Rows hold more than one source, or one being
    // inserted.
    QPushButton *addSourceQuantitiesPanel(QWidget *Page, db::SqlDataSet *Rows, const char *Name);
    // The split of Owner's quantity over its Sources (of the source kind),
    // the owner's code, description and quantity in the columns named; the
    // sources read again after.
    void editSourceQuantities(db::SqlDataSet &Sources, db::SqlDataSet &Owner, int Kind, const char *Code,
                              const char *Description, const char *Qty);
    void btnSourceQuantitiesClick();
    void btnContentSourceQtysClick();
    void buildHistoryNotes();
    void bindEvents();
    db::SqlDataSet *childRows(const QString &Name, const QString &Table, const QString &Key, db::SqlDataSet *Master,
                              const QString &OrderBy);
    QWidget *gridPage(const QString &Name, const QString &Caption, db::SqlDataSet *Rows, const QStringList &Columns,
                      QTabWidget *Tabs);
    db::SqlDataSet *lineEntryDataSet() const;
    void historyNotesTimerFired();
    bool addHeader();
    // The order's style rules and lookups.
    void applyStyleRules();
    bool orderHasIssues(const QString &Number) const;
    void runSubScreen(const QString &Flag, const QString &Routine, const QVariantList &Args, bool PostHeaderFirst,
                      const QString &Caption = QString());
    bool m_notesActive = false;
    bool m_settingValuesCombo = false;
    QString m_customerBefore;
    bool m_customerChanged = false;
    bool m_inserting = false;
    QString m_pendingCustomer;
};

} // namespace jobs
