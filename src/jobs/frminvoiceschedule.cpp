/*
 * Shows a job's invoices beside its retention defaults, and creates, credits, prints and displays
 * them. invoiceScheduleSpec declares the screen, and the constructor picks up its data sets by
 * index and hangs the row rules on them. Row events lead to UpdateInvoiceButtons, which refreshes
 * m_style and sets the actions, and to updateRowPages, which refreshes the pages belonging to the
 * schedule row. Pending edits are posted before pages turn or an invoice is created, and a refused
 * post stops the step. After invoice work reopenOn reads job and schedule again, because the
 * database keeps their totals.
 */
#include "jobs/frminvoiceschedule.h"

#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "documents/document.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "common/rowreads.h"
#include "jobs/jobinvoicecredits.h"
#include "jobs/jobinvoicebuttons.h"
#include "jobs/jobinvoicerules.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

// Null until a screen is open and again once it is destroyed, which is how ShowJobInvoices tells
// whether to reuse a screen or open one.
QPointer<TfrmInvoiceSchedule> frmInvoiceSchedule;
// The order ShowJobInvoices asked for, shown once the new screen opens.
QString gotoOrderNumber;

const QString kScheduleOrder = QStringLiteral("ORDERNUMBER");

// Reads a field of the current row as trimmed text, so a column padded with blanks compares equal
// to a constant and a cell of spaces counts as empty. Rows must be open, as the field is looked up
// without a check.
QString scheduleCell(db::DataSet &Rows, const char *Field)
{
    return db::variantText(Rows.fieldByName(QLatin1String(Field)).value()).trimmed();
}

} // namespace

// Describes the screen as data for the base constructor, which is why it must not depend on this
// object's members. The names given here are used again as text in the rest of the class, so a
// column or page renamed here has to be renamed in the lookups below as well.
documents::DocumentScreenSpec TfrmInvoiceSchedule::invoiceScheduleSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("JOBHEADER");
    // The schedule is the job's line set; a row saved on its own is stored
    // at once, and only a row still being edited waits for the job's save.
    d.document.record.lineSets = {{.name = "qryInvoicesSchedule_", .table = "JOBINVOICESCHEDULE",
                                   .linkField = "ORDERNUMBER", .headerField = "ORDERNUMBER",
                                   .orderBy = "SEQUENCENO, INVOICENUMBER"}};
    d.document.record.holdPostedLines = false;
    d.pages.detail = QStringLiteral("tsRetention");
    // What the invoice style shows; the row rules are UpdateInvoiceButtons'.
    d.statusField = QStringLiteral("INVOICESTYLE");
    d.statuses = {{.status = kFromSchedule},
                  {.status = kFromActualEntries,
                   .shown = {"lblNonCharge", "lblApprovedNonCharge", "lblApprovedCharge"}}};
    // The constructor reads this block again through documentSpec() to build the StatusExclude
    // condition, so the list's opening filter follows the statuses given here.
    d.listStatus = documents::DocumentListStatusDecl{
        .field = "ORDERSTATUS", .open = {"Quote", "Planned", "Open", "InProgress", "Finished", "OnHold"},
        .archived = "Closed"};
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmInvoiceSchedule");
    s.caption = QStringLiteral("Job Invoices");
    s.list = common::MasterList(
        QStringLiteral("JOBHEADER"),
        QStringLiteral("select SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ORDERDESCRIPTION, JOBTYPE, JOBSTYLE, INVOICESTYLE, "
                       "CUSTOMER, ORIGINALTOTALAMOUNT, INVOICEDTOTALAMOUNT, FIXEDPRICEINVOICE from JOBHEADER "
                       "order by SYSDATECREATED"),
        {{"ORDERNUMBER", "Order No", 90}, {"ORDERSTATUS", "Status", 80}, {"ORDERDESCRIPTION", "Description", 220},
         {"JOBTYPE", "Job Type", 90}, {"JOBSTYLE", "Job Style", 90}, {"INVOICESTYLE", "Invoice Style", 120},
         {"CUSTOMER", "Customer", 160}, {"ORIGINALTOTALAMOUNT", "Job Value", 90},
         {"INVOICEDTOTALAMOUNT", "Invoice Value", 90}});
    // Rows arrive a hundred at a time as they are scrolled into view; the
    // status box is the screen's (the archive period read as it is ticked).
    s.list.master.fetchSize = 100;
    s.list.statusCaption = QStringLiteral("Include Closed Status");
    // The job's own page holds its retention defaults; its invoices have a
    // page of their own after it.
    s.list.entryPageCaption = QStringLiteral("Retention");
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "tsRetention", .groups = {{.name = "grpRetention", .caption = "Retention", .columns = 4, .fields = {
            readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
            readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description"),
            readOnlyField("edtInvoiceStyle", "INVOICESTYLE", "Invoice Style"),
            readOnlyField("edtCustomer", "CUSTOMER", "Customer"),
            wholeRow(checkField("chbxRetentionApplies", "RETENTIONAPPLIES", " A Planned Retention Applies to this Job")),
            editField("edtRetentionPercent", "RETENTIONPERCENT", "Retention %"),
            {.name = "edtRetentionPlanDate", .field = "RETENTIONPLANDATE", .kind = FieldKind::Date,
             .caption = "Planned Date"},
            editField("edtRetentionLineNumber", "RETENTIONLINENUMBER", "Line Number"),
            lookupField("edtRetentionLineCode", "RETENTIONLINECODE", "Code", 1047),
            readOnlyField("edtRetentionLineUnit", "RETENTIONLINEUNIT", "Unit"),
            lookupField("edtRetentionTaxCode", "RETENTIONTAXCODE", "Tax Code", 1022),
            lookupField("edtRetentionAnalysisGroup", "RETENTIONANALYSISGROUP", "Analysis Group", 1027),
            readOnlyField("edtRetentionAccumulated", "RETENTIONACCUMULATEDVALUE", "Accumulated Retention Value"),
            readOnlyField("edtRetentionActual", "RETENTIONACTUALVALUE", "Invoiced Retention Value"),
            readOnlyField("edtRetentionRemaining", "RETENTIONREMAININGVALUE", "Remaining Retention Value")}},
                              {.name = "grpInvoiceNotes", .columns = 1, .fields = {
            fieldOf(FieldKind::Memo, "memInvoiceNotes", "INVOICENOTES", "Invoice Notes")}}}}}};
    // The planned retention date is the plan's: fixed once the retention
    // is no longer only planned.
    s.rules = {enabledWhileEquals({"edtRetentionPlanDate"}, "RETENTIONSTATUS", "Planned")};
    // The order number identifies the job on this screen: orderNumber reads it from the entry row
    // and showJobInvoicesOf opens the screen by it.
    s.codeField = kScheduleOrder;
    s.storeName = QStringLiteral("JobInvoices");
    s.reportsAction = QStringLiteral("acBTNJobInvoicesReports");
    s.reportsMenu = QStringLiteral("pumnuJobInvoicesReports");
    s.standardKeys = true;
    // The position in this list matters: 0 is the schedule, 1 the print lines and 2 the cost
    // centre mapping. detailRows, detailRowsView and detailRowsFrame are called with these
    // numbers, and the last two sets name the schedule as the one they follow with .follows = 0. A
    // new set belongs at the end, or those numbers must change with it.
    s.detailRows = {
        {.dataSet = "qryInvoicesSchedule_", .table = "JOBINVOICESCHEDULE", .linkFields = {"ORDERNUMBER"},
         .orderBy = "SEQUENCENO, INVOICENUMBER",
         // Narrow enough for all twenty to fit the screen, the headers on
         // two lines, each wide enough for its values.
         .columns = {{"LINEAPPROVED", "Approved", 60}, {"SEQUENCENO", "Seq No", 36}, {"PLANNEDDATE", "Plan Date", 80},
                     {"PLANNEDPERCENTAGE", "Plan %", 50}, {"PLANNEDNETTVALUE", "Plan Value", 64},
                     {"LINECODE", "Code", 58, 1047}, {"INVOICENUMBER", "Invoice No", 56},
                     {"PRINTSTATUS", "Print Status", 78}, {"BILLINGCUSTOMER", "Override Billing Customer", 76, 1015},
                     {"ACTUALDATE", "Actual Date", 80}, {"ACTUALPERCENTAGE", "Actual %", 50},
                     {"COSTSTYLE", "Invoice Cost Style", 66}, {"COSTFIXEDVALUE", "Fixed Cost Value", 58},
                     {"ACCOUNTINGSTYLE", "Accounting Style", 128}, {"ACTUALNETTVALUE", "Actual Nett Value", 64},
                     {"RETENTIONPERCENT1", "Retention1 %", 66}, {"RETENTIONPLANNEDDATE1", "Retention1 Date", 80},
                     {"RETENTIONPERCENT2", "Retention2 %", 66}, {"RETENTIONPLANNEDDATE2", "Retention2 Date", 80},
                     {"RETENTIONNETTVALUE", "Retention Value", 60}},
         .frame = "grpInvoices", .caption = "Percentage Invoice Schedule", .grid = "cxGridSchedule",
         .view = "DBScheduleView", .placedByScreen = true, .existingDataSet = true},
        {.dataSet = "qryPrintLines_", .table = "JOBINVOICESCHEDPRINTLINES", .linkFields = {"HEADERSYSUNIQUEID"},
         .orderBy = "LINENUMBER, LINECODE",
         .columns = {{"LINENUMBER", "Line No", 60}, {"LINECODE", "Code", 90, 1047},
                     {"LINEDESCRIPTION", "Description", 260}, {"LINEUNIT", "Unit", 60}, {"LINEQTY", "Qty", 70},
                     {"LINEUNITPRICE", "Unit Price", 90}, {"LINEEXTENDEDPRICE", "Extended Price", 100},
                     {"LINEPRINTNOTES", "Line Comments", 220}},
         .frame = "grpPrintLines", .caption = "Lines for Printing Only", .grid = "cxGridPrintLines",
         .view = "DBPrintLinesView", .follows = 0, .ownerFields = {"SYSUNIQUEID"}, .placedByScreen = true},
        {.dataSet = "qryScheduleMapping_", .table = "JOBINVSCHEDULEMAPPING", .linkFields = {"HEADERSYSUNIQUEID"},
         .orderBy = "SYSUNIQUEID",
         .columns = {{"COSTORINCOME", "Income or COGS", 100}, {"POSTINGRATIO", "Ratio", 70},
                     {"INCOMECOSTCENTRECODE", "Income Cost Centre", 140, 1086},
                     {"COGSCOSTCENTRECODE", "COGS Cost Centre", 140, 1086}, {"POSTINGDETAIL", "Posting Detail", 200}},
         .frame = "grpScheduleMapping", .caption = "Cost Centre Mapping", .grid = "cxGridMapping",
         .view = "DBMappingView", .follows = 0, .ownerFields = {"SYSUNIQUEID"}, .placedByScreen = true}};
    // A link without a function of its own relies on OpenLink's default arguments. Customers looks
    // up the job's CUSTOMER from the order number first, since its target wants a customer and not
    // an order, and Job Pending Invoices passes an empty argument list.
    s.links = {common::OpenLink("acCustomers", "Customers", "ShowCustomerMaster",
                                [](const QString &order) {
                                    return QVariantList{core::GetFieldValueByKey(
                                        QStringLiteral("JOBHEADER"), QStringLiteral("CUSTOMER"), order,
                                        QStringLiteral("ORDERNUMBER"))};
                                }),
               common::OpenLink("acJobOrders", "Job Orders", "ShowJobOrders"),
               common::OpenLink("acJobPendingInvoices", "Job Pending Invoices", "ShowJobPendingInvoices",
                                [](const QString &) { return QVariantList{}; }),
               common::OpenLink("acJobRetentions", "Job Retentions", "ShowJobRetentions")};
    return d;
}

// Finishes what the declaration starts, in an order that counts: the data sets and views are
// fetched first, then the columns are tuned, the Invoices page is built, the actions are created,
// and last the row handlers are connected that use all of these.
TfrmInvoiceSchedule::TfrmInvoiceSchedule(QWidget *parent) : TDocumentScreen(invoiceScheduleSpec(), parent)
{
    // As wide as the screen allows: the schedule's twenty columns.
    resize(1350, 720);
    // The numbers are positions in the specification's detailRows. The pointers are kept because
    // the page, button and posting code below works on these sets directly.
    qryInvoicesSchedule_ = detailRows(0);
    DBScheduleView = detailRowsView(0);
    // The job read again unchanged (after a save of a row) keeps the row
    // the user is on.
    qryInvoicesSchedule_->announceOnlyChanges = true;
    qryPrintLines_ = detailRows(1);
    DBPrintLinesView = detailRowsView(1);
    qryScheduleMapping_ = detailRows(2);
    DBMappingView = detailRowsView(2);
    // The two named conditions narrow the list independently: one leaves out jobs that aren't
    // invoiced or were lost, the other is the status filter that the check box handler is there to
    // change.
    qryMaster_->addCondition(QStringLiteral("InvoiceStyle"),
                             QStringLiteral("INVOICESTYLE <> 'No Invoice' and ORDERSTATUS <> 'Lost'"));
    // The open jobs; ticked, the closed ones of the archive period too.
    qryMaster_->addCondition(QStringLiteral("StatusExclude"),
                             documents::DocumentStatusFilter(*documentSpec().listStatus, false));
    connect(chbxListStatus, &QCheckBox::toggled, this,
            [this](bool On) { core::RunHandler([this, On] { applyListStatus(On); }); });
    if (TGridColumn *c = DBScheduleView->columnByFieldName(QStringLiteral("LINEAPPROVED")))
        c->properties.kind = EditorKind::CheckBox;
    // Percentages as typed: 25 and 33.333, not their stored six places.
    for (const char *f : {"PLANNEDPERCENTAGE", "ACTUALPERCENTAGE", "RETENTIONPERCENT1", "RETENTIONPERCENT2"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f))) {
            // The mask shows up to six decimals and drops trailing zeros, so 25.000000 reads 25
            // and 33.333000 reads 33.333.
            c->properties.kind = EditorKind::Calc;
            c->properties.displayMask = QStringLiteral("0.######");
        }
    DBScheduleView->wrapHeaderCaptions(3);
    // These columns take no typing in the grid. Unlike the cell styles below, which are worked out
    // per row, this holds for the whole column.
    for (const char *f : {"INVOICENUMBER", "PRINTSTATUS", "ACTUALPERCENTAGE", "ACTUALNETTVALUE", "RETENTIONNETTVALUE"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->readOnly = true;
    // Takes a row index and reads through valueAt, because the grid asks for the style of rows
    // other than the current one; scheduleCell would answer for the current row whatever was being
    // drawn.
    const auto invoicedAt = [this](int Row) {
        return !db::variantText(qryInvoicesSchedule_->valueAt(Row, QStringLiteral("INVOICENUMBER"))).trimmed().isEmpty();
    };
    // Planned figures only while the row's invoice is unprinted, and none
    // once the row has an invoice.
    for (const char *f : {"ACTUALDATE", "PLANNEDPERCENTAGE", "PLANNEDNETTVALUE"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->cellStyle = [this, invoicedAt](int Row, TGridColumn::CellStyle &Style) {
                const QString printed =
                    db::variantText(qryInvoicesSchedule_->valueAt(Row, QStringLiteral("PRINTSTATUS"))).trimmed();
                // A row with no invoice and a blank or "Not Printed" status stays open to typing.
                // Once INVOICENUMBER is filled, the first test alone locks the cell, whatever the
                // print status says.
                Style.readOnly = invoicedAt(Row) || !(printed.isEmpty() || printed == QLatin1String("Not Printed"));
            };
    if (TGridColumn *c = DBScheduleView->columnByFieldName(QStringLiteral("COSTFIXEDVALUE")))
        c->cellStyle = [this](int Row, TGridColumn::CellStyle &Style) {
            // The match is on part of the text and ignores case, so a cost style that merely
            // contains "Fixed" opens the fixed value cell, while a blank style keeps it locked.
            Style.readOnly = !db::variantText(qryInvoicesSchedule_->valueAt(Row, QStringLiteral("COSTSTYLE")))
                                  .toUpper()
                                  .contains(QLatin1String("FIXED"));
        };
    for (const char *f : {"COSTSTYLE", "ACCOUNTINGSTYLE"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f))) {
            c->properties.kind = EditorKind::Combo;
            // domainValues is an optional service, so it is tested before the call and an empty
            // list stands in for it. The comparison goes through std::string because f is a
            // character pointer: comparing it directly with a literal would compare addresses and
            // not text.
            c->properties.items = ui::formServices().domainValues
                                      ? ui::formServices().domainValues(QLatin1String(f == std::string("COSTSTYLE")
                                                                                          ? "COST_STYLE"
                                                                                          : "ACCOUNTING_STYLE"))
                                      : QStringList();
            c->properties.dropDownListOnly = true;
        }

    // The job's amounts beside the schedule.
    // The Invoices page: the job's amounts above its schedule or history.
    tsRetention = tsEntry;
    tsInvoices = new QWidget(pcMaster);
    tsInvoices->setObjectName(QStringLiteral("tsInvoices"));
    auto *invoicesLayout = new QVBoxLayout(tsInvoices);
    invoicesLayout->setContentsMargins(0, 4, 0, 0);
    // Placed right after the entry page by index, so it follows that page wherever the base put it
    // among the tabs.
    pcMaster->insertTab(pcMaster->indexOf(tsEntry) + 1, tsInvoices, QStringLiteral("Invoices"));
    auto *totals = new QWidget(tsInvoices);
    totals->setObjectName(QStringLiteral("pnlInvoiceTotals"));
    auto *row = new QHBoxLayout(totals);
    lblTotalJobValue = new QLabel(totals);
    lblTotalJobValue->setObjectName(QStringLiteral("lblTotalJobValue"));
    lblToBeInvoiced = new QLabel(totals);
    lblToBeInvoiced->setObjectName(QStringLiteral("lblToBeInvoiced"));
    row->addWidget(lblTotalJobValue);
    row->addSpacing(24);
    row->addWidget(lblToBeInvoiced);
    // The actuals' other amounts: what is not to be charged, and what is
    // approved of both.
    for (auto [label, name] : {std::pair{&lblNonCharge, "lblNonCharge"},
                               std::pair{&lblApprovedCharge, "lblApprovedCharge"},
                               std::pair{&lblApprovedNonCharge, "lblApprovedNonCharge"}}) {
        *label = new QLabel(totals);
        (*label)->setObjectName(QLatin1String(name));
        row->addSpacing(24);
        row->addWidget(*label);
    }
    row->addStretch(1);
    invoicesLayout->addWidget(totals);
    // Runs after the data sets and views are fetched, since the pages embed their frames, and
    // before the buttons exist. A row event arriving in between does no harm to the buttons,
    // because UpdateInvoiceButtons returns while btnCreateInvoice is null.
    buildInvoicePages();

    acCreateJobInvoice = MasterActions->add(QStringLiteral("acCreateJobInvoice"), QStringLiteral("Jobs"),
                                            QStringLiteral("Create Pending Invoice"));
    acCreateJobInvoice->setHandler([this] { core::RunHandler([this] { acCreateJobInvoiceExecute(); }); });
    btnCreateInvoice = actionStrip()->addActionButton(acCreateJobInvoice, QStringLiteral("btnCreateInvoice"));
    // The delete caption is a starting text. UpdateInvoiceButtons replaces the button's text to
    // suit the row, and btnGenerateCreditClick passes on the text the button shows at that moment.
    auto *credit = MasterActions->add(QStringLiteral("acGenerateCredit"), QStringLiteral("Jobs"), kDeleteCaption);
    credit->setHandler([this] { core::RunHandler([this] { btnGenerateCreditClick(); }); });
    btnGenerateCredit = actionStrip()->addActionButton(credit, QStringLiteral("btnGenerateCredit"));
    // The display and print buttons are built by a helper and call back into this screen, the
    // prints with a tag that acPrintExecute hands on to PrintJobInvoice. The returned pointers are
    // kept so that UpdateInvoiceButtons can enable them.
    const JobInvoiceButtons invoiceButtons = AddJobInvoiceButtons(
        *this, *MasterActions, [this] { btnDisplayInvoiceClick(); }, [this](int Tag) { acPrintExecute(Tag); });
    btnDisplayInvoice = invoiceButtons.display;
    printActions = invoiceButtons.prints;

    qryInvoicesSchedule_->onFieldChange = [this](db::DataSet &Row, db::Field &Field) {
        scheduleFieldChanged(Row, Field);
    };
    // The last check before a schedule row is stored. An exception thrown here refuses the post
    // and leaves the row in editing, which the callers of PostDataSetWithRetry detect by testing
    // isEditing afterwards.
    qryInvoicesSchedule_->beforePost = [this](db::DataSet &Row) {
        // Planned percentages and line codes belong to the schedule style; rows of a job invoiced
        // from actual entries are posted without these checks. m_style is the value last read by
        // UpdateInvoiceButtons.
        if (m_style != kFromSchedule)
            return;
        const qint64 id = db::variantInt64(Row.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        // The row's own id goes along with the order and the percentage, so the check can tell
        // this row from the job's others.
        documents::CheckSchedulePlannedPercentage(orderNumber(),
                                                  documents::decimalValue(
                                                      Row.fieldByName(QStringLiteral("PLANNEDPERCENTAGE")).value()),
                                                  id);
        if (scheduleCell(Row, "LINECODE").isEmpty())
            throw core::RecordRefused(kLineDefaultsRequired);
    };
    // A stored row can change the job's totals, so the header is read again and the amounts above
    // the grid are worked out anew.
    qryInvoicesSchedule_->afterPost = [this](db::DataSet &) { rereadJob(); };
    // Opening, posting, moving and a change of editing state can each alter which actions apply,
    // so all four signals lead to the same method, which derives the state afresh.
    connect(qryInvoicesSchedule_, &db::DataSet::opened, this, [this] { UpdateInvoiceButtons(); });
    connect(qryInvoicesSchedule_, &db::DataSet::recordPosted, this, [this] { UpdateInvoiceButtons(); });
    connect(qryInvoicesSchedule_, &db::DataSet::currentRowChanged, this, [this] { UpdateInvoiceButtons(); });
    connect(qryInvoicesSchedule_, &db::DataSet::stateChanged, this, [this] { UpdateInvoiceButtons(); });
}

// Decides whether the main tabs may turn; false keeps the present page. Two moves can be refused:
// onto Invoices without a job, and away from Invoices while a pending row can't be stored. Moves
// between the other pages pass straight through.
bool TfrmInvoiceSchedule::pageChanging(QWidget *From, QWidget *To)
{
    // No job, no invoices to show.
    if (To == tsInvoices && From != tsInvoices && orderNumber().isEmpty())
        return false;
    // The rows of the Invoices page are stored before it is left; a row
    // refused keeps the page with what was typed.
    if (From != tsInvoices || To == tsInvoices)
        return true;
    // The print lines and mapping rows are posted ahead of the schedule row they belong to, and
    // the first refusal ends the loop, leaving later sets still in editing.
    for (db::SqlDataSet *ds : {qryPrintLines_, qryScheduleMapping_, qryInvoicesSchedule_})
        if (ds->isEditing()) {
            // Whether the post worked is read from the data set and not from the call: a row still
            // in editing was refused, so the page must not turn.
            core::RunHandler([ds] { common::PostDataSetWithRetry(*ds); });
            if (ds->isEditing())
                return false;
        }
    return true;
}

// Runs after the main tab has turned. Resetting the inner tabs to Schedule means that a return to
// Invoices starts on the schedule grid and not on a page about one of its rows.
void TfrmInvoiceSchedule::pageChangedTo(QWidget *Page)
{
    // Leaving the Invoices page brings the schedule back first.
    if (Page != tsInvoices && pcInvoicePages->currentWidget() != tsSchedule)
        pcInvoicePages->setCurrentWidget(tsSchedule);
    if (Page == tsList)
        dropKeyCondition();
    UpdateInvoiceButtons();
}

// Builds the inner tabs: the schedule grid first, then pages that show or extend its current row.
// The grid frames come from the base screen, which leaves their placing to this class, and adding
// them to a layout here also makes them children of their tab.
void TfrmInvoiceSchedule::buildInvoicePages()
{
    pcInvoicePages = new QTabWidget(tsInvoices);
    pcInvoicePages->setObjectName(QStringLiteral("pcInvoicePages"));
    static_cast<QVBoxLayout *>(tsInvoices->layout())->addWidget(pcInvoicePages, 1);
    // Makes one tab with a named widget and an empty vertical layout. The layout is always a
    // QVBoxLayout, which is what permits the static casts to that type further down.
    const auto page = [this](const char *Name, const char *Caption) {
        auto *tab = new QWidget(pcInvoicePages);
        tab->setObjectName(QLatin1String(Name));
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(2, 2, 2, 2);
        pcInvoicePages->addTab(tab, QLatin1String(Caption));
        return tab;
    };
    tsSchedule = page("tsSchedule", "Schedule");
    tsSchedule->layout()->addWidget(detailRowsFrame(0));

    // The invoice line the row's invoice gets, and what its print shows.
    tsInvoiceLine = page("tsInvoiceLine", "Invoice Line");
    // The captions and the stored values are two parallel lists: the first caption stores
    // kSingleLine, the second kSingleAndContents and the third kMultipleLines. Reordering one list
    // without the other would store the wrong choice.
    rgLinesToPrint = new common::TDBRadioGroup(
        QStringLiteral("rgLinesToPrint"), QStringLiteral("What to Print on the Invoice"),
        {QStringLiteral("Use the Line Below for Printing on the Invoice"),
         QStringLiteral("Use the Line Below as the Priced Invoice Line but also Include a Descriptive Content Breakdown"),
         QStringLiteral("Enter Multiple Priced Descriptive Lines to Print on the Invoice")},
        {kSingleLine, kSingleAndContents, kMultipleLines}, tsInvoiceLine);
    rgLinesToPrint->setDataBinding(qryInvoicesSchedule_, QStringLiteral("LINESTOPRINTONINVOICE"));
    tsInvoiceLine->layout()->addWidget(rgLinesToPrint);
    auto *lineBody = new QWidget(tsInvoiceLine);
    // The form is bound to the schedule data set itself, so its boxes and the grid edit the same
    // row and share one post, with the same checks before it.
    ui::TFormBuilder lineForm(qryInvoicesSchedule_);
    lineForm.fillGroup(
        GroupSpec{.name = QStringLiteral("grpInvoiceLine"), .columns = 4, .fields = {
            lookupField("edtLineCode", "LINECODE", "Code", 1047),
            editField("edtLineNumber", "LINENUMBER", "Line Number"),
            readOnlyField("edtLineUnit", "LINEUNIT", "Unit"),
            readOnlyField("edtInvoiceQty", "INVOICEQTY", "Qty"),
            wholeRow(editField("edtLineDescription", "LINEDESCRIPTION", "Description", 255)),
            lookupField("edtLineTaxCode", "TAXCODE", "Tax Code", 1022),
            lookupField("edtLineAnalysisCode", "ANALYSISCODE", "Analysis Group", 1027),
            wholeRow(fieldOf(FieldKind::Memo, "memLineInvoiceNotes", "LINEINVOICENOTES", "Line Comments"))}},
        lineBody);
    tsInvoiceLine->layout()->addWidget(lineBody);
    static_cast<QVBoxLayout *>(tsInvoiceLine->layout())->addStretch(1);

    // Descriptive lines, with how far they are from the row's value.
    tsPrintLines = page("tsPrintLines", "Lines for Printing Only");
    auto *printTop = new QHBoxLayout;
    btnPrefill = new QPushButton(QStringLiteral("Pre-Fill Descriptive Lines from Job Lines"), tsPrintLines);
    btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
    connect(btnPrefill, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrefillClick(); }); });
    printTop->addWidget(btnPrefill);
    printTop->addStretch(1);
    auto *totalsBox = new QWidget(tsPrintLines);
    totalsBox->setObjectName(QStringLiteral("pnlPrintLinesTotals"));
    auto *totalsRow = new QHBoxLayout(totalsBox);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    for (auto [label, name] : {std::pair{&lblLinesTotal, "lblLinesTotal"}, std::pair{&lblBalanceTo, "lblBalanceTo"},
                               std::pair{&lblDifference, "lblDifference"}}) {
        *label = new QLabel(totalsBox);
        (*label)->setObjectName(QLatin1String(name));
        totalsRow->addWidget(*label);
        totalsRow->addSpacing(18);
    }
    printTop->addWidget(totalsBox);
    static_cast<QVBoxLayout *>(tsPrintLines->layout())->addLayout(printTop);
    tsPrintLines->layout()->addWidget(detailRowsFrame(1));
    // A new code, quantity or price fills other fields of the line, and both a stored and a
    // deleted line lead to rereadRow, because either one changes the total kept on the schedule
    // row.
    qryPrintLines_->onFieldChange = [this](db::DataSet &Row, db::Field &Field) { printLineFieldChanged(Row, Field); };
    qryPrintLines_->afterPost = [this](db::DataSet &) { rereadRow(); };
    qryPrintLines_->afterDelete = [this](db::DataSet &) { rereadRow(); };
    if (TGridColumn *c = DBPrintLinesView->columnByFieldName(QStringLiteral("LINEEXTENDEDPRICE")))
        c->readOnly = true;

    // The row's posting cost centres.
    tsCostCentreMapping = page("tsCostCentreMapping", "Cost Centre Mapping");
    btnResetCostCentre = new QPushButton(QStringLiteral("Reset Posting Cost Centres from Rules"), tsCostCentreMapping);
    btnResetCostCentre->setObjectName(QStringLiteral("btnResetCostCentre"));
    connect(btnResetCostCentre, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnResetCostCentreClick(); }); });
    auto *resetRow = new QHBoxLayout;
    resetRow->addWidget(btnResetCostCentre);
    resetRow->addStretch(1);
    static_cast<QVBoxLayout *>(tsCostCentreMapping->layout())->addLayout(resetRow);
    tsCostCentreMapping->layout()->addWidget(detailRowsFrame(2));
    // The function asks mappingEditable whenever a cell style is wanted, so the grid locks and
    // unlocks as the schedule row changes without the columns being set again.
    for (TGridColumn *c : DBMappingView->columns())
        c->cellStyle = [this](int, TGridColumn::CellStyle &Style) { Style.readOnly = !mappingEditable(); };

    // The company's own fields of the row.
    tsScheduleAdditional = page("tsScheduleAdditional", "Additional Fields");
    auto *additionalBody = new QWidget(tsScheduleAdditional);
    ui::TFormBuilder additionalForm(qryInvoicesSchedule_);
    additionalForm.fillGroup(GroupSpec{.name = QStringLiteral("grpScheduleAdditional"), .columns = 1,
                                       .fields = {fieldOf(FieldKind::AdditionalFields, "cvScheduleAdditional",
                                                          QString())}},
                             additionalBody);
    tsScheduleAdditional->layout()->addWidget(additionalBody);
    // Field definitions are applied only where the builder made an additional fields grid and left
    // it without rows, so a grid that is already filled isn't filled twice.
    if (auto *grid = additionalForm.additionalFields(); grid && grid->rows().isEmpty())
        common::ApplyAdditionalFieldsToCardView(grid, kJobInvoicesModule);

    // Connected after the tabs are in place: QTabWidget emits currentChanged when its first tab is
    // added, and that must not reach invoicePageTurned while the other pages are still being
    // built.
    connect(pcInvoicePages, &QTabWidget::currentChanged, this,
            [this](int Index) { core::RunHandler([this, Index] { invoicePageTurned(Index); }); });
    // The pages depend on all three sets, so opening, moving in or posting to one of them
    // refreshes the titles, totals and button states together.
    for (db::SqlDataSet *ds : {qryInvoicesSchedule_, qryPrintLines_, qryScheduleMapping_}) {
        connect(ds, &db::DataSet::opened, this, [this] { updateRowPages(); });
        connect(ds, &db::DataSet::currentRowChanged, this, [this] { updateRowPages(); });
        connect(ds, &db::DataSet::recordPosted, this, [this] { updateRowPages(); });
    }
}

// QTabWidget reports a turn after it has happened, so a refused turn has to be undone by going
// back. m_invoicePage holds the last page accepted, which may differ from the page now on show.
void TfrmInvoiceSchedule::invoicePageTurned(int Index)
{
    if (m_turningBack)
        return;
    const int left = m_invoicePage;
    // The rows of the page left are stored; without schedule rows there is
    // no row for the other pages to belong to.
    const auto back = [this, left] {
        // setCurrentIndex emits currentChanged again. The flag makes that inner call return at
        // once, which prevents the way back from being checked as a turn of its own.
        m_turningBack = true;
        pcInvoicePages->setCurrentIndex(left);
        m_turningBack = false;
    };
    // Pages other than Schedule describe one schedule row, so with a closed or empty schedule the
    // turn is undone.
    if (pcInvoicePages->widget(Index) != tsSchedule
        && (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty())) {
        back();
        return;
    }
    // Posting may set off events that read the sets again, so each is tested just before its turn.
    // One refused post sends the user back to the page with the unfinished row.
    for (db::SqlDataSet *ds : {qryInvoicesSchedule_, qryPrintLines_, qryScheduleMapping_})
        if (ds->isEditing()) {
            common::PostDataSetWithRetry(*ds);
            if (ds->isEditing()) {
                back();
                return;
            }
        }
    // Recorded only once the pending rows are stored, which keeps it pointing at a page that is
    // right to return to.
    m_invoicePage = Index;
    UpdateInvoiceButtons();
}

// The mapping may be changed while its schedule row has no invoice number and the job rules don't
// separate income from COGS. The grid cells, the add and delete buttons and both their handlers
// ask this one method, so they can't disagree.
bool TfrmInvoiceSchedule::mappingEditable() const
{
    return !m_separateIncome && qryInvoicesSchedule_->isActive() && !qryInvoicesSchedule_->isEmpty()
           && scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER").isEmpty();
}

// Fills the dependent fields of a print line. A code copies price, notes, unit and description
// from the descriptor; a quantity or unit price recalculates the extended price. Other fields,
// LINEEXTENDEDPRICE among them, match no branch, so the chain of changes ends there.
void TfrmInvoiceSchedule::printLineFieldChanged(db::DataSet &Row, db::Field &Field)
{
    const QString name = Field.name();
    if (name == QLatin1String("LINECODE")) {
        const common::FirstRow d = common::ReadFirstRow(
            QStringLiteral("select first 1 STDSELLPRICE, SALESNOTES, DESCRIPTORUNIT, DESCRIPTORDESCRIPTION from "
                           "DESCRIPTORMASTER where DESCRIPTORCODE = :C"),
            {{QStringLiteral("C"), db::variantText(Field.value()).trimmed()}});
        // An unknown or blank code leaves the line as it is, so text and price typed by hand
        // aren't wiped.
        if (!d.Found)
            return;
        // Setting the price is itself a field change and comes back into this method by the
        // LINEUNITPRICE branch, so the extended price is worked out without a further step here.
        Row.fieldByName(QStringLiteral("LINEUNITPRICE")).setValue(d.value(QStringLiteral("STDSELLPRICE")));
        Row.fieldByName(QStringLiteral("LINEPRINTNOTES")).setValue(d.value(QStringLiteral("SALESNOTES")));
        Row.fieldByName(QStringLiteral("LINEUNIT")).setValue(d.value(QStringLiteral("DESCRIPTORUNIT")));
        Row.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
    } else if (name == QLatin1String("LINEQTY") || name == QLatin1String("LINEUNITPRICE")) {
        Row.fieldByName(QStringLiteral("LINEEXTENDEDPRICE"))
            .setValue(QVariant::fromValue(PrintLineExtendedPrice(
                documents::decimalValue(Row.fieldByName(QStringLiteral("LINEQTY")).value()),
                documents::decimalValue(Row.fieldByName(QStringLiteral("LINEUNITPRICE")).value()))));
    }
}

// Reads the schedule row again after a print line is stored or deleted. The id is taken before the
// refresh, because the lines follow the schedule and may be loaded again with it, which would lose
// the user's place.
void TfrmInvoiceSchedule::rereadRow()
{
    // The database keeps the row's lines total: the row read again, on the
    // print line the user was on.
    const qint64 line = qryPrintLines_->isActive() && !qryPrintLines_->isEmpty()
                            ? db::variantInt64(qryPrintLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value())
                            : 0;
    common::RefreshDataSet(*qryInvoicesSchedule_, false, true, false);
    // Zero stands for no line to return to, as when the last one has just been deleted.
    if (line)
        qryPrintLines_->locate(QStringLiteral("SYSUNIQUEID"), line);
    updateRowPages();
}

// Refreshes whatever shows facts about the current schedule row: the titles, the three totals, the
// price columns and the two rebuild buttons. With no row it still runs, using a blank sequence and
// zero amounts, so nothing is left over from the previous row.
void TfrmInvoiceSchedule::updateRowPages()
{
    // Row events can arrive before the pages exist.
    if (!pcInvoicePages)
        return;
    const bool rows = qryInvoicesSchedule_->isActive() && !qryInvoicesSchedule_->isEmpty();
    const QString order = orderNumber();
    const QString sequence = rows ? scheduleCell(*qryInvoicesSchedule_, "SEQUENCENO") : QString();
    rgLinesToPrint->setTitle(QStringLiteral("What to Print on the Invoice (Order No: ") + order
                             + QStringLiteral(" Seq No: ") + sequence + QLatin1Char(')'));
    if (auto *frame = qobject_cast<QGroupBox *>(detailRowsFrame(1)))
        frame->setTitle(rgLinesToPrint->title());
    if (auto *frame = qobject_cast<QGroupBox *>(detailRowsFrame(2)))
        frame->setTitle(QStringLiteral("Order No: ") + order + QStringLiteral(" Seq No: ") + sequence);
    // An amount that defaults to zero without a row gives "0" totals in place of a read from a
    // missing row.
    const db::Money planned =
        rows ? documents::decimalValue(qryInvoicesSchedule_->fieldByName(QStringLiteral("PLANNEDNETTVALUE")).value())
             : db::Money();
    const db::Money lines =
        rows ? documents::decimalValue(qryInvoicesSchedule_->fieldByName(QStringLiteral("PRINTLINESTOTAL")).value())
             : db::Money();
    lblLinesTotal->setText(QStringLiteral("Lines Total: ") + lines.rounded(2).toString());
    lblBalanceTo->setText(QStringLiteral("Amount to Balance to: ") + planned.rounded(2).toString());
    // The difference is taken from the full amounts and rounded last. With 100.004 planned and
    // lines of 50.006 the labels round to 100.00 and 50.01, and the difference of 49.998 shows as
    // 50.00. It is negative once the lines exceed the planned value.
    lblDifference->setText(QStringLiteral("Difference: ") + (planned - lines).rounded(2).toString());
    // A breakdown without prices for "Single and Contents".
    const bool prices = !rows || scheduleCell(*qryInvoicesSchedule_, "LINESTOPRINTONINVOICE") != kSingleAndContents;
    for (const char *f : {"LINEUNITPRICE", "LINEEXTENDEDPRICE"})
        if (TGridColumn *c = DBPrintLinesView->columnByFieldName(QLatin1String(f)))
            c->setVisible(prices);
    // Hides the panel that holds all three labels, because totals mean nothing for a breakdown
    // that carries no prices.
    lblLinesTotal->parentWidget()->setVisible(prices);
    if (TGridColumn *c = DBMappingView->columnByFieldName(QStringLiteral("COSTORINCOME")))
        c->setVisible(m_separateIncome);
    btnPrefill->setEnabled(rows);
    btnResetCostCentre->setEnabled(rows);
}

// The common frame of the two rebuild buttons. It requires a schedule row, stores that row if it
// is being edited, runs Rebuild and then refreshes Rows to show the result. A refused post returns
// before Rebuild, so nothing is generated from values that were never stored.
void TfrmInvoiceSchedule::rebuildRowDetail(QPushButton *Button, db::SqlDataSet &Rows,
                                            const std::function<void()> &Rebuild)
{
    if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty())
        return;
    Button->setEnabled(false);
    // The guard enables the button again on each way out: the early return, the normal end and an
    // exception from Rebuild or the refresh.
    auto enable = qScopeGuard([Button] { Button->setEnabled(true); });
    if (qryInvoicesSchedule_->isEditing()) {
        common::PostDataSetWithRetry(*qryInvoicesSchedule_);
        if (qryInvoicesSchedule_->isEditing())
            return;
    }
    Rebuild();
    common::RefreshDataSet(Rows, false, false, false);
}

void TfrmInvoiceSchedule::btnPrefillClick()
{
    // The lines are generated in the database for this order and row, and the refresh brings them
    // into the grid. rereadRow follows, because the row's lines total is kept there too and would
    // otherwise be out of date.
    rebuildRowDetail(btnPrefill, *qryPrintLines_, [this] {
        documents::CreateJobInvoiceSchedulePrintLines(orderNumber(), rowId());
    });
    rereadRow();
}

void TfrmInvoiceSchedule::btnResetCostCentreClick()
{
    // Needs the sequence number as well as the row id. No reread of the schedule row follows,
    // unlike the print lines, whose total is stored on that row.
    rebuildRowDetail(btnResetCostCentre, *qryScheduleMapping_, [this] {
        core::ResetScheduleMapping(orderNumber(),
                                   qryInvoicesSchedule_->fieldByName(QStringLiteral("SEQUENCENO")).asInt(), rowId());
    });
}

// Taken from the entry record, so it names the job whose details are loaded. Blank means no job is
// loaded, which is how callers test for one.
QString TfrmInvoiceSchedule::orderNumber() const
{
    return common::EntryText(qryMasterEntry_, kScheduleOrder);
}

// The style as UpdateInvoiceButtons last read it, which can lag behind the database.
// IsJobInvoiceStyleDifferent is given that same value before an invoice is planned or created.
QString TfrmInvoiceSchedule::heldStyle() const
{
    return m_style;
}

// The schedule must be open on a row. Callers test that first, either themselves or through
// rebuildRowDetail.
qint64 TfrmInvoiceSchedule::rowId() const
{
    return db::variantInt64(qryInvoicesSchedule_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
}

// Passes four header fields to JobInvoiceTotal, which settles the job's value. They come from the
// loaded entry record, so edits not yet stored count as well.
db::Money TfrmInvoiceSchedule::jobTotal() const
{
    QVariantMap job;
    for (const char *f : {"FIXEDPRICEINVOICE", "FIXEDPRICEAMOUNT", "ORIGINALORDERAMOUNT", "INVOICESTYLE"})
        job.insert(QLatin1String(f), qryMasterEntry_->fieldByName(QLatin1String(f)).value());
    return JobInvoiceTotal(job);
}

void TfrmInvoiceSchedule::scheduleFieldChanged(db::DataSet &Row, db::Field &Field)
{
    // Percentage and value follow each other; the guard keeps either from
    // setting off the other again.
    if (m_following)
        return;
    m_following = true;
    // Clears the flag when the method ends, even by an exception from the descriptor lookup. A
    // flag left set would stop percentage and value from following each other until the screen was
    // reopened.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_following};
    const QString name = Field.name();
    if (name == QLatin1String("PLANNEDPERCENTAGE")) {
        // Typing 25 as a percentage sets the value here; the value's own change event then finds
        // m_following set and returns, so the 25 isn't recalculated from a rounded value.
        Row.fieldByName(QStringLiteral("PLANNEDNETTVALUE"))
            .setValue(QVariant::fromValue(ScheduleValueFromPercent(documents::decimalValue(Field.value()), jobTotal())));
    } else if (name == QLatin1String("PLANNEDNETTVALUE")) {
        Row.fieldByName(QStringLiteral("PLANNEDPERCENTAGE"))
            .setValue(QVariant::fromValue(SchedulePercentFromValue(documents::decimalValue(Field.value()), jobTotal())));
    } else if (name == QLatin1String("LINECODE")) {
        // The four names say where the descriptor's unit, description, tax code and analysis go,
        // in that order. Because m_following is still set, these assignments start no further
        // changes.
        FillInvoiceLineFromDescriptor(Row, db::variantText(Field.value()),
                                      common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER")),
                                      {"LINEUNIT", "LINEDESCRIPTION", "TAXCODE", "ANALYSISCODE"});
    }
}

// Handles edits of the job's own record, not of its schedule. Ticking the retention fills only
// what is still empty, so a plan entered earlier survives unticking and ticking again, and
// unticking changes nothing here.
void TfrmInvoiceSchedule::fieldChanged(db::Field &Field)
{
    // The job's retention defaults: a retention ticked starts planned, on
    // line 10, for the job's required date; its code fills the line.
    db::DataSet &job = *qryMasterEntry_;
    const QString name = Field.name();
    if (name == QLatin1String("RETENTIONAPPLIES") && Field.asBool()) {
        if (common::EntryText(&job, QStringLiteral("RETENTIONSTATUS")).trimmed().isEmpty())
            job.fieldByName(QStringLiteral("RETENTIONSTATUS")).setValue(QStringLiteral("Planned"));
        if (job.fieldByName(QStringLiteral("RETENTIONLINENUMBER")).isNull())
            job.fieldByName(QStringLiteral("RETENTIONLINENUMBER")).setValue(10);
        if (job.fieldByName(QStringLiteral("RETENTIONPLANDATE")).isNull())
            job.fieldByName(QStringLiteral("RETENTIONPLANDATE"))
                .setValue(job.fieldByName(QStringLiteral("REQUIREDDATE")).value());
    } else if (name == QLatin1String("RETENTIONLINECODE")) {
        // Uses the same helper as a schedule line but writes to the retention fields. The null in
        // second place stands for the description, for which no retention field is given.
        FillInvoiceLineFromDescriptor(job, db::variantText(Field.value()),
                                      common::EntryText(&job, QStringLiteral("CUSTOMER")),
                                      {"RETENTIONLINEUNIT", nullptr, "RETENTIONTAXCODE", "RETENTIONANALYSISGROUP"});
    }
}

// Names the data set that save, cancel and the editing test work on: the print lines or the
// mapping on their own pages, the schedule on the other invoice pages, and the base screen's
// choice away from Invoices. The null tests let it be called before the pages are built.
db::SqlDataSet *TfrmInvoiceSchedule::actionDataSet() const
{
    if (!qryInvoicesSchedule_ || pcMaster->currentWidget() != tsInvoices)
        return TDocumentScreen::actionDataSet();
    if (pcInvoicePages && pcInvoicePages->currentWidget() == tsPrintLines)
        return qryPrintLines_;
    if (pcInvoicePages && pcInvoicePages->currentWidget() == tsCostCentreMapping)
        return qryScheduleMapping_;
    return qryInvoicesSchedule_;
}

// The base sets the actions first and UpdateInvoiceButtons then overrides them; the other way
// round, the base's general rules would undo this screen's.
void TfrmInvoiceSchedule::updateActions()
{
    TDocumentScreen::updateActions();
    if (!MasterActions || !qryInvoicesSchedule_)
        return;
    UpdateInvoiceButtons();
}

// Reads the job rules once per showing. They come first because updateRowPages uses
// m_separateIncome and UpdateInvoiceButtons uses m_approvals, and the amounts are worked out
// before the buttons because the labels show them.
void TfrmInvoiceSchedule::formShow()
{
    m_approvals = core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"), QStringLiteral("PENDINGINVOICEAPPROVALS"));
    m_separateIncome =
        core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("INVOICESCHEDULEPOSTINGSTYLE")).trimmed()
        == kSeparateIncomeAndCogs;
    updateRowPages();
    calculateAmounts();
    UpdateInvoiceButtons();
    // The exchange empties the waiting order as it is taken, so a later showing of the screen
    // doesn't jump back to it.
    if (const QString order = std::exchange(gotoOrderNumber, QString()); !order.isEmpty())
        showJobInvoicesOf(order);
}

// Works out the amounts for the labels, by invoice style. A job invoiced from actual entries gets
// four figures, chargeable and non charge, open and approved; another style gets just the value
// not yet scheduled. The result also becomes the planned value of a new row in acAddExecute.
void TfrmInvoiceSchedule::calculateAmounts()
{
    // Cleared before the early returns, so that a blank order or a change of style doesn't keep
    // amounts of the job shown before.
    ToBeInvoicedNett = ToBeInvoicedNC = ApprovedAmount = ApprovedAmountNC = db::Money();
    const QString order = orderNumber();
    if (order.isEmpty())
        return;
    if (common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE")) != kFromActualEntries) {
        ToBeInvoicedNett = documents::GetUnscheduledJobValue(order, jobTotal());
        return;
    }
    ToBeInvoicedNett = documents::GetJobChargeableToInvoice(order);
    ToBeInvoicedNC = documents::GetJobNonChargeToInvoice(order);
    ApprovedAmount = documents::GetJobApprovedChargeable(order);
    ApprovedAmountNC = documents::GetJobApprovedNonCharge(order);
}

void TfrmInvoiceSchedule::recordShown()
{
    // The amounts first: the status table's rules show them.
    core::RunHandler([this] { calculateAmounts(); });
    TDocumentScreen::recordShown();
}

void TfrmInvoiceSchedule::statusApplied(const QString &Status)
{
    Q_UNUSED(Status);
    UpdateInvoiceButtons();
}

// Brings the whole screen into line with the job, the row and the page. It gathers the facts into
// row, lets InvoiceScreenState turn them into rules, and applies these to columns, tabs, labels
// and actions. It keeps no result from an earlier call apart from m_style, so it may be called
// after any event and as often as needed.
void TfrmInvoiceSchedule::UpdateInvoiceButtons()
{
    // These are set at different stages of construction, and signals may arrive before the last of
    // them exists.
    if (!qryInvoicesSchedule_ || !btnCreateInvoice || !acAdd)
        return;
    const QString order = orderNumber();
    m_style = common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE"));
    JobInvoiceRowState row;
    row.HasRows = qryInvoicesSchedule_->isActive() && !qryInvoicesSchedule_->isEmpty();
    // A row being inserted is passed on separately, since it has no stored counterpart yet.
    row.Inserting = qryInvoicesSchedule_->state() == db::DataSetState::Insert;
    if (row.HasRows) {
        row.InvoiceNumber = scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER");
        // The print status comes from the invoice header and not from the schedule row, and it is
        // fetched only when there is an invoice number to look for.
        if (!row.InvoiceNumber.isEmpty())
            row.InvoicePrinted = core::GetFieldValueByKey(QStringLiteral("SALESINVOICEHEADER"),
                                                          QStringLiteral("PRINTSTATUS"), row.InvoiceNumber,
                                                          QStringLiteral("INVOICENUMBER"));
    }
    // Asked of the database for the one style it matters to, which saves a query each time a
    // scheduled job's row changes.
    if (m_style == kFromActualEntries && !order.isEmpty())
        row.HasUninvoicedActuals = documents::JobHasUninvoicedActuals(order);
    const JobInvoiceScreenState s = InvoiceScreenState(order, m_style, m_approvals, row);
    if (auto *frame = qobject_cast<QGroupBox *>(detailRowsFrame(0)))
        frame->setTitle(s.GroupCaption);
    for (const char *f : {"SEQUENCENO", "PLANNEDDATE", "PLANNEDPERCENTAGE", "PLANNEDNETTVALUE", "ACTUALPERCENTAGE",
                          "COSTSTYLE", "ACCOUNTINGSTYLE", "LINECODE", "BILLINGCUSTOMER"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->setVisible(s.ScheduleColumns);
    if (TGridColumn *c = DBScheduleView->columnByFieldName(QStringLiteral("LINEAPPROVED")))
        c->setVisible(s.ApprovedColumn);
    for (const char *f : {"RETENTIONPERCENT1", "RETENTIONPLANNEDDATE1", "RETENTIONPERCENT2", "RETENTIONPLANNEDDATE2"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->readOnly = !s.RetentionEditable;
    const bool onRows = pcMaster->currentWidget() == tsInvoices;
    // The editing test follows the page: on the print lines page it is the line that counts, on
    // the retention page the job itself.
    db::SqlDataSet *watched = actionDataSet();
    const bool editing = watched->isEditing();
    QWidget *sub = pcInvoicePages ? pcInvoicePages->currentWidget() : nullptr;
    if (pcInvoicePages) {
        // These pages describe a planned row, so they go together with the schedule columns. The
        // additional fields page depends instead on whether such fields are defined for the
        // module.
        for (QWidget *p : {tsInvoiceLine, tsPrintLines, tsCostCentreMapping})
            pcInvoicePages->setTabVisible(pcInvoicePages->indexOf(p), s.ScheduleColumns);
        pcInvoicePages->setTabVisible(pcInvoicePages->indexOf(tsScheduleAdditional),
                                      common::AdditionalFieldsExist(kJobInvoicesModule));
    }
    // Without a job the labels keep their last text. The amounts come from calculateAmounts, which
    // therefore has to run before this method when they have changed.
    if (!order.isEmpty()) {
        const auto show = [](QLabel *Label, const QString &Caption, const db::Money &Amount) {
            Label->setText(Caption + QStringLiteral(": ") + Amount.rounded(2).toString());
        };
        show(lblTotalJobValue, QStringLiteral("Total Job Value"), jobTotal());
        show(lblToBeInvoiced, s.ToBeInvoicedCaption, ToBeInvoicedNett);
        show(lblNonCharge, QStringLiteral("Non Charge"), ToBeInvoicedNC);
        show(lblApprovedCharge, QStringLiteral("Approved Charge"), ApprovedAmount);
        show(lblApprovedNonCharge, QStringLiteral("Approved Non Charge"), ApprovedAmountNC);
    }
    // The style's boxes are the status table's; approvals read at opening
    // decide the approved charge.
    if (!m_approvals)
        lblApprovedCharge->setVisible(false);
    // Creating and crediting wait until the row is stored. Displaying and printing don't look at
    // editing, and acPrintExecute posts a pending row itself.
    acCreateJobInvoice->setEnabled(onRows && s.CreateEnabled && !editing);
    btnGenerateCredit->setText(s.CreditCaption);
    btnGenerateCredit->setEnabled(onRows && s.CreditEnabled && !editing);
    btnDisplayInvoice->setEnabled(onRows && s.DisplayInvoiceEnabled);
    for (TAction *a : std::as_const(printActions))
        a->setEnabled(onRows && s.PrintEnabled);
    // From here the shared add, delete, save and cancel actions are set for the page on show. A
    // page about a schedule row allows adding only while such a row exists, and while a record is
    // being edited the choice is to save or cancel it.
    if (onRows && sub == tsPrintLines) {
        acAdd->setVisible(true);
        acAdd->setEnabled(row.HasRows && !editing);
        acDelete->setVisible(true);
        acDelete->setEnabled(qryPrintLines_->isActive() && !qryPrintLines_->isEmpty() && !editing);
        acSave->setEnabled(editing);
        acCancel->setEnabled(editing);
    } else if (onRows && sub == tsCostCentreMapping) {
        acAdd->setVisible(true);
        acAdd->setEnabled(mappingEditable() && !editing);
        acDelete->setVisible(true);
        acDelete->setEnabled(mappingEditable() && !qryScheduleMapping_->isEmpty() && !editing);
        acSave->setEnabled(editing);
        acCancel->setEnabled(editing);
    } else if (onRows) {
        // The invoice line page edits the current row and offers no add, and deleting a planned
        // invoice is offered on the Schedule page alone, where the user sees which row would go.
        acAdd->setVisible(s.AddVisible && sub != tsInvoiceLine);
        acAdd->setEnabled(s.AddEnabled && !editing);
        acDelete->setVisible(s.DeleteVisible && (sub == tsSchedule || sub == nullptr));
        acDelete->setEnabled(s.DeleteEnabled && !editing);
        acSave->setEnabled(editing);
        acCancel->setEnabled(editing);
    } else if (pcMaster->currentWidget() == tsRetention) {
        // The job's defaults are changed here, the job neither added nor
        // deleted: Add plans an invoice on the Invoices page.
        acAdd->setVisible(s.AddVisible);
        acAdd->setEnabled(s.AddEnabled && !editing);
        // Save and cancel aren't set for this page, so they stay as the base's updateActions left
        // them.
        acDelete->setVisible(false);
    } else {
        // The list neither adds nor deletes jobs: that is the job order
        // screen's. The database buttons show on the job's own pages.
        acAdd->setVisible(false);
        acAdd->setEnabled(false);
        acDelete->setVisible(false);
        acDelete->setEnabled(false);
    }
    const bool onList = pcMaster->currentWidget() == tsList;
    acSave->setVisible(!onList);
    acCancel->setVisible(!onList);
}

// Adds to whatever page is on show: a print line, a mapping row or a planned invoice. Pending rows
// are posted first and a refusal ends the method. The new row is only started here; it is stored
// by a later save or by leaving the page.
void TfrmInvoiceSchedule::acAddExecute()
{
    core::RunHandler([this] {
        if (pcMaster->currentWidget() == tsList)
            return;
        // From the job's defaults, a new invoice is planned on the Invoices
        // page (leaving the defaults saves them; a refused save stays).
        if (pcMaster->currentWidget() != tsInvoices) {
            // The turn goes through pageChanging and may be refused, so the page is read again
            // before going on.
            pcMaster->setCurrentWidget(tsInvoices);
            if (pcMaster->currentWidget() != tsInvoices)
                return;
        }
        const QString order = orderNumber();
        if (order.isEmpty())
            return;
        QWidget *sub = pcInvoicePages->currentWidget();
        if (sub == tsPrintLines || sub == tsCostCentreMapping) {
            // The buttons are already disabled in these cases, but the action is tested again
            // because it may be reached before they are brought up to date.
            if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty()
                || (sub == tsCostCentreMapping && !mappingEditable()))
                return;
            db::SqlDataSet &rows = sub == tsPrintLines ? *qryPrintLines_ : *qryScheduleMapping_;
            if (rows.isEditing()) {
                common::PostDataSetWithRetry(rows);
                if (rows.isEditing())
                    return;
            }
            // The append comes before the defaults, since the fields can only be set on the new
            // row. The two sets differ in one default: a print line takes the next free number, a
            // mapping row the sequence of its invoice.
            common::AppendDataSetRecord(rows);
            rows.fieldByName(kScheduleOrder).setValue(order);
            if (sub == tsPrintLines)
                rows.fieldByName(QStringLiteral("LINENUMBER"))
                    .setValue(documents::GetNextInvoiceSchedulePrintLineNumber(rowId()));
            else
                rows.fieldByName(QStringLiteral("SEQUENCENO"))
                    .setValue(qryInvoicesSchedule_->fieldByName(QStringLiteral("SEQUENCENO")).value());
            UpdateInvoiceButtons();
            return;
        }
        // A job worth nothing isn't refused, but the user has to confirm it; the answer No leaves
        // before a row is appended.
        if (jobTotal().isZero()
            && core::ShowMessageDialog(
                   QStringLiteral("The Invoice Value is Zero – Are you sure you wish to create an Invoice"),
                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                   != ui::mrYes)
            return;
        // Compares the style this screen was built on with the stored one. If they differ, the
        // columns and rules on show belong to the old style and no row is added.
        if (documents::IsJobInvoiceStyleDifferent(order, m_style)) {
            core::ShowInformationMessage(kStyleChanged);
            return;
        }
        if (qryInvoicesSchedule_->isEditing()) {
            common::PostDataSetWithRetry(*qryInvoicesSchedule_);
            if (qryInvoicesSchedule_->isEditing())
                return;
        }
        // Worked out after the pending row is posted and before the new one is appended, so the
        // planned value takes in the row just stored but not the empty one to come.
        calculateAmounts();
        const db::Money toBe = ToBeInvoicedNett;
        const int sequence = documents::GetNextScheduleSequence(order);
        common::AppendDataSetRecord(*qryInvoicesSchedule_);
        db::DataSet &r = *qryInvoicesSchedule_;
        r.fieldByName(kScheduleOrder).setValue(order);
        r.fieldByName(QStringLiteral("SEQUENCENO")).setValue(sequence);
        r.fieldByName(QStringLiteral("LINENUMBER")).setValue(sequence);
        r.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Descriptor Code"));
        r.fieldByName(QStringLiteral("PLANNEDDATE")).setValue(QDate::currentDate());
        r.fieldByName(QStringLiteral("INVOICEQTY")).setValue(1);
        r.fieldByName(QStringLiteral("ACCOUNTINGSTYLE")).setValue(QStringLiteral("Income Recognised"));
        // This is a field change like one typed in, so scheduleFieldChanged fills the planned
        // percentage to match.
        r.fieldByName(QStringLiteral("PLANNEDNETTVALUE")).setValue(QVariant::fromValue(toBe));
        // The job's defaults become the first retention of the new row. They are copies: changing
        // the defaults later leaves planned rows as they are, and the second retention starts
        // without a value.
        if (qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONAPPLIES")).asBool()) {
            r.fieldByName(QStringLiteral("RETENTIONPERCENT1"))
                .setValue(qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONPERCENT")).value());
            r.fieldByName(QStringLiteral("RETENTIONPLANNEDDATE1"))
                .setValue(qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONPLANDATE")).value());
        }
        UpdateInvoiceButtons();
    });
}

// Saves the record of the page on show. The job itself goes through postHeader, the screen's own
// way of storing it, while a detail row is posted directly and only if it is being edited.
void TfrmInvoiceSchedule::acSaveExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *ds = actionDataSet();
        if (ds == qryMasterEntry_)
            postHeader();
        else if (ds->isEditing())
            common::PostDataSetWithRetry(*ds);
    });
}

// Deletes a row of the page on show and does nothing on the list or the retention page. Rows of
// the mapping are subject to mappingEditable, and a planned invoice can go only while it has no
// invoice number; after that the credit button is the way.
void TfrmInvoiceSchedule::acDeleteExecute()
{
    core::RunHandler([this] {
        if (pcMaster->currentWidget() == tsList)
            return;
        // The job's defaults are never deleted with the job.
        if (pcMaster->currentWidget() != tsInvoices)
            return;
        QWidget *sub = pcInvoicePages->currentWidget();
        if (sub == tsPrintLines || sub == tsCostCentreMapping) {
            db::SqlDataSet &rows = sub == tsPrintLines ? *qryPrintLines_ : *qryScheduleMapping_;
            if (!rows.isActive() || rows.isEmpty() || (sub == tsCostCentreMapping && !mappingEditable()))
                return;
            common::DeleteRecordWithConfirm(rows);
            UpdateInvoiceButtons();
            return;
        }
        if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty()
            || !scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER").isEmpty())
            return;
        common::DeleteRecordWithConfirm(*qryInvoicesSchedule_);
        // The deleted value has to go back into what is left to schedule, so the job and its
        // amounts are read again.
        rereadJob();
    });
}

// Brings the screen up to date after work done directly in the database. The refresh may leave the
// grid on a different row, hence the id, and the buttons come last because they depend on both the
// row found and the new amounts.
void TfrmInvoiceSchedule::reopenOn(qint64 Id)
{
    // The job first (its totals changed), then the schedule on the row.
    rereadHeader();
    common::RefreshDataSet(*qryInvoicesSchedule_, false, false, false);
    qryInvoicesSchedule_->locate(QStringLiteral("SYSUNIQUEID"), Id);
    calculateAmounts();
    UpdateInvoiceButtons();
}

// The lighter form of reopenOn, used after a row is posted or deleted: the schedule itself isn't
// refreshed, so the user's place in the grid isn't touched.
void TfrmInvoiceSchedule::rereadJob()
{
    // The database keeps the job's totals: read again, unless the user is
    // changing the job (what was typed stays until the job is saved).
    rereadHeader();
    calculateAmounts();
    UpdateInvoiceButtons();
}

// Creates the invoice for the current row or, for a job on actual entries, for the job as a whole.
// The tests that need no preparation come first and simply return. After BlockJobRecalculation
// each way out has to pass through finish, which is why the later refusals are branches inside the
// try and not returns.
void TfrmInvoiceSchedule::acCreateJobInvoiceExecute()
{
    const QString order = orderNumber();
    if (order.isEmpty())
        return;
    const bool actuals = m_style == kFromActualEntries;
    if (!actuals && (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty()))
        return;
    // The row as the user left it is the row invoiced: saved first, and a
    // refused save invoices nothing.
    if (qryInvoicesSchedule_->isEditing()) {
        common::PostDataSetWithRetry(*qryInvoicesSchedule_);
        if (qryInvoicesSchedule_->isEditing())
            return;
    }
    // Zero means no schedule row is involved, as an invoice from actual entries doesn't start from
    // one.
    const qint64 id = actuals ? 0 : rowId();
    // Asks the database and not the grid, so an invoice made elsewhere since the schedule was read
    // is noticed and not created twice.
    if (!actuals && documents::IsScheduleLineInvoiced(id)) {
        core::ShowInformationMessage(QStringLiteral("An Invoice has already been generated"));
        return;
    }
    if (actuals && !documents::JobHasUninvoicedActuals(order)) {
        core::ShowInformationMessage(QStringLiteral("Job [") + order + QStringLiteral("] has no more to Invoice"));
        return;
    }
    if (documents::IsJobInvoiceStyleDifferent(order, m_style)) {
        core::ShowInformationMessage(kStyleChanged);
        return;
    }
    // Holds back recalculation of the job while the invoice is written; finish does it once at the
    // end and then lifts the block.
    documents::BlockJobRecalculation(order);
    core::dataTrigger().WorkingScreenCaption = windowTitle();
    // Tells finish whether the wait message is still up. Each branch that hides it clears the
    // flag, so it isn't hidden twice, and an exception in between still gets it removed.
    bool shown = false;
    // Called once on either way out. The actuals are recalculated first, then their value, then
    // the job's values and task statistics, and the block is lifted last, when the figures are in
    // place.
    const auto finish = [&] {
        if (shown)
            core::HideProgress();
        core::dataTrigger().WorkingScreenCaption.clear();
        documents::RecalculateJobActuals(order);
        documents::RecalculateJobActualsValue(order);
        documents::RecalculateJobValues(order);
        documents::RefreshJobTaskStatistics(order, 1, QString());
        documents::UnblockJobRecalculation(order);
    };
    try {
        // A quote is refused inside the try, so the block is still lifted and the caption cleared.
        if (common::EntryText(qryMaster_, QStringLiteral("ORDERSTATUS")) == QLatin1String("Quote")) {
            core::ShowInformationMessage(
                QStringLiteral("Sorry you must first convert this Quote to a Job to create an Invoice"));
        } else {
            core::ShowWaitMessage(QStringLiteral("Creating Invoice"));
            shown = true;
            // The job's own changes must be stored before an invoice is made from them. If
            // postHeader reports false, no invoice is written.
            if (!postHeader()) {
                core::HideProgress();
                shown = false;
            } else if (!actuals && m_approvals
                && !qryInvoicesSchedule_->fieldByName(QStringLiteral("LINEAPPROVED")).asBool()) {
                core::HideProgress();
                shown = false;
                core::ShowInformationMessage(QStringLiteral("The Scheduled Invoice needs to be approved"));
            } else {
                // The wait message goes before the invoice is written, so it doesn't lie over
                // anything WriteJobInvoice may show.
                core::HideProgress();
                shown = false;
                WriteJobInvoice(order, actuals ? JobInvoiceKind::Actuals : JobInvoiceKind::Schedule, id);
            }
        }
    } catch (...) {
        // Cleaning up and reading again come before the exception is passed on, so by the time
        // RunHandler sees it the job is unblocked and the screen shows what was really stored.
        finish();
        reopenOn(id);
        throw;
    }
    finish();
    reopenOn(id);
}

// The id is taken first, because the row may change or vanish during the call. The button's text
// goes along, so the helper works under the same wording the user clicked.
void TfrmInvoiceSchedule::btnGenerateCreditClick()
{
    if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty())
        return;
    const qint64 id = rowId();
    CreditOrDeleteJobInvoice(btnGenerateCredit->text(), orderNumber(), id,
                             scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER"));
    reopenOn(id);
}

// A pending row is posted before the row tests, and a row without an invoice number prints
// nothing. Tag is passed through unread and tells PrintJobInvoice which print was chosen.
void TfrmInvoiceSchedule::acPrintExecute(int Tag)
{
    if (qryInvoicesSchedule_->isEditing())
        common::PostDataSetWithRetry(*qryInvoicesSchedule_);
    if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty())
        return;
    const QString invoice = scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER");
    if (invoice.isEmpty())
        return;
    // The row's own billing customer goes before the job's: a blank override falls back to
    // BILLINGCUSTOMER of the job.
    QString customer = scheduleCell(*qryInvoicesSchedule_, "BILLINGCUSTOMER");
    if (customer.isEmpty())
        customer = common::EntryText(qryMasterEntry_, QStringLiteral("BILLINGCUSTOMER"));
    const qint64 id = rowId();
    PrintJobInvoice(invoice, customer, Tag);
    // Printing can change the print status, on which the cell locks and the buttons depend, so the
    // row is read again.
    reopenOn(id);
}

void TfrmInvoiceSchedule::btnDisplayInvoiceClick()
{
    DisplayJobInvoice(scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER"));
}

// Moves a screen that is already open to another job. Detail rows are posted first and the job
// after them, and one refusal leaves the user where they were with the edits intact. A blank order
// number still saves but doesn't move.
void TfrmInvoiceSchedule::openOrder(const QString &OrderNumber)
{
    for (db::SqlDataSet *ds : {qryPrintLines_, qryScheduleMapping_, qryInvoicesSchedule_})
        if (ds->isEditing()) {
            common::PostDataSetWithRetry(*ds);
            if (ds->isEditing())
                return;
        }
    if (postHeader() && !OrderNumber.trimmed().isEmpty())
        showJobInvoicesOf(OrderNumber.trimmed());
}

void TfrmInvoiceSchedule::showJobInvoicesOf(const QString &OrderNumber)
{
    // Found, the job opens on its invoices.
    openByKey(kScheduleOrder, OrderNumber);
    // Turns to the invoices only if the job was really found: a failed search leaves another page
    // or another order number. OrderNumber must therefore arrive trimmed, which both callers see
    // to.
    if (pcMaster->currentWidget() == tsRetention && orderNumber() == OrderNumber)
        pcMaster->setCurrentWidget(tsInvoices);
}

// Reuses the open screen where there is one. Otherwise the order waits in gotoOrderNumber until
// formShow takes it, since a new screen can't go to a job before it has been shown and its rules
// read.
void ShowJobInvoices(const QString &OrderNumber)
{
    if (frmInvoiceSchedule && common::BringFormToFront(frmInvoiceSchedule.data())) {
        core::RunHandler([&] { frmInvoiceSchedule->openOrder(OrderNumber); });
        return;
    }
    gotoOrderNumber = OrderNumber.trimmed();
    documents::TDocumentScreen::openScreen(frmInvoiceSchedule);
}

// Makes the screen available by name to other screens, whose links hold only the text
// "ShowJobInvoices". This has to run before such a link is used.
void RegisterInvoiceScheduleScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowJobInvoices"), [](const QVariantList &args) {
        // QVariantList::value gives an invalid QVariant when the list is empty, which turns into
        // blank text, so a call without arguments opens the screen without going to a job.
        ShowJobInvoices(args.value(0).toString());
        return QVariant();
    });
}

} // namespace jobs
