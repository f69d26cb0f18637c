/*
 * Runs the point-of-sale window on two data sets, the header in POSHEADER and the lines in
 * POSLINES, both opened by the same sale number. Handlers set in the constructor carry the rules
 * between them: a header post prices the lines again after a change of customer or style, and a
 * line post or delete reads the header's totals back. ShowPOS signs the operator in, fills the
 * window's fields and shows it; the first showEvent loads the station's settings and starts the
 * timer that opens the first sale. The key actions settle the pending line and header before they
 * act, and hold, void and pay end in StartNewSale, which reuses the window. Closing passes through
 * decideClose, which may refuse or give the sale another status.
 */
#include "pos/frmpos.h"
#include "pos/posservices.h"
#include "pos/frmpaymentmethoddenominations.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/gridlayouts.h"
#include "common/lookupvalues.h"
#include "common/reportprocessing.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/login.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "documents/batchlines.h"
#include "documents/creditstatus.h"
#include "documents/documentservices.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "pos/frmposcashinout.h"
#include "pos/frmposendofday.h"
#include "pos/frmposhistory.h"
#include "pos/frmposlineeditor.h"
#include "pos/frmposcustomer.h"
#include "pos/frmpospayment.h"
#include "pos/posprinting.h"
#include "common/frmqrylookup.h"
#include "core/outputhost.h"
#include "core/dbroutines.h"
#include "pos/frmselectmembership.h"
#include "pos/posdevices.h"
#include "pos/poslinerules.h"
#include "pos/possale.h"
#include "pos/postouchpad.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

// Becomes null by itself when the window is destroyed, so ShowPOS can test for an open till
// without holding a dangling pointer.
QPointer<TfrmPOS> frmPOS;

// Passed to GetLookupValue. The first three are also set as tags on the customer box, the sales
// person box and the code column, so the tag and the lookup opened by F3 have to be changed
// together.
constexpr int kCustomerLookup = 1015;
constexpr int kSalesPersonLookup = 1044;
constexpr int kItemLookup = 1192;
constexpr int kDescriptorLookup = 1145;
// Serves both as the name of the :SALENUMBER parameter in the two select statements and as the
// header column that saveHeader rewrites when it draws a new number.
const QString kSaleNumber = QStringLiteral("SALENUMBER");

// The grid's columns in order; the three order quantities show only with
// the order totals.
struct LineColumn {
    const char *field, *caption;
    int width;
    // Stored on the grid column inverted, as readOnly. The Enter key skips a column that is not
    // editable, and the code column is narrowed further by its cellStyle to the row being
    // inserted.
    bool editable;
};
// LINECODE and ORDERQTY must stay first and second: buildPanels sets m_codeColumn to 0 and
// m_qtyColumn to 1 by hand, and the cell moves and the leave-the-cell logic rest on those two
// numbers.
const LineColumn kLineColumns[] = {
    {"LINECODE", "Code", 130, true},          {"ORDERQTY", "Qty", 60, true},
    {"ORIGINALORDERQTY", "Original Qty", 70, false}, {"REMAININGQTY", "B/O Qty", 60, true},
    {"INVOICEDTODATEQTY", "Inv ToDate Qty", 80, false}, {"LINEUNIT", "Unit", 50, false},
    {"ORDERUNITPRICE", "Unit Price", 80, false}, {"DISCOUNTPERCENT", "Disc %", 55, false},
    {"EXTENDEDNETTPRICE", "Ext Price", 85, false}, {"LINEDESCRIPTION", "Description", 260, false}};

QString fieldText(db::DataSet *ds, const char *name)
{
    return ds->fieldByName(QLatin1String(name)).asString();
}

bool editing(const db::DataSet *ds)
{
    return ds && ds->isEditing();
}

// The payment screen is open on the sale: it may still write the payment
// figures of an invoiced sale.
bool paymentScreenOpen()
{
    // Finds the payment window by its object name among the visible top-level widgets, and failing
    // that by a placeholder registered under ShowPOSPayment. The answer is worked out again at
    // each header post, so it follows the window as it opens and closes.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPOSPayment") && w->isVisible())
            return true;
    return core::FindPlaceholder(QStringLiteral("ShowPOSPayment")) != nullptr;
}

// The sale's lines as the database holds them.
int storedLineCount(const QString &SaleNumber)
{
    // An empty number returns 0 without a query. A line still being typed is not counted: with two
    // saved lines and a third in insert state the result is 2. Sign-out, hold, pay and close all
    // decide by this stored count and not by the rows in the grid.
    if (SaleNumber.isEmpty())
        return 0;
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase, QStringLiteral("select count(*) from POSLINES where SALENUMBER = :S"),
                           {{QStringLiteral("S"), SaleNumber}}, dm->ReadTransaction)
        .toInt();
}

QString storedStatus(const QString &SaleNumber)
{
    // Reads the status from the table, since the header in memory may hold a SALESTATUS that was
    // set but not posted. decideClose hands both to the close rules, this one as StoredStatus and
    // the one in memory as Status.
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase, QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER = :S"),
                           {{QStringLiteral("S"), SaleNumber}}, dm->ReadTransaction)
        .toString();
}

// The operator as the employee record names it, whatever case was typed.
QString storedOperatorName(const QString &Typed)
{
    return core::GetKeyAsStored(QStringLiteral("RESOURCEMASTER"), QStringLiteral("RESOURCENAME"), Typed.trimmed(), false);
}

// An amount as the screen shows it, to the cent (half away from zero).
QString money(const QVariant &v)
{
    // Null shows as 0.00, and text that does not parse as a decimal is shown unchanged instead of
    // failing. A price kept as 10.005 shows as 10.01, and the stored value is not touched.
    if (v.isNull())
        return QStringLiteral("0.00");
    db::Decimal amount;
    if (!db::Decimal::fromString(v.toString(), &amount))
        return v.toString();
    return amount.rounded(2).toString();
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without a focus policy a click leaves the focus in the box or cell editor being used. The
    // focus decides the active area and the text a lookup starts from, so a button that took it
    // would change what its own action works on.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

template <class Editor>
Editor *labelled(QFormLayout *form, QWidget *parent, const char *name, const QString &caption)
{
    auto *e = new Editor(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(caption);
    auto *label = new QLabel(caption, parent);
    // The buddy link does more than carry the keyboard shortcut: labelOf finds a box's label by
    // it, and applyModeReactions needs that to hide or rename the label together with its box.
    label->setBuddy(e);
    form->addRow(label, e);
    return e;
}

} // namespace

// The build order matters. The data sets come first because the grid, the detail boxes and the
// line editor bind to them, the panels come before the actions because the actions connect to
// buttons made there, and the header is bound last. Station, Operator, Site and Rules are filled
// by ShowPOS after this constructor has returned, so nothing here may read them directly; the
// handlers set below read them when they run.
TfrmPOS::TfrmPOS(QWidget *parent) : ui::TScreenForm(QStringLiteral("frmPOS"), QStringLiteral("Point of Sale"), parent)
{
    ui::ScreenDeclaration none;
    none.masterActions = false;
    none.entryPage = false;
    declare(none, common::companyScreenContext());
    // The base form's own pages are hidden, and pcPOS, which buildPanels adds to the same layout,
    // takes the room.
    pcMaster->hide();

    ui::DataSetDecl header;
    header.selectSql = QStringLiteral("select * from POSHEADER where SALENUMBER = :SALENUMBER");
    header.updateTable = QStringLiteral("POSHEADER");
    header.fetchSize = 0;
    qryMasterEntry_ = addDataSet(QStringLiteral("qryMasterEntry_"), header);
    ui::DataSetDecl lines;
    lines.selectSql = QStringLiteral("select * from POSLINES where SALENUMBER = :SALENUMBER order by LINENUMBER");
    lines.updateTable = QStringLiteral("POSLINES");
    lines.fetchSize = 0;
    qryDetailLines_ = addDataSet(QStringLiteral("qryDetailLines_"), lines);

    buildPanels();
    buildActions();
    bindHeader();

    // Checks the header before it is stored. An invoiced sale is refused by throwing Abort, which
    // ends the post; otherwise toInvoice is kept in StyleToInvoice, because afterPost needs to
    // know of the change to an invoice once the record has been written.
    qryMasterEntry_->beforePost = [this](db::DataSet &ds) {
        bool toInvoice = false;
        const HeaderCheckContext context{Rules.DefaultPosCustomer, paymentScreenOpen(), Pricing.SuppressPricing};
        if (CheckPosHeaderBeforeSave(ds, context, toInvoice) == HeaderCheck::Invoiced) {
            core::ShowMessageDialog(kInvoicedMessage, ui::MsgKind::Error, ui::BtnOK);
            // The cancel is queued for the event loop, as the data set is still in the middle of
            // the post that is being aborted. The state is tested again there, since the edit may
            // have ended by then.
            QTimer::singleShot(0, this, [this] {
                if (qryMasterEntry_->isEditing())
                    qryMasterEntry_->cancel();
            });
            throw db::Abort();
        }
        StyleToInvoice = toInvoice;
    };
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        // decideClose sets this flag while it stores the final status. The sale is being left, so
        // its lines are not priced again and no order issues are created on the way out.
        if (m_closing)
            return;
        const QString customer = fieldText(qryMasterEntry_, "BILLINGCUSTOMER");
        // Hands over the customer before and after the change. billingCustomerChanged makes the
        // two equal when the sale had no stored lines, and StartNewSale and the resuming of a held
        // sale clear PrevCustomer. Lines the call changes are posted through the callback, which
        // runs the line handlers below.
        RecalcLinesAfterCustomerChange(*qryDetailLines_, *qryMasterEntry_, Pricing, PrevCustomer, customer,
                                       [this] { common::PostDataSetWithRetry(*qryDetailLines_); });
        if (StyleToInvoice) {
            // Cleared before the work starts, so that a header post made during it, or after it
            // has failed, does not repeat the change to an invoice.
            StyleToInvoice = false;
            ReapplyTrackedItemLines(*qryDetailLines_, *qryMasterEntry_, Pricing,
                                    [this] { common::PostDataSetWithRetry(*qryDetailLines_); });
            documents::CreatePosOrderIssues(fieldText(qryMasterEntry_, "SALENUMBER"));
        }
        refreshInfoBar();
    };
    qryMasterEntry_->onFieldChange = [this](db::DataSet &, db::Field &f) { headerFieldChanged(f); };
    qryMasterEntry_->afterScroll = [this](db::DataSet &) { refreshOrderTotals(); };

    qryDetailLines_->onNewRecord = [this](db::DataSet &ds) {
        // A new line has no code yet, so the picture of the line left behind is taken away before
        // the defaults are filled from the header.
        imgItem->clear();
        SetNewPosLineDefaults(ds, *qryMasterEntry_);
    };
    qryDetailLines_->beforePost = [this](db::DataSet &ds) {
        if (!CheckPosLineBeforeSave(ds, *qryMasterEntry_, Pricing.SuppressPricing))
            throw db::Abort();
    };
    qryDetailLines_->afterPost = [this](db::DataSet &ds) {
        LineEditor->refreshUnitState();
        if (Pricing.SuppressPricing)
            return;
        if (RefreshOrderPricing(*qryMasterEntry_)) {
            // Reopening loses the current row, so the line's key is kept and located again
            // afterwards. The reopen is queued because the post is still running here. If a new
            // line has been started by then, as appendLine does straight after saving, the reopen
            // is skipped: it would throw away the line being typed.
            const QVariant key = ds.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
            QTimer::singleShot(0, this, [this, key] {
                if (qryDetailLines_->isEditing())
                    return;
                qryDetailLines_->reopen();
                qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), key);
            });
        }
        // The amounts on screen come from columns of the stored header, so they are read back
        // after the line has been written. The stored line count may have changed too, which
        // decides whether sign-out is open.
        rereadHeader();
        updateSignOut();
    };
    qryDetailLines_->beforeDelete = [this](db::DataSet &) {
        if (!CanDeletePosLine(*qryMasterEntry_))
            throw db::Abort();
    };
    qryDetailLines_->afterDelete = [this](db::DataSet &ds) {
        rereadHeader();
        // With the last line gone the line editor has nothing to show. acEditLineExecute works as
        // a toggle, so calling it while the editor shows leads back to the grid.
        if (ds.isEmpty() && lineEditorShowing())
            acEditLineExecute();
        RefreshOrderPricing(*qryMasterEntry_);
        updateSignOut();
    };
    qryDetailLines_->onFieldChange = [this](db::DataSet &, db::Field &f) { lineFieldChanged(f); };
    qryDetailLines_->afterScroll = [this](db::DataSet &) {
        showLinePicture();
        updateSignOut();
    };
    connect(qryDetailLines_, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, [this] { updateButtons(); });

    // Started once, by the first showEvent. The delay lets the window appear before StartNewSale
    // opens its customer lookup or membership dialog. The area is assigned directly and not
    // through setActiveArea, so no header save or button refresh runs before there is a sale.
    TimerAdd.setSingleShot(true);
    TimerAdd.setInterval(300);
    connect(&TimerAdd, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            ActiveArea = paLineEntry;
            StartNewSale(true);
        });
    });
    // Repeats until customerAddTimerTick stops it. It is started by billingCustomerChanged when a
    // customer could not be copied into the header, and waits for that customer to be entered.
    CustomerAddTimer.setInterval(500);
    connect(&CustomerAddTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { customerAddTimerTick(); }); });
    ClockTimer.setInterval(1000);
    connect(&ClockTimer, &QTimer::timeout, this, [this] { refreshInfoBar(); });
    // Watches the whole application, because the grid's cell editors come and go and their Enter
    // key and focus changes must still reach eventFilter. The destructor has to take the filter
    // off again.
    qApp->installEventFilter(this);
    resize(1340, 720);
}

TfrmPOS::~TfrmPOS()
{
    qApp->removeEventFilter(this);
    // The registry was given a plain pointer to the editor item that m_codeEditor owns. It must be
    // unregistered before the member is destroyed, or the registry would keep a pointer to freed
    // memory.
    ui::unregisterButtonEditorItem(m_codeEditor.get());
}

// ------------------------------------------------------------------ panels

void TfrmPOS::buildPanels()
{
    // The cast is unchecked: it relies on the base form having set a vertical box layout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    pcPOS = new QStackedWidget(this);
    pcPOS->setObjectName(QStringLiteral("pcPOS"));
    layout->addWidget(pcPOS, 1);

    tsLock = new QWidget(pcPOS);
    tsLock->setObjectName(QStringLiteral("tsLock"));
    auto *lockLayout = new QVBoxLayout(tsLock);
    btnLogin = new QPushButton(QStringLiteral("Login"), tsLock);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setMinimumHeight(80);
    lockLayout->addStretch();
    lockLayout->addWidget(btnLogin);
    lockLayout->addStretch();
    connect(btnLogin, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnLoginClick(); }); });

    tsSale = new QWidget(pcPOS);
    tsSale->setObjectName(QStringLiteral("tsSale"));
    // The sale page is added first, and a stacked widget shows its first page from the start. The
    // lock page is reached through acLockExecute.
    pcPOS->addWidget(tsSale);
    pcPOS->addWidget(tsLock);
    auto *sale = new QVBoxLayout(tsSale);
    sale->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    sale->addLayout(top);

    // Customer information
    gbCustomer = new QGroupBox(QStringLiteral("Customer Information (Shift-F9)"), tsSale);
    gbCustomer->setObjectName(QStringLiteral("gbCustomer"));
    auto *customerGrid = new QGridLayout(gbCustomer);
    auto *customerForm = new QFormLayout;
    customerGrid->addLayout(customerForm, 0, 0);
    edtBillingCustomer = labelled<ui::TButtonEdit>(customerForm, gbCustomer, "edtBillingCustomer",
                                                   QStringLiteral("Billing Customer"));
    edtBillingCustomer->setTag(kCustomerLookup);
    edtBillingCustomer->setRepositoryItem(core::kEditOneButtonLookup);
    cbxSalesMode = labelled<ui::TDBComboBox>(customerForm, gbCustomer, "cbxSalesMode", QStringLiteral("Sales Mode"));
    cbxSalesMode->setValues({QStringLiteral("Retail"), QStringLiteral("Workshop"), QStringLiteral("Layby")});
    cbxDeliveryMode =
        labelled<ui::TDBComboBox>(customerForm, gbCustomer, "cbxDeliveryMode", QStringLiteral("Delivery Mode"));
    cbxDeliveryMode->setValues({QStringLiteral("Counter"), QStringLiteral("Pickup"), QStringLiteral("Deliver")});
    dtFirstDate = labelled<ui::TDBDateEdit>(customerForm, gbCustomer, "dtFirstDate", QStringLiteral("Date"));
    edtReference = labelled<ui::TDBEdit>(customerForm, gbCustomer, "edtReference", QStringLiteral("Reference"));
    dtLaybyEnd = labelled<ui::TDBDateEdit>(customerForm, gbCustomer, "dtLaybyEnd", QStringLiteral("Layby End"));
    auto *styleBox = new QVBoxLayout;
    lblStyle = new QLabel(gbCustomer);
    lblStyle->setObjectName(QStringLiteral("lblStyle"));
    lblStyle->setAlignment(Qt::AlignCenter);
    lblStyle->setMinimumWidth(70);
    // The two style buttons start without a caption: refreshOrderTotals writes it from the sale's
    // present style, and the click handler works out the target from that same style.
    btnStyle0 = button(gbCustomer, "acSalesStyle_0", QString());
    btnStyle1 = button(gbCustomer, "acSalesStyle_1", QString());
    styleBox->addWidget(lblStyle);
    styleBox->addWidget(btnStyle0);
    styleBox->addWidget(btnStyle1);
    styleBox->addStretch();
    customerGrid->addLayout(styleBox, 0, 1);
    auto *notes = new QVBoxLayout;
    auto *notesLabel = new QLabel(QStringLiteral("Instructions"), gbCustomer);
    memInstructions = new ui::TDBMemo(gbCustomer);
    memInstructions->setObjectName(QStringLiteral("memInstructions"));
    memInstructions->setAccessibleName(notesLabel->text());
    memInstructions->setFixedWidth(212);
    memInstructions->setMaximumHeight(90);
    notesLabel->setBuddy(memInstructions);
    common::OfferCommonTexts(memInstructions);
    btnPrint = button(gbCustomer, "btnPrint", QStringLiteral("(Alt-P) Print"));
    notes->addWidget(notesLabel);
    notes->addWidget(memInstructions);
    notes->addWidget(btnPrint);
    customerGrid->addLayout(notes, 0, 2);
    top->addWidget(gbCustomer);

    gbImages = new QGroupBox(QStringLiteral("Linked Images"), tsSale);
    gbImages->setObjectName(QStringLiteral("gbImages"));
    gbImages->setFixedWidth(150);
    auto *images = new QVBoxLayout(gbImages);
    imgItem = new QLabel(gbImages);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setAlignment(Qt::AlignCenter);
    images->addWidget(imgItem);
    gbImages->hide();
    top->addWidget(gbImages);
    top->addStretch();

    // Invoice information
    gbInvoice = new QGroupBox(QStringLiteral("Invoice Information (Shift-F10)"), tsSale);
    gbInvoice->setObjectName(QStringLiteral("gbInvoice"));
    auto *invoice = new QVBoxLayout(gbInvoice);
    auto *invoiceButtons = new QHBoxLayout;
    btnSignOut = button(gbInvoice, "btnSignOut", QStringLiteral("(Alt-S) Sign Out"));
    btnOperator = button(gbInvoice, "btnOperator", QStringLiteral("(Alt-R) Operator"));
    invoiceButtons->addWidget(btnSignOut);
    invoiceButtons->addWidget(btnOperator);
    invoice->addLayout(invoiceButtons);
    auto *invoiceForm = new QFormLayout;
    invoice->addLayout(invoiceForm);
    edtSalesPerson =
        labelled<ui::TButtonEdit>(invoiceForm, gbInvoice, "edtSalesPerson", QStringLiteral("Sales Person"));
    edtSalesPerson->setTag(kSalesPersonLookup);
    edtSalesPerson->setRepositoryItem(core::kEditOneButtonLookup);
    edtOperator = labelled<ui::TDBEdit>(invoiceForm, gbInvoice, "edtOperator", QStringLiteral("Operator"));
    edtOperator->setReadOnly(true);
    edtStationID = labelled<ui::TDBEdit>(invoiceForm, gbInvoice, "edtStationID", QStringLiteral("Station ID"));
    edtStationID->setReadOnly(true);
    dtSaleDate = labelled<ui::TDBDateEdit>(invoiceForm, gbInvoice, "dtSaleDate", QStringLiteral("Sale Date"));
    top->addWidget(gbInvoice);

    // Totals
    auto *totals = new QVBoxLayout;
    gbInvoiceTotals = new QGroupBox(QStringLiteral("Invoice Totals"), tsSale);
    gbInvoiceTotals->setObjectName(QStringLiteral("gbInvoiceTotals"));
    auto *invoiceTotals = new QGridLayout(gbInvoiceTotals);
    btnPay = button(gbInvoiceTotals, "btnPay", QStringLiteral("(F12) Pay"));
    btnVoid = button(gbInvoiceTotals, "btnVoid", QStringLiteral("(Alt-N) Void"));
    invoiceTotals->addWidget(btnPay, 0, 0);
    invoiceTotals->addWidget(btnVoid, 1, 0);
    auto valueLabel = [](QWidget *parent, const char *name) {
        auto *l = new QLabel(QStringLiteral("0.00"), parent);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    invoiceTotals->addWidget(new QLabel(QStringLiteral("Tax Value"), gbInvoiceTotals), 0, 1);
    lblTaxValue = valueLabel(gbInvoiceTotals, "lblTaxValue");
    invoiceTotals->addWidget(lblTaxValue, 0, 2);
    invoiceTotals->addWidget(new QLabel(QStringLiteral("Value Excluding Tax"), gbInvoiceTotals), 1, 1);
    lblNettValue = valueLabel(gbInvoiceTotals, "lblNettValue");
    invoiceTotals->addWidget(lblNettValue, 1, 2);
    lblTotalValue = valueLabel(gbInvoiceTotals, "lblTotalValue");
    QFont big = lblTotalValue->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    lblTotalValue->setFont(big);
    invoiceTotals->addWidget(lblTotalValue, 2, 0, 1, 3);
    totals->addWidget(gbInvoiceTotals);
    gbOrderTotals = new QGroupBox(QStringLiteral("Order Totals"), tsSale);
    gbOrderTotals->setObjectName(QStringLiteral("gbOrderTotals"));
    auto *orderTotals = new QFormLayout(gbOrderTotals);
    lblOrderTax = valueLabel(gbOrderTotals, "lblOrderTax");
    lblOrderNett = valueLabel(gbOrderTotals, "lblOrderNett");
    lblOrderTotal = valueLabel(gbOrderTotals, "lblOrderTotal");
    lblPaymentsTaken = valueLabel(gbOrderTotals, "lblPaymentsTaken");
    orderTotals->addRow(QStringLiteral("Tax Value"), lblOrderTax);
    orderTotals->addRow(QStringLiteral("Value Excluding Tax"), lblOrderNett);
    orderTotals->addRow(QStringLiteral("Order Total"), lblOrderTotal);
    orderTotals->addRow(QStringLiteral("Payments Taken"), lblPaymentsTaken);
    gbOrderTotals->hide();
    totals->addWidget(gbOrderTotals);
    top->addLayout(totals);

    // Line entry beside the side buttons
    auto *middle = new QHBoxLayout;
    sale->addLayout(middle, 1);
    pcLines = new QStackedWidget(tsSale);
    pcLines->setObjectName(QStringLiteral("pcLines"));
    middle->addWidget(pcLines, 1);
    gbLineEntry = new QGroupBox(QStringLiteral("Line Entry (Shift-F11)"), pcLines);
    gbLineEntry->setObjectName(QStringLiteral("gbLineEntry"));
    auto *entry = new QVBoxLayout(gbLineEntry);
    auto *bar = new QHBoxLayout;
    lblInfoBar = new QLabel(gbLineEntry);
    lblInfoBar->setObjectName(QStringLiteral("lblInfoBar"));
    bar->addWidget(lblInfoBar, 1);
    // The batch entry of descriptors and catalogue items has no key of its
    // own: Alt+C and Alt+D are the delivery styles'.
    btnDescriptors = button(gbLineEntry, "btnDescriptors", QStringLiteral("Descriptors"));
    btnCatalogueItems = button(gbLineEntry, "btnCatalogueItems", QStringLiteral("Catalogue Items"));
    bar->addWidget(btnDescriptors);
    bar->addWidget(btnCatalogueItems);
    entry->addLayout(bar);
    connect(btnDescriptors, &QPushButton::clicked, this, [this] { core::RunHandler([this] { batchEntry(2); }); });
    connect(btnCatalogueItems, &QPushButton::clicked, this, [this] { core::RunHandler([this] { batchEntry(3); }); });
    lblCustomerAlert = new QLabel(gbLineEntry);
    lblCustomerAlert->setObjectName(QStringLiteral("lblCustomerAlert"));
    lblCustomerAlert->setStyleSheet(QStringLiteral("background: #ffe08a;"));
    lblCustomerAlert->hide();
    entry->addWidget(lblCustomerAlert);
    lblLineAlert = new QLabel(gbLineEntry);
    lblLineAlert->setObjectName(QStringLiteral("lblLineAlert"));
    lblLineAlert->setStyleSheet(QStringLiteral("background: #ffd0d0;"));
    lblLineAlert->hide();
    entry->addWidget(lblLineAlert);
    splLineDetail = new QSplitter(Qt::Vertical, gbLineEntry);
    splLineDetail->setObjectName(QStringLiteral("splLineDetail"));
    entry->addWidget(splLineDetail, 1);
    cxGridLines = new ui::TGrid(QStringLiteral("cxGridLines"), splLineDetail);
    DBViewPOSLines = cxGridLines->addTableView(QStringLiteral("DBViewPOSLines"));
    // Sorting and filtering stay off because cells are addressed throughout as index(recNo(),
    // column). That holds only while the grid's rows stand in the data set's order with none left
    // out.
    DBViewPOSLines->gridMode = false;
    DBViewPOSLines->columnSorting = false;
    DBViewPOSLines->columnFiltering = false;
    DBViewPOSLines->setDataSet(qryDetailLines_);
    int index = 0;
    for (const LineColumn &c : kLineColumns) {
        ui::TGridColumn *column = DBViewPOSLines->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->readOnly = !c.editable;
        ++index;
    }
    ui::TGridColumn *code = DBViewPOSLines->columnByFieldName(QStringLiteral("LINECODE"));
    code->setTag(kItemLookup);
    m_codeEditor = std::make_unique<ui::ButtonEditorItem>();
    // The registry finds editors by name, so the window's address is made part of it. Two windows
    // alive for a moment at the same time then do not share one editor, whose handler captures its
    // own window.
    m_codeEditor->name = QStringLiteral("POSLineCode%1").arg(quintptr(this));
    // The button in the cell asks whether an item or a descriptor is wanted, as the Lookup button
    // does, and records the grid as the lookup target first.
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] {
            lastLookupBox = DBViewPOSLines;
            codeCellLookup(true);
        });
    };
    // Codes are held in upper case without outer blanks: " ab12 " becomes "AB12". resolveCodeCell
    // does the same again, since a code can also reach the field without passing through this
    // editor.
    m_codeEditor->validate = [](ui::TButtonEdit &, QString &Value, QString &) {
        Value = Value.trimmed().toUpper();
        return false;
    };
    ui::registerButtonEditorItem(m_codeEditor.get());
    code->properties = core::RepositoryEditor(m_codeEditor->name);
    // A saved line's code stays as it is: a wrong line is deleted and rung again.
    code->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
        style.readOnly = !(qryDetailLines_->state() == db::DataSetState::Insert && row == qryDetailLines_->recNo());
    };
    // The unit price and extended price follow the price mode.
    // Shown to the cent: the price with tax is kept to ten decimals.
    DBViewPOSLines->columnByFieldName(QStringLiteral("ORDERUNITPRICE"))->calculatedValue = [this](int row) {
        return QVariant(money(qryDetailLines_->valueAt(row, UnitPriceColumn(Pricing.PricesIncludeTax))));
    };
    DBViewPOSLines->columnByFieldName(QStringLiteral("EXTENDEDNETTPRICE"))->calculatedValue = [this](int row) {
        return QVariant(money(qryDetailLines_->valueAt(row, ExtPriceColumn(Pricing.PricesIncludeTax))));
    };
    // Hidden until refreshOrderTotals finds a sale they apply to. Hidden columns keep their index,
    // so the fixed positions of code and quantity are not disturbed.
    for (const char *orderColumn : {"ORIGINALORDERQTY", "REMAININGQTY", "INVOICEDTODATEQTY"})
        DBViewPOSLines->columnByFieldName(QLatin1String(orderColumn))->setVisible(false);
    connect(DBViewPOSLines->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                core::RunHandler([&] {
                    gridCurrentChanged(current.row(), current.column(), previous.row(), previous.column());
                });
            });
    // These follow the order of kLineColumns.
    m_codeColumn = 0;
    m_qtyColumn = 1;

    pnlLineDetail = new QWidget(splLineDetail);
    pnlLineDetail->setObjectName(QStringLiteral("pnlLineDetail"));
    auto *detail = new QGridLayout(pnlLineDetail);
    const char *const detailFields[][2] = {
        {"LINENUMBER", "Line No"},          {"CODETYPE", "Line Type"},       {"LINECODE", "Code"},
        {"LINEUNIT", "Unit"},               {"ORDERQTY", "Order Qty"},       {"LINEDESCRIPTION", "Description"},
        {"ORDERUNITPRICE", "Unit Price"},   {"DISCOUNTPERCENT", "Discount %"}, {"PRICEOVERRIDE", "Price Override"},
        {"EXTENDEDNETTPRICE", "Nett Amount"}, {"EXTENDEDTAX", "Tax Amount"}, {"EXTENDEDTOTALPRICE", "Total Amount"},
        {"TAXCODE", "Tax Code"},            {"ANALYSISCODE", "Analysis Group"}};
    int n = 0;
    for (const auto &f : detailFields) {
        auto *e = new ui::TDBEdit(pnlLineDetail);
        e->setObjectName(QStringLiteral("edtDetail") + QLatin1String(f[0]));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setDataBinding(qryDetailLines_, QLatin1String(f[0]));
        auto *l = new QLabel(QLatin1String(f[1]), pnlLineDetail);
        l->setBuddy(e);
        // Four pairs to a row, each a label with its box to the right. ORDERUNITPRICE has n = 6,
        // so it goes in row 1 with its label in column 4 and its box in column 5.
        detail->addWidget(l, n / 4, (n % 4) * 2);
        detail->addWidget(e, n / 4, (n % 4) * 2 + 1);
        ++n;
    }
    pnlLineDetail->hide();
    splLineDetail->setToolTip(QStringLiteral("Show Line Detail"));
    pcLines->addWidget(gbLineEntry);

    LineEditor = new TPosLineEditor(pcLines);
    LineEditor->setObjectName(QStringLiteral("LineEditor"));
    // The editor is given the address of Pricing and so works with the window's own price
    // settings; a change to them reaches it without another call to bind.
    LineEditor->bind(qryDetailLines_, qryMasterEntry_, &Pricing);
    pcLines->addWidget(LineEditor);

    pnlSideButtons = new QWidget(tsSale);
    pnlSideButtons->setObjectName(QStringLiteral("pnlSideButtons"));
    pnlSideButtons->setFixedWidth(190);
    middle->addWidget(pnlSideButtons);
    pnlTouchPad = new TPosTouchPad(this, tsSale);
    middle->addWidget(pnlTouchPad);
    // Button 0 belongs to the order script and button i to SideFunction(i - 1), hence one more
    // button than there are functions. sideActions is filled in the same order, and both lists are
    // read by the same index. The buttons stay hidden until ApplyOperatorRights shows those the
    // operator may use.
    for (int i = 0; i <= kSideFunctionCount; ++i) {
        auto *b = new QPushButton(pnlSideButtons);
        b->setObjectName(QStringLiteral("btnSide%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(180, 40);
        b->setText(i == 0 ? QString() : SideFunctionCaption(SideFunction(i - 1)));
        b->hide();
        sideButtons << b;
    }

    pnlFunctionButtons = new QWidget(tsSale);
    pnlFunctionButtons->setObjectName(QStringLiteral("pnlFunctionButtons"));
    pnlFunctionButtons->setFixedHeight(44);
    pnlFunctionButtons->installEventFilter(this);
    sale->addWidget(pnlFunctionButtons);
    // The order is part of the wiring: buildActions connects these buttons by position to its list
    // of actions, and updateButtons reaches Add, Save, Cancel and Delete as 2, 3, 4 and 5.
    const char *const functionCaptions[][2] = {
        {"btnLookup", "Lookup (F3)"},      {"btnCustomer", "Customer (F4)"}, {"btnAdd", "Add (F5)"},
        {"btnSave", "Save (F6)"},          {"btnCancel", "Cancel (F7)"},     {"btnDelete", "Delete (F8)"},
        {"btnEditLine", "Edit Line Detail (F9)"}, {"btnHold", "Hold (F10)"}, {"btnLock", "Lock (F11)"}};
    for (const auto &f : functionCaptions) {
        auto *b = new QPushButton(QLatin1String(f[1]), pnlFunctionButtons);
        b->setObjectName(QLatin1String(f[0]));
        b->setFixedHeight(36);
        functionButtons << b;
    }

    for (QWidget *w : std::initializer_list<QWidget *>{gbCustomer, gbInvoice, gbImages, pcLines})
        w->installEventFilter(this);
}

void TfrmPOS::buildActions()
{
    auto make = [this](const char *name, const QString &caption, const QKeySequence &key,
                       std::function<void()> work) { return AddWindowAction(*this, name, caption, key, std::move(work)); };
    acLookup = make("acLookup", QStringLiteral("Lookup (F3)"), Qt::Key_F3, [this] { acLookupExecute(); });
    acDescriptorLookup = make("acDescriptorLookup", QStringLiteral("Descriptor Lookup"), Qt::CTRL | Qt::Key_F3,
                              [this] { acDescriptorLookupExecute(); });
    acCustomer = make("acCustomer", QStringLiteral("Customer (F4)"), Qt::Key_F4, [this] {
        // The dialog edits the header, and a change of customer there walks
        // the lines to price them again: the pending line is settled first,
        // a blank new one given up (and started again afterwards).
        QPointer<QWidget> focused = QApplication::focusWidget();
        // A filled LINECODE beside an empty LINEDESCRIPTION marks a code that was typed but not
        // yet resolved. Such a line goes through resolveCodeCell before it is saved, and if either
        // step fails the customer dialog does not open and the line stays as it was.
        bool blankLine = false;
        if (qryDetailLines_->isEditing()) {
            if (qryDetailLines_->state() == db::DataSetState::Insert
                && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty()) {
                qryDetailLines_->cancel();
                blankLine = true;
            } else if ((DBViewPOSLines->currentIndex().column() == m_codeColumn
                        && fieldText(qryDetailLines_, "LINEDESCRIPTION").isEmpty()
                        && !fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty() && !resolveCodeCell())
                       || !saveLine()) {
                return;
            }
        }
        if (!saveHeader())
            return;
        ShowPOSCustomer(*qryMasterEntry_, this);
        // The dialog worked on the header's data set, so the labels with the totals are brought up
        // to date before the focus goes back.
        rereadHeader();
        if (blankLine && (ActiveArea == paLineEntry || ActiveArea == paLineEditor))
            appendLine();
        else if (focused && focused->isVisible() && focused->isEnabled())
            focused->setFocus();
        else
            FocusActiveArea();
    });
    acAdd2 = make("acAdd", QStringLiteral("Add (F5)"), Qt::Key_F5, [this] { acAddExecute(); });
    acSave2 = make("acSave", QStringLiteral("Save (F6)"), Qt::Key_F6, [this] { acSaveExecute(); });
    acCancel2 = make("acCancel", QStringLiteral("Cancel (F7)"), Qt::Key_F7, [this] { acCancelExecute(); });
    acDelete2 = make("acDelete", QStringLiteral("Delete (F8)"), Qt::Key_F8, [this] { acDeleteExecute(); });
    acEditLine = make("acEditLine", QStringLiteral("Edit Line Detail (F9)"), Qt::Key_F9, [this] { acEditLineExecute(); });
    acHold = make("acHold", QStringLiteral("Hold (F10)"), Qt::Key_F10, [this] { acHoldExecute(); });
    acLock = make("acLock", QStringLiteral("Lock (F11)"), Qt::Key_F11, [this] { acLockExecute(); });
    acPay = make("acPay", QStringLiteral("(F12) Pay"), Qt::Key_F12, [this] { acPayExecute(); });
    acVoid = make("acVoid", QStringLiteral("(Alt-N) Void"), Qt::ALT | Qt::Key_N, [this] { acVoidExecute(); });
    acWSPrint = make("acWSPrint", QStringLiteral("(Alt-P) Print"), Qt::ALT | Qt::Key_P,
                     [this] { acWSPrintExecute(); });
    // Goes through close() and so through decideClose. updateSignOut keeps the action disabled
    // while the sale has stored lines.
    acSignOut = make("acSignOut", QStringLiteral("(Alt-S) Sign Out"), Qt::ALT | Qt::Key_S, [this] { close(); });
    acOperator = make("acOperator", QStringLiteral("(Alt-R) Operator"), Qt::ALT | Qt::Key_R, [this] { acOperatorExecute(); });
    acOrderDiscount = make("acOrderDiscount", QStringLiteral("Order Discount"), Qt::CTRL | Qt::Key_D, [this] {
        // Returns without a message when the operator may not change prices. The shortcut stays
        // active for everyone, so the right is tested here.
        if (!CanChangePrice)
            return;
        OrderDiscount(*qryDetailLines_, *qryMasterEntry_, Pricing, [this] { common::PostDataSetWithRetry(*qryDetailLines_); });
        rereadHeader();
    });
    make("acCustomerInfo", QStringLiteral("Customer Information"), Qt::SHIFT | Qt::Key_F9, [this] {
        setActiveArea(paCustomer);
        edtBillingCustomer->setFocus();
    });
    make("acInvoiceInfo", QStringLiteral("Invoice Information"), Qt::SHIFT | Qt::Key_F10, [this] {
        setActiveArea(paInvoice);
        edtSalesPerson->setFocus();
    });
    make("acLineEntry", QStringLiteral("Line Entry"), Qt::SHIFT | Qt::Key_F11, [this] {
        // acEditLineExecute closes the editor when it is showing, which also saves the line. The
        // area is set after that, so the focus goes to the grid and not to the editor's quantity
        // box.
        if (lineEditorShowing())
            acEditLineExecute();
        setActiveArea(paLineEntry);
        FocusActiveArea();
    });
    make("acLineDetail", QStringLiteral("Line Detail"), Qt::SHIFT | Qt::Key_F8, [this] { toggleLineDetail(); });
    make("acQuote", QStringLiteral("Quote"), Qt::ALT | Qt::Key_Q, [this] { setStyle(QStringLiteral("Quote")); });
    make("acOrder", QStringLiteral("Order"), Qt::ALT | Qt::Key_O, [this] { setStyle(QStringLiteral("Order")); });
    make("acInvoice", QStringLiteral("Invoice"), Qt::ALT | Qt::Key_I, [this] { setStyle(QStringLiteral("Invoice")); });
    make("acCounter", QStringLiteral("Counter Sales"), Qt::ALT | Qt::Key_C,
         [this] { setDeliveryStyle(QStringLiteral("Counter Sales")); });
    make("acPickup", QStringLiteral("Customer Pickup"), Qt::CTRL | Qt::ALT | Qt::Key_P,
         [this] { setDeliveryStyle(QStringLiteral("Customer Pickup")); });
    make("acDeliver", QStringLiteral("Deliver to Customer"), Qt::ALT | Qt::Key_D,
         [this] { setDeliveryStyle(QStringLiteral("Deliver to Customer")); });
    make("acBatchLists", QStringLiteral("Lists"), Qt::ALT | Qt::Key_L, [this] { batchEntry(0); });
    make("acBatchItems", QStringLiteral("Items"), Qt::ALT | Qt::Key_M, [this] { batchEntry(1); });
    // Appended before the loop so that it takes index 0 and sideActions lines up with sideButtons.
    acOrderScript = make("acOrderScript", QString(), Qt::CTRL | Qt::Key_0, [this] { sideFunction(0); });
    sideActions << acOrderScript;
    for (int i = 1; i <= kSideFunctionCount; ++i) {
        // Adding i to Key_0 gives Ctrl+1 to Ctrl+9. This works because the digit keys are
        // consecutive and holds for at most nine functions; a tenth would run past Key_9.
        QAction *a = make("acSide", SideFunctionCaption(SideFunction(i - 1)), Qt::CTRL | Qt::Key(Qt::Key_0 + i),
                          [this, i] { sideFunction(i); });
        a->setObjectName(QStringLiteral("acSide%1").arg(i));
        sideActions << a;
    }
    // Ctrl+6 (cash in and out) and Ctrl+8 (the drawer opened by hand) go by
    // their own action names.
    sideActions[int(SideFunction::Payout) + 1]->setObjectName(QStringLiteral("acPOSPayout"));
    sideActions[int(SideFunction::CashDrawer) + 1]->setObjectName(QStringLiteral("acCashDrawer"));
    for (int i = 0; i <= kSideFunctionCount; ++i) {
        QAction *a = sideActions[i];
        // Closed until ApplyOperatorRights has read the operator's rights, so a shortcut pressed
        // before that does nothing.
        a->setEnabled(false);
        connect(sideButtons[i], &QPushButton::clicked, a, &QAction::trigger);
    }

    QList<QAction *> functions = {acLookup, acCustomer, acAdd2, acSave2, acCancel2, acDelete2, acEditLine, acHold, acLock};
    for (int i = 0; i < functions.size(); ++i)
        connect(functionButtons[i], &QPushButton::clicked, functions[i], &QAction::trigger);
    connect(btnPay, &QPushButton::clicked, acPay, &QAction::trigger);
    connect(btnVoid, &QPushButton::clicked, acVoid, &QAction::trigger);
    connect(btnPrint, &QPushButton::clicked, acWSPrint, &QAction::trigger);
    connect(btnSignOut, &QPushButton::clicked, acSignOut, &QAction::trigger);
    connect(btnOperator, &QPushButton::clicked, acOperator, &QAction::trigger);
    connect(btnStyle0, &QPushButton::clicked, this, [this] {
        // The target is worked out at the click, since the same button offers another style after
        // each change. The second button takes the other half of the pair.
        core::RunHandler([this] { setStyle(StyleButtonTargets(fieldText(qryMasterEntry_, "ORDERSTYLE")).first); });
    });
    connect(btnStyle1, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] { setStyle(StyleButtonTargets(fieldText(qryMasterEntry_, "ORDERSTYLE")).second); });
    });
    // The customer and sales person boxes are the lookup targets once entered.
    for (ui::TButtonEdit *box : {edtBillingCustomer, edtSalesPerson})
        box->installEventFilter(this);
}

void TfrmPOS::bindHeader()
{
    edtBillingCustomer->setDataBinding(qryMasterEntry_, QStringLiteral("BILLINGCUSTOMER"));
    cbxSalesMode->setDataBinding(qryMasterEntry_, QStringLiteral("SALESMODE"));
    cbxDeliveryMode->setDataBinding(qryMasterEntry_, QStringLiteral("DELIVERYMODE"));
    // One column serves several dates. applyModeReactions labels it Layby Start, Required Date,
    // Pick up Date or Delivery Date by the sale and delivery modes, and hides it for a counter
    // sale.
    dtFirstDate->setDataBinding(qryMasterEntry_, QStringLiteral("FIRSTDATE"));
    edtReference->setDataBinding(qryMasterEntry_, QStringLiteral("POSREFERENCE"));
    dtLaybyEnd->setDataBinding(qryMasterEntry_, QStringLiteral("SECONDDATE"));
    memInstructions->setDataBinding(qryMasterEntry_, QStringLiteral("SALENOTES"));
    edtSalesPerson->setDataBinding(qryMasterEntry_, QStringLiteral("SALESPERSON"));
    edtOperator->setDataBinding(qryMasterEntry_, QStringLiteral("OPERATORNAME"));
    edtStationID->setDataBinding(qryMasterEntry_, QStringLiteral("STATIONID"));
    dtSaleDate->setDataBinding(qryMasterEntry_, QStringLiteral("SALEDATE"));
}

// ------------------------------------------------------------------ showing

void TfrmPOS::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    // The set-up below runs once. Locking and unlocking change the window flags, which hides the
    // window and needs another show(), and that must not load the settings or start a first sale
    // again.
    if (m_firstShown || m_switchingLock)
        return;
    m_firstShown = true;
    common::RestoreGridLayout(this, cxGridLines, DBViewPOSLines, QString());
    setWindowTitle(QStringLiteral("Point of Sale (") + Site + QLatin1Char(')'));
    lblInfoBar->setText(PosInfoBarDate(QDate::currentDate()));
    // Loaded into the shared settings that the customer display, the cash drawer, the printer port
    // and the new sale's defaults read, so this has to come before their first use.
    documents::currentPosStationSettings() = documents::LoadPosStationSettings(Station, Site);
    PrepareCustomerDisplay(documents::currentPosStationSettings());
    // Counted before the rights are applied, because ApplyOperatorRights ends by drawing the
    // information bar, which shows this number.
    m_heldSales = documents::CountHeldPosSales(Site, Operator);
    ApplyOperatorRights(Operator);
    if (ui::TGridColumn *code = DBViewPOSLines->columnByFieldName(QStringLiteral("LINECODE")))
        items::FillLineCodeColumnLookupItems(code, QStringLiteral("POS"));
    pnlLineDetail->setVisible(Rules.DisplayLineDetail);
    splLineDetail->setToolTip(Rules.DisplayLineDetail ? QStringLiteral("Hide Line Detail")
                                                       : QStringLiteral("Show Line Detail"));
    // The grid reads the price mode from Pricing, while the line editor is told separately. The
    // two calls belong together: a mode set in one place alone would show prices with tax on one
    // page and without it on the other.
    SetPriceMode(Pricing, Rules.UnitPricesIncludeTax);
    LineEditor->setPricesIncludeTax(Pricing.PricesIncludeTax);
    LineEditor->setBackOrdersActive(Rules.BackOrdersActive);
    LineEditor->setAllowWarehouseOverride(Rules.AllowWarehouseOverride);
    LoadTouchPad(*this);
    pcPOS->setCurrentWidget(tsSale);
    layoutFunctionButtons();
    ClockTimer.start();
    // Last, so that the settings, rights and price mode are in place when the first sale starts.
    // The single shot leads to StartNewSale(true), which skips the sign-in that ShowPOS has
    // already done.
    TimerAdd.start();
}

void TfrmPOS::resizeEvent(QResizeEvent *event)
{
    ui::TScreenForm::resizeEvent(event);
    if (isWindow() && pos().y() == 11)
        move(x(), 0);
    layoutFunctionButtons();
    // The picture is shown only when it fits between the customer and invoice groups, so the room
    // is measured again after a change of size.
    showLinePicture();
    if (QGuiApplication::screens().size() > 1)
        common::ScaleBarManagerToMonitor(this);
}

void TfrmPOS::layoutFunctionButtons()
{
    // Takes one position and width per button from ArrangeFunctionButtons, which must return at
    // least as many places as there are buttons. At top 4 and height 36 a button leaves 4 pixels
    // free below it in the panel of 44.
    const QList<QPair<int, int>> places = ArrangeFunctionButtons(pnlFunctionButtons->width());
    for (int i = 0; i < functionButtons.size(); ++i)
        functionButtons[i]->setGeometry(places[i].first, 4, places[i].second, 36);
}

void TfrmPOS::layoutSideButtons()
{
    // Gathers the buttons not hidden on purpose and stacks them without gaps for the others.
    // isHidden() is used and not isVisible(), because a button also counts as not visible while
    // its window or page is not showing, and then nothing would be laid out.
    QList<QPushButton *> shown;
    QList<int> heights;
    for (QPushButton *b : sideButtons)
        if (!b->isHidden()) {
            shown << b;
            heights << b->height();
        }
    const QList<int> tops = StackSideButtons(heights);
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->move(5, tops[i]);
}

// ------------------------------------------------------------------ operators

void TfrmPOS::ApplyOperatorRights(const QString &OperatorName)
{
    bool canPrice = false, canDate = false;
    int related = 0;
    documents::GetEmployeePosRights(OperatorName, canPrice, canDate, related);
    OperatorSettings = documents::ReadPosOperatorSettings(OperatorName);
    CanChangePrice = canPrice;
    LineEditor->setCanChangePrice(canPrice);
    LineEditor->setDisplayCosts(OperatorSettings.DisplayCosts);
    dtSaleDate->setEnabled(canDate);
    for (int i = 1; i <= kSideFunctionCount; ++i) {
        const bool allowed = SideFunctionAllowed(related, SideFunction(i - 1));
        sideActions[i]->setEnabled(allowed);
        sideButtons[i]->setVisible(allowed);
    }
    // The script button depends on a script being set up for this screen and not on the operator.
    // Without a row the name is empty, and button 0 stays hidden with its action disabled.
    const QString script = common::ReadFirstRow(QStringLiteral("select first 1 SCRIPTNAME from ORDERSCRIPTS "
                                                               "where SCREENNAME = 'Point of Sale'"),
                                                {})
                               .value(QStringLiteral("SCRIPTNAME"))
                               .toString();
    sideActions[0]->setEnabled(!script.isEmpty());
    sideButtons[0]->setVisible(!script.isEmpty());
    sideButtons[0]->setText(OrderScriptCaption(script));
    // The tooltip is also the store for the script's full name: sideFunction runs the script named
    // here, and acPayExecute looks up by it whether the script must be run before paying. Changing
    // this text changes both.
    sideButtons[0]->setToolTip(script);
    layoutSideButtons();
    refreshInfoBar();
}

void TfrmPOS::acLockExecute()
{
    // setWindowFlags hides a shown window, so show() has to follow, and the flag keeps showEvent
    // from taking that for a first showing. The sale stays open underneath with its edits, and
    // decideClose is told when the lock page is up.
    m_switchingLock = true;
    pcPOS->setCurrentWidget(tsLock);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    show();
    m_switchingLock = false;
    btnLogin->setFocus();
}

void TfrmPOS::btnLoginClick()
{
    QString station = fieldText(qryMasterEntry_, "STATIONID");
    QString OtherSite, op = Operator;
    // A failed or cancelled login leaves the lock page up and the operator unchanged. The login
    // works on copies, so only an accepted name reaches Operator.
    if (!core::LoginPosOperator(station, op, OtherSite, TouchPadFile))
        return;
    Operator = storedOperatorName(op);
    m_switchingLock = true;
    pcPOS->setCurrentWidget(tsSale);
    // The minimise and maximise buttons, which locking took away, come back here. As with locking,
    // the change of flags hides the window and show() must follow.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    show();
    m_switchingLock = false;
    if (QWidget *main = core::frmMain())
        main->setEnabled(true);
    FocusActiveArea();
}

void TfrmPOS::acOperatorExecute()
{
    // The login is given copies of the operator, site and station. Once it succeeds the operator
    // and site are taken over, while the session below is opened again under the station the
    // window already had.
    const QString keptOperator = Operator, keptSite = Site, keptStation = Station;
    QString op = Operator, site = Site, station = Station;
    if (!core::LoginPosOperator(station, op, site, TouchPadFile)) {
        Operator = keptOperator;
        Site = keptSite;
        return;
    }
    Operator = storedOperatorName(op);
    Site = site;
    // An open sale passes to the new operator at once, and the change is saved before the rights
    // are applied.
    if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()) {
        if (!qryMasterEntry_->isEditing())
            qryMasterEntry_->edit();
        qryMasterEntry_->fieldByName(QStringLiteral("OPERATORNAME")).setValue(Operator);
        saveHeader();
    }
    ApplyOperatorRights(Operator);
    // The session is closed under the old site and opened under the new one, as the login may have
    // chosen another. With the same pair for both calls the old site's session would stay open.
    documents::ClosePosSession(keptStation, keptSite);
    documents::OpenPosSession(Operator, keptStation, Site);
    // Read after ApplyOperatorRights, which has just replaced OperatorSettings with those of the
    // new operator.
    PaymentOnlyOperator = OperatorSettings.PaymentOnly;
    FocusActiveArea();
}

// Asks for a login between two sales. The station offered is that of the sale on screen, or the
// window's own when there is none. On success the session is closed and opened again for the same
// station and site, so that it carries the new operator; the site given by the login is not taken
// over. False leaves the operator and the session as they were, and StartNewSale then closes the
// window.
bool TfrmPOS::SignInForNewSale()
{
    const QString keptStation = Station, keptSite = Site;
    QString station = fieldText(qryMasterEntry_, "STATIONID");
    if (station.isEmpty())
        station = Station;
    QString OtherSite, op = Operator;
    if (!core::LoginPosOperator(station, op, OtherSite, TouchPadFile))
        return false;
    Operator = storedOperatorName(op);
    ApplyOperatorRights(Operator);
    documents::ClosePosSession(keptStation, keptSite);
    documents::OpenPosSession(Operator, keptStation, keptSite);
    return true;
}

// ------------------------------------------------------------------ the sale

void TfrmPOS::openSale(const QString &SaleNumber)
{
    CurrentSaleNumber = SaleNumber;
    qryMasterEntry_->close();
    qryMasterEntry_->setParam(kSaleNumber, SaleNumber);
    qryMasterEntry_->open();
    qryDetailLines_->close();
    qryDetailLines_->setParam(kSaleNumber, SaleNumber);
    qryDetailLines_->open();
}

// Chooses the customer, appends and saves a header, and then starts the first line or the payment.
// Where a customer is required and the operator picks none, the window closes instead. The header
// is stored before a line is begun, because lines belong to it by its number and the totals are
// read back from it.
void TfrmPOS::StartNewSale(bool AtOpening)
{
    PaymentOnlyOperator = false;
    NewSaleRefused = false;
    auto signOutAndClose = [this] {
        acSignOut->setEnabled(true);
        close();
    };
    // The first sale follows the login in ShowPOS, so no second one is asked. A refused sign-in is
    // noted in NewSaleRefused, which decideClose passes on to the close rules so that they can
    // tell it from an ordinary close.
    if (!AtOpening && Rules.NewSaleSignIn && !SignInForNewSale()) {
        acSignOut->setEnabled(true);
        NewSaleRefused = true;
        close();
        return;
    }
    NewSaleCustomer = Rules.DefaultPosCustomer;
    OperatorSettings = documents::ReadPosOperatorSettings(Operator);
    PaymentOnlyOperator = OperatorSettings.PaymentOnly;
    if (PaymentOnlyOperator && FirstPayOnlySale) {
        NewSaleCustomer = common::GetLookupValue(kCustomerLookup);
        if (NewSaleCustomer.trimmed().isEmpty())
            return signOutAndClose();
    } else {
        if (PaymentOnlyOperator)
            FirstPayOnlySale = false;
        // "Customer Lookup" demands a choice and closes the window without one. "Membership
        // Number" is optional: an empty answer leaves the default customer in place. Other styles
        // start with the default customer without asking.
        const QString style = Rules.CustomerSelectionStyle;
        if (style == QLatin1String("Customer Lookup")) {
            NewSaleCustomer = common::GetLookupValue(kCustomerLookup);
            if (NewSaleCustomer.trimmed().isEmpty())
                return signOutAndClose();
        } else if (style == QLatin1String("Membership Number")) {
            QString chosen;
            SelectMembership(chosen);
            if (!chosen.trimmed().isEmpty())
                NewSaleCustomer = chosen.trimmed();
        }
    }
    // A default customer that is not set up, or a membership answer that names no customer, is
    // dropped here, and the lookup that follows asks for another.
    if (!common::RecordExists(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), NewSaleCustomer))
        NewSaleCustomer.clear();
    QString picked;
    if (NewSaleCustomer.isEmpty()) {
        picked = common::GetLookupValue(kCustomerLookup);
        if (picked.trimmed().isEmpty())
            return signOutAndClose();
    }
    // Keeps the grid still while both data sets are reopened and the header is built. It must be
    // undone on success and on failure alike, or the grid would stay frozen; hence the catch that
    // throws the error on.
    qryDetailLines_->disableControls();
    try {
        // The pick from the lookup is not part of the context. It is written into the field once
        // the defaults are in, so the change runs through headerFieldChanged, which copies the
        // customer's details over them.
        openSale(QString());
        qryMasterEntry_->append();
        NewSaleContext context;
        context.SaleNumber = DrawNewSaleNumber();
        context.Customer = NewSaleCustomer;
        context.Station = Station;
        context.Operator = Operator;
        context.SalesPerson = OperatorSettings.SalesPerson;
        context.DefaultSalesMode = documents::currentPosStationSettings().DefaultSalesMode;
        context.DefaultPaymentStyle = Rules.DefaultPaymentStyle;
        context.DefaultOrderStyle = core::GetFieldValueByKey(QStringLiteral("POSSTATIONIDS"),
                                                             QStringLiteral("DEFAULTORDERSTYLE"), Station,
                                                             QStringLiteral("STATIONID"));
        context.LaybyDays = Rules.LaybyDays;
        context.Today = QDate::currentDate();
        SetNewPosHeaderDefaults(*qryMasterEntry_, context);
        if (!picked.isEmpty())
            qryMasterEntry_->fieldByName(QStringLiteral("BILLINGCUSTOMER")).setValue(picked);
        // The data sets were opened without this number. Their parameters get it now, so that a
        // later reopen of the lines or refresh of the header finds the new sale.
        CurrentSaleNumber = context.SaleNumber;
        qryMasterEntry_->setParam(kSaleNumber, CurrentSaleNumber);
        qryDetailLines_->setParam(kSaleNumber, CurrentSaleNumber);
        acVoid->setEnabled(true);
        // May replace the number: if another till has stored the same one, saveHeader draws the
        // next and updates CurrentSaleNumber and the parameters. The number in context can
        // therefore be out of date from here on.
        saveHeader();
    } catch (...) {
        qryDetailLines_->enableControls();
        throw;
    }
    qryDetailLines_->enableControls();
    m_heldSales = documents::CountHeldPosSales(Site, Operator);
    refreshOrderTotals();
    rereadHeader();
    // Cleared after the save, so that the next header post does not compare this sale's customer
    // with one left from before.
    PrevCustomer.clear();
    refreshInfoBar();
    applyModeReactions();
    updateSignOut();
    // An ordinary operator gets a blank line to type in at once. An operator who may only take
    // payments gets none, and the payment opens by itself when PayOnFirstSale was set, which holds
    // for one sale because it is cleared first.
    if (!PaymentOnlyOperator) {
        acAddExecute();
    } else if (PayOnFirstSale) {
        PayOnFirstSale = false;
        acPay->trigger();
    }
}

// Posts the header and answers whether it is out of edit. With nothing pending it returns true, so
// callers use it freely before other work. False means the post was refused without an error and
// the operator still has the header open; callers then stop.
bool TfrmPOS::saveHeader()
{
    if (!qryMasterEntry_->isEditing())
        return true;
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    for (int attempt = 0;; ++attempt) {
        try {
            common::PostDataSetWithRetry(*qryMasterEntry_);
            break;
        } catch (const db::DbError &e) {
            // Another till stored the number meanwhile: the next one.
            if (!inserting || e.kind() != db::ErrorKind::Unique || attempt >= 10)
                throw;
            CurrentSaleNumber = DrawNewSaleNumber();
            qryMasterEntry_->fieldByName(kSaleNumber).setValue(CurrentSaleNumber);
            qryMasterEntry_->setParam(kSaleNumber, CurrentSaleNumber);
            qryDetailLines_->setParam(kSaleNumber, CurrentSaleNumber);
        }
    }
    return !qryMasterEntry_->isEditing();
}

// Works as saveHeader does, for the current line: true when nothing is pending or the post went
// through, false when the line is still in edit, for instance after its check refused it. A
// refused line must stay in place, so a caller that gets false should not move to another row.
bool TfrmPOS::saveLine()
{
    if (!qryDetailLines_->isEditing())
        return true;
    common::PostDataSetWithRetry(*qryDetailLines_);
    return !qryDetailLines_->isEditing();
}

void TfrmPOS::rereadHeader()
{
    // Refreshing the record would overwrite values typed but not saved, so a header in edit is
    // left alone and the labels keep their last amounts until a later call.
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEditing())
        return;
    qryMasterEntry_->refreshRecord();
    lblTaxValue->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("SALETAXAMOUNT")).value()));
    lblNettValue->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("SALENETTAMOUNT")).value()));
    // Both totals are joined into one text before they are replaced, such as "10.00|25.00". If the
    // order total alone moves to 30.00 the text differs and the display is sent the sale total
    // again; if neither has changed nothing is sent.
    const QString totalsBefore = lblTotalValue->text() + QLatin1Char('|') + lblOrderTotal->text();
    lblTotalValue->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("SALETOTALAMOUNT")).value()));
    lblOrderTax->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("ORDERTAXAMOUNT")).value()));
    lblOrderNett->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("ORDERNETTAMOUNT")).value()));
    lblOrderTotal->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("ORDERTOTALAMOUNT")).value()));
    // The customer sees the sale's total whenever a total on screen changes.
    if (lblTotalValue->text() + QLatin1Char('|') + lblOrderTotal->text() != totalsBefore)
        ShowPoleDisplayTotal(documents::currentPosStationSettings(), lblTotalValue->text());
    lblPaymentsTaken->setText(money(qryMasterEntry_->fieldByName(QStringLiteral("SALERECEIVEDAMOUNT")).value()));
}

// Reacts to changes in the header while it is being edited. Customers are copied into their
// related columns, the modes and style reshape the screen, and a change of delivery mode may be
// carried to the lines. The header is not posted here; that is left to whoever made the change.
void TfrmPOS::headerFieldChanged(db::Field &Field)
{
    const QString name = Field.name();
    if (name == QLatin1String("BILLINGCUSTOMER")) {
        billingCustomerChanged();
    } else if (name == QLatin1String("DELIVERYCUSTOMER")) {
        CopyDeliveryCustomer(*qryMasterEntry_, Field.asString());
    } else if (name == QLatin1String("DELIVERYMODE") && !m_propagatingMode) {
        // A line being entered takes the new mode without a question. Stored lines are changed
        // after asking, and only for a header already stored: while the header is still in insert
        // state its defaults are being filled and nothing should pop up.
        LineEditor->setDeliveryMode(Field.asString());
        applyModeReactions();
        if (qryDetailLines_->state() == db::DataSetState::Insert) {
            qryDetailLines_->fieldByName(QStringLiteral("DELIVERYMODE")).setValue(Field.value());
        } else if (qryMasterEntry_->state() == db::DataSetState::Edit && !qryDetailLines_->isEmpty()
                   && core::ShowMessageDialog(QStringLiteral("Would you like to change delivery mode for lines as well?"),
                                              ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                          == ui::mrYes) {
            // Guards the loop: a further change of the mode while the lines are being posted must
            // not ask again or start a second pass.
            m_propagatingMode = true;
            const QVariant mode = Field.value();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            core::ShowProgress(QStringLiteral("Changing Lines Delivery Mode..."), qryDetailLines_->recordCount(), false);
            try {
                int step = 0;
                for (qryDetailLines_->first(); !qryDetailLines_->eof(); qryDetailLines_->next()) {
                    qryDetailLines_->edit();
                    qryDetailLines_->fieldByName(QStringLiteral("DELIVERYMODE")).setValue(mode);
                    common::PostDataSetWithRetry(*qryDetailLines_);
                    core::UpdateProgress(++step);
                }
            } catch (...) {
                // Progress window, wait cursor and flag are put back here and again on the normal
                // path. Lines changed before the failure stay changed, since each is posted on its
                // own.
                core::HideProgress();
                QApplication::restoreOverrideCursor();
                m_propagatingMode = false;
                throw;
            }
            core::HideProgress();
            QApplication::restoreOverrideCursor();
            m_propagatingMode = false;
        }
    } else if (name == QLatin1String("SALESMODE")) {
        applyModeReactions();
        refreshOrderTotals();
    } else if (name == QLatin1String("ORDERSTYLE")) {
        refreshOrderTotals();
    }
}

void TfrmPOS::billingCustomerChanged()
{
    db::Field &field = qryMasterEntry_->fieldByName(QStringLiteral("BILLINGCUSTOMER"));
    const QString customer = field.asString();
    // With stored lines this keeps the customer the field held before, so that afterPost can price
    // them again. A sale with three lines going from C100 to C200 gives C100; without lines it
    // gives C200, the same as the new one, and there is nothing to price again.
    PrevCustomer = storedLineCount(CurrentSaleNumber) > 0 ? field.oldValue().toString() : customer;
    NewCustomer = customer;
    refreshOrderTotals();
    if (customer.trimmed().isEmpty())
        return;
    // On success the customer's message, if there is one, appears above the grid. Otherwise the
    // code is taken for a customer still to be entered, and the timer starts watching the customer
    // master window.
    if (CopyBillingCustomer(*qryMasterEntry_, customer)) {
        const QString message = fieldText(qryMasterEntry_, "POSMESSAGE");
        lblCustomerAlert->setText(message);
        lblCustomerAlert->setVisible(!message.trimmed().isEmpty());
    } else {
        CustomerToCreate = true;
        CustomerAddTimer.start();
    }
}

// Follows the entry of a missing customer from outside that window. While no customer master is
// visible it waits; when one appears it is brought forward once; while its record is in edit it
// waits again. When the editing has ended the timer stops and the code on the header is looked up:
// found, the customer is copied in; not found, the field is emptied and the operator asked for
// another.
void TfrmPOS::customerAddTimerTick()
{
    ui::TScreenForm *master = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmCustomerMaster") && w->isVisible())
            master = qobject_cast<ui::TScreenForm *>(w);
    if (!master)
        return;
    if (CustomerToCreate) {
        common::BringFormToFront(master);
        CustomerToCreate = false;
    }
    if (master->entryDataSet() && master->entryDataSet()->isEditing())
        return;
    CustomerAddTimer.stop();
    common::BringFormToFront(this);
    const QString typed = fieldText(qryMasterEntry_, "BILLINGCUSTOMER");
    if (common::RecordExists(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), typed)) {
        // The header may have been saved in the meantime, and billingCustomerChanged writes into
        // its fields, so it is put into edit first. The handler is called directly because the
        // code itself has not changed and would raise no field event.
        if (!qryMasterEntry_->isEditing())
            qryMasterEntry_->edit();
        billingCustomerChanged();
        return;
    }
    core::ShowInformationMessage(QStringLiteral("Customer has not been created, please select another"));
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    qryMasterEntry_->fieldByName(QStringLiteral("BILLINGCUSTOMER")).clear();
    edtBillingCustomer->setFocus();
}

// Brings the parts of the screen that depend on customer, style and sale mode into line with the
// header. It changes no data, so it may be called at any time, also with no header open; then the
// texts are blank and the order totals hidden.
void TfrmPOS::refreshOrderTotals()
{
    const bool hasHeader = qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty();
    const QString customer = hasHeader ? fieldText(qryMasterEntry_, "BILLINGCUSTOMER") : QString();
    // Order totals are for a named customer. With the default customer, compared without regard to
    // case, both the group and the three order quantity columns stay hidden even when back orders
    // are active.
    const bool shown = Rules.BackOrdersActive && !customer.trimmed().isEmpty()
                       && customer.compare(Rules.DefaultPosCustomer, Qt::CaseInsensitive) != 0;
    gbOrderTotals->setVisible(shown);
    for (const char *orderColumn : {"ORIGINALORDERQTY", "REMAININGQTY", "INVOICEDTODATEQTY"})
        DBViewPOSLines->columnByFieldName(QLatin1String(orderColumn))->setVisible(shown);
    // The style pictures and buttons follow the header shown.
    const QString style = hasHeader ? fieldText(qryMasterEntry_, "ORDERSTYLE") : QString();
    lblStyle->setText(style);
    const auto targets = StyleButtonTargets(style);
    // The shortcut's plus sign is written as a hyphen to match the other buttons: Alt+Q for Quote
    // gives "(Alt-Q) Quote".
    btnStyle0->setText(QStringLiteral("(%1) %2").arg(StyleShortcut(targets.first).replace(QLatin1Char('+'), QLatin1Char('-')), targets.first));
    btnStyle1->setText(QStringLiteral("(%1) %2").arg(StyleShortcut(targets.second).replace(QLatin1Char('+'), QLatin1Char('-')), targets.second));
    // The print button serves workshop and lay-by sales, and retail ones
    // that are quotes or orders or may print an invoice confirmation; the
    // instructions take its room while it is hidden.
    const QString mode = hasHeader ? fieldText(qryMasterEntry_, "SALESMODE") : QString();
    const bool printable = mode == QLatin1String("Workshop") || mode == QLatin1String("Layby")
                           || (mode == QLatin1String("Retail")
                               && (style == QLatin1String("Order") || style == QLatin1String("Quote")
                                   || Rules.AllowInvoiceConfirmPrint));
    btnPrint->setVisible(printable);
    memInstructions->setFixedWidth(printable ? 212 : 307);
    // A quote is paid only as a lay-by.
    const bool payable = !(style == QLatin1String("Quote") && mode != QLatin1String("Layby"));
    acPay->setEnabled(payable);
    btnPay->setEnabled(payable);
    LineEditor->setSaleStyle(style);
}

void TfrmPOS::setStyle(const QString &Style)
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty()
        || fieldText(qryMasterEntry_, "ORDERSTYLE") == Style)
        return;
    // The pending line is stored first, because the header post may price the lines again and
    // would otherwise move away from a line in edit. A style equal to the present one has returned
    // above, so no needless post is made.
    saveLine();
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    qryMasterEntry_->fieldByName(QStringLiteral("ORDERSTYLE")).setValue(Style);
    saveHeader();
    refreshOrderTotals();
}

// Writes DELIVERYSTYLE, a different column from the DELIVERYMODE behind the Delivery Mode box. No
// line is touched and no question asked.
void TfrmPOS::setDeliveryStyle(const QString &Style)
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    qryMasterEntry_->fieldByName(QStringLiteral("DELIVERYSTYLE")).setValue(Style);
    saveHeader();
}

// ------------------------------------------------------------------ sale actions

namespace {

// A held sale's pick list by its mode: the fields, their captions and the
// order (blank: as the database returns them).
struct HeldSaleList {
    // Fields and Captions are comma-separated lists that go together by position, so a field added
    // to one needs its caption at the same place in the other.
    QString Fields, Captions, Order;
};

HeldSaleList heldSaleList(const QString &Mode)
{
    // The mode's own columns go between a shared head and tail. A workshop list puts FIRSTDATE and
    // POSREFERENCE, captioned Required Date and Reference, after the sales style and before the
    // billing customer.
    const QString head = QStringLiteral("SALENUMBER,SALEDATE,ORDERSTYLE,");
    const QString tail = QStringLiteral("BILLINGCUSTOMER,STATIONID,OPERATORNAME,SALETOTALAMOUNT,SALENOTES");
    const QString headCaptions = QStringLiteral("Sale No,Sale Date,Sales Style,");
    const QString tailCaptions = QStringLiteral("Billing Customer,Station ID,Operator,Value,Instructions,");
    if (Mode == QLatin1String("Workshop"))
        return {head + QStringLiteral("FIRSTDATE,POSREFERENCE,") + tail,
                headCaptions + QStringLiteral("Required Date,Reference,") + tailCaptions, QString()};
    if (Mode == QLatin1String("Layby"))
        return {head + QStringLiteral("FIRSTDATE,SECONDDATE,POSREFERENCE,") + tail,
                headCaptions + QStringLiteral("Layby Start,Layby End,Reference,") + tailCaptions, QString()};
    return {head + tail, headCaptions + tailCaptions, QStringLiteral("SYSUNIQUEID")};
}

// An amount in its shortest decimal text: 500, 499.5.
QString shortestDecimal(const db::Money &Amount)
{
    QString text = Amount.toString();
    // Zeros are cut only after a decimal point, or 500 would become 5. "500.00" loses both zeros
    // and then the bare point and gives "500"; "499.50" gives "499.5".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QLabel *labelOf(QWidget *Editor)
{
    // Matches on the buddy link set by labelled, among the labels under the same parent. A box
    // without such a label gives null, which showWithLabel allows for.
    for (QLabel *l : Editor->parentWidget()->findChildren<QLabel *>())
        if (l->buddy() == Editor)
            return l;
    return nullptr;
}

void showWithLabel(QWidget *Editor, bool Shown, const QString &Caption = QString())
{
    // An empty caption leaves the label's text as it is, so a call that hides a box need not know
    // what the label said.
    Editor->setVisible(Shown);
    if (QLabel *l = labelOf(Editor)) {
        l->setVisible(Shown);
        if (!Caption.isEmpty())
            l->setText(Caption);
    }
}

} // namespace

// Shows the header boxes that the sale mode uses and names the shared date box to suit. It reads
// the header and does not write to it, and is called again after a change of mode, a new sale or a
// resumed one, since the boxes keep their last state until told otherwise.
void TfrmPOS::applyModeReactions()
{
    const bool hasHeader = qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty();
    const QString mode = hasHeader ? fieldText(qryMasterEntry_, "SALESMODE") : QString();
    const QString delivery = hasHeader ? fieldText(qryMasterEntry_, "DELIVERYMODE") : QString();
    if (mode == QLatin1String("Workshop") || mode == QLatin1String("Layby")) {
        const bool layby = mode == QLatin1String("Layby");
        showWithLabel(cbxDeliveryMode, false);
        showWithLabel(edtReference, true);
        showWithLabel(dtFirstDate, true, layby ? QStringLiteral("Layby Start") : QStringLiteral("Required Date"));
        // Both lay-by dates are for display, so the start is locked here and the end just below. A
        // workshop's required date can be typed, and the other branch unlocks the box again when
        // the sale goes back to retail.
        dtFirstDate->setReadOnly(layby);
        showWithLabel(dtLaybyEnd, layby);
        dtLaybyEnd->setReadOnly(true);
    } else {
        showWithLabel(cbxDeliveryMode, true, QStringLiteral("Default Delivery Mode"));
        showWithLabel(edtReference, false);
        showWithLabel(dtLaybyEnd, false);
        dtFirstDate->setReadOnly(false);
        // An unknown or empty delivery mode is treated like a delivery and shows the date; a
        // counter sale is the one case without it.
        if (delivery == QLatin1String("Pickup"))
            showWithLabel(dtFirstDate, true, QStringLiteral("Pick up Date"));
        else if (delivery == QLatin1String("Counter"))
            showWithLabel(dtFirstDate, false);
        else
            showWithLabel(dtFirstDate, true, QStringLiteral("Delivery Date"));
    }
    LineEditor->setSalesMode(mode);
}

// Does two jobs on one key: a sale with something in it is put on hold, and an empty one is
// exchanged for a held sale from a list. Which of the two applies is settled from the stored lines
// and payments, after the pending line has been dealt with.
void TfrmPOS::acHoldExecute()
{
    if (PaymentOnlyOperator) {
        core::ShowInformationMessage(QStringLiteral("Sorry you do not have permission to create POS Lines"));
        return;
    }
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    // A line typed but not saved is kept with the sale; a blank new one is
    // nothing to keep.
    if (qryDetailLines_->state() == db::DataSetState::Insert
        && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
        qryDetailLines_->cancel();
    const QString mode = fieldText(qryMasterEntry_, "SALESMODE");
    bool hold = false;
    if (mode == QLatin1String("Workshop")) {
        // A workshop sale needs a reference and may then be held without a line. This branch does
        // not look at the line count at all.
        if (fieldText(qryMasterEntry_, "POSREFERENCE").trimmed().isEmpty()) {
            core::ShowInformationMessage(QStringLiteral("A Workshop Order Cannot be put on Hold without a Reference"));
            return;
        }
        hold = true;
    } else {
        if (qryDetailLines_->isEditing() && !saveLine())
            return;
        // Unprinted payments count as content even without lines. Such a sale therefore goes into
        // the hold branch, where it is stopped with the message, and does not fall through to the
        // list that would swap it for another sale.
        hold = storedLineCount(CurrentSaleNumber) > 0 || documents::HasUnprintedPOSPayments(CurrentSaleNumber);
    }
    if (hold) {
        if (documents::HasUnprintedPOSPayments(CurrentSaleNumber)) {
            core::ShowInformationMessage(QStringLiteral("There are unprinted POS Payments"));
            return;
        }
        if (qryDetailLines_->isEditing() && !saveLine())
            return;
        if (!qryMasterEntry_->isEditing())
            qryMasterEntry_->edit();
        qryMasterEntry_->fieldByName(QStringLiteral("SALESTATUS")).setValue(QStringLiteral("OnHold"));
        if (!saveHeader())
            return;
        StartNewSale(false);
    } else {
        if (qryDetailLines_->isEditing())
            qryDetailLines_->cancel();
        if (lineEditorShowing())
            pcLines->setCurrentWidget(gbLineEntry);
        const int picked = core::AskButtonQuestion(QStringLiteral("Please choose the sale mode"), 1, QString());
        // Answers 1, 2 and 3 stand for Retail, Workshop and Layby. Another answer leaves the mode
        // empty, no list is opened, and the present sale stays on screen.
        const QString chosenMode = picked == 1   ? QStringLiteral("Retail")
                                   : picked == 2 ? QStringLiteral("Workshop")
                                   : picked == 3 ? QStringLiteral("Layby")
                                                 : QString();
        QString sale;
        if (!chosenMode.isEmpty()) {
            const HeldSaleList list = heldSaleList(chosenMode);
            common::LookupRecord(QStringLiteral("POSHEADER"), list.Fields, QString(), list.Captions,
                                 QStringLiteral("SALENUMBER"), QStringLiteral("SYSUNIQUEID"),
                                 QStringLiteral("Select an On Hold POS Sale"), QString(),
                                 QStringLiteral("SALESTATUS = 'OnHold' and COMPANYSITE = :SITE and SALESMODE = :MODE"),
                                 list.Order, QString(), QString(), QString(), -1, sale,
                                 {{QStringLiteral("SITE"), Site}, {QStringLiteral("MODE"), chosenMode}});
            // The selection may come back with a separator at its end, so "1045;" is cut to "1045"
            // before it is used as the sale number.
            if (sale.endsWith(QLatin1Char(';')))
                sale.chop(1);
        }
        if (!sale.trimmed().isEmpty()) {
            openSale(sale);
            if (!qryMasterEntry_->isEmpty()) {
                // This station takes the sale over.
                qryMasterEntry_->edit();
                qryMasterEntry_->fieldByName(QStringLiteral("STATIONID")).setValue(Station);
                saveHeader();
            }
            // A sale with payments recorded against it cannot be voided, so both the key and the
            // button are closed when one is taken up again.
            acVoid->setEnabled(!documents::HasPosPayments(CurrentSaleNumber));
            btnVoid->setEnabled(acVoid->isEnabled());
            PrevCustomer.clear();
            refreshOrderTotals();
            rereadHeader();
            updateSignOut();
            if (!PaymentOnlyOperator)
                acAddExecute();
        }
    }
    m_heldSales = documents::CountHeldPosSales(Site, Operator);
    refreshInfoBar();
    applyModeReactions();
    FocusActiveArea();
}

void TfrmPOS::acVoidExecute()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you want to void this sale"), ui::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // A line in edit is given up before the stored ones are deleted, otherwise it could be posted
    // into the emptied sale.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->cancel();
    if (lineEditorShowing())
        pcLines->setCurrentWidget(gbLineEntry);
    documents::DeletePosSaleLines(CurrentSaleNumber);
    // The lines were deleted in the database and not through the data set, so it is reopened to
    // show that.
    qryDetailLines_->reopen();
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    // The header is kept with the status NoSale and not deleted, so its number stays in the table.
    // If this save is refused no new sale is started.
    qryMasterEntry_->fieldByName(QStringLiteral("SALESTATUS")).setValue(QStringLiteral("NoSale"));
    if (!saveHeader())
        return;
    StartNewSale(false);
    updateSignOut();
}

// Checks the sale, saves everything pending, opens the payment screen and starts a new sale once
// payment is complete. The checks that need a stored total come after the saving, the ones that do
// not come before it. Each refusal leaves the sale open on screen.
void TfrmPOS::acPayExecute()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    // A function and not a value read once, because the header is saved and refreshed between its
    // uses and the customer may differ by then.
    const auto walkIn = [this] {
        return fieldText(qryMasterEntry_, "BILLINGCUSTOMER").compare(Rules.DefaultPosCustomer, Qt::CaseInsensitive) == 0;
    };
    if (fieldText(qryMasterEntry_, "ORDERSTYLE") == QLatin1String("Order") && walkIn()) {
        core::ShowInformationMessage(
            QStringLiteral("A Customer other than the default is required for payments for this sales style"));
        return;
    }
    if (qryDetailLines_->state() == db::DataSetState::Insert
        && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
        qryDetailLines_->cancel();
    if (!saveHeader())
        return;
    qryMasterEntry_->refreshRecord();
    if (!saveLine())
        return;
    // The lines are reopened so that the payment screen works on what is stored, and the row the
    // operator stood on is found again by its key. An empty sale has no key and skips the search.
    const QVariant key = qryDetailLines_->isEmpty() ? QVariant()
                                                    : qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    qryDetailLines_->reopen();
    if (key.isValid())
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), key);
    rereadHeader();

    const db::Money total = db::Money::parse(fieldText(qryMasterEntry_, "SALETOTALAMOUNT"));
    // A limit of zero switches the rule off. With a limit of 500 the default customer may pay
    // 500.00, while 500.01 asks for another customer.
    if (!Rules.CustomerRequiredValue.isZero() && total > Rules.CustomerRequiredValue && walkIn()) {
        core::ShowInformationMessage(QStringLiteral("A Customer other than the default is required for orders above ")
                                     + core::GetCurrencySymbol(QString()) + shortestDecimal(Rules.CustomerRequiredValue));
        return;
    }
    // A shown script button with a name in its tooltip is looked up in CUSTOMSCRIPTS. If the
    // script is mandatory and the header's ORDERSCRIPTRUN is still 0, payment waits until it has
    // been run.
    const QString script = sideButtons[0]->toolTip();
    if (!sideButtons[0]->isHidden() && !script.isEmpty()
        && core::GetSQLFieldAsBoolean(QStringLiteral("CUSTOMSCRIPTS where SCRIPTDESCRIPTION = :S"),
                                      QStringLiteral("ORDERSCRIPTMANDATORY"), {{QStringLiteral("S"), script}})
        && fieldText(qryMasterEntry_, "ORDERSCRIPTRUN").toInt() == 0) {
        core::ShowInformationMessage(QStringLiteral("Please click ") + script + QStringLiteral(" before paying"));
        return;
    }

    const QString drawerPort = GetPrinterPortName(documents::currentPosStationSettings().PrinterName);
    const QString customer = fieldText(qryMasterEntry_, "BILLINGCUSTOMER");
    // Filled in by the payment screen. The value -1 means there is nothing to apply, and the
    // question further down is then left out.
    int applyNumber = -1;
    bool finished = false;
    bool askApply = true;
    if (storedLineCount(CurrentSaleNumber) > 0) {
        const bool remaining = documents::HasRemainingPOSLines(CurrentSaleNumber);
        finished = ShowPOSPayment(applyNumber, qryMasterEntry_, qryDetailLines_, drawerPort,
                                  fieldText(qryMasterEntry_, "ORDERSTYLE") == QLatin1String("Order"), remaining);
    } else {
        // With no stored lines the payment is on the customer's account, which makes no sense for
        // the default customer. Whether to offer applying it is then governed by
        // EnablePaymentApplication; a sale with lines offers it without that rule.
        if (walkIn()) {
            core::ShowInformationMessage(
                QStringLiteral("You not allowed to take a POS payment for the Default Customer with No POS Lines"));
            return;
        }
        finished = ShowPOSPayment(applyNumber, qryMasterEntry_, qryDetailLines_, drawerPort, true, false);
        askApply = Rules.EnablePaymentApplication;
    }
    if (finished) {
        if (askApply && applyNumber != -1
            && core::ShowMessageDialog(QStringLiteral("Do you wish to apply this Payment Now?"),
                                       ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                   == ui::mrYes)
            core::CallOpenRoutine(QStringLiteral("ShowCustomerPayments"), {applyNumber, customer},
                                  QStringLiteral("Customer Payments"));
        StartNewSale(false);
    } else if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()) {
        rereadHeader();
    }
    // After a finished payment StartNewSale has put the next sale on screen, so this asks about
    // that one; after an unfinished payment it is still the same sale, which may now hold a
    // payment and can then no longer be voided.
    acVoid->setEnabled(!documents::HasPosPayments(CurrentSaleNumber));
    btnVoid->setEnabled(acVoid->isEnabled());
    ShowPoleDisplayTotal(documents::currentPosStationSettings(), lblTotalValue->text());
}

void TfrmPOS::acWSPrintExecute()
{
    if (!qryMasterEntry_->isActive())
        return;
    // The header is saved before the line, and both before printing, because the output is given
    // just the sale number and not the contents of the screen.
    if (!saveHeader())
        return;
    if (qryDetailLines_->state() == db::DataSetState::Insert
        && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
        qryDetailLines_->cancel();
    if (!saveLine())
        return;
    if (qryMasterEntry_->isEmpty())
        return;
    const QString style = fieldText(qryMasterEntry_, "ORDERSTYLE");
    const QString mode = fieldText(qryMasterEntry_, "SALESMODE");
    QString output;
    // The first test wins. With AllowInvoiceConfirmPrint set, a workshop invoice prints as "POS
    // Quote" too; without it the same sale prints the "Workshop Sheet". A plain retail invoice
    // without that rule matches nothing and the method returns.
    if (style == QLatin1String("Order") || style == QLatin1String("Quote") || Rules.AllowInvoiceConfirmPrint)
        output = QStringLiteral("POS Quote");
    else if (mode == QLatin1String("Workshop"))
        output = QStringLiteral("Workshop Sheet");
    else if (mode == QLatin1String("Layby"))
        output = QStringLiteral("Layby Sheet");
    if (output.isEmpty())
        return;
    core::OutputRunArgs args = core::OutputByName(output, 0);
    // The quotation marks are part of the value: sale 1045 is passed as "SCREENPARAM;1045" with
    // the marks around it.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(CurrentSaleNumber);
    GetCustomerInvoiceEmails(fieldText(qryMasterEntry_, "BILLINGCUSTOMER"), args.EmailAddress, args.CCAddress,
                             args.BCCAddress);
    core::outputHost().RunOutputByName(args);
    FocusActiveArea();
}

// ------------------------------------------------------------------ lines

void TfrmPOS::lineFieldChanged(db::Field &Field)
{
    const QString name = Field.name();
    if (name == QLatin1String("LINECODE")) {
        // A typed code is taken when the cell is left; a code set otherwise
        // is replaced by its superseding item and priced at once.
        if (m_inCodeChange || !m_applyingCode)
            return;
        m_inCodeChange = true;
        try {
            const QString code = Field.asString();
            const QString current = SupersededLineCode(code, this);
            if (current != code)
                Field.setValue(current);
            PriceLine(*qryDetailLines_, *qryMasterEntry_, Pricing);
        } catch (...) {
            m_inCodeChange = false;
            throw;
        }
        m_inCodeChange = false;
    } else if (name == QLatin1String("ORDERQTY") || name == QLatin1String("TAXCODE")
               || name == QLatin1String("LINEUNIT")) {
        // While a resolved code is applied, quantity, tax code and unit may be written one after
        // another. Pricing at each of them would work on a half-filled line, so it is left to the
        // callback given to ApplyResolvedCode.
        if (!m_applyingCode)
            PriceLine(*qryDetailLines_, *qryMasterEntry_, Pricing);
    }
}

// Turns what was typed into a stored code and fills the line from it. True means the line has been
// filled and priced. False means the code was not found: the operator has been told, the line
// stays in edit, and callers must not save it or leave it.
bool TfrmPOS::resolveCodeCell()
{
    const QString code = fieldText(qryDetailLines_, "LINECODE").trimmed().toUpper();
    const QString resolved = ResolvePosCode(code, fieldText(qryMasterEntry_, "ORDERSTYLE") == QLatin1String("Quote"), this);
    if (resolved.trimmed().isEmpty()) {
        // The way back to the code cell is queued, because this method may be running inside the
        // grid's own change of cell. m_addMoving marks the move as the program's, so that
        // gridCurrentChanged does not try to resolve the same bad code once more.
        QTimer::singleShot(0, this, [this] {
            const QModelIndex at = DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_codeColumn);
            m_addMoving = true;
            DBViewPOSLines->setFocus();
            DBViewPOSLines->setCurrentIndex(at);
            m_addMoving = false;
            DBViewPOSLines->edit(at);
        });
        core::ShowMessageDialog(QStringLiteral("The Code entered was not found"), ui::MsgKind::Error, ui::BtnOK);
        return false;
    }
    m_applyingCode = true;
    try {
        // The code as typed goes along with the resolved one, since the two can differ, as when
        // the typed code stands for something else. The flag around the call is cleared on both
        // paths; left set, it would stop later quantity changes from being priced.
        ApplyResolvedCode(*qryDetailLines_, *qryMasterEntry_, resolved, code, false,
                          [this] { PriceLine(*qryDetailLines_, *qryMasterEntry_, Pricing); });
    } catch (...) {
        m_applyingCode = false;
        throw;
    }
    m_applyingCode = false;
    LineEditor->prepareForLine();
    showLinePicture();
    return true;
}

// Makes the grid work like a till. Leaving the code cell resolves the code and leads to the
// quantity; leaving the quantity forwards saves the line and starts the next. Moves made by the
// program set m_addMoving and are ignored. Moves and appends decided here are queued, because the
// grid is still changing its current cell.
void TfrmPOS::gridCurrentChanged(int Row, int Column, int PrevRow, int PrevColumn)
{
    if (m_addMoving)
        return;
    const bool inserting = qryDetailLines_->state() == db::DataSetState::Insert;
    if (PrevColumn == m_codeColumn && PrevRow == Row && qryDetailLines_->isEditing() && Column != m_codeColumn) {
        const bool typed = !fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty();
        // A blank code is let go without a message, so the operator can leave an empty line. A
        // code that does not resolve stops here too, as resolveCodeCell has arranged the way back.
        if (!typed || !resolveCodeCell())
            return;
        // When scanning, the step from code to quantity completes the line: it is saved with the
        // quantity it has and a new one opened, so codes can be scanned one after another without
        // a key between them.
        if (Rules.ScanningMode && Column == m_qtyColumn) {
            QTimer::singleShot(0, this, [this] { core::RunHandler([this] { appendLine(); }); });
            return;
        }
        // A click on some other cell of the row still ends on the quantity, so that it is not
        // passed over.
        if (Column != m_qtyColumn) {
            QTimer::singleShot(0, this, [this] {
                m_addMoving = true;
                DBViewPOSLines->setCurrentIndex(DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_qtyColumn));
                m_addMoving = false;
            });
        }
        return;
    }
    if (Column == m_codeColumn) {
        acLookup->setEnabled(true);
        lastLookupBox = DBViewPOSLines;
    } else {
        // Off the code column the lookup is offered while a line is being inserted, since a stored
        // line's code cannot be changed.
        acLookup->setEnabled(inserting);
    }
    // Going back from the quantity to the code is a correction and does not end the line. Going on
    // to another column does, and appendLine saves it before adding the next.
    if (PrevRow == Row && PrevColumn == m_qtyColumn && Column != m_codeColumn && Column != m_qtyColumn
        && qryDetailLines_->isEditing())
        QTimer::singleShot(0, this, [this] { core::RunHandler([this] { appendLine(); }); });
}

// For moves to the quantity that the program makes itself: with m_addMoving set the change of cell
// is not taken as the operator leaving the code. Without a current row it does nothing.
void TfrmPOS::focusQuantityCell()
{
    if (!qryDetailLines_->isActive() || qryDetailLines_->recNo() < 0)
        return;
    m_addMoving = true;
    try {
        DBViewPOSLines->setFocus();
        DBViewPOSLines->setCurrentIndex(DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_qtyColumn));
    } catch (...) {
        m_addMoving = false;
        throw;
    }
    m_addMoving = false;
}

// Saves the current line, adds a blank one and opens its code cell for typing. If the save is
// refused it stops, so the operator stays on the line that needs attention. The move is covered by
// m_addMoving, which is cleared on failure as well; left set, it would switch off the reactions to
// leaving a cell.
void TfrmPOS::appendLine()
{
    if (!saveLine())
        return;
    m_addMoving = true;
    try {
        common::AppendDataSetRecord(*qryDetailLines_);
        if (lineEditorShowing())
            pcLines->setCurrentWidget(gbLineEntry);
        const QModelIndex at = DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_codeColumn);
        DBViewPOSLines->setFocus();
        DBViewPOSLines->setCurrentIndex(at);
    } catch (...) {
        m_addMoving = false;
        throw;
    }
    m_addMoving = false;
    setActiveArea(paLineEntry);
    acLookup->setEnabled(true);
    lastLookupBox = DBViewPOSLines;
    // The index is taken anew, because setActiveArea may have saved the header in between, and a
    // model index is not meant to be kept across changes to the model.
    const QModelIndex at = DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_codeColumn);
    DBViewPOSLines->edit(at);
    updateSignOut();
}

void TfrmPOS::acAddExecute()
{
    if (PaymentOnlyOperator) {
        core::ShowInformationMessage(QStringLiteral("Sorry you do not have permission to create POS Lines"));
        return;
    }
    // A code typed but not resolved is handled first, as this key can be pressed while the cell is
    // still open. If it is not found no new line is added.
    if (DBViewPOSLines->currentIndex().column() == m_codeColumn && qryDetailLines_->isEditing()
        && !fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty()
        && fieldText(qryDetailLines_, "LINEDESCRIPTION").isEmpty()) {
        if (!resolveCodeCell())
            return;
    }
    // A blank new line is already waiting, so the focus goes there and no second one is added.
    if (qryDetailLines_->state() == db::DataSetState::Insert
        && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
        return FocusActiveArea();
    appendLine();
}

void TfrmPOS::acSaveExecute()
{
    // The area decides what is saved: the header in the customer and invoice groups, the line
    // elsewhere. For a line, a code not yet resolved is resolved first and a failure stops the
    // save.
    if (ActiveArea == paCustomer || ActiveArea == paInvoice) {
        saveHeader();
    } else {
        if (DBViewPOSLines->currentIndex().column() == m_codeColumn && qryDetailLines_->isEditing()
            && fieldText(qryDetailLines_, "LINEDESCRIPTION").isEmpty()
            && !fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty() && !resolveCodeCell())
            return;
        if (lineEditorShowing())
            setFocus();
        saveLine();
    }
    FocusActiveArea();
}

void TfrmPOS::acCancelExecute()
{
    if (ActiveArea == paCustomer || ActiveArea == paInvoice)
        common::CancelDataSetWithConfirm(*qryMasterEntry_);
    else
        common::CancelDataSetWithConfirm(*qryDetailLines_);
    FocusActiveArea();
}

void TfrmPOS::acDeleteExecute()
{
    if (ActiveArea != paLineEntry && ActiveArea != paLineEditor)
        return;
    if (!qryDetailLines_->isActive() || qryDetailLines_->isEmpty())
        return;
    // A line not yet stored is simply dropped, without a question. A stored one is confirmed
    // first, and the beforeDelete handler can still refuse it.
    if (qryDetailLines_->state() == db::DataSetState::Insert) {
        qryDetailLines_->cancel();
    } else {
        common::DeleteRecordWithConfirm(*qryDetailLines_);
    }
    FocusActiveArea();
}

void TfrmPOS::acLookupExecute()
{
    // Goes by the box last entered and not by the one in focus, because a click on the Lookup
    // button can take the focus away. The pick is written to the field and not to the box, so that
    // headerFieldChanged copies a new customer's details.
    if (lastLookupBox == edtBillingCustomer || lastLookupBox == edtSalesPerson) {
        auto *box = static_cast<ui::TButtonEdit *>(lastLookupBox);
        box->setFocus();
        const int lookup = box == edtBillingCustomer ? kCustomerLookup : kSalesPersonLookup;
        const QString picked = common::GetLookupValue(lookup, box->text());
        if (!picked.trimmed().isEmpty()) {
            if (!qryMasterEntry_->isEditing())
                qryMasterEntry_->edit();
            qryMasterEntry_->fieldByName(box == edtBillingCustomer ? QStringLiteral("BILLINGCUSTOMER")
                                                                   : QStringLiteral("SALESPERSON"))
                .setValue(picked);
        }
        FocusActiveArea();
        return;
    }
    if (ActiveArea == paLineEditor && lineEditorShowing()) {
        LineEditor->lookupFocusedBox();
        return;
    }
    // A lookup can fill the code of a new line only. On a stored line the key does nothing here.
    if (lastLookupBox != DBViewPOSLines || qryDetailLines_->state() != db::DataSetState::Insert)
        return;
    // F3 while the code is being typed looks up items from the text typed;
    // the Lookup button asks the code type first.
    QWidget *focused = QApplication::focusWidget();
    const bool typing = focused && focused != DBViewPOSLines && DBViewPOSLines->isAncestorOf(focused);
    codeCellLookup(!typing);
}

void TfrmPOS::codeCellLookup(bool AskType)
{
    if (qryDetailLines_->state() != db::DataSetState::Insert)
        return;
    QString typed = fieldText(qryDetailLines_, "LINECODE");
    // An open cell editor holds text that has not reached the field, so its text is preferred.
    // Typing "AB" and pressing F3 starts the lookup from AB although LINECODE may still be empty.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        editor && DBViewPOSLines->isAncestorOf(editor))
        typed = editor->text();
    int lookup = kItemLookup;
    // Answer 1 chooses items and another answer descriptors. After the question the lookup starts
    // without a text, since what was typed need not belong to the chosen type.
    if (AskType)
        lookup = core::AskButtonQuestion(QStringLiteral("Please choose the code type"), 0, QString()) == 1
                     ? kItemLookup
                     : kDescriptorLookup;
    const QString picked = common::GetLookupValue(lookup, AskType ? QString() : typed.trimmed());
    if (picked.trimmed().isEmpty())
        return FocusActiveArea();
    takePickedCode(picked);
}

void TfrmPOS::takePickedCode(const QString &Code)
{
    // The pick replaces what the cell held; its editor goes without writing.
    m_addMoving = true;
    DBViewPOSLines->setFocus();
    DBViewPOSLines->setCurrentIndex(DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_qtyColumn));
    m_addMoving = false;
    // Writing the field here prices nothing, because m_applyingCode is not set and
    // lineFieldChanged returns. The picked code then takes the same way as a typed one.
    qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).setValue(Code);
    resolveCodeCell();
}

void TfrmPOS::acDescriptorLookupExecute()
{
    QWidget *focused = QApplication::focusWidget();
    const bool inGrid = focused && (focused == DBViewPOSLines || DBViewPOSLines->isAncestorOf(focused));
    // Works under the same conditions as F3 in the grid: focus in it, a line being inserted and
    // the lookup enabled. It goes straight to descriptors and starts from the text typed so far.
    if (!acLookup->isEnabled() || !inGrid || qryDetailLines_->state() != db::DataSetState::Insert)
        return;
    QString typed = fieldText(qryDetailLines_, "LINECODE");
    if (auto *editor = qobject_cast<QLineEdit *>(focused); editor && DBViewPOSLines->isAncestorOf(editor))
        typed = editor->text();
    const QString picked = common::GetLookupValue(kDescriptorLookup, typed.trimmed());
    if (!picked.trimmed().isEmpty())
        takePickedCode(picked);
}

bool TfrmPOS::lineEditorShowing() const
{
    return pcLines->currentWidget() == LineEditor;
}

bool TfrmPOS::lockPageShowing() const
{
    return pcPOS->currentWidget() == tsLock;
}

// Switches between the grid and the line editor, in both directions by the same key. Other methods
// call it to close the editor, so they test lineEditorShowing() first; called from the grid it
// would open the editor instead.
void TfrmPOS::acEditLineExecute()
{
    if (lineEditorShowing()) {
        LineEditor->refreshUnitState();
        pcLines->setCurrentWidget(gbLineEntry);
        saveHeader();
        // The key is read before the save, the lines are reopened, and the same line is found
        // again by it, so the grid comes back on the row that was being edited.
        const QVariant key = qryDetailLines_->isEmpty() ? QVariant()
                                                        : qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        saveLine();
        qryDetailLines_->reopen();
        if (key.isValid())
            qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), key);
        setActiveArea(paLineEntry);
        FocusActiveArea();
        return;
    }
    if (!qryDetailLines_->isActive() || qryDetailLines_->isEmpty())
        return;
    if (DBViewPOSLines->currentIndex().column() == m_codeColumn && qryDetailLines_->isEditing()
        && fieldText(qryDetailLines_, "LINEDESCRIPTION").isEmpty()
        && !fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty() && !resolveCodeCell())
        return;
    // Moves the grid off its code cell before the page changes, so that no cell editor stays open
    // behind the line editor. As a move by the program it must not count as leaving the cell.
    m_addMoving = true;
    DBViewPOSLines->setCurrentIndex(DBViewPOSLines->model()->index(qryDetailLines_->recNo(), m_qtyColumn));
    m_addMoving = false;
    // The editor keeps its own copies of mode and style. They are handed over before
    // prepareForLine, which sets the page up for the current line.
    LineEditor->setSalesMode(fieldText(qryMasterEntry_, "SALESMODE"));
    LineEditor->setDeliveryMode(fieldText(qryMasterEntry_, "DELIVERYMODE"));
    LineEditor->setSaleStyle(fieldText(qryMasterEntry_, "ORDERSTYLE"));
    LineEditor->prepareForLine();
    pcLines->setCurrentWidget(LineEditor);
    setActiveArea(paLineEditor);
    if (QWidget *qty = LineEditor->quantityBox())
        qty->setFocus();
}

void TfrmPOS::toggleLineDetail()
{
    pnlLineDetail->setVisible(pnlLineDetail->isHidden());
    splLineDetail->setToolTip(pnlLineDetail->isHidden() ? QStringLiteral("Show Line Detail")
                                                        : QStringLiteral("Hide Line Detail"));
}

void TfrmPOS::showLinePicture()
{
    // Can be called by a resize or a scroll before the panels exist or the lines are open, and
    // then there is nothing to show.
    if (!imgItem || !qryDetailLines_->isActive())
        return;
    imgItem->clear();
    QString message;
    const bool hasLine = !qryDetailLines_->isEmpty();
    const QString code = hasLine ? fieldText(qryDetailLines_, "LINECODE") : QString();
    // The alert for the line's code is independent of the picture, so it is settled before the
    // room for the picture is considered.
    if (hasLine && items::GetLineCodeMessage(fieldText(qryDetailLines_, "CODETYPE"), code, QStringLiteral("SALES"),
                                             message, qryDetailLines_)) {
        lblLineAlert->setText(message);
        lblLineAlert->show();
    } else {
        lblLineAlert->hide();
    }
    // Measures the gap between the customer group's right edge and the invoice group. With the
    // edge at 702 and the invoice group at 860 the room is 158, and the group of 150 plus 3 fits;
    // at 855 the room is 153 and the picture is hidden, since equal is not enough.
    const int room = gbInvoice->x() - (gbCustomer->x() + gbCustomer->width());
    if (code.isEmpty() || gbImages->width() + 3 >= room) {
        gbImages->hide();
        return;
    }
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select first 1 IMAGEFILE from IMAGEMASTER where IMAGETYPE = 'Item' and LINKEDTO = :C"),
        {{QStringLiteral("C"), code}});
    const QString file = core::ExpandPath(row.value(QStringLiteral("IMAGEFILE")).toString());
    QPixmap picture;
    // No row, no file name, a missing file and a file that does not load all end the same way: the
    // group is hidden and no message appears, as a picture is not needed to sell.
    if (!row.Found || file.isEmpty() || !QFileInfo::exists(file) || !picture.load(file)) {
        gbImages->hide();
        return;
    }
    // Fitted into a square of 140 with its proportions kept, so a picture of 280 by 140 is shown
    // at 140 by 70.
    imgItem->setPixmap(picture.scaled(140, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    gbImages->show();
}

// ------------------------------------------------------------------ areas

void TfrmPOS::setActiveArea(int Area)
{
    if (Area == ActiveArea)
        return updateButtons();
    // A blank line is dropped and a filled one saved. While the header itself is new this is left
    // out, since the lines need a stored header to belong to.
    if ((Area == paCustomer || Area == paInvoice) && qryDetailLines_->isEditing()
        && qryMasterEntry_->state() != db::DataSetState::Insert) {
        if (fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
            qryDetailLines_->cancel();
        else
            saveLine();
    }
    if (Area == paLineEntry)
        saveHeader();
    ActiveArea = Area;
    updateButtons();
}

// Save, Cancel and Delete act on the data set of the active area, so their state is taken from
// that one. Delete needs a stored line that is not in edit. The buttons are set by their position
// in functionButtons, as disabling an action does not grey the button connected to it.
void TfrmPOS::updateButtons()
{
    const bool headerArea = ActiveArea == paCustomer || ActiveArea == paInvoice;
    db::DataSet *driving = headerArea ? static_cast<db::DataSet *>(qryMasterEntry_) : qryDetailLines_;
    const bool edits = editing(driving);
    acSave2->setEnabled(edits);
    acCancel2->setEnabled(edits);
    acDelete2->setEnabled(!edits && !headerArea && driving->isActive() && !driving->isEmpty());
    acAdd2->setEnabled(!headerArea);
    functionButtons[3]->setEnabled(acSave2->isEnabled());
    functionButtons[4]->setEnabled(acCancel2->isEnabled());
    functionButtons[5]->setEnabled(acDelete2->isEnabled());
    functionButtons[2]->setEnabled(acAdd2->isEnabled());
    updateSignOut();
}

void TfrmPOS::updateSignOut()
{
    // Asks the database at each call, so a line being typed does not block the sign-out while a
    // stored one does. A sale with stored lines has to be paid, held or voided first.
    const bool noLines = storedLineCount(CurrentSaleNumber) == 0;
    acSignOut->setEnabled(noLines);
    btnSignOut->setEnabled(noLines);
}

void TfrmPOS::FocusActiveArea()
{
    // Setting the focus raises FocusIn, which eventFilter would take for the operator entering an
    // area, with the saving that goes with it. The flag keeps that out and also stops a nested
    // call.
    if (m_focusing)
        return;
    m_focusing = true;
    switch (ActiveArea) {
    case paCustomer: edtBillingCustomer->setFocus(); break;
    case paInvoice: edtSalesPerson->setFocus(); break;
    default:
        if (lineEditorShowing() && LineEditor->quantityBox())
            LineEditor->quantityBox()->setFocus();
        else
            DBViewPOSLines->setFocus();
    }
    m_focusing = false;
}

void TfrmPOS::refreshInfoBar()
{
    // The clock timer calls this once a second. Before the first showing the station's and
    // operator's values are not set up, so nothing is drawn.
    if (!m_firstShown)
        return;
    lblInfoBar->setText(PosInfoBarText(CurrentSaleNumber, QDateTime::currentDateTime(), m_heldSales,
                                       Pricing.PricesIncludeTax, CanChangePrice));
}

bool TfrmPOS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlFunctionButtons && event->type() == QEvent::Resize)
        layoutFunctionButtons();
    if (event->type() == QEvent::FocusIn) {
        // Remembers the box as the target of F3. The Lookup button may take the focus afterwards,
        // and by then the box could not be told from the focus.
        if (watched == edtBillingCustomer || watched == edtSalesPerson) {
            lastLookupBox = static_cast<QWidget *>(watched);
            acLookup->setEnabled(true);
        }
    }
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !m_focusing) {
        auto *w = static_cast<QWidget *>(watched);
        // The filter sees the widgets of the whole program, so the focus of another window is
        // ignored. The area follows from the group around the widget; one outside the groups, such
        // as a function button, leaves the area as it is.
        if (w->window() == this && w != this) {
            int area = -1;
            if (gbCustomer->isAncestorOf(w))
                area = paCustomer;
            else if (gbInvoice->isAncestorOf(w) || gbImages->isAncestorOf(w))
                area = paInvoice;
            else if (LineEditor->isAncestorOf(w))
                area = paLineEditor;
            else if (gbLineEntry->isAncestorOf(w))
                area = paLineEntry;
            // A change of area may save a line or the header and so can throw. It runs inside
            // RunHandler because an exception must not pass through Qt's event delivery.
            if (area >= 0)
                core::RunHandler([this, area] { setActiveArea(area); });
        }
    }
    // Enter in the lines grid moves to the next cell.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && (w == DBViewPOSLines || DBViewPOSLines->isAncestorOf(w))) {
            const QModelIndex current = DBViewPOSLines->currentIndex();
            auto moveOn = [this, current] {
                core::RunHandler([this, current] {
                    // Looks for the next column that is visible and can be edited, in the same
                    // row. From the code that is the quantity; from the quantity it is the
                    // back-order quantity when that is shown, and otherwise there is none and the
                    // cell stays. The code cell's move then sets off gridCurrentChanged.
                    int next = current.column() + 1;
                    const auto &columns = DBViewPOSLines->columns();
                    while (next < int(columns.size())
                           && (!columns[next]->isVisible() || columns[next]->readOnly))
                        ++next;
                    if (next >= int(columns.size()))
                        return;
                    DBViewPOSLines->setCurrentIndex(DBViewPOSLines->model()->index(current.row(), next));
                });
            };
            // On the grid itself the key is used up here. Inside a cell editor the editor must
            // have the key first to finish its text, so the move is queued and the event passed
            // on.
            if (w == DBViewPOSLines) {
                moveOn();
                return true;
            }
            QTimer::singleShot(0, this, moveOn);
        }
    }
    return ui::TScreenForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ side functions

void TfrmPOS::sideFunction(int Index)
{
    if (!sideActions[Index]->isEnabled())
        return;
    const QString code = qryDetailLines_->isActive() && !qryDetailLines_->isEmpty() ? fieldText(qryDetailLines_, "LINECODE")
                                                                                    : QString();
    const QString customer = edtBillingCustomer->text();
    switch (Index) {
    case 0:
        // The line is stored first, so that a script reading the sale from the database finds it
        // there.
        saveLine();
        core::scriptHost().RunCustomScript(sideButtons[0]->toolTip(), false, false, false);
        return;
    case 1: core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {code, Site}); break;
    case 2: core::CallOpenRoutine(QStringLiteral("ShowPriceInquiry"), {customer}); break;
    case 3: core::CallOpenRoutine(QStringLiteral("ShowCustomerStatistics"), {customer}); break;
    case 4: core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {QString()}); break;
    case 5: core::CallOpenRoutine(QStringLiteral("ShowImageView"), {QStringLiteral("Item"), code, 0, 0}); return;
    case 6: {
        QString type;
        if (documents::ChooseFromList(QStringLiteral("Transaction Type"),
                                      {QStringLiteral("Cash Drop (Out)"), QStringLiteral("Cash Drop (In)"),
                                       QStringLiteral("Pay (In)"), QStringLiteral("Pay (Out)")},
                                      type))
            core::CallOpenRoutine(QStringLiteral("ShowPOSCashInOut"), {Site, Station, Operator, type},
                                  QStringLiteral("POS Cash In and Cash Out"));
        return;
    }
    case 7:
        core::CallOpenRoutine(QStringLiteral("ShowPOSHistory"), {}, QStringLiteral("POS History"));
        return;
    case 8: OpenCashDrawerByHand(Operator, Station, Site, documents::currentPosStationSettings()); break;
    case 9: acEndOfDayExecute(); return;
    default: return;
    }
    FocusActiveArea();
}

void TfrmPOS::acEndOfDayExecute()
{
    if (core::ShowMessageDialog(
            QStringLiteral("Point of Sale will close in order to go to End of Day, do you wish to continue?"),
            ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Closing may destroy this window, so its survival is watched through a QPointer and no member
    // is touched unless it still stands. A window still visible after close() means the closing
    // was refused, and the end of day is not opened.
    QPointer<TfrmPOS> self(this);
    close();
    if (self && self->isVisible()) {
        core::ShowInformationMessage(QStringLiteral("Please complete sale"));
        return;
    }
    core::CallOpenRoutine(QStringLiteral("ShowPOSEndOfDay"), {}, QStringLiteral("POS End of Day"));
}

// Lets a dialog add many lines at once: 0 opens lists, 1 items, 2 descriptors, and other values
// the catalogues. The dialogs receive the sale's number and not its data sets, so the header is
// saved beforehand and the lines are reopened afterwards.
void TfrmPOS::batchEntry(int Kind)
{
    if (IsPurchaseReferenceMissing(*qryMasterEntry_)) {
        core::ShowInformationMessage(QStringLiteral("A Purchase Reference is required for this Sale"));
        return;
    }
    if (qryDetailLines_->state() == db::DataSetState::Insert
        && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
        qryDetailLines_->cancel();
    saveHeader();
    rereadHeader();
    const QString sale = fieldText(qryMasterEntry_, "SALENUMBER");
    const QString customer = fieldText(qryMasterEntry_, "BILLINGCUSTOMER");
    const QDateTime date = qryMasterEntry_->fieldByName(QStringLiteral("SALEDATE")).asDateTime();
    bool added = false;
    switch (Kind) {
    case 0:
        added = documents::ShowBatchLists(sale, customer, documents::btPOSSale, date, QString(), QString(), db::Decimal(1), 0, Site);
        break;
    case 1:
        added = documents::ShowBatchItems(sale, customer, documents::btPOSSale, date, QString(), db::Decimal(1), 0, Site);
        break;
    case 2:
        added = documents::ShowBatchDescriptors(sale, customer, documents::btPOSSale, date, QString(), db::Decimal(1), 0, false);
        break;
    default: {
        const int catalogue = documents::PickCatalogue(QString(), QString());
        // Zero means no catalogue was chosen, and nothing has been added that would need a
        // refresh.
        if (catalogue == 0)
            return;
        added = documents::ShowBatchCatalogue(sale, customer, 3, date, catalogue, QString(), db::Decimal(1));
    }
    }
    if (!added)
        return;
    qryDetailLines_->reopen();
    // The cursor goes to the last line, where added lines appear. The order is priced again before
    // the header is read back, so that the totals shown include the result.
    qryDetailLines_->last();
    RefreshOrderPricing(*qryMasterEntry_);
    rereadHeader();
}

// ------------------------------------------------------------------ closing

bool TfrmPOS::decideClose()
{
    if (QWidget *main = core::frmMain())
        if (!main->isEnabled())
            main->setEnabled(true);
    CloseFacts facts;
    facts.ReportProcessing = common::CheckReportProcessingOnClose(objectName());
    facts.LockPageShowing = lockPageShowing();
    const QString sale = CurrentSaleNumber;
    facts.UnprintedPayments = !sale.isEmpty() && documents::HasUnprintedPOSPayments(sale);
    facts.StoredStatus = sale.isEmpty() ? QString() : storedStatus(sale);
    updateSignOut();
    facts.SignOutEnabled = acSignOut->isEnabled();
    const CloseDecision early = DecidePosClose(facts);
    if (early == CloseDecision::Refuse)
        return false;
    if (early == CloseDecision::RefuseUnprinted) {
        core::ShowInformationMessage(QStringLiteral("There are unprinted POS Payments"));
        return false;
    }
    if (qryDetailLines_->state() == db::DataSetState::Insert
        && fieldText(qryDetailLines_, "LINECODE").trimmed().isEmpty())
        qryDetailLines_->cancel();
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return true;
    facts.HasLines = storedLineCount(sale) > 0;
    facts.SalesMode = fieldText(qryMasterEntry_, "SALESMODE");
    facts.Status = fieldText(qryMasterEntry_, "SALESTATUS");
    facts.NewSaleRefused = NewSaleRefused;
    const CloseDecision decision = DecidePosClose(facts);
    QString status;
    // Answering No still closes the window, with the status SignOut in place of OnHold. Decisions
    // other than these two leave the sale's status as it is.
    if (decision == CloseDecision::AskHold)
        status = core::ShowMessageDialog(QStringLiteral("Do you wish to put sale On Hold?"), ui::MsgKind::Confirmation,
                                         ui::BtnYes | ui::BtnNo)
                         == ui::mrYes
                     ? QStringLiteral("OnHold")
                     : QStringLiteral("SignOut");
    else if (decision == CloseDecision::SignOut)
        status = QStringLiteral("SignOut");
    if (!status.isEmpty()) {
        if (!qryMasterEntry_->isEditing())
            qryMasterEntry_->edit();
        qryMasterEntry_->fieldByName(QStringLiteral("SALESTATUS")).setValue(status);
        // Tells the header's afterPost to skip its work during this save. It is cleared on both
        // paths, because the window could stay open after an error and later saves need that work.
        m_closing = true;
        try {
            saveHeader();
        } catch (...) {
            m_closing = false;
            throw;
        }
        m_closing = false;
    }
    return true;
}

void TfrmPOS::closeEvent(QCloseEvent *event)
{
    bool allowed = false;
    // An exception must not leave a Qt event handler, so it is reported here. It also counts as a
    // refusal: the window stays open with the sale in it, and is not closed on an unsettled state.
    try {
        allowed = decideClose();
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
        allowed = false;
    }
    if (!allowed) {
        event->ignore();
        return;
    }
    // What is still in edit after the decision is given up. The line goes too, so neither data set
    // is left in edit when the window goes.
    if (qryMasterEntry_->isEditing())
        qryMasterEntry_->cancel();
    if (qryDetailLines_->isEditing())
        qryDetailLines_->cancel();
    try {
        // Failing to store the column layout must not keep the till open, so the error is dropped.
        common::SaveGridLayout(this, cxGridLines, DBViewPOSLines, QString());
    } catch (const std::exception &) {
    }
    // The station's sign-in goes only when the screen really closes.
    try {
        documents::ClosePosSession(Station, Site);
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
    }
    // Stopped so that no tick reaches a closed window. TimerAdd matters when the window is closed
    // within its first 300 milliseconds; it would otherwise start a sale behind it.
    ClockTimer.stop();
    CustomerAddTimer.stop();
    TimerAdd.stop();
    ui::TScreenForm::closeEvent(event);
}

// ------------------------------------------------------------------ opening

TfrmPOS *OpenPosScreen()
{
    return frmPOS.data();
}

// Opens the till or brings an open one forward; there is one window at a time. The tax code set-up
// and the default customer's credit are tested before the login, so nobody signs in to a till that
// cannot sell. A session is opened only after a successful login, and closeEvent closes it again.
void ShowPOS()
{
    if (common::BringFormToFront(frmPOS.data()))
        return;
    const QString message = documents::CheckDefaultChargesTaxCode();
    if (!message.trimmed().isEmpty()) {
        core::ShowInformationMessage(message);
        return;
    }
    const PosRules rules = ReadPosRules();
    if (documents::CheckCustomerCreditStop(rules.DefaultPosCustomer, QStringLiteral("Sales"), false, false))
        return;
    QString station, op, site, touchPad;
    if (!core::LoginPosOperator(station, op, site, touchPad))
        return;
    op = storedOperatorName(op);
    // A session left open for this station and site is closed first, so that the new one replaces
    // it.
    if (documents::PosSessionExists(station, site))
        documents::ClosePosSession(station, site);
    documents::OpenPosSession(op, station, site);
    frmPOS = new TfrmPOS();
    // These are set between construction and show(): the constructor does not need them, but the
    // first showEvent loads settings, rights and the touch pad from them.
    frmPOS->Station = station;
    frmPOS->Operator = op;
    frmPOS->Site = site;
    frmPOS->TouchPadFile = touchPad;
    frmPOS->Rules = rules;
    common::PrepareScreen(frmPOS, -1, QString());
    common::PlaceNewScreen(frmPOS);
    frmPOS->show();
}

// Makes the screens available by name, which is how sideFunction and acEndOfDayExecute open theirs
// through CallOpenRoutine. It has to run before the first such call. The routines registered here
// ignore their arguments and return an empty value.
void RegisterPosScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPOS"), [](const QVariantList &) {
        ShowPOS();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowPaymentMethodDenominations"), [](const QVariantList &) {
        ShowPaymentMethodDenominations();
        return QVariant();
    });
    RegisterPOSHistory();
    RegisterPOSCashInOut();
    RegisterPOSEndOfDay();
}

} // namespace pos
