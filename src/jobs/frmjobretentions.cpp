/*
 * Lists the jobs that have accumulated retention and, for the chosen job, turns a retention row
 * into an invoice or deletes, displays or prints that invoice. The spec describes the list, the
 * job header, the rows and the links; the constructor hands it to the base, then adds conditions,
 * cell rules, buttons and dataset hooks. The grid and the invoice line page edit the same dataset,
 * so they share one current row. Signals of that dataset lead to UpdateRetentionButtons, which
 * works out the button states from the row. Creating, deleting and printing end in reopenOn, which
 * rereads the rows and the job.
 */
#include "jobs/frmjobretentions.h"

#include "common/datasetops.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "jobs/jobinvoicebuttons.h"
#include "jobs/jobinvoicerules.h"
#include "jobs/jobretentions.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

QPointer<TfrmJobRetentions> frmJobRetentions;

const QString kRetentionOrder = QStringLiteral("ORDERNUMBER");
const QString kRetentionInvoiceNo = QStringLiteral("RETENTIONINVOICENO");

// Trimmed, so a value of blanks alone counts as empty in the tests that use it.
QString retentionCell(db::DataSet &Rows, const char *Field)
{
    return db::variantText(Rows.fieldByName(QLatin1String(Field)).value()).trimmed();
}

} // namespace

// Called in the constructor's initializer list, before the base exists, so it must not use any
// member of the screen.
common::RecordScreenSpec TfrmJobRetentions::jobRetentionsSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmJobRetentions");
    s.caption = QStringLiteral("Job Retentions");
    s.list = common::MasterList(
        QStringLiteral("JOBHEADER"),
        QStringLiteral("select SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ORDERDESCRIPTION, JOBTYPE, JOBSTYLE, INVOICESTYLE, "
                       "CUSTOMER, ORIGINALTOTALAMOUNT, INVOICEDTOTALAMOUNT, FIXEDPRICEINVOICE, RETENTIONACCUMULATEDVALUE, "
                       "RETENTIONREMAININGVALUE, RETENTIONNEXTDATE from JOBHEADER order by SYSDATECREATED"),
        {{"ORDERNUMBER", "Order No", 90}, {"ORDERSTATUS", "Status", 80}, {"ORDERDESCRIPTION", "Description", 200},
         {"JOBTYPE", "Job Type", 90}, {"INVOICESTYLE", "Invoice Style", 110}, {"CUSTOMER", "Customer", 160},
         {"ORIGINALTOTALAMOUNT", "Job Value", 90}, {"INVOICEDTOTALAMOUNT", "Invoice Value", 90},
         {"RETENTIONACCUMULATEDVALUE", "Retention Value", 100}, {"RETENTIONREMAININGVALUE", "Remaining Retention", 110},
         {"RETENTIONNEXTDATE", "Next Retention Date", 110}});
    // By default only jobs with something still held back are listed. A job with 500 accumulated
    // and 0 remaining appears when all jobs with retentions are asked for, because the
    // constructor's own condition tests the accumulated value.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include all Jobs with Retentions"),
                                     QStringLiteral("RETENTIONREMAININGVALUE<>0"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlJob", .groups = {{.name = "grpJob", .caption = "Job", .columns = 4, .fields = {
            readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
            readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description"),
            readOnlyField("edtOrderStatus", "ORDERSTATUS", "Status"),
            readOnlyField("edtBillingCustomer", "BILLINGCUSTOMER", "Billing Customer"),
            readOnlyField("edtJobValue", "ORIGINALTOTALAMOUNT", "Job Value"),
            readOnlyField("edtInvoiceValue", "INVOICEDTOTALAMOUNT", "Invoice Value"),
            readOnlyField("edtRetentionValue", "RETENTIONACCUMULATEDVALUE", "Retention Value"),
            readOnlyField("edtRemainingRetention", "RETENTIONREMAININGVALUE", "Remaining Retention"),
            readOnlyField("edtNextRetentionDate", "RETENTIONNEXTDATE", "Next Retention Date")}}}}}};
    s.codeField = kRetentionOrder;
    s.storeName = QStringLiteral("JobRetentions");
    s.reportsAction = QStringLiteral("acBTNJobRetentionsReports");
    s.reportsMenu = QStringLiteral("pumnuJobRetentionsReports");
    s.standardKeys = true;
    // SYSUNIQUEID breaks ties, so rows planned for the same date keep a fixed order between
    // refreshes.
    s.detailRows = {
        {.dataSet = "qryRetentions_", .table = "JOBHEADERRETENTIONS", .linkFields = {"ORDERNUMBER"},
         .orderBy = "RETENTIONPLANDATE, SYSUNIQUEID",
         .columns = {{"ORIGINATINGINVOICE", "Originating Invoice", 110}, {"RETENTIONPERCENT", "Original %", 70},
                     {"RETENTIONPLANDATE", "Original Date", 90}, {"RETENTIONPLANVALUE", "Original Value", 90},
                     {"RETENTIONACTUALDATE", "Retention Date", 90}, {"RETENTIONACTUALVALUE", "Retention Value", 90},
                     {"RETENTIONSTATUS", "Status", 70}, {"RETENTIONINVOICENO", "Invoice No", 90},
                     {"INVOICEPRINTSTATUS", "Print Status", 90}, {"RETENTIONLINECODE", "Code", 90, 1047},
                     {"RETENTIONDESCRIPTION", "Description", 150}, {"RETENTIONTAXCODE", "Tax Code", 70, 1022},
                     {"RETENTIONANALYSISGROUP", "Analysis Group", 100, 1027},
                     {"RETENTIONNOTES", "Line Comments", 120}},
         .frame = "grpRetentions", .caption = "Retentions", .grid = "cxGridRetentions", .view = "DBRetentionsView",
         .placedByScreen = true}};
    // The pending invoices routine opens on no particular job, so its link passes an empty list.
    s.links = {common::OpenLink("acCustomers", "Customers", "ShowCustomerMaster",
                                [](const QString &order) {
                                    // The link is given an order number but the customer screen
                                    // opens on a customer, so the customer is read from the job
                                    // first.
                                    return QVariantList{core::GetFieldValueByKey(
                                        QStringLiteral("JOBHEADER"), QStringLiteral("CUSTOMER"), order,
                                        QStringLiteral("ORDERNUMBER"))};
                                }),
               common::OpenLink("acJobOrders", "Job Orders", "ShowJobOrders"),
               common::OpenLink("acJobPendingInvoices", "Job Pending Invoices", "ShowJobPendingInvoices",
                                [](const QString &) { return QVariantList{}; }),
               common::OpenLink("acInvoiceSchedule", "Job Invoices", "ShowJobInvoices")};
    return s;
}

TfrmJobRetentions::TfrmJobRetentions(QWidget *parent) : TRecordScreen(jobRetentionsSpec(), parent)
{
    resize(1280, 720);
    // Index 0 is the one entry of detailRows in the spec. The dataset and the view are both taken
    // by position, so an entry put before it would shift them together.
    qryRetentions_ = detailRows(0);
    DBRetentionsView = detailRowsView(0);
    // These named conditions narrow the list besides the status filter of the spec. A comparison
    // with null is not true in SQL, so a job whose status, invoice style or accumulated value is
    // null is not listed.
    qryMaster_->addCondition(QStringLiteral("ExcludeQuote"), QStringLiteral("ORDERSTATUS <> 'Quote'"));
    qryMaster_->addCondition(QStringLiteral("RetentionOnly"), QStringLiteral("RETENTIONACCUMULATEDVALUE <> 0"));
    qryMaster_->addCondition(QStringLiteral("InvoiceStyle"),
                             QStringLiteral("INVOICESTYLE <> 'No Invoice' and ORDERSTATUS <> 'Lost'"));
    // Never editable: what the invoice held back and what billed it; the
    // rest only until the row is invoiced.
    for (const char *f : {"ORIGINATINGINVOICE", "RETENTIONPLANDATE", "RETENTIONPLANVALUE", "RETENTIONPERCENT",
                          "RETENTIONINVOICENO", "INVOICEPRINTSTATUS", "RETENTIONDESCRIPTION"})
        if (TGridColumn *c = DBRetentionsView->columnByFieldName(QLatin1String(f)))
            c->readOnly = true;
    // Unlike the columns above, these are locked row by row. The invoice number is read with
    // valueAt for the row being asked about, not from the current row, because the grid shows many
    // rows at once. A number that is empty or only blanks leaves the cells editable.
    for (const char *f : {"RETENTIONACTUALDATE", "RETENTIONACTUALVALUE", "RETENTIONSTATUS", "RETENTIONLINECODE",
                          "RETENTIONTAXCODE", "RETENTIONANALYSISGROUP"})
        if (TGridColumn *c = DBRetentionsView->columnByFieldName(QLatin1String(f)))
            c->cellStyle = [this](int Row, TGridColumn::CellStyle &Style) {
                Style.readOnly =
                    !db::variantText(qryRetentions_->valueAt(Row, kRetentionInvoiceNo)).trimmed().isEmpty();
            };

    acCreateJobRetention =
        MasterActions->add(QStringLiteral("acCreateJobRetention"), QStringLiteral("Jobs"),
                           QStringLiteral("Create Retention Invoice"));
    acCreateJobRetention->setHandler([this] { core::RunHandler([this] { acCreateJobRetentionExecute(); }); });
    btnCreateRetention = actionStrip()->addActionButton(acCreateJobRetention, QStringLiteral("btnCreateRetention"));
    auto *deleteInvoice = MasterActions->add(QStringLiteral("acDeleteRetentionInvoice"), QStringLiteral("Jobs"),
                                             QStringLiteral("Delete Selected Invoice"));
    deleteInvoice->setHandler([this] { core::RunHandler([this] { btnDeleteClick(); }); });
    btnDeleteInvoice = actionStrip()->addActionButton(deleteInvoice, QStringLiteral("btnDelete"));
    // The shared invoice buttons call back into this screen; the Tag of the print action is handed
    // on unchanged to PrintJobInvoice.
    const JobInvoiceButtons invoiceButtons = AddJobInvoiceButtons(
        *this, *MasterActions, [this] { btnDisplayInvoiceClick(); }, [this](int Tag) { acPrintExecute(Tag); });
    btnDisplayInvoice = invoiceButtons.display;
    printActions = invoiceButtons.prints;

    // Comes after qryRetentions_ is set, as the line form binds to it, and before the hooks below,
    // as beforePost switches to a page made here.
    buildRetentionPages();
    // Another current row, a newly opened result, a stored row and a change between browsing and
    // editing can each alter what the buttons may do, so all four signals are followed.
    connect(qryRetentions_, &db::DataSet::currentRowChanged, this, [this] { UpdateRetentionButtons(); });
    connect(qryRetentions_, &db::DataSet::opened, this, [this] { UpdateRetentionButtons(); });
    connect(qryRetentions_, &db::DataSet::recordPosted, this, [this] { UpdateRetentionButtons(); });
    connect(qryRetentions_, &db::DataSet::stateChanged, this, [this] { UpdateRetentionButtons(); });
    // The signal comes after the switch, so currentWidget is already the new page; anything but
    // tsEntry means that the entry page is not the one shown.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // The retention row is saved when its page is left.
        if (pcMaster->currentWidget() != tsEntry && qryRetentions_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryRetentions_); });
        UpdateRetentionButtons();
    });
    // Refuses a row without a line code, after bringing up the page where the code is entered. The
    // hook sits on the dataset, so it covers edits from the grid and from the line page alike, and
    // also the posts made before creating or printing.
    qryRetentions_->beforePost = [this](db::DataSet &Row) {
        if (retentionCell(Row, "RETENTIONLINECODE").isEmpty()) {
            pcRetentionPages->setCurrentWidget(tsInvoiceLine);
            throw core::RecordRefused(kLineDefaultsRequired);
        }
    };
    // A new line code fills in the unit, description, tax code and analysis group, using the job's
    // customer as well. The code is not among the fields handed over to be filled, so their own
    // changes pass through here without starting another fill.
    qryRetentions_->onFieldChange = [this](db::DataSet &Row, db::Field &Field) {
        if (Field.name() == QLatin1String("RETENTIONLINECODE"))
            FillInvoiceLineFromDescriptor(Row, db::variantText(Field.value()),
                                          common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER")),
                                          {"RETENTIONLINEUNIT", "RETENTIONDESCRIPTION", "RETENTIONTAXCODE",
                                           "RETENTIONANALYSISGROUP"});
    };
}

void TfrmJobRetentions::buildRetentionPages()
{
    pcRetentionPages = new QTabWidget(tsEntry);
    pcRetentionPages->setObjectName(QStringLiteral("pcRetentionPages"));
    // The cast is unchecked, so the layout of tsEntry must be a QVBoxLayout. The 3 is the stretch
    // factor, the tabs' share of spare height against the other items of that layout.
    static_cast<QVBoxLayout *>(tsEntry->layout())->addWidget(pcRetentionPages, 3);
    tsRetentionRows = new QWidget(pcRetentionPages);
    tsRetentionRows->setObjectName(QStringLiteral("tsRetentionRows"));
    auto *rowsLayout = new QVBoxLayout(tsRetentionRows);
    rowsLayout->setContentsMargins(4, 4, 4, 4);
    // The spec marks this frame placedByScreen, so it is put in place here; adding it to the
    // layout makes it a child of this tab.
    rowsLayout->addWidget(detailRowsFrame(0));
    pcRetentionPages->addTab(tsRetentionRows, QStringLiteral("Retentions"));

    // The line the retention invoice gets.
    tsInvoiceLine = new QWidget(pcRetentionPages);
    tsInvoiceLine->setObjectName(QStringLiteral("tsInvoiceLine"));
    auto *lineLayout = new QVBoxLayout(tsInvoiceLine);
    lineLayout->setContentsMargins(4, 4, 4, 4);
    // The line fields share one panel so that UpdateRetentionButtons can lock them together once
    // the row is invoiced.
    pnlInvoiceLine = new QWidget(tsInvoiceLine);
    pnlInvoiceLine->setObjectName(QStringLiteral("pnlInvoiceLine"));
    // Bound to the same dataset as the grid: typing here edits the grid's current row, and nothing
    // has to be copied between the tabs.
    ui::TFormBuilder lineForm(qryRetentions_);
    lineForm.fillGroup(
        GroupSpec{.name = QStringLiteral("grpRetentionLine"), .columns = 4, .fields = {
            lookupField("edtRetentionLineCode", "RETENTIONLINECODE", "Code", 1047),
            editField("edtRetentionLineNumber", "RETENTIONLINENUMBER", "Line Number"),
            readOnlyField("edtRetentionLineUnit", "RETENTIONLINEUNIT", "Unit"),
            wholeRow(editField("edtRetentionDescription", "RETENTIONDESCRIPTION", "Description", 255)),
            lookupField("edtRetentionTaxCode", "RETENTIONTAXCODE", "Tax Code", 1022),
            lookupField("edtRetentionAnalysisGroup", "RETENTIONANALYSISGROUP", "Analysis Group", 1027),
            wholeRow(fieldOf(FieldKind::Memo, "memRetentionNotes", "RETENTIONNOTES", "Line Comments"))}},
        pnlInvoiceLine);
    lineLayout->addWidget(pnlInvoiceLine);
    lineLayout->addStretch(1);
    pcRetentionPages->addTab(tsInvoiceLine, QStringLiteral("Invoice line"));
    // Leaving either page stores the row.
    connect(pcRetentionPages, &QTabWidget::currentChanged, this, [this] {
        core::RunHandler([this] {
            if (qryRetentions_->isEditing())
                common::PostDataSetWithRetry(*qryRetentions_);
        });
    });
}

// When the report check returns true the close is refused: the window stays open and the base's
// close handling is not run.
void TfrmJobRetentions::closeEvent(QCloseEvent *event)
{
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    TRecordScreen::closeEvent(event);
}

QString TfrmJobRetentions::orderNumber() const
{
    return common::EntryText(qryMasterEntry_, kRetentionOrder);
}

// Reads the current row, so there must be one. Callers test for an empty dataset first and keep
// the id in a local, since a later refresh can move the dataset.
qint64 TfrmJobRetentions::retentionId() const
{
    return db::variantInt64(qryRetentions_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
}

// Decides what saving and cancelling work on: the retention rows while the entry page is shown,
// otherwise whatever the base chooses. The base also answers while qryRetentions_ is not set.
db::SqlDataSet *TfrmJobRetentions::actionDataSet() const
{
    if (!qryRetentions_ || pcMaster->currentWidget() != tsEntry)
        return TRecordScreen::actionDataSet();
    return qryRetentions_;
}

void TfrmJobRetentions::updateActions()
{
    // The base goes first because the settings below replace its own for the same actions; in the
    // other order they could be overwritten.
    TRecordScreen::updateActions();
    if (!MasterActions || !qryRetentions_)
        return;
    const bool editing = actionDataSet()->isEditing();
    // Retention rows come from the invoices that hold them back.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
}

// Does nothing when there is no open edit, so it may be called at any time.
void TfrmJobRetentions::acSaveExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *ds = actionDataSet();
        if (ds->isEditing())
            common::PostDataSetWithRetry(*ds);
    });
}

void TfrmJobRetentions::formShow()
{
    UpdateRetentionButtons();
}

// Works out every state afresh from the current row and page, so it can be called from any signal
// and as often as needed. For a row with invoice 1001 and print status "Printed", display is
// enabled, delete is not, and the line panel is locked.
void TfrmJobRetentions::UpdateRetentionButtons()
{
    if (!qryRetentions_ || !btnCreateRetention)
        return;
    const bool onRows = pcMaster->currentWidget() == tsEntry;
    const bool rows = qryRetentions_->isActive() && !qryRetentions_->isEmpty();
    // The field is read only when a row exists. Without rows the text stays empty, and display,
    // delete, create and the line panel are all disabled.
    const QString invoice = rows ? retentionCell(*qryRetentions_, "RETENTIONINVOICENO") : QString();
    btnDisplayInvoice->setEnabled(rows && !invoice.isEmpty());
    btnDeleteInvoice->setEnabled(rows && !invoice.isEmpty()
                                 && retentionCell(*qryRetentions_, "INVOICEPRINTSTATUS") != QLatin1String("Printed"));
    // Creating depends on the row's status and not on its invoice number; the further rules are
    // checked by RetentionInvoiceRefusal when the action runs.
    acCreateJobRetention->setEnabled(rows && retentionCell(*qryRetentions_, "RETENTIONSTATUS") != QLatin1String("Closed"));
    // An invoiced row's line is the invoice's now.
    if (pnlInvoiceLine)
        pnlInvoiceLine->setEnabled(rows && invoice.isEmpty());
    // The print actions follow the page alone. Whether the row has an invoice to print is tested
    // in acPrintExecute, which tells the user when it has none.
    for (TAction *a : std::as_const(printActions))
        a->setVisible(onRows);
}

// Refreshing can leave the dataset on another row, so the id must be read before the work that
// calls for the refresh; locate then returns to it.
void TfrmJobRetentions::reopenOn(qint64 Id)
{
    common::RefreshDataSet(*qryRetentions_, false, false, false);
    qryRetentions_->locate(QStringLiteral("SYSUNIQUEID"), Id);
    // The job is reread too, because the invoice and retention totals in its header may have
    // changed with the row.
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    UpdateRetentionButtons();
}

void TfrmJobRetentions::acCreateJobRetentionExecute()
{
    if (!qryRetentions_->isActive() || qryRetentions_->isEmpty())
        return;
    // The rules get a plain copy of the field values, edits not yet posted included, so a refused
    // row has not been stored by this method. An empty refusal text means that the invoice may be
    // written.
    QVariantMap row;
    for (const QString &f : qryRetentions_->fieldNames())
        row.insert(f, qryRetentions_->fieldByName(f).value());
    const QString refusal = RetentionInvoiceRefusal(row);
    if (!refusal.isEmpty()) {
        core::ShowInformationMessage(refusal);
        return;
    }
    // WriteRetentionInvoice receives only the id, so open edits have to be stored before it is
    // called.
    if (qryRetentions_->isEditing())
        common::PostDataSetWithRetry(*qryRetentions_);
    const qint64 id = retentionId();
    WriteRetentionInvoice(id);
    reopenOn(id);
}

void TfrmJobRetentions::btnDeleteClick()
{
    if (!qryRetentions_->isActive() || qryRetentions_->isEmpty())
        return;
    // Taken before the delete, so the same retention row can be found again once its invoice is
    // gone.
    const qint64 id = retentionId();
    // The invoice's line going opens the row again in the delete's own
    // transaction.
    if (DeleteRetentionInvoice(orderNumber(), retentionCell(*qryRetentions_, "RETENTIONINVOICENO")))
        reopenOn(id);
    // Matters when the delete returned false; after a successful one reopenOn has already updated
    // the buttons.
    UpdateRetentionButtons();
}

void TfrmJobRetentions::acPrintExecute(int Tag)
{
    // Open edits are stored first, because reopenOn rereads the rows at the end.
    if (qryRetentions_->isEditing())
        common::PostDataSetWithRetry(*qryRetentions_);
    if (!qryRetentions_->isActive() || qryRetentions_->isEmpty())
        return;
    const QString invoice = retentionCell(*qryRetentions_, "RETENTIONINVOICENO");
    if (invoice.isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("There is no invoice to be printed"));
        return;
    }
    const qint64 id = retentionId();
    PrintJobInvoice(invoice, common::EntryText(qryMasterEntry_, QStringLiteral("BILLINGCUSTOMER")), Tag);
    // The delete button depends on INVOICEPRINTSTATUS, so the row is reread to pick up a status
    // changed by printing.
    reopenOn(id);
}

// Relies on UpdateRetentionButtons, which enables this button only on a row that has an invoice
// number.
void TfrmJobRetentions::btnDisplayInvoiceClick()
{
    DisplayJobInvoice(retentionCell(*qryRetentions_, "RETENTIONINVOICENO"));
}

// A blank number makes no start request, so the screen opens as it would without one.
void TfrmJobRetentions::openOn(const QString &OrderNumber)
{
    if (!OrderNumber.trimmed().isEmpty())
        setStartRequest(OrderNumber, false);
}

void ShowJobRetentions(const QString &OrderNumber)
{
    // When the open screen comes to the front the order number is not used, and the screen stays
    // on the job it was showing.
    if (frmJobRetentions && common::BringFormToFront(frmJobRetentions.data()))
        return;
    common::OpenScreen(frmJobRetentions, {}, [&](TfrmJobRetentions &f) { f.openOn(OrderNumber); });
}

void RegisterJobRetentionScreens()
{
    // Called without arguments it passes an empty order number, which openOn ignores.
    core::RegisterOpenRoutine(QStringLiteral("ShowJobRetentions"), [](const QVariantList &args) {
        ShowJobRetentions(args.value(0).toString());
        return QVariant();
    });
}

} // namespace jobs
