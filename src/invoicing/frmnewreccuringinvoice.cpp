/*
 * Takes the details of a new recurring invoice contract in a dialog whose controls are bound
 * straight to one appended row of RECURRINGINVOICES. The constructor fills the row with defaults
 * first, then builds the controls and connects the change signal. From then on fieldChanged
 * carries each edit to the fields that depend on it, from customer to billing customer to currency
 * to exchange rate, and refreshes which controls show; m_cascading mutes the signals raised by its
 * own writes. Create checks the whole row, takes a contract number and posts, and until then
 * nothing has been posted.
 */
#include "invoicing/frmnewreccuringinvoice.h"

#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "invoicing/contractrules.h"
#include "items/pricing/currencyformats.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

using namespace ui;

// The middle part is the object name the constructor gives the dataset, so the two have to be
// changed together.
const char *const kEntryParam = "DS1;qryMasterEntry_;";

// Works on its own copy of the spec and returns it. For ASSETNAME the parameter becomes
// "DS1;qryMasterEntry_;ASSETNAME;".
FieldSpec withParam(FieldSpec f, const char *Field)
{
    f.lookupParam = QLatin1String(kEntryParam) + QLatin1String(Field) + QLatin1Char(';');
    return f;
}

// PERINVOICEVALUE has two controls, one captioned as the value per invoice and one as the unit
// price; styleChanged shows one of them at a time. The labels are named so that showField can hide
// them along with their controls. These names are repeated there as plain strings, so renaming one
// here alone stops it from being switched.
const GroupSpec kContractFields{
    .name = "grpContract",
    .columns = 2,
    .fields = {
        lookupField("edtRecurringCustomer", "RECURRINGCUSTOMER", "Customer", 1015),
        lookupField("edtCustomer", "CUSTOMER", "Billing Customer", 1015),
        {.name = "edtDescription", .field = "CONTRACTDESCRIPTION", .caption = "Description", .maxLength = 50, .span = 2},
        comboField("cbxContractStyle", "CONTRACTSTYLE", "Contract Style", "CONTRACT_STYLE"),
        comboField("cbxContractType", "CONTRACTTYPE", "Contract Type", "CONTRACT_TYPE"),
        {.name = "edtCreationDate", .field = "CONTRACTCREATIONDATE", .kind = FieldKind::Date, .caption = "Creation Date"},
        lookupField("edtContractCategory", "CONTRACTCATEGORY", "Contract Category", 1084),
        {.name = "edtStartDate", .field = "CONTRACTSTARTDATE", .kind = FieldKind::Date, .caption = "Contract Start Date"},
        labelled({.name = "edtFinishDate", .field = "CONTRACTFINISHDATE", .kind = FieldKind::Date,
                  .caption = "Contract End Date"}, "lblFinishDate"),
        lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency Code", 1137),
        labelled(fieldOf(FieldKind::Spin, "spnFrequency", "INVOICEFREQUENCY", "Planned Invoice Frequency"),
                 "lblFrequency"),
        labelled(comboField("cbxFrequencyTerm", "FREQUENCYTERM", "Every", "DAYS_MONTHS"), "lblFrequencyTerm"),
        labelled(fieldOf(FieldKind::Spin, "spnNumberOfTimes", "NUMBEROFFIXEDINVOICES", "Number of Times"),
                 "lblNumberOfTimes"),
        labelled(editField("edtPerInvoiceValue", "PERINVOICEVALUE", "Per Invoice Value"), "lblPerInvoiceValue"),
        labelled(lookupField("edtAssetName", "ASSETNAME", "Asset Name", 1053), "lblAssetName"),
        labelled(withParam(lookupField("edtReadingName", "READINGNAME", "Reading Name", 3027), "ASSETNAME"),
                 "lblReadingName"),
        labelled(editField("edtUsageValue", "PERINVOICEVALUE", "Unit Price"), "lblUsageValue")}};

// The line type is read-only and comes from the constructor's default, and the code typed beside
// it is looked up in DESCRIPTORMASTER by fieldChanged.
const GroupSpec kLineFields{
    .name = "grpLine",
    .caption = "Invoice Line Details",
    .columns = 2,
    .fields = {readOnlyField("edtCodeType", "CODETYPE", "Line Type"),
               lookupField("edtLineCode", "LINECODE", "Code", 1047),
               {.name = "edtLineDescription", .field = "LINEDESCRIPTION", .caption = "Line Description",
                .maxLength = 100, .span = 2},
               editField("edtLineUnit", "LINEUNIT", "Unit", 15),
               labelled(editField("edtInvoiceQty", "INVOICEQTY", "Invoice Qty"), "lblInvoiceQty"),
               lookupField("edtTaxCode", "TAXCODE", "Tax Code", 1022),
               lookupField("edtAnalysisCode", "ANALYSISCODE", "Analysis Group", 1027)}};

// No row found gives an empty map, whose values all read as null. The callers use that to blank
// the dependent fields, with no separate test for a missing record.
QVariantMap firstRowOf(const QString &Sql, const QVariantMap &Params)
{
    const QVector<QVariantMap> rows = common::ReadRows(*core::companyReadTransaction(), Sql, Params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

} // namespace

TfrmNewReccuringInvoice::TfrmNewReccuringInvoice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewReccuringInvoice"));
    setWindowTitle(QStringLiteral("Recurring Invoice Creation"));
    // The style, type and term boxes take their words from the database.
    common::InstallFormServices();
    qryMasterEntry_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryMasterEntry_->setObjectName(QStringLiteral("qryMasterEntry_"));
    // With no record of key -1 this opens empty but with all the table's columns, ready for the
    // append below.
    qryMasterEntry_->setSelectSql(QStringLiteral("select * from RECURRINGINVOICES where SYSUNIQUEID = -1"));
    qryMasterEntry_->setUpdateTable(QStringLiteral("RECURRINGINVOICES"));
    qryMasterEntry_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // Reading goes through the company read transaction, while the new row is written through the
    // separate write transaction.
    qryMasterEntry_->setTransaction(core::companyReadTransaction());
    qryMasterEntry_->setUpdateTransaction(core::dmModule()->WriteTransaction);
    qryMasterEntry_->open();
    qryMasterEntry_->append();
    const QDateTime today(QDate::currentDate(), QTime());
    const QVariantMap initial{{QStringLiteral("CONTRACTSTATUS"), QStringLiteral("Open")},
                              {QStringLiteral("CONTRACTCREATIONDATE"), today},
                              {QStringLiteral("CONTRACTSTARTDATE"), today},
                              {QStringLiteral("CONTRACTTYPE"), kFixedTerm},
                              {QStringLiteral("CONTRACTSTYLE"), kStyleFinancial},
                              {QStringLiteral("CODETYPE"), QStringLiteral("Descriptor Code")},
                              {QStringLiteral("INVOICEQTY"), 1.0},
                              {QStringLiteral("NUMBEROFFIXEDINVOICES"), 1},
                              {QStringLiteral("INVOICEFREQUENCY"), 1},
                              {QStringLiteral("FREQUENCYTERM"), QStringLiteral("Months")},
                              {QStringLiteral("LINENUMBER"), 10}};
    // The map runs in key order, not in the order listed above. That makes no difference, because
    // the change signal is not connected yet and no value sets off another.
    for (auto it = initial.cbegin(); it != initial.cend(); ++it)
        qryMasterEntry_->fieldByName(it.key()).setValue(it.value());
    // The amounts start as a Money zero and not as null, wrapped so that the variant keeps the
    // Money type.
    for (const char *f : {"PERINVOICEVALUE", "CONTRACTNETTAMOUNT", "CONTRACTTAXAMOUNT", "CONTRACTTOTALAMOUNT",
                          "CONTRACTINVOICEDAMOUNT", "CONTRACTREMAININGGAMOUNT"})
        qryMasterEntry_->fieldByName(QLatin1String(f)).setValue(QVariant::fromValue(db::Money(0)));

    auto *column = new QVBoxLayout(this);
    TFormBuilder builder(qryMasterEntry_);
    auto *contract = new QWidget(this);
    builder.fillGroup(kContractFields, contract);
    column->addWidget(contract);
    auto *lineFrame = new QGroupBox(QStringLiteral("Invoice Line Details"), this);
    lineFrame->setObjectName(QStringLiteral("gbLineDetails"));
    auto *lineLayout = new QVBoxLayout(lineFrame);
    auto *line = new QWidget(lineFrame);
    builder.fillGroup(kLineFields, line);
    lineLayout->addWidget(line);
    column->addWidget(lineFrame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // Connected only after the defaults are in, so that they cannot start a cascade; a change to
    // the style, for one, would clear the asset.
    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this,
            [this](const QString &Field) { core::RunHandler([this, Field] { fieldChanged(Field); }); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The defaults raised no signal that was heard, so the visible controls are matched to the
    // initial style and type by hand.
    styleChanged();
    typeChanged();
}

// Trimmed, so a field holding only blanks counts as empty in the tests made on the result.
QString TfrmNewReccuringInvoice::text(const char *Field) const
{
    return db::variantText(qryMasterEntry_->fieldByName(QLatin1String(Field)).value()).trimmed();
}

// Changes visibility only; the field behind a hidden control keeps its value in the row. A name
// that is not found is passed over without a word.
void TfrmNewReccuringInvoice::showField(const char *Name, bool Shown)
{
    if (auto *w = findChild<QWidget *>(QLatin1String(Name)))
        w->setVisible(Shown);
}

// The asset box changes its lookup with style and customer. For the service and usage styles it is
// 3009 with "DS1;qryMasterEntry_;RECURRINGCUSTOMER;" as parameter once a customer is entered, and
// 1055 without a parameter before that; any other style uses 1053. It has to run again whenever
// one of the two changes, hence the calls in styleChanged and in the CUSTOMER step.
void TfrmNewReccuringInvoice::chooseAssetLookup()
{
    const QString style = text("CONTRACTSTYLE");
    auto *asset = findChild<ui::TButtonEdit *>(QStringLiteral("edtAssetName"));
    if (!asset)
        return;
    if (style == kStyleAssetService || style == kStyleUsageBilling) {
        const bool customer = !text("RECURRINGCUSTOMER").isEmpty();
        asset->setTag(customer ? 3009 : 1055);
        asset->buttonCaptions = customer ? QStringList{QLatin1String(kEntryParam) + QStringLiteral("RECURRINGCUSTOMER;"),
                                                       QString()}
                                         : QStringList{};
    } else {
        asset->setTag(1053);
        asset->buttonCaptions.clear();
    }
}

// Usage billing swaps the frequency, quantity and per-invoice controls for the reading and the
// unit price. How the contract ends depends on style and type together: a fixed term shows the end
// date under usage billing and the number of times under the other styles, and any other type
// shows neither.
void TfrmNewReccuringInvoice::styleChanged()
{
    const QString style = text("CONTRACTSTYLE");
    const bool usage = style == kStyleUsageBilling;
    for (const char *w : {"lblFrequency", "spnFrequency", "lblFrequencyTerm", "cbxFrequencyTerm", "lblInvoiceQty",
                          "edtInvoiceQty", "lblPerInvoiceValue", "edtPerInvoiceValue"})
        showField(w, !usage);
    for (const char *w : {"lblReadingName", "edtReadingName", "lblUsageValue", "edtUsageValue"})
        showField(w, usage);
    showField("lblNumberOfTimes", !usage && text("CONTRACTTYPE") == kFixedTerm);
    showField("spnNumberOfTimes", !usage && text("CONTRACTTYPE") == kFixedTerm);
    showField("lblAssetName", style != kStyleFinancial);
    showField("edtAssetName", style != kStyleFinancial);
    showField("lblFinishDate", usage && text("CONTRACTTYPE") == kFixedTerm);
    showField("edtFinishDate", usage && text("CONTRACTTYPE") == kFixedTerm);
    chooseAssetLookup();
}

// Repeats the two style-and-type rules of styleChanged, since either field can change alone; the
// conditions must stay the same in both methods.
void TfrmNewReccuringInvoice::typeChanged()
{
    const bool usage = text("CONTRACTSTYLE") == kStyleUsageBilling;
    const bool fixed = text("CONTRACTTYPE") == kFixedTerm;
    showField("lblNumberOfTimes", fixed && !usage);
    showField("spnNumberOfTimes", fixed && !usage);
    showField("lblFinishDate", usage && fixed);
    showField("edtFinishDate", usage && fixed);
}

// Handles one changed field at a time. The steps that lead on to another field write it with the
// signal muted and then call this method for it directly, which fixes the order of the chain.
void TfrmNewReccuringInvoice::fieldChanged(const QString &Field)
{
    if (m_cascading)
        return;
    db::DataSet &e = *qryMasterEntry_;
    const auto set = [&](const char *Name, const QVariant &Value) { e.fieldByName(QLatin1String(Name)).setValue(Value); };
    // Raises the flag for the length of a block and puts back its former value on the way out,
    // even if a write throws.
    struct Cascade {
        bool &flag;
        bool was;
        explicit Cascade(bool &f) : flag(f), was(f) { flag = true; }
        ~Cascade() { flag = was; }
    };
    if (Field == QLatin1String("RECURRINGCUSTOMER")) {
        {
            // The inner braces end the guard before the call below them. With the flag still up,
            // that call would return at once and the chain would stop here.
            Cascade guard(m_cascading);
            const QVariantMap c = firstRowOf(QStringLiteral("select BILLINGCUSTOMER from CUSTOMERMASTER where CUSTOMER = :C"),
                                             {{QStringLiteral("C"), text("RECURRINGCUSTOMER")}});
            QString billTo = db::variantText(c.value(QStringLiteral("BILLINGCUSTOMER"))).trimmed();
            // A customer without a billing customer is billed itself: if A names B, CUSTOMER
            // becomes B; if A names none, it becomes A.
            if (billTo.isEmpty())
                billTo = text("RECURRINGCUSTOMER");
            set("CUSTOMER", billTo.isEmpty() ? QVariant() : QVariant(billTo));
        }
        fieldChanged(QStringLiteral("CUSTOMER"));
        return;
    }
    if (Field == QLatin1String("CUSTOMER")) {
        {
            Cascade guard(m_cascading);
            const QVariantMap c = firstRowOf(QStringLiteral("select CURRENCYCODE from CUSTOMERMASTER where CUSTOMER = :C"),
                                             {{QStringLiteral("C"), text("CUSTOMER")}});
            set("CURRENCYCODE", c.value(QStringLiteral("CURRENCYCODE")));
            // Another billing customer makes the chosen asset doubtful, so it is cleared, except
            // when the customer was itself derived from that asset; then clearing would wipe out
            // the user's choice.
            if (!m_fromAsset)
                set("ASSETNAME", QVariant());
        }
        fieldChanged(QStringLiteral("CURRENCYCODE"));
        // A change of RECURRINGCUSTOMER passes through here as well, so the asset lookup follows
        // it without a call of its own.
        chooseAssetLookup();
        return;
    }
    if (Field == QLatin1String("CURRENCYCODE")) {
        // The rate is taken as of this moment, and a blank currency clears it. This is the end of
        // the customer chain.
        Cascade guard(m_cascading);
        set("EXCHANGERATE", text("CURRENCYCODE").isEmpty()
                                ? QVariant()
                                : QVariant::fromValue(items::GetExchangeRate(text("CURRENCYCODE"),
                                                                             QDateTime::currentDateTime())));
        return;
    }
    if (Field == QLatin1String("ASSETNAME")) {
        // The asset supplies the customer only while none is entered; a customer already there is
        // left alone.
        if (!text("RECURRINGCUSTOMER").isEmpty() || text("ASSETNAME").isEmpty())
            return;
        const QVariantMap a = firstRowOf(QStringLiteral("select CUSTOMER from CUSTOMERASSETMASTER where CUSTASSETNAME = :A"),
                                         {{QStringLiteral("A"), text("ASSETNAME")}});
        const QString owner = db::variantText(a.value(QStringLiteral("CUSTOMER"))).trimmed();
        if (owner.isEmpty())
            return;
        // Tells the CUSTOMER step, reached through the call below, to keep the asset that started
        // all this.
        m_fromAsset = true;
        {
            Cascade guard(m_cascading);
            set("RECURRINGCUSTOMER", owner);
        }
        fieldChanged(QStringLiteral("RECURRINGCUSTOMER"));
        m_fromAsset = false;
        return;
    }
    if (Field == QLatin1String("CONTRACTSTYLE")) {
        {
            // The asset lookup depends on the style, so an asset picked under the former style is
            // dropped.
            Cascade guard(m_cascading);
            set("ASSETNAME", QVariant());
        }
        styleChanged();
        return;
    }
    if (Field == QLatin1String("CONTRACTTYPE")) {
        typeChanged();
        return;
    }
    if (Field == QLatin1String("LINECODE")) {
        Cascade guard(m_cascading);
        // The descriptor's texts replace what the line held; a code that is not found blanks them.
        const QVariantMap d = firstRowOf(QStringLiteral("select DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, ANALYSISGROUP, "
                                                        "SALESNOTES from DESCRIPTORMASTER where DESCRIPTORCODE = :C"),
                                         {{QStringLiteral("C"), text("LINECODE")}});
        set("LINEDESCRIPTION", d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
        set("LINEUNIT", d.value(QStringLiteral("DESCRIPTORUNIT")));
        set("ANALYSISCODE", d.value(QStringLiteral("ANALYSISGROUP")));
        set("LINEINVOICENOTES", db::resolveBlob(d.value(QStringLiteral("SALESNOTES"))));
        QString taxCode;
        // Asks for the tax code by billing customer, line code and line type. An empty answer is
        // stored as null.
        items::GetTaxCodeFromMatrix(text("CUSTOMER"), text("LINECODE"), items::GetCodeTypeKind(text("CODETYPE")), 1,
                                    QString(), QString(), taxCode);
        set("TAXCODE", taxCode.isEmpty() ? QVariant() : QVariant(taxCode));
        return;
    }
    if (Field == QLatin1String("INVOICEFREQUENCY") || Field == QLatin1String("NUMBEROFFIXEDINVOICES")) {
        // A negative count is put back to 0, so -3 becomes 0, while an empty field stays null. The
        // guard keeps the correction from coming back here as a change.
        db::Field &f = e.fieldByName(Field);
        if (!f.isNull() && f.value().toInt() < 0) {
            Cascade guard(m_cascading);
            f.setValue(0);
        }
    }
}

bool TfrmNewReccuringInvoice::btnCreateClick()
{
    // The check gets a copy of all the row's fields, so it sees the values set by cascades and
    // defaults as well as those typed.
    QVariantMap row;
    for (int i = 0; i < qryMasterEntry_->fieldCount(); ++i)
        row.insert(qryMasterEntry_->field(i).name(), qryMasterEntry_->field(i).value());
    const QString refusal = CheckNewContract(row);
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    // Asked for only after the check has passed, so a refused attempt requests no number.
    const qint64 number = NextFreeContractNumber();
    {
        m_cascading = true;
        qryMasterEntry_->fieldByName(QStringLiteral("CONTRACTNO")).setValue(number);
        m_cascading = false;
    }
    // A refused post (a database error) leaves the row unposted and the
    // dialog open, as typed.
    qryMasterEntry_->post();
    // Set only once the post has gone through; a post that throws leaves it as it was.
    m_created = int(number);
    accept();
    return true;
}

// True only when the dialog was accepted, which happens after a successful post. On Cancel the
// unposted row goes with the dialog, which owns the dataset.
bool ShowNewRecurringInvoice()
{
    TfrmNewReccuringInvoice dialog(QApplication::activeWindow());
    common::PrepareScreen(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace invoicing
