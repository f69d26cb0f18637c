#pragma once
// "Point of Sale": the till's sale screen. It always works on one sale (a
// POSHEADER row and its POSLINES), started as soon as the screen opens and
// again after each sale is held, paid or voided. The header and each line
// are committed as they are saved; the database keeps the totals.

#include "platform/ui/screenform.h"
#include "pos/posoperators.h"
#include "pos/pospricing.h"
#include "documents/possessions.h"
#include "pos/posrules.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QGroupBox;
class QPlainTextEdit;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
class TDBEdit;
class TDBComboBox;
class TDBDateEdit;
class TDBMemo;
}

namespace pos {

class TPosLineEditor;
class TPosTouchPad;

// ActiveArea: the panel the operator works in.
enum PosArea { paCustomer = 0, paInvoice = 1, paLineEntry = 2, paLineEditor = 3 };

class TfrmPOS : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmPOS(QWidget *parent = nullptr);
    ~TfrmPOS() override;

    // --- the screen's state
    QString Station, Operator, Site, TouchPadFile;
    QString CurrentSaleNumber;
    QString NewSaleCustomer;
    PosRules Rules;
    documents::PosOperatorSettings OperatorSettings;
    bool PaymentOnlyOperator = false;
    bool FirstPayOnlySale = true;
    bool PayOnFirstSale = true;
    bool NewSaleRefused = false;
    QString PrevCustomer, NewCustomer;
    bool StyleToInvoice = false;
    bool CustomerToCreate = false;
    bool CanChangePrice = false;
    PosPricingState Pricing;
    int ActiveArea = paLineEntry;

    // --- datasets
    db::SqlDataSet *qryDetailLines_ = nullptr;

    // --- pages and panels
    QStackedWidget *pcPOS = nullptr;
    QWidget *tsSale = nullptr;
    QWidget *tsLock = nullptr;
    QPushButton *btnLogin = nullptr;
    QGroupBox *gbCustomer = nullptr;
    QGroupBox *gbImages = nullptr;
    QGroupBox *gbInvoice = nullptr;
    QGroupBox *gbInvoiceTotals = nullptr;
    QGroupBox *gbOrderTotals = nullptr;
    QGroupBox *gbLineEntry = nullptr;
    QStackedWidget *pcLines = nullptr;
    QWidget *pnlSideButtons = nullptr;
    // The station's touch pad, in the side buttons' place when it shows.
    TPosTouchPad *pnlTouchPad = nullptr;
    QWidget *pnlFunctionButtons = nullptr;

    // customer information
    ui::TButtonEdit *edtBillingCustomer = nullptr;
    ui::TDBComboBox *cbxSalesMode = nullptr;
    ui::TDBComboBox *cbxDeliveryMode = nullptr;
    ui::TDBDateEdit *dtFirstDate = nullptr;
    ui::TDBEdit *edtReference = nullptr;
    ui::TDBDateEdit *dtLaybyEnd = nullptr;
    QLabel *lblStyle = nullptr;
    QPushButton *btnStyle0 = nullptr;
    QPushButton *btnStyle1 = nullptr;
    ui::TDBMemo *memInstructions = nullptr;
    QPushButton *btnPrint = nullptr;
    QLabel *imgItem = nullptr;
    // invoice information
    QPushButton *btnSignOut = nullptr;
    QPushButton *btnOperator = nullptr;
    ui::TButtonEdit *edtSalesPerson = nullptr;
    ui::TDBEdit *edtOperator = nullptr;
    ui::TDBEdit *edtStationID = nullptr;
    ui::TDBDateEdit *dtSaleDate = nullptr;
    // totals
    QPushButton *btnPay = nullptr;
    QPushButton *btnVoid = nullptr;
    QLabel *lblTaxValue = nullptr;
    QLabel *lblNettValue = nullptr;
    QLabel *lblTotalValue = nullptr;
    QLabel *lblOrderTax = nullptr;
    QLabel *lblOrderNett = nullptr;
    QLabel *lblOrderTotal = nullptr;
    QLabel *lblPaymentsTaken = nullptr;
    // line entry
    QLabel *lblInfoBar = nullptr;
    QPushButton *btnDescriptors = nullptr;
    QPushButton *btnCatalogueItems = nullptr;
    QLabel *lblCustomerAlert = nullptr;
    QLabel *lblLineAlert = nullptr;
    ui::TGrid *cxGridLines = nullptr;
    ui::TGridDBTableView *DBViewPOSLines = nullptr;
    QSplitter *splLineDetail = nullptr;
    QWidget *pnlLineDetail = nullptr;
    TPosLineEditor *LineEditor = nullptr;

    // --- actions (the function buttons, keys and side functions)
    QAction *acLookup = nullptr, *acDescriptorLookup = nullptr, *acCustomer = nullptr, *acAdd2 = nullptr,
            *acSave2 = nullptr, *acCancel2 = nullptr, *acDelete2 = nullptr, *acEditLine = nullptr,
            *acHold = nullptr, *acLock = nullptr, *acPay = nullptr, *acVoid = nullptr, *acWSPrint = nullptr,
            *acSignOut = nullptr, *acOperator = nullptr, *acOrderDiscount = nullptr, *acOrderScript = nullptr;
    QList<QPushButton *> functionButtons;
    // The side buttons: index 0 the order script, 1..9 the side functions.
    QList<QPushButton *> sideButtons;
    QList<QAction *> sideActions;
    QTimer TimerAdd;
    QTimer CustomerAddTimer;
    QTimer ClockTimer;

    // --- the lifecycle
    void StartNewSale(bool AtOpening);
    // ApplyOperatorRights for Operator: price and date rights, side buttons,
    // order script.
    void ApplyOperatorRights(const QString &OperatorName);
    bool SignInForNewSale();
    // Lock (F11), Login (lock page), change of operator (Alt+R).
    void acLockExecute();
    void btnLoginClick();
    void acOperatorExecute();
    // Add (F5), Save (F6), Cancel (F7), Delete (F8) by the active area.
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void acLookupExecute();
    void acDescriptorLookupExecute();
    // The code cell's lookups: items (or, asked first, descriptors); the
    // pick taken as a typed code is.
    void codeCellLookup(bool AskType);
    void acEditLineExecute();
    void acEndOfDayExecute();
    void FocusActiveArea();
    void setActiveArea(int Area);
    // Saves the header: false when it stays unsaved (the user was told).
    bool saveHeader();
    // Saves the pending line: false when it stays unsaved.
    bool saveLine();
    bool lineEditorShowing() const;
    // The quantity cell of the current line focused without what a move of
    // the operator's does there (no code resolution, no next line): where
    // the touch pad leaves a line it filled.
    void focusQuantityCell();
    bool lockPageShowing() const;
    // The sign-out action's rule: the sale has no lines.
    void updateSignOut();
    void updateButtons();
    void refreshInfoBar();
    void refreshOrderTotals();
    void layoutSideButtons();
    void layoutFunctionButtons();
    // The header read again for its totals.
    void rereadHeader();
    // The billing customer change of the header (after the field changed).
    void billingCustomerChanged();
    void customerAddTimerTick();
    void setStyle(const QString &Style);
    void setDeliveryStyle(const QString &Style);
    void batchEntry(int Kind);
    void toggleLineDetail();
    // The code typed into the code cell resolved into the line; false when
    // nothing matched (the message shown, the cell focused again).
    bool resolveCodeCell();
    // Hold (F10): the sale held, or a held sale recalled when it is empty.
    void acHoldExecute();
    // Void (Alt+N): the lines deleted, the sale "NoSale", the next one.
    void acVoidExecute();
    // Pay (F12): the refusals, then the payment screen.
    void acPayExecute();
    // Print sheet (Alt+P): the quote, workshop or lay-by sheet.
    void acWSPrintExecute();
    // The boxes the sales mode and the header's delivery mode show.
    void applyModeReactions();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    void buildActions();
    void bindHeader();
    void openSale(const QString &SaleNumber);
    void headerFieldChanged(db::Field &Field);
    void lineFieldChanged(db::Field &Field);
    void gridCurrentChanged(int Row, int Column, int PrevRow, int PrevColumn);
    void appendLine();
    void takePickedCode(const QString &Code);
    void showLinePicture();
    void sideFunction(int Index);
    bool decideClose();
    QWidget *lastLookupBox = nullptr;
    // The code cell's editor: its button asks the code type; a typed code
    // is taken in upper case and resolved when the cell is left.
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor;
    bool m_firstShown = false;
    bool m_switchingLock = false;
    bool m_focusing = false;
    bool m_inCodeChange = false;
    bool m_applyingCode = false;
    bool m_propagatingMode = false;
    bool m_addMoving = false;
    bool m_closing = false;
    bool m_closeAllowed = false;
    int m_heldSales = 0;
    int m_codeColumn = 0;
    int m_qtyColumn = 1;
};

// The open routine (ShowPOS): brings an open screen to the front, else
// signs the operator in and opens the screen on a new sale.
void ShowPOS();
// The screen open now, or null.
TfrmPOS *OpenPosScreen();
// Registers ShowPOS in place of its placeholder.
void RegisterPosScreens();

} // namespace pos
