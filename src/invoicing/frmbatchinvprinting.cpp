/*
 * Lists sales invoices that match the user's criteria in a grid and prints or e-mails the ticked
 * ones, marking each printed once an output went out. The criteria dialog fills a one-record
 * memory table, which switches conditions on the invoice query; the rows found are copied into a
 * second memory table that the grid edits. A batch run turns each ticked row into one output run
 * per delivery way, sums up the results and writes status and failure back to that row. The
 * criteria must be accepted before the list is built, and a row must be current and in edit before
 * its status is refreshed.
 */
#include "invoicing/frmbatchinvprinting.h"

#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/documentscreen.h"
#include "documents/selectionpage.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "reporting/printoptions.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// Both pointers turn null by themselves when their dialog is deleted, so nothing resets them.
// ShowBatchInvoicePrinting tests them to refuse a second opening.
QPointer<TfrmBatchInvPrinting> frmBatchInvPrinting;
QPointer<TfrmBatchPrintSelection> frmBatchPrintSelection;

const QString kBatchSelectLine = QStringLiteral("SelectLine");
const QString kBatchOutputFailure = QStringLiteral("OUTPUTFAILURE");
const QString kBatchNotPrinted = QStringLiteral("Not Printed");
const QString kBatchPrinted = QStringLiteral("Printed");
const QString kBatchBoth = QStringLiteral("Both");
// CopyBatchPrintRows names the user-defined fields with this prefix and a running number, and
// buildList gives the grid columns the same names. The two must keep counting alike, from 1
// upwards.
const QString kBatchAdditionalPrefix = QStringLiteral("ADDITIONAL_");
// A grid column carrying this field name has no field yet; buildList looks for it and binds the
// column.
const QString kBatchUnassignedColumn = QStringLiteral("NOTYETASSIGNED");

// The conditions of the invoice query: name, text, the selection field
// whose value switches it on.
const struct {
    // ApplyBatchPrintSelection switches a condition by this name, spelled out again there, so a
    // name changed here must be changed there too.
    const char *name;
    // Each parameter bears the name of the selection field that feeds it, which lets one string
    // serve as both. The POS condition has no parameter: it leaves out invoices whose order
    // numbers begin with "POS:". Its coalesce keeps invoices with null order numbers, since null
    // <> 'POS:' is not true in SQL and would drop them.
    const char *condition;
} kBatchPrintConditions[] = {
    {"PrintStatus", "H.PRINTSTATUS = :INVOICEPRTSTATUS"},
    {"DateFrom", "H.INVOICEDATE >= :INVDATEFROM"},
    {"DateTo", "H.INVOICEDATE <= :INVDATETO"},
    {"FromInvoice", "H.INVOICENUMBER >= :FROMINVNO"},
    {"ToInvoice", "H.INVOICENUMBER <= :TOINVNO"},
    {"Customer", "H.CUSTOMER = :BILLINGCUSTOMER"},
    {"InvoicingGroup", "C.INVOICINGGROUP = :INVOICINGGROUP"},
    {"ShippingMethod", "H.SHIPPINGMETHOD = :SHIPPINGMETHOD"},
    {"Site", "H.SITENAME = :SITENAME"},
    {"ExcludePOS", "coalesce(substring(H.GROUPORDERNUMBERS from 1 for 4), '') <> 'POS:'"},
};

// The text is trimmed, so a criterion holding nothing but spaces counts as not chosen.
QString batchSelectionText(db::DataSet &Selection, const char *Field)
{
    return db::variantText(Selection.fieldByName(QLatin1String(Field)).value()).trimmed();
}

// A date of the selection, or invalid when it is empty (null, or the
// platform's zero date).
QDate batchSelectionDate(db::DataSet &Selection, const char *Field)
{
    const QVariant v = Selection.fieldByName(QLatin1String(Field)).value();
    if (db::isNullValue(v))
        return {};
    const QDate day = db::variantDateTime(v).date();
    // The zero date falls on 30 December 1899, so a year test is enough: 1899 comes back as
    // invalid, 1900 and later as a real date.
    return day.isValid() && day.year() > 1899 ? day : QDate();
}

// The current record of From becomes the current record of To (appended
// when To is empty), field by field.
void copyBatchSelectionRecord(db::DataSet &From, db::DataSet &To)
{
    // Editing the existing record instead of appending another keeps the selection at one record,
    // however often the criteria are accepted.
    if (To.isEmpty())
        To.append();
    else
        To.edit();
    // Fields are matched by name, and a field that From lacks keeps its value in To.
    for (const db::FieldDef &def : To.fieldDefs())
        if (db::Field *f = From.findField(def.name))
            To.fieldByName(def.name).setValue(f->value());
    To.post();
}

using ui::checkField;
using ui::fieldOf;
using ui::lookupField;

} // namespace

// Fills in the arguments shared by the batch runs and the single print; the caller adds device,
// addresses and preview.
core::OutputRunArgs InvoiceOutputArgs(const QString &Output, const QString &InvoiceNumber,
                                      const QString &CustomerType, const QString &Customer)
{
    core::OutputRunArgs args = core::OutputByName(Output, 0);
    args.PrinterName = QStringLiteral("Default");
    args.Copies = 1;
    // The condition carries its own double quotes: invoice 1001 gives "SCREENPARAM;1001", quotes
    // included.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(InvoiceNumber);
    // Both values go through one arg call, so a "%2" inside the customer type is not taken for the
    // second placeholder. Type Retail and customer C1 give "Customer Type;Retail","Customer;C1".
    args.SpecificFormConditions = QStringLiteral("\"Customer Type;%1\",\"Customer;%2\"").arg(CustomerType, Customer);
    return args;
}

// Sets the layout shared by the dialog's own copy, the printing screen's table and a caller's
// table that is still closed. Clearing first lets it run on a table that already has fields.
// ApplyBatchPrintSelection reads these field names, so they must stay in step.
void DefineBatchPrintSelection(db::MemTable &Table)
{
    using db::FieldType;
    Table.clearFieldDefs();
    Table.addField(QStringLiteral("INVOICEPRTSTATUS"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("INVDATEFROM"), FieldType::Date);
    Table.addField(QStringLiteral("INVDATETO"), FieldType::Date);
    Table.addField(QStringLiteral("FROMINVNO"), FieldType::VarChar, 15);
    Table.addField(QStringLiteral("TOINVNO"), FieldType::VarChar, 15);
    Table.addField(QStringLiteral("BILLINGCUSTOMER"), FieldType::VarChar, 50);
    Table.addField(QStringLiteral("INVOICINGGROUP"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("SHIPPINGMETHOD"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("SPECIFICSITE"), FieldType::Boolean);
    Table.addField(QStringLiteral("SITENAME"), FieldType::VarChar, 50);
    Table.addField(QStringLiteral("EXCLUDEPOS"), FieldType::Boolean);
}

// Proposes the unprinted invoices dated up to today, with no lower date. The record is left in
// insert, not posted, so that the dialog's editors go on filling it; btnOKClick posts it.
void NewBatchPrintSelection(db::MemTable &Table)
{
    Table.append();
    Table.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).setValue(kBatchNotPrinted);
    Table.fieldByName(QStringLiteral("INVDATETO")).setValue(QDate::currentDate());
    Table.fieldByName(QStringLiteral("SPECIFICSITE")).setValue(false);
    Table.fieldByName(QStringLiteral("EXCLUDEPOS")).setValue(false);
}

// Sets the statement and its conditions once; ApplyBatchPrintSelection later changes only which
// conditions are on and their values. The left join keeps invoices whose customer has no master
// record, with empty output method and customer type, unless the invoicing group condition is on.
void PrepareBatchPrintQuery(db::SqlDataSet &Query)
{
    Query.setSelectSql(QStringLiteral(
        "select H.INVOICENUMBER, H.INVOICETYPE, H.INVOICESTATUS, H.INVOICEDATE, H.CUSTOMER, H.GROUPORDERNUMBERS, "
        "H.BALANCEDUE, H.INVOICETOTALAMOUNT, H.SYSUNIQUEID, C.INVOICINGGROUP, H.SHIPPINGMETHOD, "
        "C.OUTPUTFORINVOICE, C.CUSTOMERTYPE, C.CUSTOMEREMAIL "
        "from SALESINVOICEHEADER H left join CUSTOMERMASTER C on C.CUSTOMER = H.CUSTOMER "
        "order by H.INVOICENUMBER"));
    Query.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    Query.fetchSize = 0;
    for (const auto &c : kBatchPrintConditions)
        Query.addCondition(QLatin1String(c.name), QLatin1String(c.condition), false);
}

// Sets each condition on or off from the selection record, so nothing of an earlier selection
// stays in force. The query should be closed at this point, as buildList sees to, and opened
// afterwards.
void ApplyBatchPrintSelection(db::SqlDataSet &Query, db::DataSet &Selection)
{
    const auto set = [&Query](const char *Name, const char *Param, const QVariant &Value, bool On) {
        Query.setConditionEnabled(QLatin1String(Name), On);
        // A condition switched off gets a null parameter, so no old value lingers. The POS
        // condition passes a null name because it has no parameter to set.
        if (Param)
            Query.setParam(QLatin1String(Param), On ? Value : QVariant());
    };
    const auto text = [&](const char *Name, const char *Field) {
        const QString value = batchSelectionText(Selection, Field);
        set(Name, Field, value, !value.isEmpty());
    };
    // "Both" is a choice of the combo box and not compared with the invoices: like an empty
    // status, it switches the condition off.
    const QString status = batchSelectionText(Selection, "INVOICEPRTSTATUS");
    set("PrintStatus", "INVOICEPRTSTATUS", status, !status.isEmpty() && status != kBatchBoth);
    // Either end of the date range may stay open. Both ends belong to the range: from 1 March to
    // 31 March takes in invoices of both days.
    const QDate from = batchSelectionDate(Selection, "INVDATEFROM");
    const QDate to = batchSelectionDate(Selection, "INVDATETO");
    set("DateFrom", "INVDATEFROM", from, from.isValid());
    set("DateTo", "INVDATETO", to, to.isValid());
    text("FromInvoice", "FROMINVNO");
    text("ToInvoice", "TOINVNO");
    text("Customer", "BILLINGCUSTOMER");
    text("InvoicingGroup", "INVOICINGGROUP");
    text("ShippingMethod", "SHIPPINGMETHOD");
    // A site counts only while "Specific Site" is ticked. The dialog leaves the typed site in the
    // record when the tick is removed, so testing the text alone would still filter by it.
    const QString site = batchSelectionText(Selection, "SITENAME");
    const bool specificSite = Selection.fieldByName(QStringLiteral("SPECIFICSITE")).asBool();
    set("Site", "SITENAME", site, specificSite && !site.isEmpty());
    set("ExcludePOS", nullptr, QVariant(), Selection.fieldByName(QStringLiteral("EXCLUDEPOS")).asBool());
}

// Rebuilds the target from the query's own fields, with the tick and the failure text in front, so
// that the grid can edit rows without touching the database. The query must be open, and rows
// already in the target are lost.
void CopyBatchPrintRows(db::SqlDataSet &Query, db::MemTable &Target)
{
    Target.close();
    Target.clearFieldDefs();
    Target.addField(kBatchSelectLine, db::FieldType::Boolean);
    Target.addField(kBatchOutputFailure, db::FieldType::VarChar, 500);
    QStringList names;
    int additional = 0;
    for (const db::FieldDef &def : Query.fieldDefs()) {
        // Customer and invoice may both bring user-defined fields, so those whose name contains
        // "ADDITIONAL" are renumbered in query order. Three of them become ADDITIONAL_1,
        // ADDITIONAL_2 and ADDITIONAL_3, whichever table they came from.
        const QString name =
            def.name.contains(QLatin1String("ADDITIONAL")) ? kBatchAdditionalPrefix + QString::number(++additional) : def.name;
        names << name;
        Target.addField(name, def.type, def.size, def.scale);
    }
    Target.open();
    Target.disableControls();
    // The destructor switches the controls back on even when a row fails with an exception, which
    // would otherwise leave the grid frozen.
    struct Enable {
        db::MemTable &t;
        ~Enable() { t.enableControls(); }
    } enable{Target};
    db::Field &select = Target.fieldByName(kBatchSelectLine);
    // Field i here belongs to query column i, because names was filled in the order of the query's
    // fields. The copy below relies on that, not on names, which may have been changed above.
    QVector<db::Field *> fields;
    for (const QString &name : names)
        fields << &Target.fieldByName(name);
    // All rows are brought in before the loop takes the record count as its limit.
    Query.fetchAll();
    for (int r = 0; r < Query.recordCount(); ++r) {
        Target.append();
        select.setValue(false);
        for (int i = 0; i < fields.size(); ++i)
            fields.at(i)->setValue(Query.valueAt(r, i));
        Target.post();
    }
    Target.first();
}

// Joins the results of one invoice's runs into one outcome. Results are paired with runs by
// position, so they must come in the same order.
BatchRowResult BatchRowOutcome(const QList<core::OutputRunArgs> &Runs, const QList<core::OutputRunResult> &Results,
                               bool Preview)
{
    BatchRowResult outcome;
    QStringList failures;
    for (qsizetype i = 0; i < Results.size() && i < Runs.size(); ++i) {
        const core::OutputRunResult &r = Results.at(i);
        if (r.wentOut()) {
            // One output that went out is enough to count as printed, and a later failure does not
            // take it back. If the print succeeds and the e-mail fails, the row is printed and
            // still shows an "Email: " failure. A preview does not count as printed.
            outcome.Printed = !Preview;
            continue;
        }
        QString why = r.Failure.trimmed();
        // Devices 3 and 4 are taken as e-mail and the rest as print; this picks the standard text
        // when the run gave no reason, and the prefix below.
        const bool mail = Runs.at(i).DeviceIndex == 3 || Runs.at(i).DeviceIndex == 4;
        if (why.isEmpty())
            why = mail ? kBatchNotMailed : kBatchPrintFailed;
        // With two outputs the row names the one that failed.
        if (Runs.size() > 1)
            why = (mail ? QStringLiteral("Email: ") : QStringLiteral("Print: ")) + why;
        failures << why;
    }
    outcome.Failure = failures.join(QStringLiteral("; "));
    return outcome;
}

// Turns the row's output method into zero, one or two runs. "Print and Email" gives a print run on
// device 2 followed by a mail run on device 3; an empty method prints. A text that matches none of
// the known methods gives no run, so the row ends neither printed nor failed.
QList<core::OutputRunArgs> BatchInvoiceRuns(const BatchInvoiceRow &Row, bool Proforma, bool Preview)
{
    core::OutputRunArgs base = InvoiceOutputArgs(Proforma ? kProformaInvoiceOutput : kInvoiceOutput,
                                                 Row.InvoiceNumber, Row.CustomerType, Row.Customer);
    base.Preview = Preview;
    const QString method = Row.OutputMethod.trimmed();
    const bool print = method.isEmpty() || method == QLatin1String("Print Only")
                       || method == QLatin1String("Print and Email");
    const bool email = method == QLatin1String("Email Only") || method == QLatin1String("Print and Email");
    // Each run is one of many: a failure is answered, not shown, so that
    // the rest of the run goes on.
    base.IsBatch = true;
    QList<core::OutputRunArgs> runs;
    if (print) {
        core::OutputRunArgs printed = base;
        printed.DeviceIndex = 2;
        if (email)
            printed.EmailAddress = Row.CustomerEmail;
        runs << printed;
    }
    if (email) {
        core::OutputRunArgs mailed = base;
        // The mail run takes its three addresses from the invoice, while the print run above
        // carries just the customer's own address.
        reporting::GetInvoiceEmailAddresses(Row.InvoiceNumber, mailed.EmailAddress, mailed.CCAddress,
                                            mailed.BCCAddress);
        // In a preview the e-mail copy uses the same device as the print copy, with Preview set,
        // in place of the mail device.
        mailed.DeviceIndex = Preview ? 2 : 3;
        runs << mailed;
    }
    return runs;
}

// ---------------------------------------------------------------- selection

TfrmBatchPrintSelection::TfrmBatchPrintSelection(db::MemTable &Selection, QWidget *parent)
    : QDialog(parent), m_callers(Selection)
{
    common::InstallFormServices();
    setObjectName(QStringLiteral("frmBatchPrintSelection"));
    setWindowTitle(QStringLiteral("Batch Invoice Printing Selection"));
    // The dialog edits a copy of its own, so Cancel leaves the caller's selection as it was. The
    // caller's table is held by reference and must outlive the dialog.
    tblSelection_ = new db::MemTable(this);
    tblSelection_->setObjectName(QStringLiteral("tblSelection_"));
    DefineBatchPrintSelection(*tblSelection_);
    tblSelection_->open();
    if (Selection.isActive() && !Selection.isEmpty()) {
        copyBatchSelectionRecord(Selection, *tblSelection_);
        // Copying posts the record, so it is put back into edit; a new selection is still in
        // insert at this point. Either way the editors start on an open record.
        tblSelection_->edit();
    } else {
        NewBatchPrintSelection(*tblSelection_);
    }

    ui::TFormBuilder builder(tblSelection_);
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    column->addLayout(grid);
    int row = 0;
    // Puts a caption in the current grid row without moving on; pair and single advance the row
    // after adding their editors.
    const auto caption = [&](const QString &Text, const char *Name) {
        auto *label = new QLabel(Text, this);
        label->setObjectName(QLatin1String(Name));
        grid->addWidget(label, row, 0);
    };
    const auto pair = [&](const QString &Caption, const char *Label, const ui::FieldSpec &From, const ui::FieldSpec &To) {
        caption(Caption, Label);
        grid->addWidget(builder.makeField(From, this), row, 1);
        grid->addWidget(new QLabel(QStringLiteral("To"), this), row, 2);
        grid->addWidget(builder.makeField(To, this), row, 3);
        ++row;
    };
    // Hands back the editor so that the caller can set it up further, as the status combo box
    // needs for its list of values.
    const auto single = [&](const QString &Caption, const char *Label, const ui::FieldSpec &Spec) {
        caption(Caption, Label);
        QWidget *w = builder.makeField(Spec, this);
        grid->addWidget(w, row, 1, 1, 3);
        ++row;
        return w;
    };
    auto *status = qobject_cast<ui::TDBComboBox *>(
        single(QStringLiteral("Display Invoices where the Print Status is"), "lblPrintStatus",
               fieldOf(ui::FieldKind::Combo, QStringLiteral("cbxPrintStatus"), QStringLiteral("INVOICEPRTSTATUS"))));
    if (status)
        status->setValues({kBatchNotPrinted, kBatchPrinted, kBatchBoth});
    pair(QStringLiteral("Invoice Date"), "lblInvoiceDate",
         fieldOf(ui::FieldKind::Date, QStringLiteral("dteInvDateFrom"), QStringLiteral("INVDATEFROM")),
         fieldOf(ui::FieldKind::Date, QStringLiteral("dteInvDateTo"), QStringLiteral("INVDATETO")));
    pair(QStringLiteral("Invoice Number"), "lblInvoiceNumber",
         lookupField(QStringLiteral("edtFromInvNo"), QStringLiteral("FROMINVNO"), QStringLiteral("From"), 1096),
         lookupField(QStringLiteral("edtToInvNo"), QStringLiteral("TOINVNO"), QStringLiteral("To"), 1096));
    single(QStringLiteral("Specific Customer"), "lblBillingCustomer",
           lookupField(QStringLiteral("edtBillingCustomer"), QStringLiteral("BILLINGCUSTOMER"),
                       QStringLiteral("Specific Customer"), 1015));
    single(QStringLiteral("Invoicing Group"), "lblInvoicingGroup",
           lookupField(QStringLiteral("edtInvoicingGroup"), QStringLiteral("INVOICINGGROUP"),
                       QStringLiteral("Invoicing Group"), 1094));
    single(QStringLiteral("Shipping Method"), "lblShippingMethod",
           lookupField(QStringLiteral("edtShippingMethod"), QStringLiteral("SHIPPINGMETHOD"),
                       QStringLiteral("Shipping Method"), 1045));
    grid->addWidget(builder.makeField(checkField(QStringLiteral("chbxSpecificSite"), QStringLiteral("SPECIFICSITE"),
                                                 QStringLiteral("Specific Site")),
                                      this),
                    row, 0);
    // updateEnabling finds this editor by its object name. Renamed here alone, it would no longer
    // be switched with the tick box.
    grid->addWidget(builder.makeField(lookupField(QStringLiteral("edtSiteName"), QStringLiteral("SITENAME"),
                                                  QStringLiteral("Site"), 1018),
                                      this),
                    row, 1, 1, 3);
    ++row;
    grid->addWidget(builder.makeField(checkField(QStringLiteral("chbxExcludePOS"), QStringLiteral("EXCLUDEPOS"),
                                                 QStringLiteral("Exclude POS Invoices")),
                                      this),
                    row, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // Listens to the table and not to the check box, so the site box follows however the field was
    // changed.
    connect(tblSelection_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (Field == QLatin1String("SPECIFICSITE"))
            updateEnabling();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The record was loaded before the signal was connected, so the first state has to be set by
    // hand.
    updateEnabling();
}

// Enables the site box only while "Specific Site" is ticked. The site text is kept, so ticking
// again brings it back.
void TfrmBatchPrintSelection::updateEnabling()
{
    if (auto *site = findChild<QWidget *>(QStringLiteral("edtSiteName")))
        site->setEnabled(tblSelection_->fieldByName(QStringLiteral("SPECIFICSITE")).asBool());
}

void TfrmBatchPrintSelection::btnOKClick()
{
    // An editor still holding what was typed hands it over first.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (tblSelection_->isEditing())
        tblSelection_->post();
    // A caller may pass a table not opened yet; it gets the layout here, before the record is
    // copied into it.
    if (!m_callers.isActive()) {
        DefineBatchPrintSelection(m_callers);
        m_callers.open();
    }
    copyBatchSelectionRecord(*tblSelection_, m_callers);
    // Accepting comes last, so an exception while posting or copying does not close the dialog
    // with half the work done.
    accept();
}

// Runs the dialog modally and returns true on OK, when Selection holds the new criteria; on Cancel
// it is unchanged. Deleting the dialog also empties the global pointer that blocks a second
// opening.
bool SelectBatchPrintCriteria(db::MemTable &Selection)
{
    auto *dialog = new TfrmBatchPrintSelection(Selection, core::activeForm());
    frmBatchPrintSelection = dialog;
    common::PrepareScreen(dialog);
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return ok;
}

// ---------------------------------------------------------------- printing

TfrmBatchInvPrinting::TfrmBatchInvPrinting(QWidget *parent) : QDialog(parent)
{
    common::InstallFormServices();
    setObjectName(QStringLiteral("frmBatchInvPrinting"));
    setWindowTitle(QStringLiteral("Batch Invoice Printing"));
    tblNewInvoice_ = new db::MemTable(this);
    tblNewInvoice_->setObjectName(QStringLiteral("tblNewInvoice_"));
    // The table is opened without a record, which makes the criteria dialog start from the
    // proposed values.
    DefineBatchPrintSelection(*tblNewInvoice_);
    tblNewInvoice_->open();

    QryInvoice_ = new db::SqlDataSet(&core::companyDatabase(), this);
    QryInvoice_->setObjectName(QStringLiteral("QryInvoice_"));
    QryInvoice_->setTransaction(core::companyReadTransaction());
    PrepareBatchPrintQuery(*QryInvoice_);

    tblBatchPrinting_ = new db::MemTable(this);
    tblBatchPrinting_->setObjectName(QStringLiteral("tblBatchPrinting_"));
    // These two fields are enough for the grid to have an open table now; buildList replaces the
    // layout with the query's fields.
    tblBatchPrinting_->addField(kBatchSelectLine, db::FieldType::Boolean);
    tblBatchPrinting_->addField(kBatchOutputFailure, db::FieldType::VarChar, 500);
    tblBatchPrinting_->open();

    ui::EditorProperties methods;
    methods.kind = ui::EditorKind::Combo;
    // BatchInvoiceRuns compares these very texts, so a changed or added method needs the same
    // change there. Limiting the box to its list keeps out other wording.
    methods.items = {QStringLiteral("Print Only"), QStringLiteral("Email Only"), QStringLiteral("Print and Email")};
    methods.dropDownListOnly = true;
    documents::SelectionPageDecl decl;
    decl.name = QStringLiteral("pnlList");
    decl.grid = QStringLiteral("cxGridBatchPrinting");
    decl.view = QStringLiteral("DBViewBatchPrinting");
    decl.columns = {{.field = kBatchSelectLine, .caption = QStringLiteral("Select"), .width = 50},
                    {.field = QStringLiteral("OUTPUTFORINVOICE"), .caption = QStringLiteral("Output Method"),
                     .width = 120, .properties = methods},
                    {.field = QStringLiteral("INVOICENUMBER"), .caption = QStringLiteral("Invoice No"), .width = 90},
                    {.field = QStringLiteral("INVOICETYPE"), .caption = QStringLiteral("Sales Type"), .width = 90},
                    {.field = QStringLiteral("INVOICESTATUS"), .caption = QStringLiteral("Status"), .width = 90},
                    {.field = QStringLiteral("INVOICEDATE"), .caption = QStringLiteral("Invoice Date"), .width = 90},
                    {.field = QStringLiteral("CUSTOMER"), .caption = QStringLiteral("Billing Customer"), .width = 150},
                    {.field = QStringLiteral("CUSTOMERTYPE"), .caption = QStringLiteral("Customer Type"), .width = 110},
                    {.field = QStringLiteral("INVOICETOTALAMOUNT"), .caption = QStringLiteral("Invoice Total"),
                     .width = 100},
                    {.field = QStringLiteral("BALANCEDUE"), .caption = QStringLiteral("Balance Due"), .width = 100},
                    {.field = kBatchOutputFailure, .caption = kBatchOutputFailureCaption, .width = 220}};
    // Only the tick and the output method can be changed in the grid. A changed method counts in
    // the next run, because rowAt reads it from this table.
    decl.editable = {kBatchSelectLine, QStringLiteral("OUTPUTFORINVOICE")};
    pnlList = new documents::TSelectionPage(decl, tblBatchPrinting_, this);
    // The user-defined fields of the billing customer and of the invoice,
    // each a read-only column of its own.
    common::AddAdditionalFieldColumns(QStringLiteral("Customers"), pnlList->view(), QryInvoice_, QStringLiteral("C"));
    common::AddAdditionalFieldColumns(QStringLiteral("Sales Invoices"), pnlList->view(), QryInvoice_,
                                      QStringLiteral("H"));

    const auto button = [this](const char *Name, const QString &Caption, QLayout *Into, std::function<void()> Work) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        // Return in the filter row applies the filter and nothing else.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [Work] { core::RunHandler(Work); });
        Into->addWidget(b);
        return b;
    };
    btnSelectAll = button("btnSelectAll", QStringLiteral("Select All Invoices"), pnlList->buttonArea(),
                          [this] { pnlList->selectAll(true); });
    btnDeselectAll = button("btnDeselectAll", QStringLiteral("De-Select All Invoices"), pnlList->buttonArea(),
                            [this] { pnlList->selectAll(false); });
    pnlList->buttonArea()->addStretch(1);
    // The filter row over the list: what it leaves out is neither shown,
    // ticked by the select buttons nor printed.
    pnlList->view()->optionsChanged();

    auto *column = new QVBoxLayout(this);
    column->addWidget(pnlList, 1);
    auto *options = new QHBoxLayout;
    const auto box = [this, options](const char *Name, const QString &Caption) {
        auto *b = new QCheckBox(Caption, this);
        b->setObjectName(QLatin1String(Name));
        options->addWidget(b);
        return b;
    };
    chbxNoPhysical = box("chbxNoPhysical", QStringLiteral("No Physical Invoice is Produced when Printed"));
    chbxProforma = box("chbxProforma", QStringLiteral("Print as Proforma Invoices"));
    chbxPreview = box("chbxPreview", QStringLiteral("Preview"));
    options->addStretch(1);
    column->addLayout(options);
    auto *buttons = new QHBoxLayout;
    btnCreate = button("btnCreate", QStringLiteral("Print All Selected Invoices"), buttons, [this] { btnCreateClick(); });
    btnCurrent = button("btnCurrent", QStringLiteral("Print Current Invoice"), buttons, [this] { btnCurrentClick(); });
    buttons->addStretch(1);
    btnClose = button("btnClose", QStringLiteral("Close"), buttons, [this] { reject(); });
    column->addLayout(buttons);
    // Every column, the failure's too, shows without scrolling sideways on
    // a laptop screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The width is capped at 1300 and leaves 40 pixels free: a 1280 pixel wide screen gives 1240,
    // a 1920 one gives 1300. Without a known screen 1300 is used.
    const int room = screen ? screen->availableGeometry().width() - 40 : 1300;
    resize(qMin(1300, room), 560);
}

// Runs the query with the accepted selection and moves the result into the grid's table. The query
// is closed before its conditions change and again once its rows are copied, since the grid works
// from memory.
void TfrmBatchInvPrinting::buildList()
{
    QryInvoice_->close();
    ApplyBatchPrintSelection(*QryInvoice_, *tblNewInvoice_);
    if (core::companyReadTransaction()->inTransaction())
        core::companyReadTransaction()->commitRetaining();
    QryInvoice_->open();
    CopyBatchPrintRows(*QryInvoice_, *tblBatchPrinting_);
    pnlList->resetTotal();
    QryInvoice_->close();
    // The user-defined columns not bound yet take the user-defined fields
    // in order.
    int next = 0;
    // The first unbound column gets ADDITIONAL_1, the next ADDITIONAL_2, matching the numbers
    // given by CopyBatchPrintRows. Columns already bound are passed over and do not use up a
    // number.
    for (ui::TGridColumn *c : pnlList->view()->columns())
        if (c->fieldName() == kBatchUnassignedColumn)
            c->setFieldName(kBatchAdditionalPrefix + QString::number(++next));
}

// Reads a row by its index without moving the current record, so it can be called for any row
// during a run. The values are returned by position and must follow the member order of
// BatchInvoiceRow.
BatchInvoiceRow TfrmBatchInvPrinting::rowAt(int Row) const
{
    const auto text = [this, Row](const char *Field) {
        return db::variantText(tblBatchPrinting_->valueAt(Row, QLatin1String(Field))).trimmed();
    };
    return {text("INVOICENUMBER"), text("CUSTOMER"), text("CUSTOMERTYPE"), text("CUSTOMEREMAIL"),
            text("OUTPUTFORINVOICE")};
}

void TfrmBatchInvPrinting::btnCreateClick()
{
    // A tick or method still being edited must reach the table before the rows are scanned. If it
    // cannot be stored, nothing is printed.
    if (!pnlList->storeCurrentRow())
        return;
    QList<int> ticked;
    // The scan covers the rows the filter leaves visible, so a row ticked earlier and filtered out
    // since is not printed. The numbers kept are row indexes of the table, used again by rowAt and
    // moveTo.
    for (int r : pnlList->shownRows())
        if (db::variantBool(tblBatchPrinting_->valueAt(r, kBatchSelectLine)))
            ticked << r;
    if (ticked.isEmpty()) {
        core::ShowMessageDialog(documents::kSelectAtLeastOneLine, core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    // 1. Only marked printed, on the user's word.
    if (chbxNoPhysical->isChecked()
        && core::ShowMessageDialog(kNoPhysicalOutputQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               == ui::mrYes) {
        // Reached only on a Yes; any other answer goes on to step 2 and produces the output.
        pnlList->inOneRepaint([this, &ticked] {
            for (int r : ticked) {
                // The mark is stored before showStoredStatus reads the header again, so the grid
                // shows the status that follows from it.
                reporting::SetInvoicePrintStatus(rowAt(r).InvoiceNumber, kBatchPrinted);
                tblBatchPrinting_->moveTo(r);
                tblBatchPrinting_->edit();
                showStoredStatus();
                tblBatchPrinting_->post();
            }
        });
        return;
    }
    // 2. Each ticked row the way its customer asked, in grid order.
    const bool proforma = chbxProforma->isChecked();
    const bool preview = chbxPreview->isChecked();
    const QString caption = QStringLiteral("Printing Invoices");
    core::ShowProgress(caption, int(ticked.size()), true);
    // Takes the progress form away however the loop ends: finished, stopped or left by an
    // exception.
    struct Hide {
        ~Hide() { core::HideProgress(); }
    } hide;
    for (int i = 0; i < ticked.size(); ++i) {
        // An output that showed a wait message of its own took the form
        // away: it comes back, with the run's position.
        if (!core::WorkingForm())
            core::ShowProgress(caption, int(ticked.size()), true);
        // A false answer stops the run before row i is started. Stopped at i = 3, the first three
        // ticked rows are done and marked, and the rest are untouched.
        if (!core::UpdateProgress(i))
            break;
        const BatchInvoiceRow row = rowAt(ticked.at(i));
        const QList<core::OutputRunArgs> runs = BatchInvoiceRuns(row, proforma, preview);
        // One result is added per run in the same order, which BatchRowOutcome needs to tell which
        // output failed.
        QList<core::OutputRunResult> results;
        for (const core::OutputRunArgs &run : runs)
            results << core::outputHost().RunOutputByName(run);
        showRowOutcome(ticked.at(i), BatchRowOutcome(runs, results, preview));
    }
}

void TfrmBatchInvPrinting::showRowOutcome(int Row, const BatchRowResult &Outcome)
{
    // What reached the customer is their copy now, marked at once, so that
    // a run stopped later leaves it marked; what did not is offered again
    // by the next "Not Printed" list.
    if (Outcome.Printed)
        reporting::SetInvoicePrintStatus(rowAt(Row).InvoiceNumber, kBatchPrinted);
    tblBatchPrinting_->moveTo(Row);
    tblBatchPrinting_->edit();
    showStoredStatus();
    // Written on success too: an empty text clears the failure left by an earlier attempt.
    tblBatchPrinting_->fieldByName(kBatchOutputFailure).setValue(Outcome.Failure);
    tblBatchPrinting_->post();
}

// Works on the current record, which the caller must have moved to and put into edit, and must
// post afterwards.
void TfrmBatchInvPrinting::showStoredStatus()
{
    // The status as the database keeps it now: printing moved a Planned
    // invoice on, a paid one keeps its own word, and what the output runner
    // marked itself shows too.
    const common::FirstRow stored = common::ReadFirstRow(
        QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER where INVOICENUMBER = :N"),
        {{QStringLiteral("N"), tblBatchPrinting_->fieldByName(QStringLiteral("INVOICENUMBER")).value()}});
    // If the invoice can no longer be found, the status already in the grid stays.
    if (stored.Found)
        tblBatchPrinting_->fieldByName(QStringLiteral("INVOICESTATUS")).setValue(stored.value(QStringLiteral("INVOICESTATUS")));
}

// Prints the row the cursor is on, ticked or not, and lets the user choose the output. The
// proforma and preview boxes are not read here; they belong to the batch run.
void TfrmBatchInvPrinting::btnCurrentClick()
{
    const int r = tblBatchPrinting_->recNo();
    // Row numbers start at 0, so a negative one means there is no current row.
    if (r < 0)
        return;
    const BatchInvoiceRow row = rowAt(r);
    if (row.InvoiceNumber.isEmpty())
        return;
    core::OutputRunArgs args = InvoiceOutputArgs(kInvoiceOutput, row.InvoiceNumber, row.CustomerType, row.Customer);
    reporting::GetInvoiceEmailAddresses(row.InvoiceNumber, args.EmailAddress, args.CCAddress, args.BCCAddress);
    // The customer's preferred method is only shown as a hint here and does not choose the device.
    args.PrintOptionsMsg = QStringLiteral("Customer Preference: ") + row.OutputMethod;
    // Device 0 leaves the choice to the user; the addresses are filled in beforehand in case
    // e-mail is chosen.
    args.DeviceIndex = 0;
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    // Printed or e-mailed as the user chose, it is the customer's copy.
    if (documents::MarksPrinted(result.Outcome))
        showRowOutcome(r, {true, QString()});
}

// Opens the criteria dialog, then the list, and hands Result back unchanged on every path. A call
// while either dialog is open does nothing.
QVariant ShowBatchInvoicePrinting(const QVariant &Result)
{
    if (frmBatchInvPrinting || frmBatchPrintSelection)
        return Result;
    // The screen is created before the criteria are asked for, because the dialog writes them into
    // the screen's own table.
    auto *screen = new TfrmBatchInvPrinting(core::activeForm());
    frmBatchInvPrinting = screen;
    // Deletes the screen on each way out, including a cancelled selection, and that empties the
    // pointer tested above so the next call can open it again.
    struct Release {
        TfrmBatchInvPrinting *s;
        ~Release() { delete s; }
    } release{screen};
    if (!SelectBatchPrintCriteria(*screen->tblNewInvoice_))
        return Result;
    common::PrepareScreen(screen);
    // The list is filled before exec, which does not return until the screen is closed.
    screen->buildList();
    screen->exec();
    return Result;
}

void RegisterBatchInvoicePrinting()
{
    // When called without arguments, value(0) yields an empty variant instead of reading past the
    // end of the list.
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchInvoicePrinting"),
                              [](const QVariantList &Args) { return ShowBatchInvoicePrinting(Args.value(0)); });
}

} // namespace invoicing
