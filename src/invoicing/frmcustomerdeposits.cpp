/*
 * Shows customer deposits as a list and a detail page, set up by a declarative spec that is handed
 * to the record-screen base class. A user's edit arrives in fieldChanged, which runs a one-way
 * cascade from customer to payment method, account, currency and exchange rate, where a step reads
 * from the entry row what the step before it has written. The flag m_cascading keeps writes made
 * inside that cascade from starting it again. ShowCustomerDeposits, called directly or by its
 * registered name, keeps a single screen alive and can then find a deposit by number or by the
 * order it is held for.
 */
#include "invoicing/frmcustomerdeposits.h"

#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "documents/creditstatus.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QPointer>

namespace invoicing {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is destroyed, so the next opening makes a new
// screen instead of using a dead one.
QPointer<TfrmCustomerDeposits> frmCustomerDeposits;

const QString kDepositNumber = QStringLiteral("DEPOSITNUMBER");
const QString kDepositFor = QStringLiteral("DEPOSITFOR");
const QString kDepositStatus = QStringLiteral("DEPOSITSTATUS");

// Nothing is cached here: the setting is asked for at each call, so the tax code rule follows it
// whenever the rule is evaluated.
bool depositsTaxable()
{
    return core::GetSQLFieldAsBoolean(QStringLiteral("SALESRULES"), QStringLiteral("CUSTOMERDEPOSITSTAXABLE"));
}

// The match is exact, without trimming. "UnAllocated" or a blank gives false, which hides the
// order number and its label.
bool holdsAnOrder(db::DataSet &d)
{
    const QString kind = d.fieldByName(kDepositFor).asString();
    return kind == kSpecificSalesOrder || kind == kSpecificJobOrder;
}

// Order number and tax code carry named labels so that the show rules in depositsSpec can hide
// edit and label together. The order number starts with the lookup of all sales orders, and
// chooseOrderLookup replaces it as soon as a row is shown.
const FormSpec kDepositDetail{QList<PageSpec>{
    {.name = "pnlDetail", .groups = {{.name = "grpDeposit", .columns = 4, .fields = {
        readOnlyField("edtDepositNumber", "DEPOSITNUMBER", "Deposit No"),
        {.name = "edtDepositDate", .field = "DEPOSITDATE", .kind = FieldKind::Date, .caption = "Deposit Date"},
        readOnlyField("edtDepositStatus", "DEPOSITSTATUS", "Status"),
        comboField("cbxDepositFor", "DEPOSITFOR", "Deposit For", "DEPOSIT_FOR"),
        labelled(lookupField("edtOrderNumber", "ORDERNUMBER", "Order No", 1046), "lblOrderNumber"),
        editField("edtDepositReference", "DEPOSITREFERENCE", "Reference", 50),
        lookupField("edtCustomer", "CUSTOMER", "Customer", 1015),
        lookupField("edtPaymentMethod", "PAYMENTMETHOD", "Payment Method", 1088),
        readOnlyField("edtBankingMethod", "BANKINGMETHOD", "Banking Method"),
        editField("edtPaymentReference", "PAYMENTREFERENCE", "Payment Reference", 100),
        lookupField("edtPaymentAccount", "PAYMENTACCOUNT", "Account for Payment", 1089),
        labelled(lookupField("edtTaxCode", "TAXCODE", "Tax Code", 1022), "lblTaxCode"),
        lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency", 1137),
        editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"),
        editField("edtDepositAmount", "DEPOSITAMOUNT", "Received Amount"),
        readOnlyField("edtAppliedAmount", "APPLIEDAMOUNT", "Applied Amount"),
        readOnlyField("edtUnappliedAmount", "UNAPPLIEDAMOUNT", "Unapplied Balance"),
        {.name = "edtLastAppliedDate", .field = "LASTAPPLIEDDATE", .kind = FieldKind::Date, .caption = "Last Applied",
         .readOnly = true},
        editField("edtPayerName", "PAYERNAME", "Payer Name", 100),
        editField("edtPayerBank", "PAYERBANK", "Payer Bank", 50),
        editField("edtPayerBranch", "PAYERBRANCH", "Payer Branch", 50),
        editField("edtSiteName", "SITENAME", "Site", 50)}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memDepositNotes", "DEPOSITNOTES")}}}}}};

} // namespace

// Static because the constructor passes the result to the base class before this object's own
// members exist, so nothing in here may depend on the instance.
common::RecordScreenSpec TfrmCustomerDeposits::depositsSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmCustomerDeposits");
    s.caption = QStringLiteral("Customer Deposits");
    s.list = common::MasterList(QStringLiteral("CUSTOMERDEPOSITS"),
                                QStringLiteral("select * from CUSTOMERDEPOSITS order by SYSDATECREATED"),
                                {{"DEPOSITNUMBER", "Deposit No", 90}, {"DEPOSITDATE", "Deposit Date", 100},
                                 {"DEPOSITSTATUS", "Status", 120}, {"DEPOSITREFERENCE", "Reference", 220},
                                 {"CUSTOMER", "Customer", 220}});
    // SQL does not count a null as different from a word, so a deposit without a status also fails
    // this condition and stays out of the shortened list.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Fully Paid Status"),
                                     QStringLiteral("DEPOSITSTATUS<>'Fully Applied'"), kDepositStatus,
                                     QStringLiteral("Fully Applied"));
    s.detail = kDepositDetail;
    s.codeField = kDepositNumber;
    s.storeName = QStringLiteral("CustomerDeposits");
    s.reportsAction = QStringLiteral("acBTNCustomerDepositsReports");
    s.reportsMenu = QStringLiteral("pumnuCustomerDepositsReports");
    s.standardKeys = true;
    // The link receives the code of the record, a deposit number, while the customer screen needs
    // a customer. The lambda therefore looks the customer up by that deposit number.
    s.links = {common::OpenLink("acCustomerMaster", "Customers", "ShowCustomerMaster", [](const QString &code) {
        return QVariantList{core::GetFieldValueByKey(QStringLiteral("CUSTOMERDEPOSITS"), QStringLiteral("CUSTOMER"), code,
                                                     kDepositNumber)};
    })};
    // The tax rule lists no field because its answer comes from the sales rules, not from the row.
    // The other two name the field they depend on, and a rule that reads a further field has to
    // list that one as well.
    s.rules = {{.targets = {"edtTaxCode", "lblTaxCode"}, .effect = RuleEffect::Show,
                .predicate = [](db::DataSet &) { return depositsTaxable(); }},
               {.targets = {"edtOrderNumber", "lblOrderNumber"}, .effect = RuleEffect::Show, .fields = {kDepositFor},
                .predicate = holdsAnOrder},
               {.targets = {"edtCurrencyCode", "edtExchangeRate"}, .fields = {kDepositStatus},
                .predicate = [](db::DataSet &d) {
                    // True for a blank status too, so a deposit that has no status yet is treated
                    // like one that still has money left.
                    return d.fieldByName(kDepositStatus).asString() != QLatin1String("Fully Applied");
                }}};
    common::LinesPageDecl history{
        .page = "tsHistory", .caption = "History", .frame = "gbHistory", .framePrefix = "Deposit No: ",
        .dataSet = "qryHistory_", .table = "CUSTOMERDEPOSITHISTORY", .linkField = kDepositNumber,
        .orderBy = "SYSDATECREATED, SYSUNIQUEID",
        .columns = {{"INVOICENUMBER", "Invoice No", 100}, {"INVOICEDATE", "Invoice Date", 100},
                    {"INVOICETOTAL", "Invoice Total", 100}, {"DISCOUNTAMOUNT", "Discount", 90},
                    {"APPLIEDAMOUNT", "Applied Amount", 100}, {"CURRENCYCODE", "Currency", 70},
                    {"PAYMENTEXCHANGERATE", "Payment Rate", 90}, {"INVOICECURRENCYCODE", "Invoice Currency", 90},
                    {"INVOICEEXCHANGERATE", "Invoice Rate", 90}},
        .grid = "grdHistory", .view = "DBHistoryView"};
    // The rows are a record of what payments applied, so they are shown without add or delete.
    // Applications are undone from the payment, not from here.
    history.readOnly = true;
    history.offersAdd = false;
    history.offersDelete = false;
    // The one lines page, which makes it index 0 for the constructor.
    s.linesPages = {history};
    return s;
}

TfrmCustomerDeposits::TfrmCustomerDeposits(QWidget *parent) : TRecordScreen(depositsSpec(), parent)
{
    resize(980, 620);
    // The index follows the order of linesPages in depositsSpec. A page placed before the history
    // there would shift it.
    qryHistory_ = linesDataSet(0);
}

// Trimming lets padded values compare equal to the word constants and makes a value of spaces
// count as empty, which the isEmpty tests below rely on.
QString TfrmCustomerDeposits::entryText(const QString &Field) const
{
    return common::EntryText(qryMasterEntry_, Field).trimmed();
}

// Stores null for an invalid value or an empty string, so the row holds no empty texts. Other
// types pass as they are: "" becomes null, while a number 0 stays 0. A text of spaces is not
// trimmed here and would be stored.
void TfrmCustomerDeposits::setEntry(const QString &Field, const QVariant &Value)
{
    const bool blank = !Value.isValid() || (Value.metaType() == QMetaType::fromType<QString>() && Value.toString().isEmpty());
    qryMasterEntry_->fieldByName(Field).setValue(blank ? QVariant() : Value);
}

void TfrmCustomerDeposits::acAddExecute()
{
    // Zero or more means a lines page such as the history is up, where Add has no meaning.
    if (linesPageShown() >= 0)
        return;
    TRecordScreen::acAddExecute();
    // The base class may have declined to start a new row. Without this test the defaults below
    // would be written over an existing deposit.
    if (qryMasterEntry_->state() != db::DataSetState::Insert)
        return;
    // With the flag up, the writes below do not run their own change handlers. The method is
    // settled first and its consequences are then drawn by the methodChanged call further down.
    m_cascading = true;
    setEntry(QStringLiteral("CUSTOMER"), m_customer);
    setEntry(kDepositStatus, QStringLiteral("Received"));
    setEntry(kDepositFor, kUnAllocated);
    setEntry(QStringLiteral("DEPOSITDATE"), QDate::currentDate());
    QString method;
    // The variable starts empty, so if the call leaves it untouched the payment method is stored
    // as null.
    documents::GetCustomerPaymentMethod(m_customer, method);
    setEntry(QStringLiteral("PAYMENTMETHOD"), method);
    m_cascading = false;
    // The method's account and banking method, and the account's currency.
    methodChanged();
    setEntry(QStringLiteral("TAXCODE"), core::GetSystemMasterValue(QStringLiteral("DEFAULTTAXCODE")));
    // Needed by hand: customer and deposit-for were written while the flag was up, and
    // fieldChanged returned before it could choose the lookup.
    chooseOrderLookup();
}

// Gives the deposit its number just before the base class validates it, so those checks see a
// numbered row. A number already present is kept; if validation then refuses the entry, the next
// attempt finds the number and draws no second one.
bool TfrmCustomerDeposits::validateEntry(db::DataSet &entry)
{
    core::RemoveScriptAbortedMarker(*qryMasterEntry_);
    if (entry.fieldByName(kDepositNumber).isNull()) {
        const QVariant next = db::selectValue(core::companyDatabase(),
                                              QStringLiteral("select DEPOSITNUMBER from RETURN_CUSTOMERDEPOSITNUMBER"), {},
                                              core::companyReadTransaction());
        entry.fieldByName(kDepositNumber).setValue(next);
    }
    return TRecordScreen::validateEntry(entry);
}

// The base class hears of every change, also those the cascade makes itself. The handlers below
// run for the outermost change alone, so picking a customer is one pass through method, account,
// currency and rate.
void TfrmCustomerDeposits::fieldChanged(db::Field &field)
{
    TRecordScreen::fieldChanged(field);
    if (m_cascading)
        return;
    m_cascading = true;
    const QString name = field.name();
    core::RunHandler([&] {
        if (name == QLatin1String("CUSTOMER"))
            customerChanged();
        else if (name == QLatin1String("PAYMENTMETHOD"))
            methodChanged();
        else if (name == QLatin1String("PAYMENTACCOUNT"))
            accountChanged();
        else if (name == QLatin1String("CURRENCYCODE"))
            currencyChanged();
        else if (name == QLatin1String("ORDERNUMBER"))
            orderChanged();
        // These two fields decide which order lookup applies, so a change to another field leaves
        // it alone. It runs after the handlers, when the row is settled.
        if (name == QLatin1String("CUSTOMER") || name == kDepositFor)
            chooseOrderLookup();
    });
    m_cascading = false;
}

// The lookup number sits on the edit control, not in the row, so it has to be chosen again for the
// deposit now shown.
void TfrmCustomerDeposits::recordShown()
{
    chooseOrderLookup();
}

// 1. The customer's payment method (and what follows it), payer and bank.
void TfrmCustomerDeposits::customerChanged()
{
    const QString customer = entryText(QStringLiteral("CUSTOMER"));
    // The current method is passed in and may come back changed. If the call leaves it as it is,
    // the method already entered survives the change of customer.
    QString method = entryText(QStringLiteral("PAYMENTMETHOD"));
    documents::GetCustomerPaymentMethod(customer, method);
    setEntry(QStringLiteral("PAYMENTMETHOD"), method);
    // Called directly because m_cascading is up at this point and the write above starts nothing
    // by itself.
    methodChanged();
    setEntry(QStringLiteral("PAYERNAME"), documents::GetCustomerDefaultPayer(customer));
    // Bank and branch are overwritten along with the customer; an empty result is stored as null,
    // so details of the previous customer do not linger.
    setEntry(QStringLiteral("PAYERBANK"), core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"),
                                                                  QStringLiteral("DEFAULTBANK"), customer,
                                                                  QStringLiteral("CUSTOMER")));
    setEntry(QStringLiteral("PAYERBRANCH"), core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"),
                                                                    QStringLiteral("DEFAULTBRANCH"), customer,
                                                                    QStringLiteral("CUSTOMER")));
}

// 2. The method's account and banking method (its DEFAULTBANKINGMETHOD, as
// payments take it).
void TfrmCustomerDeposits::methodChanged()
{
    const QString method = entryText(QStringLiteral("PAYMENTMETHOD"));
    // Runs before the blank check, so clearing the method still rewrites the banking method, while
    // account, currency and rate stay as they were.
    setEntry(QStringLiteral("BANKINGMETHOD"),
             core::GetFieldValueByKey(QStringLiteral("PAYMENTMETHOD"), QStringLiteral("DEFAULTBANKINGMETHOD"), method,
                                      QStringLiteral("METHODCODE")));
    if (method.isEmpty())
        return;
    // A method without an account stores null here, and accountChanged then returns at once and
    // leaves currency and rate alone.
    setEntry(QStringLiteral("PAYMENTACCOUNT"), documents::GetPaymentAccount(method));
    accountChanged();
}

// 3. The account's currency, and its rate.
void TfrmCustomerDeposits::accountChanged()
{
    const QString account = entryText(QStringLiteral("PAYMENTACCOUNT"));
    if (account.isEmpty())
        return;
    // An account without a currency stores null, and currencyChanged turns that into a rate of 1.
    setEntry(QStringLiteral("CURRENCYCODE"),
             core::GetFieldValueByKey(QStringLiteral("PAYMENTACCOUNTS"), QStringLiteral("CURRENCYCODE"), account,
                                      QStringLiteral("ACCOUNTCODE"))
                 .trimmed());
    currencyChanged();
}

// 4. Today's rate of the currency (1 for none).
void TfrmCustomerDeposits::currencyChanged()
{
    const QString currency = entryText(QStringLiteral("CURRENCYCODE"));
    // The rate is that of the present moment, not of the deposit date, and it replaces a rate
    // typed earlier.
    qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE"))
        .setValue(QVariant::fromValue(currency.isEmpty() ? db::Decimal(1)
                                                         : items::GetExchangeRate(currency, QDateTime::currentDateTime())));
}

// 5. An order chosen while the customer is blank brings its customer.
void TfrmCustomerDeposits::orderChanged()
{
    // A customer already entered wins: the order fills the gap but does not replace it.
    if (!entryText(QStringLiteral("CUSTOMER")).isEmpty())
        return;
    const QString order = entryText(QStringLiteral("ORDERNUMBER"));
    if (order.isEmpty())
        return;
    // Whatever is not a sales order is looked up among the jobs. The order number is hidden for
    // unallocated deposits, which leaves job orders as the usual other case.
    const bool sales = entryText(kDepositFor) == kSpecificSalesOrder;
    const QString customer = core::GetFieldValueByKey(sales ? QStringLiteral("SALESHEADER") : QStringLiteral("JOBHEADER"),
                                                      QStringLiteral("CUSTOMER"), order, QStringLiteral("ORDERNUMBER"));
    setEntry(QStringLiteral("CUSTOMER"), customer);
    customerChanged();
}

// The order lookup by deposit-for and customer: the customer's sales
// orders (3003) or all (1046); the customer's job orders, as customer or
// billing customer (3010), or all (1075).
void TfrmCustomerDeposits::chooseOrderLookup()
{
    auto *edit = component<ui::TButtonEdit>(QStringLiteral("edtOrderNumber"));
    // Without the control there is nothing to set, and without an active entry row there is no
    // customer or deposit-for to read.
    if (!edit || !qryMasterEntry_->isActive())
        return;
    const bool customer = !entryText(QStringLiteral("CUSTOMER")).isEmpty();
    // Deposit-for picks the pair and the customer picks within it. "UnAllocated" or a blank falls
    // into the sales pair, so such a deposit without a customer gets 1046.
    const int lookup = entryText(kDepositFor) == kSpecificJobOrder ? (customer ? 3010 : 1075)
                                                                   : (customer ? 3003 : 1046);
    edit->setTag(lookup);
    // Names the entry data set and its CUSTOMER field for the two lookups that depend on a
    // customer. The other two get an empty list, which also removes a caption left from the row
    // before.
    edit->buttonCaptions = customer ? QStringList{QStringLiteral("DS1;qryMasterEntry_;CUSTOMER;"), QString()} : QStringList{};
}

void TfrmCustomerDeposits::locateDeposit(int DepositNumber)
{
    // Moving to another record would disturb the entry in progress, so the request is dropped
    // without a message.
    if (qryMasterEntry_->isEditing())
        return;
    // Must come before the search: a fully applied deposit is missing from the list until the box
    // is ticked.
    if (chbxListStatus && !chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    locateCode(QString::number(DepositNumber));
}

void TfrmCustomerDeposits::locateOrderDeposit(const QString &DepositFor, const QString &OrderNumber)
{
    if (qryMasterEntry_->isEditing())
        return;
    const QVariant number = core::GetFieldVariantByTwoKeys(QStringLiteral("CUSTOMERDEPOSITS"), kDepositNumber, kDepositFor,
                                                           QStringLiteral("ORDERNUMBER"), DepositFor, OrderNumber);
    // No deposit for that order leaves the list, its filter and its position untouched.
    if (db::isNullValue(number))
        return;
    locateDeposit(number.toInt());
}

// Customer is used when the screen is made; a screen that is already open keeps the customer it
// was given first. A positive deposit number takes precedence over the order, and the order needs
// both its words: 0 with "Specific Job Order" and a blank number locates nothing.
void ShowCustomerDeposits(int DepositNumber, const QString &DepositFor, const QString &OrderNumber,
                          const QString &Customer)
{
    if (!common::BringFormToFront(frmCustomerDeposits.data())) {
        auto *f = new TfrmCustomerDeposits();
        frmCustomerDeposits = f;
        // Set before the screen is prepared and shown, so the first Add already finds it.
        f->setCustomer(Customer.trimmed());
        common::PrepareScreen(f, -1, QString());
        common::PlaceNewScreen(f);
        f->show();
    }
    // The pointer is set on both paths: the screen was either found and raised, or made just
    // above.
    TfrmCustomerDeposits &f = *frmCustomerDeposits;
    if (DepositNumber > 0)
        f.locateDeposit(DepositNumber);
    else if (!DepositFor.trimmed().isEmpty() && !OrderNumber.trimmed().isEmpty())
        f.locateOrderDeposit(DepositFor.trimmed(), OrderNumber.trimmed());
}

void RegisterDepositScreens()
{
    // QVariantList::value gives an invalid variant past the end, which reads as 0 or an empty
    // string. A caller may therefore leave out trailing arguments, and with none at all the screen
    // simply opens.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerDeposits"), [](const QVariantList &args) {
        ShowCustomerDeposits(args.value(0).toInt(), args.value(1).toString(), args.value(2).toString(),
                             args.value(3).toString());
        return QVariant();
    });
}

} // namespace invoicing
