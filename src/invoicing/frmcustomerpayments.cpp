/*
 * Runs the customer payments screen: a list, the detail page of one payment, and a page that
 * applies the payment's unapplied amount to invoices. Edits pass through fieldChanged, which fills
 * dependent fields under the "cascade" guard so that its own writes do not start it again. Going
 * from the detail page to the apply page first saves the payment, then builds an in-memory invoice
 * list, and the selected total is set against m_unapplied to give the new balance. btnUpdateClick
 * writes the selection and deleteApplication takes one application back; both end in
 * afterApplicationsChanged, which rereads payment and history because their amounts and status
 * come from the database.
 */
#include "invoicing/frmcustomerpayments.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/creditstatus.h"
#include "documents/document.h"
#include "documents/selectionpage.h"
#include "invoicing/invoicingservices.h"
#include "invoicing/paymentapplication.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace invoicing {

namespace {

using namespace ui;
using db::Decimal;

// Null while no screen exists. Besides the open routine, the defaults callback in paymentSpec uses
// it to reach the screen.
QPointer<TfrmCustomerPayments> frmCustomerPayments;

const QString kStatus = QStringLiteral("PAYMENTSTATUS");
const QString kStyle = QStringLiteral("PAYMENTSTYLE");
// Names the line set in paymentSpec and finds it again in buildHistory, so both must use this
// constant.
const QString kHistory = QStringLiteral("qryPaymentHistory_");

// Editable unless told otherwise. The discount, applied and outstanding amounts pass true, since
// they result from applications and are not typed.
FieldSpec money(const char *name, const char *field, const char *caption, bool readOnly = false)
{
    FieldSpec f = editField(QLatin1String(name), QLatin1String(field), QLatin1String(caption));
    f.readOnly = readOnly;
    return f;
}

// Several names here are fetched again at run time. The group grpHistory is left empty as the
// place where buildHistory puts its grid, and the labelled fields have named labels so that
// statusApplied can hide both parts. The credit number has no lookup number because
// buildCreditEditor gives it an editor of its own.
const FormSpec kPaymentDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpPayment", .columns = 2, .fields = {
            readOnlyField("edtPaymentNumber", "PAYMENTNUMBER", "Payment No"),
            readOnlyField("edtPaymentStatus", "PAYMENTSTATUS", "Status"),
            {.name = "edtPaymentDate", .field = "PAYMENTDATE", .kind = FieldKind::Date, .caption = "Payment Date"},
            comboField("cbxPaymentStyle", "PAYMENTSTYLE", "Payment Style", "PAYMENT_STYLE"),
            labelled(lookupField("edtDepositNumber", "DEPOSITNUMBER", "Deposit No", 1090), "lblDepositNumber"),
            labelled({.name = "edtCreditNumber", .field = "CREDITNUMBER", .kind = FieldKind::Lookup,
                      .caption = "Credit No", .maxLength = 15}, "lblCreditNumber"),
            lookupField("edtCustomer", "CUSTOMER", "Customer", 1015),
            editField("edtReference", "REFERENCE", "Reference", 50),
            money("edtPaymentAmount", "PAYMENTAMOUNT", "Received Amount"),
            money("edtPaymentRounding", "PAYMENTROUNDING", "Payment Rounding"),
            money("edtDiscountAmount", "DISCOUNTAMOUNT", "Discount Given", true),
            money("edtAppliedAmount", "APPLIEDAMOUNT", "Total Applied Amount", true),
            money("edtUnappliedAmount", "UNAPPLIEDAMOUNT", "Outstanding Balance", true),
            comboField("cbxDiscountStyle", "PAYMENTDISCOUNTSTYLE", "Discount Style", "PAYMENT_DISCOUNTSTYLE"),
            labelled(editField("edtFixedDiscount", "FIXEDDISCOUNTPERCENTAGE", "Discount %"), "lblFixedDiscount")}},
        {.name = "grpBanking", .caption = "Banking", .columns = 2, .fields = {
            {.name = "cbxBankingMethod", .field = "BANKINGMETHOD", .kind = FieldKind::Combo,
             .caption = "Banking Method", .domain = "BANKING_METHOD", .readOnly = true},
            lookupField("edtPaymentMethod", "PAYMENTMETHOD", "Payment Method", 1088),
            lookupField("edtPaymentAccount", "PAYMENTACCOUNT", "Payment Account", 1089),
            editField("edtPaymentReference", "PAYMENTREFERENCE", "Payment Reference", 100),
            editField("edtPayerName", "PAYERNAME", "Payer Name", 100),
            editField("edtPayerBank", "PAYERBANK", "Payer Bank", 50),
            editField("edtPayerBranch", "PAYERBRANCH", "Payer Branch", 50),
            lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency", 1137),
            editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate")},
         .besidePrevious = true},
        {.name = "grpFinanceCharge", .caption = "Finance Charge", .columns = 2, .fields = {
            comboField("cbxFinanceChargeStyle", "FINANCECHARGESTYLE", "Charge Style", "FINANCECHARGE_STYLE"),
            labelled(money("edtFinanceChargeAmount", "FINANCECHARGEAMOUNT", "Charge Amount"), "lblFinanceChargeAmount"),
            labelled(editField("edtFinanceChargePercent", "FINANCECHARGEPERCENT", "Charge %"), "lblFinanceChargePercent"),
            labelled(lookupField("edtFinanceChargeTaxCode", "FINANCECHARGETAXCODE", "Charge Tax Code", 1022),
                     "lblFinanceChargeTaxCode")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memPaymentNotes", "PAYMENTNOTES")}}}},
    {.name = "tsHistory", .caption = "History", .tabs = "pcNotes", .groups = {{.name = "grpHistory", .fields = {}}}}}};

// The controls of a payment that a "Fully Applied" payment no longer edits.
const QStringList kPaymentControls = {
    "edtPaymentDate", "cbxPaymentStyle", "edtDepositNumber", "edtCreditNumber", "edtCustomer", "edtReference",
    "edtPaymentAmount", "edtPaymentRounding", "cbxDiscountStyle", "edtFixedDiscount", "edtPaymentMethod",
    "edtPaymentAccount", "edtPaymentReference", "edtPayerName", "edtPayerBank", "edtPayerBranch",
    "edtCurrencyCode", "edtExchangeRate", "cbxFinanceChargeStyle", "edtFinanceChargeAmount",
    "edtFinanceChargePercent", "edtFinanceChargeTaxCode", "memPaymentNotes"};
// All of these are in kPaymentControls as well. statusApplied goes through this list second, to
// close them again when the payment's style is not a received payment.
const QStringList kBankingControls = {"edtPaymentMethod", "edtPaymentAccount", "edtPaymentReference",
                                      "edtPayerName", "edtPayerBank", "edtPayerBranch",
                                      "edtCurrencyCode", "edtExchangeRate"};

// The old words of the finance-charge styles are read as the new ones.
QString chargeStyle(const QString &Style)
{
    // "Fixed" becomes "Fixed Amount" and "Percentage" becomes "Fixed Percentage". Other words, the
    // empty one included, come back unchanged, so callers can still test the result for blank.
    if (Style == QLatin1String("Fixed"))
        return QStringLiteral("Fixed Amount");
    if (Style == QLatin1String("Percentage"))
        return QStringLiteral("Fixed Percentage");
    return Style;
}

db::Database &companyDatabase() { return *core::dmModule()->IBDatabase; }
// The reads of rowOf and of the apply list go through this shared transaction. After applications
// are written it is committed with retaining, so that the reads that follow start from the new
// state.
db::Transaction *readTransaction() { return core::dmModule()->ReadTransaction; }

// Returns the first row's values in the order of the select list, or an empty list when nothing
// matched. Callers that must tell a missing row test isEmpty; the others use value(i), which gives
// an invalid variant past the end, so a missing row reads like a row of nulls.
QVariantList rowOf(const QString &Sql, const QVariantMap &Params)
{
    db::Query q(&companyDatabase(), Sql, readTransaction());
    for (auto p = Params.cbegin(); p != Params.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.execute();
    QVariantList values;
    // Further rows are ignored, so a query with several matches needs its own order to give a
    // definite answer.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            values << q.value(i);
    q.close();
    return values;
}

} // namespace

// Static, because its result goes to the base class constructor before this object's members
// exist. The lambdas in it therefore cannot capture the screen and work on the row they are given
// or through frmCustomerPayments.
documents::DocumentScreenSpec TfrmCustomerPayments::paymentSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("CUSTOMERPAYMENTS");
    // The history rows belong to the payment by PAYMENTNUMBER on both sides, which is why
    // readHistory does not open them while the payment has no number.
    d.document.record.lineSets = {{.name = kHistory, .table = "CUSTOMERPAYMENTTRANS", .linkField = "PAYMENTNUMBER",
                                   .headerField = "PAYMENTNUMBER", .orderBy = "SYSDATECREATED"}};
    d.statusField = kStatus;
    d.currencyField = QStringLiteral("CURRENCYCODE");
    d.editableGroups = {"grpPayment", "grpBanking", "grpFinanceCharge", "tsNotes"};
    // The first two statuses leave the payment open to editing; a fully applied one is closed.
    // statusApplied applies the same distinction to the single controls.
    d.statuses = {{.status = kPaymentReceived},
                  {.status = kPartiallyApplied},
                  {.status = kFullyApplied, .readOnly = {}, .editable = false}};
    // The label is made in the constructor under this same object name.
    d.partyMessage = documents::DocumentMessageDecl{.label = "lblMessage", .partyField = "CUSTOMER",
                                                    .kind = "Customer", .prefix = "Payment"};
    d.listStatus = documents::DocumentListStatusDecl{
        .field = kStatus, .open = {kPaymentReceived, kPartiallyApplied}, .archived = kFullyApplied, .closed = {}};
    // Computes no sums: the callback only gives the payment its number. It does nothing once a
    // number is set, so saving a payment again does not renumber it.
    d.totals = [](db::DataSet &header) {
        // A new payment is numbered as it is first saved, past every number
        // already held.
        if (header.fieldByName(QStringLiteral("PAYMENTNUMBER")).isNull()) {
            documents::DocumentNumberingDecl n{.keyField = "PAYMENTNUMBER", .generator = "CUSTOMERPAYMENTNO"};
            header.fieldByName(QStringLiteral("PAYMENTNUMBER"))
                .setValue(documents::NextFreeNumber(n, QStringLiteral("CUSTOMERPAYMENTS"), QString()).toInt());
        }
    };
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmCustomerPayments");
    s.caption = QStringLiteral("Customer Payments");
    ui::ColumnDecl number{"PAYMENTNUMBER", "Payment No", 90};
    number.footer = ui::SummaryKind::Count;
    // SYSUNIQUEID is selected although no column shows it, because pageChangedTo and
    // btnUpdateClick find a payment again in the list by that key.
    s.list = common::MasterList(QStringLiteral("CUSTOMERPAYMENTS"),
                                QStringLiteral("select PAYMENTNUMBER, PAYMENTDATE, PAYMENTSTATUS, REFERENCE, CUSTOMER, "
                                               "SYSUNIQUEID from CUSTOMERPAYMENTS order by SYSDATECREATED"),
                                {number, {"PAYMENTDATE", "Payment Date", 100}, {"PAYMENTSTATUS", "Status", 120},
                                 {"REFERENCE", "Reference", 160}, {"CUSTOMER", "Customer", 180}});
    // The condition is derived from d.listStatus, which must therefore be filled before this line.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Fully Applied Status"),
                                     documents::DocumentStatusFilter(*d.listStatus, false));
    s.detail = kPaymentDetail;
    s.codeField = QStringLiteral("PAYMENTNUMBER");
    s.additionalModule = QStringLiteral("Customer Payments");
    s.storeName = QStringLiteral("CustomerPayments");
    s.reportsAction = QStringLiteral("acBTNCustomerPaymentsReports");
    s.reportsMenu = QStringLiteral("pumnuCustomerPaymentsReports");
    s.links = {{.action = "acCustomers"}};
    s.listAfterCancelledInsert = true;
    // Goes through the global pointer for want of an instance to capture. While that pointer is
    // null, a new row gets no defaults from here.
    s.defaults = [](db::DataSet &entry, const QString &) {
        if (frmCustomerPayments)
            frmCustomerPayments->newPayment(entry);
    };
    return d;
}

TfrmCustomerPayments::TfrmCustomerPayments(QWidget *parent) : TDocumentScreen(paymentSpec(), parent)
{
    resize(1000, 680);
    // The three pages are found by the names in kPaymentDetail. A lookup can come back null, hence
    // the tests wherever pcNotes is used.
    pcNotes = component<QTabWidget>(QStringLiteral("pcNotes"));
    tsNotes = component<QWidget>(QStringLiteral("tsNotes"));
    tsHistory = component<QWidget>(QStringLiteral("tsHistory"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Comes after the page lookups above, since buildHistory falls back on tsHistory when the
    // history group is not found.
    buildHistory();
    buildApplyPage();
    buildCreditEditor();
    // Ticking the box from code passes through here too. locatePayment and btnUpdateClick rely on
    // that to bring fully applied payments into the list.
    connect(chbxListStatus, &QCheckBox::toggled, this, [this](bool on) { applyListStatus(on); });
    // Switching between Notes and History changes what Add, Save, Cancel and Delete may do, so the
    // actions are worked out again.
    if (pcNotes)
        connect(pcNotes, &QTabWidget::currentChanged, this, [this] { updateActions(); });
}

// The editor was registered by raw pointer and its callbacks hold this screen, so it has to leave
// the registry before the unique_ptr frees it.
TfrmCustomerPayments::~TfrmCustomerPayments()
{
    if (m_creditEditor)
        ui::unregisterButtonEditorItem(m_creditEditor.get());
}

void TfrmCustomerPayments::buildHistory()
{
    // Points into the document, which owns the data set; this screen neither creates nor deletes
    // it.
    qryPaymentHistory_ = &document().lines(kHistory);
    auto *group = component<QWidget>(QStringLiteral("grpHistory"));
    QWidget *host = group ? group : tsHistory;
    if (!host)
        return;
    // A widget can have one layout only, so an existing one is reused and a new one is made just
    // for a bare host.
    QLayout *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridHistory"), host);
    DBViewHistory = grid->addTableView(QStringLiteral("DBViewHistory"));
    DBViewHistory->columnSorting = false;
    DBViewHistory->gridMode = false;
    DBViewHistory->setDataSet(qryPaymentHistory_);
    const struct {
        const char *field;
        const char *caption;
        int width;
    } columns[] = {{"INVOICENUMBER", "Invoice No", 100},       {"INVOICEDATE", "Invoice Date", 90},
                   {"INVOICETOTAL", "Invoice Total", 100},     {"DISCOUNTAMOUNT", "Discount Given", 100},
                   {"APPLIEDAMOUNT", "Applied Amount", 100},   {"CURRENCYCODE", "Payment Currency", 80},
                   {"PAYMENTEXCHANGERATE", "Payment Exchange Rate", 100},
                   {"INVOICECURRENCYCODE", "Invoice Currency", 80},
                   {"INVOICEEXCHANGERATE", "Invoice Exchange Rate", 100},
                   {"DELIVERYCUSTOMER", "Delivery Customer", 140}};
    // Nothing is edited in the grid. An application arrives from the apply page and goes through
    // deleteApplication.
    for (const auto &c : columns)
        DBViewHistory->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width)->readOnly = true;
    // The host's layout may be of different kinds. In a grid layout the history goes into a new
    // row below the existing ones and spans all columns: with 3 rows and 2 columns it lands in row
    // index 3 across both.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->addWidget(grid, 1);
    else if (auto *cells = qobject_cast<QGridLayout *>(layout))
        cells->addWidget(grid, cells->rowCount(), 0, 1, std::max(1, cells->columnCount()));
    else
        layout->addWidget(grid);
}

void TfrmCustomerPayments::buildApplyPage()
{
    tblApplyInvoices_ = new db::MemTable(this);
    tblApplyInvoices_->setObjectName(QStringLiteral("tblApplyInvoices_"));
    // The fields have to be defined before the table is handed to the selection page that shows
    // it.
    DefineApplyList(*tblApplyInvoices_);
    // The figures are passed as functions, so the page sees their present values. The second one
    // tests applyPage because the declaration is made before that pointer is set.
    documents::SelectionPageDecl decl =
        ApplyPageDecl([this] { return m_unapplied; }, [this] { return applyPage ? applyPage->total() : Decimal(0); });
    // Writes through the transaction of the unit it is given and does not commit it. The payment
    // number is read when the update runs, so it belongs to the payment then on screen.
    decl.update = [this](db::UnitOfWork &unit) {
        WriteApplications(companyDatabase(), unit.transaction(),
                          qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTNUMBER")).asInt(),
                          SelectedApplications(*tblApplyInvoices_));
    };
    applyPage = new documents::TSelectionPage(decl, tblApplyInvoices_, pcMaster);
    // The same object under a second name: tsApplyInvoices serves to compare pages, applyPage to
    // call the selection methods.
    tsApplyInvoices = applyPage;
    auto *figures = new QHBoxLayout;
    // Makes a caption and value pair and returns the value label, which showFigures fills later.
    const auto figure = [this, figures](const char *name, const char *caption) {
        figures->addWidget(new QLabel(QLatin1String(caption), applyPage));
        auto *value = new QLabel(applyPage);
        value->setObjectName(QLatin1String(name));
        value->setMinimumWidth(90);
        figures->addWidget(value);
        return value;
    };
    lblApplyCustomer = figure("lblApplyCustomer", "Customer");
    lblUnappliedAmount = figure("lblUnappliedAmount", "Unapplied Amount");
    lblPendingAmount = figure("lblPendingAmount", "Pending Amount");
    lblNewBalance = figure("lblNewBalance", "New Balance");
    figures->addStretch(1);
    applyPage->headerArea()->addLayout(figures);
    // Takes handlers that return nothing. btnUpdateClick returns a bool for closeEvent, so its
    // button is connected separately below.
    const auto button = [this](const char *name, const char *caption, void (TfrmCustomerPayments::*handler)()) {
        auto *b = new QPushButton(QLatin1String(caption), applyPage);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, handler] { core::RunHandler([this, handler] { (this->*handler)(); }); });
        applyPage->buttonArea()->addWidget(b);
        return b;
    };
    btnSelectAll = button("btnSelectAll", "Select All Invoices", &TfrmCustomerPayments::btnSelectAllClick);
    btnDeselectAll = button("btnDeselectAll", "De-Select All Invoices", &TfrmCustomerPayments::btnDeselectAllClick);
    btnAutoApply = button("btnAutoApply", "Auto Apply", &TfrmCustomerPayments::btnAutoApplyClick);
    btnUpdate = new QPushButton(QStringLiteral("Update Selected Invoices"), applyPage);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    connect(btnUpdate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnUpdateClick(); }); });
    applyPage->buttonArea()->addWidget(btnUpdate);
    applyPage->buttonArea()->addStretch(1);
    // Ticking an invoice or changing its amount alters the total, and this keeps the pending
    // amount and the new balance in step with it.
    connect(applyPage, &documents::TSelectionPage::totalChanged, this, [this] { showFigures(); });
    pcMaster->addTab(applyPage, QStringLiteral("Apply to Invoices"));
    // Comes last because it writes to the four labels and asks the page for its total.
    showFigures();
}

void TfrmCustomerPayments::buildCreditEditor()
{
    m_creditEditor = std::make_unique<ui::ButtonEditorItem>();
    // The object's address in the name keeps the editors of two screens alive at the same time
    // apart in the registry.
    m_creditEditor->name = QStringLiteral("CustomerPaymentCredit%1").arg(quintptr(this));
    m_creditEditor->buttons = 1;
    m_creditEditor->buttonCaptions = {QString()};
    m_creditEditor->buttonClick = [this](ui::TButtonEdit &, int) { core::RunHandler([this] { chooseCredit(); }); };
    // creditTyped answers true for an acceptable value, so its answer is turned round for this
    // callback.
    m_creditEditor->validate = [this](ui::TButtonEdit &, QString &display, QString &error) {
        return !creditTyped(display, error);
    };
    ui::registerButtonEditorItem(m_creditEditor.get());
    if (auto *credit = component<ui::TButtonEdit>(QStringLiteral("edtCreditNumber"))) {
        // Captions and tag are cleared so that no numbered lookup remains on the control. The
        // editor is then attached by name, which requires that it was registered before.
        credit->buttonCaptions.clear();
        credit->setTag(0);
        credit->setRepositoryItem(m_creditEditor->name);
        credit->pressF3 = true;
    }
}

// Trimmed so that padded values match the style and status words, and a value of spaces counts as
// blank.
QString TfrmCustomerPayments::entryText(const QString &Field) const
{
    return common::EntryText(qryMasterEntry_, Field).trimmed();
}

// What would remain after the present selection: 500.00 unapplied with 320.00 selected leaves
// 180.00. It may go below zero while the user is selecting; btnUpdateClick is where that is
// refused.
Decimal TfrmCustomerPayments::newBalance() const
{
    return m_unapplied - (applyPage ? applyPage->total() : Decimal(0));
}

// Uses applyPage and the labels without testing them, so it may be called only once buildApplyPage
// has made them. Amounts are rounded to two decimals for display, while the comparisons elsewhere
// use the full values.
void TfrmCustomerPayments::showFigures()
{
    const auto shown = [](const Decimal &v) { return v.toLocaleString(QLocale(), 2); };
    lblApplyCustomer->setText(entryText(QStringLiteral("CUSTOMER")));
    lblUnappliedAmount->setText(shown(m_unapplied));
    lblPendingAmount->setText(shown(applyPage->total()));
    lblNewBalance->setText(shown(newBalance()));
}

// Fills a fresh row from the customer the screen was opened for, if there is one. It is reached
// from the defaults callback while the row is being inserted.
void TfrmCustomerPayments::newPayment(db::DataSet &entry)
{
    const auto set = [&entry](const char *field, const QVariant &value) {
        entry.fieldByName(QLatin1String(field)).setValue(value);
    };
    // Without the guard, setting the customer would run the whole customer cascade in the middle
    // of these defaults.
    documents::GuardScope guard(guards(), {QStringLiteral("cascade")});
    set("CUSTOMER", m_customer.isEmpty() ? QVariant() : QVariant(m_customer));
    set("PAYMENTSTATUS", kPaymentReceived);
    set("PAYMENTSTYLE", kReceivedPayment);
    set("PAYMENTDATE", QDate::currentDate());
    set("PAYMENTROUNDING", QVariant::fromValue(Decimal(0)));
    set("PAYMENTAMOUNT", QVariant::fromValue(Decimal(0)));
    QString method;
    // No customer means no method, and then the method, account and banking method are left as
    // they came.
    if (!m_customer.isEmpty())
        documents::GetCustomerPaymentMethod(m_customer, method);
    if (!method.isEmpty()) {
        set("PAYMENTMETHOD", method);
        set("PAYMENTACCOUNT", documents::GetPaymentAccount(method));
        set("BANKINGMETHOD", core::GetFieldValueByKey(QStringLiteral("PAYMENTMETHOD"),
                                                      QStringLiteral("DEFAULTBANKINGMETHOD"), method,
                                                      QStringLiteral("METHODCODE")));
    }
    // Entry happens on the detail page, so a payment added from another page brings it forward.
    if (pcMaster->currentWidget() != tsEntry)
        pcMaster->setCurrentWidget(tsEntry);
}

// The screen's own questions come before those of the base class, so a payment without a customer
// or a needed deposit is refused before anything else happens to it.
bool TfrmCustomerPayments::validateEntry(db::DataSet &entry)
{
    if (entry.fieldByName(QStringLiteral("CUSTOMER")).asString().trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please select a Customer"), core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // The deposit number matters to this style alone; other styles may leave it null.
    if (entry.fieldByName(kStyle).asString() == kUseCustomerDeposit
        && entry.fieldByName(QStringLiteral("DEPOSITNUMBER")).isNull()) {
        core::ShowMessageDialog(QStringLiteral("Please select a Deposit No"), core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    if (!TDocumentScreen::validateEntry(entry))
        return false;
    // Tells pageChangedTo to refresh the list when it is next shown. It is set once validation
    // passes, before the write itself; should that write fail, the cost is one needless refresh.
    m_savedMeanwhile = true;
    return true;
}

// The base class is told of every change, including those made by the handlers. Past the guard
// test only the user's own change gets through, and it runs a single branch, whose handler calls
// the next ones itself.
void TfrmCustomerPayments::fieldChanged(db::Field &field)
{
    TDocumentScreen::fieldChanged(field);
    if (guarded(QStringLiteral("cascade")))
        return;
    // Held for the rest of this method, so fields written by the handlers return at the test
    // above.
    documents::GuardScope guard(guards(), {QStringLiteral("cascade")});
    const QString name = field.name();
    if (name == QLatin1String("CUSTOMER"))
        customerChanged();
    else if (name == QLatin1String("PAYMENTMETHOD"))
        methodChanged();
    else if (name == QLatin1String("PAYMENTACCOUNT"))
        accountChanged();
    else if (name == QLatin1String("CURRENCYCODE"))
        currencyChanged();
    else if (name == QLatin1String("DEPOSITNUMBER"))
        depositChanged();
    else if (name == QLatin1String("CREDITNUMBER"))
        creditChanged();
    else if (name == kStyle || name == QLatin1String("PAYMENTDISCOUNTSTYLE") || name == QLatin1String("FINANCECHARGESTYLE"))
        applyStatus();
}

// Works down from the customer: payment method and what hangs on it, then payer, bank and branch,
// and finally the display formats and the message, which depend on the settled row.
void TfrmCustomerPayments::customerChanged()
{
    const QString customer = entryText(QStringLiteral("CUSTOMER"));
    QString method = entryText(QStringLiteral("PAYMENTMETHOD"));
    // The method already entered goes in and may come back replaced; if the call leaves it alone,
    // it is kept.
    documents::GetCustomerPaymentMethod(customer, method);
    qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTMETHOD")).setValue(method.isEmpty() ? QVariant() : QVariant(method));
    methodChanged();
    qryMasterEntry_->fieldByName(QStringLiteral("PAYERNAME")).setValue(documents::GetCustomerDefaultPayer(customer));
    // An unknown customer gives an empty list, and value() then yields invalid variants, which
    // clears bank and branch instead of keeping those of the previous customer.
    const QVariantList bank = rowOf(QStringLiteral("select DEFAULTBANK, DEFAULTBRANCH from CUSTOMERMASTER where CUSTOMER = :C"),
                                    {{QStringLiteral("C"), customer}});
    qryMasterEntry_->fieldByName(QStringLiteral("PAYERBANK")).setValue(bank.value(0));
    qryMasterEntry_->fieldByName(QStringLiteral("PAYERBRANCH")).setValue(bank.value(1));
    applyCurrencyFormats(displayCurrencyCode());
    showPartyMessage();
}

// Sets the finance charge and the banking method from the payment method, then the account, which
// in turn brings currency and rate.
void TfrmCustomerPayments::methodChanged()
{
    const QString method = entryText(QStringLiteral("PAYMENTMETHOD"));
    const QVariantList row = rowOf(QStringLiteral("select FINANCECHARGESTYLE, FINANCECHARGEPERCENT, DEFAULTBANKINGMETHOD "
                                                  "from PAYMENTMETHOD where METHODCODE = :M"),
                                   {{QStringLiteral("M"), method}});
    // The method's record may still hold the old word, so it is translated before it is stored in
    // the payment: "Percentage" is saved as "Fixed Percentage".
    const QString style = chargeStyle(row.value(0).toString().trimmed());
    qryMasterEntry_->fieldByName(QStringLiteral("FINANCECHARGESTYLE"))
        .setValue(style.isEmpty() ? QVariant() : QVariant(style));
    Decimal percent;
    Decimal::fromString(row.value(1).toString().trimmed(), &percent);
    // Written also when the method is not found, so the percentage of the method chosen before
    // does not stay behind.
    qryMasterEntry_->fieldByName(QStringLiteral("FINANCECHARGEPERCENT")).setValue(QVariant::fromValue(percent));
    qryMasterEntry_->fieldByName(QStringLiteral("BANKINGMETHOD")).setValue(row.value(2));
    // Clearing the method resets the charge fields above but leaves the account, currency and rate
    // as they are.
    if (!method.isEmpty()) {
        const QString account = documents::GetPaymentAccount(method);
        qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTACCOUNT")).setValue(account.isEmpty() ? QVariant() : QVariant(account));
        accountChanged();
    }
    // The charge style has just changed, and it decides which of the finance charge controls are
    // shown and enabled.
    applyStatus();
}

void TfrmCustomerPayments::accountChanged()
{
    const QString account = entryText(QStringLiteral("PAYMENTACCOUNT"));
    // A cleared account says nothing about the currency, so currency and rate keep their values.
    if (account.isEmpty())
        return;
    const QString currency = core::GetFieldValueByKey(QStringLiteral("PAYMENTACCOUNTS"), QStringLiteral("CURRENCYCODE"),
                                                      account, QStringLiteral("ACCOUNTCODE"))
                                 .trimmed();
    // An account without a currency stores null, and currencyChanged then sets a rate of 1.
    qryMasterEntry_->fieldByName(QStringLiteral("CURRENCYCODE")).setValue(currency.isEmpty() ? QVariant() : QVariant(currency));
    currencyChanged();
}

// Takes the rate of this moment, not that of the payment date, and overwrites a rate typed
// earlier. Without a currency the rate is 1.
void TfrmCustomerPayments::currencyChanged()
{
    const QString currency = entryText(QStringLiteral("CURRENCYCODE"));
    qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE"))
        .setValue(QVariant::fromValue(currency.isEmpty() ? Decimal(1)
                                                         : items::GetExchangeRate(currency, QDateTime::currentDateTime())));
    applyCurrencyFormats(displayCurrencyCode());
}

// Copies the deposit's terms into the payment, so that money is paid out of the deposit on the
// conditions under which it came in.
void TfrmCustomerPayments::depositChanged()
{
    // A deposit number left over under another style must not overwrite the payment.
    if (entryText(kStyle) != kUseCustomerDeposit)
        return;
    const QVariantList row = rowOf(QStringLiteral("select CURRENCYCODE, EXCHANGERATE, PAYMENTMETHOD, DEPOSITREFERENCE, "
                                                  "PAYMENTACCOUNT, UNAPPLIEDAMOUNT, CUSTOMER from CUSTOMERDEPOSITS "
                                                  "where DEPOSITNUMBER = :D"),
                                   {{QStringLiteral("D"), qryMasterEntry_->fieldByName(QStringLiteral("DEPOSITNUMBER")).value()}});
    if (row.isEmpty())
        return;
    // Goes position by position with the select list above, so a change to one needs the same
    // change to the other. Two names differ: the deposit reference becomes the payment reference,
    // and the deposit's unapplied amount becomes the payment amount, so a deposit with 600 left
    // gives a payment of 600.
    const char *fields[] = {"CURRENCYCODE", "EXCHANGERATE", "PAYMENTMETHOD", "PAYMENTREFERENCE", "PAYMENTACCOUNT",
                            "PAYMENTAMOUNT", "CUSTOMER"};
    // The guard is up, so writing the currency does not fetch a new rate and the deposit's own
    // exchange rate stands.
    for (int i = 0; i < 7; ++i)
        qryMasterEntry_->fieldByName(QLatin1String(fields[i])).setValue(row.value(i));
    applyCurrencyFormats(displayCurrencyCode());
    showPartyMessage();
}

// Turns the chosen credit into a payment: its customer, its open balance, its currency and its
// rate.
void TfrmCustomerPayments::creditChanged()
{
    if (entryText(kStyle) != kMatchCredits)
        return;
    const QVariantList row = rowOf(QStringLiteral("select CUSTOMER, BALANCEDUE, CURRENCYCODE, EXCHANGERATE from "
                                                  "SALESINVOICEHEADER where INVOICENUMBER = :N"),
                                   {{QStringLiteral("N"), entryText(QStringLiteral("CREDITNUMBER"))}});
    if (row.isEmpty())
        return;
    // A credit has a negative balance due, while a payment amount is positive: -150.00 becomes
    // 150.00.
    Decimal due = documents::decimalValue(row.value(1));
    if (due.isNegative())
        due = -due;
    qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).setValue(row.value(0));
    qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTAMOUNT")).setValue(QVariant::fromValue(due));
    qryMasterEntry_->fieldByName(QStringLiteral("CURRENCYCODE")).setValue(row.value(2));
    // Since the guard holds, the credit's own rate stays and is not replaced by the rate of the
    // day.
    qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).setValue(row.value(3));
    applyCurrencyFormats(displayCurrencyCode());
    showPartyMessage();
}

void TfrmCustomerPayments::chooseCredit()
{
    // The button can be pressed while the payment is merely shown, and the chosen number can be
    // written only to a row in edit state.
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    // A credit with something left is recognised by its negative balance. Once a customer is
    // entered, the choice narrows to that customer's credits, and the name travels as a parameter,
    // so quotes in it do no harm to the SQL.
    QString where = QStringLiteral("BALANCEDUE < 0 and INVOICESTATUS <> 'Fully Paid' and INVOICESTATUS <> 'Planned'");
    core::SqlParams params;
    const QString customer = entryText(QStringLiteral("CUSTOMER"));
    if (!customer.isEmpty()) {
        where += QStringLiteral(" and CUSTOMER = :CUSTOMER");
        params.insert(QStringLiteral("CUSTOMER"), customer);
    }
    QString chosen;
    common::LookupRecord(QStringLiteral("SALESINVOICEHEADER"),
                         QStringLiteral("INVOICENUMBER, INVOICEDATE, INVOICETOTALAMOUNT, BALANCEDUE, CUSTOMER"),
                         QStringLiteral("T,T,T,T,T,"), QStringLiteral("Credit No, Credit Date,Total Amount,Balance Due,Customer,"),
                         QStringLiteral("INVOICENUMBER"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Credit"),
                         QString(), where, QStringLiteral("INVOICEDATE"), QString(), QString(), QString(), -1, chosen,
                         params);
    // Nothing is written when no credit was chosen. Writing the number passes through
    // fieldChanged, and creditChanged then fills in the rest.
    if (!chosen.trimmed().isEmpty())
        qryMasterEntry_->fieldByName(QStringLiteral("CREDITNUMBER")).setValue(chosen.trimmed());
}

// Returns true when the typed number may stand. Otherwise Error holds the text for the user.
bool TfrmCustomerPayments::creditTyped(QString &Display, QString &Error)
{
    const QString typed = Display.trimmed();
    // A blank is accepted, so that a credit number can be removed again.
    if (typed.isEmpty())
        return true;
    const QVariantList row = rowOf(QStringLiteral("select INVOICENUMBER from SALESINVOICEHEADER where "
                                                  "upper(INVOICENUMBER) = upper(:N) and INVOICEORCREDIT = 'Credit'"),
                                   {{QStringLiteral("N"), typed}});
    if (row.isEmpty()) {
        Error = QStringLiteral("Sorry - This Credit does not exist");
        return false;
    }
    // The search ignores case, so the stored spelling replaces what was typed: cr-15 becomes CR-15
    // if that is how the invoice has it. creditChanged later searches by the exact number and
    // depends on this.
    Display = row.value(0).toString().trimmed();
    return true;
}

// While a payment is being inserted the amounts are formatted in the customer's currency; after
// that the payment's own currency counts.
QString TfrmCustomerPayments::displayCurrencyCode() const
{
    if (qryMasterEntry_ && qryMasterEntry_->state() == db::DataSetState::Insert)
        return core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CURRENCYCODE"),
                                        entryText(QStringLiteral("CUSTOMER")), QStringLiteral("CUSTOMER"));
    return entryText(QStringLiteral("CURRENCYCODE"));
}

// Sets controls in passes that build on one another: a broad one by status, a narrower one by
// style, then visibility, and last the fields that are never typed. A later pass overrides an
// earlier one, so their order matters.
void TfrmCustomerPayments::statusApplied(const QString &Status)
{
    const bool fullyApplied = Status == kFullyApplied;
    const QString style = entryText(kStyle);
    // A payment without a style yet is treated as a received payment, which leaves its banking
    // fields open.
    const bool received = style.isEmpty() || style == kReceivedPayment;
    for (const QString &name : kPaymentControls)
        if (auto *w = component<QWidget>(name))
            w->setEnabled(!fullyApplied);
    // With the style for matching credits on an open payment, the first loop enables the payment
    // method and this one disables it again, because the banking values then come from the credit.
    for (const QString &name : kBankingControls)
        if (auto *w = component<QWidget>(name))
            w->setEnabled(!fullyApplied && received);
    // Hides or shows a control if the form has it; an unknown name is passed over.
    const auto show = [this](const char *name, bool on) {
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(on);
    };
    show("edtDepositNumber", style == kUseCustomerDeposit);
    show("lblDepositNumber", style == kUseCustomerDeposit);
    show("edtCreditNumber", style == kMatchCredits);
    show("lblCreditNumber", style == kMatchCredits);
    const bool fixedDiscount = entryText(QStringLiteral("PAYMENTDISCOUNTSTYLE")) == QLatin1String("Fixed Percentage");
    show("edtFixedDiscount", fixedDiscount);
    show("lblFixedDiscount", fixedDiscount);
    // Payments stored with the old words are read as the new ones, so they show the same controls.
    const QString charge = chargeStyle(entryText(QStringLiteral("FINANCECHARGESTYLE")));
    const bool fixedAmount = charge == QLatin1String("Fixed Amount");
    const bool fixedPercent = charge == QLatin1String("Fixed Percentage");
    // The amount stays in view and is only disabled when the charge is not a fixed amount, whereas
    // the percentage below disappears altogether.
    if (auto *w = component<QWidget>(QStringLiteral("edtFinanceChargeAmount")))
        w->setEnabled(fixedAmount && !fullyApplied);
    show("edtFinanceChargePercent", fixedPercent);
    show("lblFinanceChargePercent", fixedPercent);
    show("edtFinanceChargeTaxCode", fixedAmount || fixedPercent);
    show("lblFinanceChargeTaxCode", fixedAmount || fixedPercent);
    // These show results or assigned values and are closed under every status. None of them is in
    // kPaymentControls, so the first loop does not open them.
    for (const char *name : {"cbxBankingMethod", "edtPaymentNumber", "edtPaymentStatus", "edtDiscountAmount",
                             "edtAppliedAmount", "edtUnappliedAmount"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(false);
    if (auto *w = component<QWidget>(QStringLiteral("edtFinanceChargeTaxCode")))
        w->setEnabled(!fullyApplied);
    // The apply list's cells and buttons.
    const bool listOpen = tblApplyInvoices_ && tblApplyInvoices_->recordCount() > 0;
    // Tested for null because the buttons do not exist until buildApplyPage has run.
    for (QWidget *w : {static_cast<QWidget *>(btnSelectAll), static_cast<QWidget *>(btnDeselectAll),
                       static_cast<QWidget *>(btnUpdate)})
        if (w)
            w->setEnabled(!fullyApplied);
    if (applyPage)
        applyPage->view()->setEnabled(!fullyApplied);
    // Can only switch the button off. enterApplyPage decides when it is on, since that also
    // depends on the unapplied amount and the list.
    if (fullyApplied && btnAutoApply)
        btnAutoApply->setEnabled(false);
    Q_UNUSED(listOpen);
}

void TfrmCustomerPayments::recordShown()
{
    TDocumentScreen::recordShown();
    // The unapplied amount is copied into m_unapplied before showFigures, which works out the new
    // balance from that copy and not from the row.
    m_unapplied = documents::decimalValue(qryMasterEntry_->fieldByName(QStringLiteral("UNAPPLIEDAMOUNT")).value());
    readHistory();
    showFigures();
    updateActions();
}

// Rereads the applications of the payment shown by closing and opening their data set.
void TfrmCustomerPayments::readHistory()
{
    if (!qryPaymentHistory_ || qryPaymentHistory_->isEditing())
        return;
    // Closed first in every case, so a new payment, whose number is still null, shows an empty
    // history and not the rows of the payment before.
    qryPaymentHistory_->close();
    if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
        && !qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTNUMBER")).isNull())
        qryPaymentHistory_->open();
}

// Both levels of tabs must agree, since the inner tab keeps its current page while the outer
// control shows the list or the apply page.
bool TfrmCustomerPayments::historyShown() const
{
    return pcMaster->currentWidget() == tsEntry && pcNotes && pcNotes->currentWidget() == tsHistory;
}

void TfrmCustomerPayments::updateActions()
{
    // The base class sets the actions first, and the lines below only adjust its result. In the
    // other order the adjustments would be lost.
    TDocumentScreen::updateActions();
    if (!acDelete)
        return;
    // The apply page has buttons of its own, so the record actions are hidden there and come back
    // on the other pages.
    const bool onApply = pcMaster->currentWidget() == tsApplyInvoices;
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        a->setVisible(!onApply);
    if (pcMaster->currentWidget() == tsEntry) {
        // On the Notes tab Delete is off, which leaves the list page as the place where a whole
        // payment is deleted.
        const bool editing = qryMasterEntry_->isEditing();
        // Delete on the detail page deletes an application row, on History.
        acDelete->setEnabled(historyShown() && !editing && qryPaymentHistory_ && qryPaymentHistory_->isActive()
                             && !qryPaymentHistory_->isEmpty());
        // History rows are not entered by hand, so there is nothing to add, save or cancel there.
        if (historyShown()) {
            acSave->setEnabled(false);
            acCancel->setEnabled(false);
            acAdd->setEnabled(false);
        }
    }
}

void TfrmCustomerPayments::acAddExecute()
{
    // Applications are made on the apply page. A new payment must not be started by an Add meant
    // for the history.
    if (historyShown())
        return;
    TDocumentScreen::acAddExecute();
}

void TfrmCustomerPayments::acSaveExecute()
{
    if (historyShown())
        return;
    TDocumentScreen::acSaveExecute();
    // The first payment saved into an empty list is listed at once.
    if (!qryMasterEntry_->isEditing())
        listSavedRecordIfListEmpty();
}

void TfrmCustomerPayments::acCancelExecute()
{
    if (historyShown())
        return;
    // Read before the base class cancels, because afterwards the row is no longer in insert state
    // and the question could not be answered.
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    TDocumentScreen::acCancelExecute();
    if (inserting)
        pcMaster->setCurrentWidget(tsList);
}

// The same action means different things by page: on the list it deletes the payment, on History
// one application, and elsewhere it does nothing.
void TfrmCustomerPayments::acDeleteExecute()
{
    if (pcMaster->currentWidget() == tsList) {
        TDocumentScreen::acDeleteExecute();
        markListStale();
        return;
    }
    if (historyShown())
        deleteApplication();
}

// Deletes the application under the cursor after two hurdles, the payment style and the user's
// consent. The payment's amounts are not corrected here; they are read back from the database
// afterwards.
void TfrmCustomerPayments::deleteApplication()
{
    if (!qryPaymentHistory_->isActive() || qryPaymentHistory_->isEmpty())
        return;
    QString refusal;
    if (!ApplicationDeletionAllowed(entryText(kStyle), &refusal)) {
        core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this Record?"), core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo, 0, false)
        != ui::mrYes)
        return;
    // The key is taken before the delete, as the history is closed and reopened later on.
    const QVariant id = qryPaymentHistory_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    db::UnitOfWork unit(documentTransaction());
    db::execSql(companyDatabase(), QStringLiteral("delete from CUSTOMERPAYMENTTRANS where SYSUNIQUEID = :ID"),
                {{QStringLiteral("ID"), id}}, unit.transaction());
    // The commit has to precede the reread, which goes through a different transaction and would
    // not see the deletion before that.
    unit.commit();
    afterApplicationsChanged();
}

void TfrmCustomerPayments::afterApplicationsChanged()
{
    // The payment as the database keeps it now, and its state.
    if (core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
    // The order matters: the header is reread first, m_unapplied is copied from it, and
    // showFigures then calculates from that copy.
    rereadHeader();
    m_unapplied = documents::decimalValue(qryMasterEntry_->fieldByName(QStringLiteral("UNAPPLIEDAMOUNT")).value());
    readHistory();
    applyStatus();
    markListStale();
    showFigures();
    updateActions();
}

// Joins the text of all the header's fields, so a change in whichever field, even the notes, gives
// another signature. enterApplyPage uses it to tell whether its list still fits the payment.
QString TfrmCustomerPayments::signature() const
{
    QStringList texts;
    for (const QString &name : qryMasterEntry_->fieldNames())
        texts << qryMasterEntry_->fieldByName(name).asString();
    return texts.join(QLatin1Char('|'));
}

// Answers whether the page may be left; false keeps the user where they are. Questions and saving
// happen here, before the change, while pageChangedTo does the work that follows it.
bool TfrmCustomerPayments::pageChanging(QWidget *From, QWidget *To)
{
    // Goes back to Notes at each change of page, so the detail page does not come up again on
    // History with its actions switched off.
    if (pcNotes)
        pcNotes->setCurrentWidget(tsNotes);
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    // Nothing to show but the list while there is no payment.
    if (To != tsList && !inserting && (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty()))
        return false;
    // Asked only on the way from the detail page, with a zero amount and no list built so far. Yes
    // stays on the page so that the amount can be entered; No goes on with zero.
    if (To == tsApplyInvoices && From == tsEntry && entryText(kStatus) != kFullyApplied
        && documents::decimalValue(qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTAMOUNT")).value()).isZero()
        && tblApplyInvoices_->recordCount() == 0
        && core::ShowMessageDialog(QStringLiteral("The Received Amount is zero, would you like to enter a Received Amount?"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               == ui::mrYes)
        return false;
    // An edited payment is saved before another page appears, because the apply page works from
    // the stored payment and its number. If the save is refused, the page does not change.
    if (To != tsEntry && qryMasterEntry_->isEditing()) {
        if (!saveEntry())
            return false;
    }
    // An amount still being typed in the invoice list is stored first; if that fails, the page
    // stays so that it can be corrected.
    if (From == tsApplyInvoices && applyPage && !applyPage->storeCurrentRow())
        return false;
    return true;
}

void TfrmCustomerPayments::pageChangedTo(QWidget *Page)
{
    if (Page == tsApplyInvoices) {
        enterApplyPage();
    } else if (Page == tsList) {
        // Returning to the list ends work on this payment, and the selections not yet written go
        // with it.
        closeApplyList();
        forgetApplyList();
        // The refresh is spared when nothing was saved since the list was last shown.
        if (m_savedMeanwhile) {
            m_savedMeanwhile = false;
            // The key is noted before the refresh, which may move the list's position, so that the
            // same payment can be found again.
            const QVariant id = qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
                                    ? qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                    : QVariant();
            common::RefreshDataSet(*qryMaster_, false, true, false);
            if (id.isValid() && !id.isNull())
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), id);
        }
    }
    updateActions();
}

void TfrmCustomerPayments::enterApplyPage()
{
    m_unapplied = documents::decimalValue(qryMasterEntry_->fieldByName(QStringLiteral("UNAPPLIEDAMOUNT")).value());
    const QString now = signature();
    // With an unchanged payment the list is kept, so a look at the detail page does not cost the
    // user the selections made. A changed amount, currency or customer builds it anew.
    if (now != m_signature) {
        m_signature = now;
        applyPage->inOneRepaint([this] {
            // Table and total are cleared together, otherwise the total would still count invoices
            // that are no longer in the list.
            tblApplyInvoices_->emptyTable();
            applyPage->resetTotal();
            const ApplyPayment payment = ApplyPaymentOf(*qryMasterEntry_);
            BuildApplyList(*tblApplyInvoices_, payment, companyDatabase(), readTransaction(), PaymentRates(payment));
        });
        tblApplyInvoices_->first();
    }
    // Auto Apply needs money to spread, invoices to spread it on and a payment that is not closed.
    // This is the one place that switches it on.
    btnAutoApply->setEnabled(m_unapplied > Decimal(0) && tblApplyInvoices_->recordCount() > 0
                             && entryText(kStatus) != kFullyApplied);
    // The list's amounts are in the payment's currency.
    const QString currency = entryText(QStringLiteral("CURRENCYCODE"));
    common::SetCurrencyDisplayFormats(
        applyPage, currency.isEmpty() ? QString()
                                      : core::GetFieldValueByKey(QStringLiteral("CURRENCYCODES"),
                                                                 QStringLiteral("CURRENCYSYMBOL"), currency,
                                                                 QStringLiteral("CURRENCYCODE")));
    applyStatus();
    showFigures();
}

// Empties the list but leaves m_signature alone. Both callers follow it with forgetApplyList,
// because a signature that still matched would keep enterApplyPage from filling the list again.
void TfrmCustomerPayments::closeApplyList()
{
    if (!tblApplyInvoices_)
        return;
    // A row in edit state is abandoned first, so that the table is not emptied in the middle of an
    // edit.
    if (tblApplyInvoices_->isEditing())
        tblApplyInvoices_->cancel();
    tblApplyInvoices_->emptyTable();
    applyPage->resetTotal();
    showFigures();
}

void TfrmCustomerPayments::btnSelectAllClick()
{
    applyPage->selectAll(true);
}

void TfrmCustomerPayments::btnDeselectAllClick()
{
    applyPage->selectAll(false);
}

void TfrmCustomerPayments::btnAutoApplyClick()
{
    // A row still being edited is stored first, so that its amount counts in the balance to be
    // spread.
    if (!applyPage->storeCurrentRow())
        return;
    applyPage->inOneRepaint([this] {
        // The balance is passed as a function, not as a number, because it shrinks as rows are
        // posted and the next row has to see what is left.
        AutoApply(*tblApplyInvoices_, m_unapplied, [this] { return newBalance(); },
                  [this] { tblApplyInvoices_->post(); });
    });
    // Stays off after one run until the page is entered again.
    btnAutoApply->setEnabled(false);
    showFigures();
}

// Writes the selected applications and then shows the payment in its new state. Returns true only
// when they were written, which closeEvent needs to know.
bool TfrmCustomerPayments::btnUpdateClick()
{
    if (!applyPage->storeCurrentRow())
        return false;
    // With 500.00 unapplied and 520.00 selected the balance is -20.00 and the update is refused.
    // Exactly zero passes and uses the payment up.
    if (applyPage->hasSelection() && newBalance().isNegative()) {
        core::ShowMessageDialog(kPastNewBalance, core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    if (!applyPage->updateSelected(documentTransaction()))
        return false;
    // Taken while the entry row still shows this payment, before the list is refreshed below.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    // The selections are thrown away only after a successful write; the refusals above leave them
    // for the user to correct.
    closeApplyList();
    forgetApplyList();
    if (core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
    // The payment found again by its key, a fully applied one too: its
    // detail page shows; otherwise the list does.
    const QString status = rowOf(QStringLiteral("select PAYMENTSTATUS from CUSTOMERPAYMENTS where SYSUNIQUEID = :ID"),
                                 {{QStringLiteral("ID"), key}})
                               .value(0)
                               .toString()
                               .trimmed();
    // A payment that has just become fully applied is missing from the shortened list. Ticking the
    // box brings it in through applyListStatus; in the other cases a plain refresh does.
    if (status == kFullyApplied && chbxListStatus && !chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    else
        common::RefreshDataSet(*qryMaster_, false, false, false);
    // Searched for only now that the list has been reloaded, since its former position means
    // nothing any more.
    const bool found = qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    afterApplicationsChanged();
    pcMaster->setCurrentWidget(found ? tsEntry : tsList);
    return true;
}

void TfrmCustomerPayments::locatePayment(int PaymentNumber)
{
    // Does nothing while something is unsaved, so a request from another screen does not disturb
    // the user's work.
    if (hasPendingEdits())
        return;
    // Comes before the search, because a fully applied payment is not in the list until the box is
    // ticked.
    if (chbxListStatus && !chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    locateCode(QString::number(PaymentNumber));
}

void TfrmCustomerPayments::GotoInvoice(int GridIndex)
{
    // Follows the main menu's invoicing action: a user for whom it is missing or disabled cannot
    // get there from this screen either.
    ui::TAction *invoicingAction = common::MainAction(QStringLiteral("acInvoicing"));
    if (!invoicingAction || !invoicingAction->isEnabled())
        return;
    QString number;
    // 0 means the history grid and another value the apply list. If the chosen one has no rows,
    // the number stays empty and nothing opens.
    if (GridIndex == 0) {
        if (qryPaymentHistory_ && qryPaymentHistory_->isActive() && !qryPaymentHistory_->isEmpty())
            number = qryPaymentHistory_->fieldByName(QStringLiteral("INVOICENUMBER")).asString().trimmed();
    } else if (tblApplyInvoices_->recordCount() > 0) {
        number = tblApplyInvoices_->fieldByName(applyfields::InvoiceNumber).asString().trimmed();
    }
    if (number.isEmpty())
        return;
    const QString type = core::GetFieldValueByKey(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICETYPE"),
                                                  number, QStringLiteral("INVOICENUMBER"));
    // "Direct Invoice" opens with 1, and other types, a blank one included, with 0.
    ShowBatchInvoicing(type == QLatin1String("Direct Invoice") ? 1 : 0, number);
}

void TfrmCustomerPayments::closeEvent(QCloseEvent *event)
{
    // Asked only when invoices are selected. No closes the screen and gives the selection up.
    if (applyPage && applyPage->hasSelection()
        && core::ShowMessageDialog(QStringLiteral("Do you wish to Apply to the Invoices you selected"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               == ui::mrYes) {
        // Starts as false, so anything short of a completed update keeps the window open and the
        // selections with it.
        bool written = false;
        core::RunHandler([this, &written] { written = btnUpdateClick(); });
        if (!written) {
            event->ignore();
            return;
        }
    }
    TDocumentScreen::closeEvent(event);
}

// Customer is taken over only when this call made the screen; one that is already open keeps the
// customer it has. A payment number of 0 or less opens the screen without searching.
void ShowCustomerPayments(int PaymentNumber, const QString &Customer)
{
    bool created = false;
    if (frmCustomerPayments)
        frmCustomerPayments->forgetApplyList();
    if (!documents::TDocumentScreen::openScreen(frmCustomerPayments, &created))
        return;
    TfrmCustomerPayments &f = *frmCustomerPayments;
    if (created) {
        f.setCustomer(Customer.trimmed());
        // A table without rows gives an invalid variant, which reads as 0, so the window then
        // stays an ordinary one.
        const QVariantList rule = rowOf(QStringLiteral("select first 1 ENABLEPAYMENTAPPLICATION from POSRULES"), {});
        if (rule.value(0).toInt() == 1) {
            f.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            // Changing a window flag hides a widget in Qt, so it has to be shown again.
            f.show();
        }
    }
    if (PaymentNumber > 0)
        f.locatePayment(PaymentNumber);
}

void RegisterPaymentScreens()
{
    // Missing arguments read as 0 and an empty string, so the routine can be called with none and
    // simply opens the screen.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerPayments"), [](const QVariantList &args) {
        ShowCustomerPayments(args.value(0).toInt(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace invoicing
