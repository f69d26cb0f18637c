/*
 * Lists the jobs that have something left to invoice up to a chosen date, and lets the user tick a
 * job's single entries as approved for invoicing when the company works with approvals. BuildList
 * reads a grouped query into a memory table that feeds the List page; turning to the Detail page
 * goes through pageLeaving to openDetail, which opens either the job's schedule stages or its
 * actual entries, by the invoice style. Ticks are posted before the page, the date or the job
 * changes, and a posted tick makes the list load again when the List page comes back. The date
 * last loaded, the job opened on the Detail page and the approval rule are the state these steps
 * share.
 */
#include "jobs/frmjobpendinginvoices.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenfilters.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/dialogeditors.h"
#include "documents/jobvalues.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace jobs {

namespace {

// The one instance of the screen. A QPointer turns null by itself when the form is deleted, so the
// next opening does not meet a dangling pointer.
QPointer<TfrmJobPendingInvoices> frmJobPendingInvoices;

const QString kApproved = QStringLiteral("LINEAPPROVED");
const QString kKey = QStringLiteral("SYSUNIQUEID");
// The invoice style whose jobs show schedule stages on the Detail page; a job of another style, or
// with none, shows its actual entries.
const QString kPendingFromSchedule = QStringLiteral("From Schedule");

// The view's rows up to the date, one per job. The user's standing
// conditions name the view's columns and narrow its rows before they are
// grouped.
const QString kPendingListSql = QStringLiteral(
    "select ORDERNUMBER, avg(ORIGINALORDERAMOUNT) as ORDERVALUE, avg(INVOICEDNETTAMOUNT) as INVOICEDTODATE, "
    "sum(PENDINGVALUE) as PENDINGVALUE, INVOICESTYLE, ORDERDESCRIPTION, CUSTOMER, BILLINGCUSTOMER, "
    "sum(APPROVEDCHARGEABLE) as APPROVEDCHARGEABLE, sum(APPROVEDNONCHARGEABLE) as APPROVEDNONCHARGEABLE, "
    "sum(UNAPPROVEDCHARGEABLE) as UNAPPROVEDCHARGEABLE, sum(UNAPPROVEDNONCHARGEABLE) as UNAPPROVEDNONCHARGEABLE, "
    "ORDERDATE, SITENAME from PENDINGINVOICE_VIEW where ACTUALDATE <= :UPTO "
    "group by ORDERNUMBER, INVOICESTYLE, ORDERDESCRIPTION, CUSTOMER, BILLINGCUSTOMER, ORDERDATE, SITENAME "
    "order by ORDERNUMBER");

// Stages that carry no invoice number yet. The trim and coalesce make a null number and one of
// blanks count alike as not invoiced.
const QString kScheduleSql = QStringLiteral(
    "select SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, LINEAPPROVED, PLANNEDDATE, PLANNEDPERCENTAGE, PLANNEDNETTVALUE "
    "from JOBINVOICESCHEDULE where ORDERNUMBER = :ORDERNUMBER and coalesce(trim(INVOICENUMBER), '') = '' "
    "and PLANNEDDATE <= :UPTO order by SEQUENCENO, SYSUNIQUEID");

// What is left of an entry is its actual less its invoiced quantity, null counting as 0: 10 issued
// with 4 invoiced shows 6, and 10 with 10 drops out. The test is "not zero", so an entry with a
// negative remainder, such as a return of -2, is listed too. Quantities and prices with the prefix
// L belong to the job line and repeat on each of its entries.
const QString kActualEntriesSql = QStringLiteral(
    "select A.SYSUNIQUEID, A.ORDERNUMBER, A.LINEAPPROVED, A.CODETYPE, A.LINECODE, L.ORDERQTY, "
    "coalesce(A.ACTUALQTY, 0) - coalesce(A.INVOICEDQTY, 0) as TOBEINVOICEDQTY, L.TOTALINVOICEDQTY, A.TASKNAME, "
    "A.ACTUALDATE, L.LINENUMBER, A.ACTUALUNIT, A.CHARGESTYLE, L.ORDERUNITPRICE, L.LINEDESCRIPTION, L.LINENOTES, "
    "A.EMPLOYEENAME, A.ISSUESOURCE, A.RECEIPTNUMBER from JOBLINESACTUALS A "
    "join JOBLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where A.ORDERNUMBER = :ORDERNUMBER "
    "and A.ACTUALDATE <= :UPTO and coalesce(A.ACTUALQTY, 0) - coalesce(A.INVOICEDQTY, 0) <> 0 "
    "order by L.LINENUMBER, A.ACTUALDATE, A.SYSUNIQUEID");

// One column of the list. The meaning of size depends on type: the length for text, the number of
// decimals for a numeric field, and 0 for the date.
struct PendingListField {
    const char *field;   // the list's field
    const char *column;  // the grouped view's column
    db::FieldType type;
    int size;
    const char *caption;
    int width;
    bool approval;       // one of the four values shown only under approvals
};

// This table drives the memory table's fields, the grid's columns, the copying in BuildList and
// the hiding by approvals. A new entry needs its column in kPendingListSql as well, because
// BuildList looks it up there by name.
const PendingListField kListFields[] = {
    {"OrderNumber", "ORDERNUMBER", db::FieldType::VarChar, 15, "Order No", 65, false},
    {"OrderValue", "ORDERVALUE", db::FieldType::Numeric, 2, "Order Value", 85, false},
    {"InvoicedToDate", "INVOICEDTODATE", db::FieldType::Numeric, 2, "Invoiced ToDate", 85, false},
    {"PendingValue", "PENDINGVALUE", db::FieldType::Numeric, 2, "Pending Value", 85, false},
    {"InvoiceStyle", "INVOICESTYLE", db::FieldType::VarChar, 30, "Invoice Style", 110, false},
    {"OrderDescription", "ORDERDESCRIPTION", db::FieldType::VarChar, 100, "Order Description", 170, false},
    {"Customer", "CUSTOMER", db::FieldType::VarChar, 50, "Customer", 110, false},
    {"BillingCustomer", "BILLINGCUSTOMER", db::FieldType::VarChar, 50, "Billing Customer", 110, false},
    {"ApprovedChargeable", "APPROVEDCHARGEABLE", db::FieldType::Numeric, 2, "Approved Val (Charge)", 85, true},
    {"ApprovedNonChargeable", "APPROVEDNONCHARGEABLE", db::FieldType::Numeric, 2, "Approved Val (Non-Charge)", 85,
     true},
    {"UnApprovedChargeable", "UNAPPROVEDCHARGEABLE", db::FieldType::Numeric, 2, "Un-Approved Val (Charge)", 85, true},
    {"UnApprovedNonChargeable", "UNAPPROVEDNONCHARGEABLE", db::FieldType::Numeric, 2, "Un-Approved Val (Non-Charge)",
     100, true},
    {"OrderDate", "ORDERDATE", db::FieldType::Date, 0, "Order Date", 80, false},
    {"Sitename", "SITENAME", db::FieldType::VarChar, 50, "Site", 90, false},
};

// One column of a detail grid. The same tables also give the fields that a post must leave alone,
// so a column added to a grid is kept out of the update without further work.
struct PendingDetailColumn {
    const char *field;
    const char *caption;
    int width;
};

const PendingDetailColumn kScheduleColumns[] = {
    {"LINEAPPROVED", "Approved for Invoicing", 90}, {"PLANNEDDATE", "Planned Date", 90},
    {"PLANNEDPERCENTAGE", "Planned %", 75},           {"PLANNEDNETTVALUE", "Planned Value", 100}};

// ORDERQTY, TOTALINVOICEDQTY, LINENUMBER, ORDERUNITPRICE, LINEDESCRIPTION and LINENOTES come from
// the joined JOBLINES, and TOBEINVOICEDQTY is computed; none of them is a column to be written to
// the updated table from here.
const PendingDetailColumn kActualColumns[] = {
    {"LINEAPPROVED", "Approved for Invoicing", 90}, {"CODETYPE", "Line Type", 95},
    {"LINECODE", "Code", 80},                       {"ORDERQTY", "Order Qty", 65},
    {"TOBEINVOICEDQTY", "To Be Invoiced Qty", 90},  {"TOTALINVOICEDQTY", "Invoiced Qty", 65},
    {"TASKNAME", "Task", 70},                       {"ACTUALDATE", "Actual Date", 85},
    {"LINENUMBER", "Line No", 50},                  {"ACTUALUNIT", "Unit", 45},
    {"CHARGESTYLE", "Charge Style", 80},            {"ORDERUNITPRICE", "Unit Price", 70},
    {"LINEDESCRIPTION", "Description", 120},        {"LINENOTES", "Line Notes", 100},
    {"EMPLOYEENAME", "Employee", 85},               {"ISSUESOURCE", "Issue Source", 60},
    {"RECEIPTNUMBER", "Issue No", 65}};

// Every field of the select but the key and the tick: a post writes the
// tick alone.
template <size_t N>
QStringList pendingReadOnlyFields(const PendingDetailColumn (&Columns)[N], QStringList Extra)
{
    // Extra brings the fields that are selected but have no grid column. For the schedule the
    // result is ORDERNUMBER, SEQUENCENO, PLANNEDDATE, PLANNEDPERCENTAGE and PLANNEDNETTVALUE.
    for (const PendingDetailColumn &c : Columns)
        if (QLatin1String(c.field) != kApproved)
            Extra << QLatin1String(c.field);
    return Extra;
}

// Builds a detail grid from its column table. The view is returned and the grid handed back
// through Grid, because openDetail shows and hides the whole grid while applyApprovalRule works on
// the view's columns.
template <size_t N>
ui::TGridDBTableView *pendingDetailGrid(QWidget *Parent, const QString &GridName, const QString &ViewName,
                                        db::SqlDataSet *Rows, const PendingDetailColumn (&Columns)[N],
                                        ui::TGrid *&Grid)
{
    Grid = new ui::TGrid(GridName, Parent);
    ui::TGridDBTableView *view = Grid->addTableView(ViewName);
    view->gridMode = false;
    view->columnFiltering = false;
    view->columnSorting = false;
    view->setDataSet(Rows);
    for (const PendingDetailColumn &c : Columns) {
        ui::TGridColumn *column = view->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        const bool tick = QLatin1String(c.field) == kApproved;
        // The tick is left writable here; applyApprovalRule locks it as well when the company has
        // no approvals.
        column->readOnly = !tick;
        if (tick)
            column->properties.kind = ui::EditorKind::CheckBox;
    }
    view->wrapHeaderCaptions();
    return view;
}

// The date box, telling the screen when the user types a new date.
class TPendingUpToEdit : public ui::TTypedDateTimeEdit {
public:
    // Typed is called at each change of the text by the user, before the date is finished, so it
    // should do no more than light work; the screen only shows its Refresh button from it.
    TPendingUpToEdit(QWidget *Parent, std::function<void()> Typed)
        : ui::TTypedDateTimeEdit(QMetaType::QDate, Parent), m_typed(std::move(Typed))
    {
        setObjectName(QStringLiteral("dteUpTo"));
    }

protected:
    void textTyped() override { m_typed(); }

private:
    std::function<void()> m_typed;
};

} // namespace

// The order of building matters: declare comes first because the pages need pcMaster and the
// buttons MasterActions, and the data sets come before the pages because the grids are bound to
// them while they are built.
TfrmJobPendingInvoices::TfrmJobPendingInvoices(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmJobPendingInvoices"), QStringLiteral("Job Pending Invoices"), parent)
{
    // The screen lays its pages out itself; the declaration gives it the
    // company's data context, its record actions and its page control.
    declare(ui::ScreenDeclaration{}, common::companyScreenContext());
    resize(1280, 680);

    tblList_ = new db::MemTable(this);
    tblList_->setObjectName(QStringLiteral("tblList_"));
    // A numeric field gets 18 digits with size as its decimals, so OrderValue becomes 18 with 2; a
    // text field such as Customer becomes 50 with 0.
    for (const PendingListField &f : kListFields)
        tblList_->addField(QLatin1String(f.field), f.type, f.type == db::FieldType::Numeric ? 18 : f.size,
                           f.type == db::FieldType::Numeric ? f.size : 0);
    tblList_->open();

    // No update table is named, since BuildList only copies these rows into tblList_ and closes
    // the query again.
    ui::DataSetDecl list;
    list.selectSql = kPendingListSql;
    list.keyFields = {QStringLiteral("ORDERNUMBER")};
    list.keyGenerator.clear();
    list.fetchSize = 0;
    qryPendingList_ = addDataSet(QStringLiteral("qryPendingList_"), list);

    // The rows of a job that may be ticked, read whole.
    const auto tickRows = [this](const char *Name, const QString &Sql, const char *Table, const QStringList &Fixed) {
        ui::DataSetDecl rows;
        rows.selectSql = Sql;
        // The update table is named because the select of the actual entries joins two tables, and
        // a tick belongs to JOBLINESACTUALS alone.
        rows.updateTable = QLatin1String(Table);
        rows.keyGenerator.clear();
        rows.readOnlyFields = Fixed;
        rows.fetchSize = 0;
        return addDataSet(QLatin1String(Name), rows);
    };
    qrySchedule_ = tickRows("qrySchedule_", kScheduleSql, "JOBINVOICESCHEDULE",
                            pendingReadOnlyFields(kScheduleColumns, {QStringLiteral("ORDERNUMBER"),
                                                                      QStringLiteral("SEQUENCENO")}));
    qryActualEntries_ = tickRows("qryActualEntries_", kActualEntriesSql, "JOBLINESACTUALS",
                                 pendingReadOnlyFields(kActualColumns, {QStringLiteral("ORDERNUMBER")}));

    for (db::SqlDataSet *rows : {qrySchedule_, qryActualEntries_}) {
        // Rows are never added or removed here, and nothing is ticked
        // unless the company asks for approvals.
        rows->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
        rows->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
        // The rule is looked up at the moment of the edit, so the value that FormShow reads later
        // takes effect without setting the handler again.
        rows->beforeEdit = [this](db::DataSet &) {
            if (!m_approvals)
                throw db::Abort();
        };
        // ApproveAllLines posts through the same data sets, so its ticks are noted here too;
        // listShownAgain then reloads the list once, however many ticks were posted.
        rows->afterPost = [this](db::DataSet &) { m_tickChanged = true; };
        watchPendingChanges(rows);
        followActionDataSet(rows);
    }

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    buildTop(top);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, top);
    buildListPage();
    buildDetailPage();
    buildRelated();
    // Connected after the pages exist, because adding the first tab already emits currentChanged.
    // The actions are worked out on both pages, since the rows they act on depend on the page
    // shown.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsList)
            core::RunHandler([this] { listShownAgain(); });
        updateActions();
    });
    updateActions();
}

void TfrmJobPendingInvoices::buildTop(QWidget *Strip)
{
    auto *row = new QHBoxLayout(Strip);
    row->setContentsMargins(4, 4, 4, 4);
    lblUpTo = new QLabel(QStringLiteral("Display Pending Invoice Requirements up to:"), Strip);
    lblUpTo->setObjectName(QStringLiteral("lblUpTo"));
    row->addWidget(lblUpTo);
    // Typing and the dateChanged signal below both only offer the Refresh button; the list itself
    // is loaded when the editing is finished or the button is pressed.
    dteUpTo = new TPendingUpToEdit(Strip, [this] { upToTyped(); });
    dteUpTo->setMinimumWidth(110);
    lblUpTo->setBuddy(dteUpTo);
    row->addWidget(dteUpTo);
    btnRefresh = new QPushButton(QStringLiteral("Refresh"), Strip);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setVisible(false);
    row->addWidget(btnRefresh);
    row->addSpacing(12);

    auto *strip = new ui::TActionStrip(Strip, Qt::Horizontal);
    strip->addRecordButtons(MasterActions);
    acApproveAll = MasterActions->add(QStringLiteral("acApproveAll"), QStringLiteral("Jobs"),
                                      QStringLiteral("Approve All Lines"));
    acApproveAll->setHandler([this] { core::RunHandler([this] { ApproveAllLines(true); }); });
    acUnApproveAll = MasterActions->add(QStringLiteral("acUnApproveAll"), QStringLiteral("Jobs"),
                                        QStringLiteral("Un-Approve All Lines"));
    acUnApproveAll->setHandler([this] { core::RunHandler([this] { ApproveAllLines(false); }); });
    btnApproveAll = strip->addActionButton(acApproveAll, QStringLiteral("btnApproveAll"));
    btnUnApproveAll = strip->addActionButton(acUnApproveAll, QStringLiteral("btnUnApproveAll"));
    btnRelated = common::MakeRelatedButton(Strip, linksMenu());
    strip->addWidget(btnRelated, true);
    // The company's reports of this screen, for the job current in the list.
    btnReports = common::MakeReportsButton(Strip, this, QStringLiteral("acBTNJobPendingInvoicesReports"),
                                           QStringLiteral("pumnuJobPendingInvoicesReports"),
                                           pumnuJobPendingInvoicesReports);
    strip->addWidget(btnReports, true);
    row->addWidget(strip, 1);

    connect(dteUpTo, &QDateTimeEdit::dateChanged, this, [this] { upToTyped(); });
    connect(dteUpTo, &QDateTimeEdit::editingFinished, this, [this] { core::RunHandler([this] { upToLeft(); }); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            // upTo() gives a valid date in every case, so an empty m_builtFor can't equal it and
            // upToLeft loads the list again even when the date is unchanged.
            m_builtFor = QDate();
            upToLeft();
        });
    });
}

void TfrmJobPendingInvoices::buildListPage()
{
    tsList = new QWidget(pcMaster);
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *page = new QVBoxLayout(tsList);
    page->setContentsMargins(0, 0, 0, 0);
    cxGridList = new ui::TGrid(QStringLiteral("cxGridList"), tsList);
    DBListView = cxGridList->addTableView(QStringLiteral("DBListView"));
    DBListView->gridMode = false;
    // Nothing is edited in the list, which leaves the double click and the Enter key free to open
    // the job.
    DBListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBListView->setDataSet(tblList_);
    for (const PendingListField &f : kListFields) {
        ui::TGridColumn *c = DBListView->addColumn(QLatin1String(f.field), QLatin1String(f.caption), f.width);
        c->readOnly = true;
    }
    // The billing customer is the one a job is invoiced to; the ordering
    // customer stays in the list for a user's own layout.
    DBListView->columnByFieldName(QStringLiteral("Customer"))->setVisible(false);
    DBListView->wrapHeaderCaptions();
    page->addWidget(cxGridList);
    pcMaster->addTab(tsList, QStringLiteral("List"));
    connect(DBListView, &QAbstractItemView::doubleClicked, this, [this] { core::RunHandler([this] { ShowDetail(); }); });
    // Enter reaches eventFilter through this, which opens the job as a double click does.
    DBListView->installEventFilter(this);
}

void TfrmJobPendingInvoices::buildDetailPage()
{
    tsEntry = new QWidget(pcMaster);
    tsEntry->setObjectName(QStringLiteral("tsEntry"));
    auto *page = new QVBoxLayout(tsEntry);
    page->setContentsMargins(2, 2, 2, 2);
    grpDetail = new QGroupBox(tsEntry);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    auto *group = new QVBoxLayout(grpDetail);
    // Both grids are built into the same group box, and openDetail leaves one of them visible;
    // shownDetail relies on that to tell which rows are in use.
    DBScheduleView = pendingDetailGrid(grpDetail, QStringLiteral("cxGridSchedule"), QStringLiteral("DBScheduleView"),
                                       qrySchedule_, kScheduleColumns, cxGridSchedule);
    DBActualsView = pendingDetailGrid(grpDetail, QStringLiteral("cxGridActuals"), QStringLiteral("DBActualsView"),
                                      qryActualEntries_, kActualColumns, cxGridActuals);
    group->addWidget(cxGridSchedule);
    group->addWidget(cxGridActuals);
    page->addWidget(grpDetail);
    pcMaster->addTab(tsEntry, QStringLiteral("Detail"));
}

void TfrmJobPendingInvoices::buildRelated()
{
    // A function and not a value, so that the number is read when a link's arguments are asked for
    // and follows the job current at that time.
    const auto order = [this] { return currentOrderNumber(); };
    const struct {
        const char *action, *caption, *routine;
        std::function<QVariantList()> arguments;
    } links[] = {
        {"acJobOrders", "Job Orders", "ShowJobOrders", [order] { return QVariantList{order()}; }},
        {"acJobNotes", "Job History Notes", "ShowHistoryNotes",
         [order] { return QVariantList{QStringLiteral("Job"), order()}; }},
        {"acInvoiceSchedule", "Job Invoices", "ShowJobInvoices", [order] { return QVariantList{order()}; }},
    };
    for (const auto &l : links)
        // Pending ticks are stored before another screen shows the job.
        common::AddRelatedLink(this, MasterActions, linksMenu(), QLatin1String(l.action), QLatin1String(l.caption),
                               QLatin1String(l.routine), l.arguments,
                               [this] { return postDetails() && !currentOrderNumber().isEmpty(); });
}

// Qt sends a show event at every showing of the window, so m_shownOnce keeps the first loading to
// one run. It is set before FormShow, which means that a failed first loading is not repeated by
// the next showing.
void TfrmJobPendingInvoices::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] { FormShow(); });
}

// The stored layout is restored before the approval rule is applied, otherwise a layout could
// bring back approval columns the company doesn't use. The date is set before BuildList reads it.
void TfrmJobPendingInvoices::FormShow()
{
    core::RunHandler([this] { common::RestoreGridLayout(this, nullptr, nullptr, QString()); });
    m_approvals = core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"), QStringLiteral("PENDINGINVOICEAPPROVALS"));
    applyApprovalRule();
    dteUpTo->setTypedValue(QDate::currentDate());
    // Setting the date may have shown the button through upToTyped, as m_shownOnce is already true
    // here.
    btnRefresh->setVisible(false);
    BuildList();
}

// Shows or hides the four approval values of the list and the tick of both detail grids. It relies
// on m_approvals having been read, so it must run again if that value changes.
void TfrmJobPendingInvoices::applyApprovalRule()
{
    for (const PendingListField &f : kListFields)
        if (f.approval)
            if (ui::TGridColumn *c = DBListView->columnByFieldName(QLatin1String(f.field)))
                c->setVisible(m_approvals);
    for (ui::TGridDBTableView *view : {DBScheduleView, DBActualsView})
        if (ui::TGridColumn *c = view->columnByFieldName(kApproved)) {
            c->setVisible(m_approvals);
            c->readOnly = !m_approvals;
        }
    updateActions();
}

// An empty or invalid date counts as today, so callers can pass the result to a query without
// testing it.
QDate TfrmJobPendingInvoices::upTo() const
{
    const QDate d = documents::DateOf(dteUpTo);
    return d.isValid() ? d : QDate::currentDate();
}

// On the Detail page this is the job whose rows were opened, not whatever row the list stands on;
// elsewhere it is the list's row. The result is empty when the list has no rows, and callers must
// expect that.
QString TfrmJobPendingInvoices::currentOrderNumber() const
{
    if (pcMaster->currentWidget() == tsEntry && !m_detailOrder.isEmpty())
        return m_detailOrder;
    if (!tblList_->isActive() || tblList_->isEmpty())
        return QString();
    return tblList_->fieldByName(QStringLiteral("OrderNumber")).asString();
}

void TfrmJobPendingInvoices::upToTyped()
{
    if (m_shownOnce)
        btnRefresh->setVisible(true);
}

// editingFinished comes on Enter and again when the box loses the focus, so a date already loaded
// is passed over. Pending ticks are posted first because openDetail closes their rows; if that
// fails, m_builtFor keeps the old date and the next leaving of the box tries again.
void TfrmJobPendingInvoices::upToLeft()
{
    const QDate date = upTo();
    if (date == m_builtFor)
        return;
    if (!postDetails())
        return;
    BuildList();
    // The detail shown follows the new date too.
    if (pcMaster->currentWidget() == tsEntry)
        openDetail();
}

// Fills the list for the date in the box and returns to the job that was current. A job with two
// pending rows of 100 and 50, both carrying an order amount of 1000, arrives as one row: the
// pending values are summed to 150, while the order amount is averaged and stays 1000.
void TfrmJobPendingInvoices::BuildList()
{
    const QDate date = upTo();
    const QString current = tblList_->isEmpty() ? QString() : tblList_->fieldByName(QStringLiteral("OrderNumber")).asString();
    qryPendingList_->close();
    qryPendingList_->setParam(QStringLiteral("UPTO"), date);
    // The query is opened here only when the helper reports that it applied no condition of the
    // user; the loop below needs it open in both cases.
    if (!common::ApplyUserScreenCondition(this, *qryPendingList_))
        qryPendingList_->open();
    tblList_->disableControls();
    // Enables the controls again on every way out, also when an exception leaves the loop. Until
    // then the grid does not follow the single appends.
    const struct Restore {
        db::DataSet *table;
        ~Restore() { table->enableControls(); }
    } restore{tblList_};
    // Emptied only after the query has opened, so a query that fails leaves the former list
    // standing.
    tblList_->emptyTable();
    for (qryPendingList_->first(); !qryPendingList_->eof(); qryPendingList_->next()) {
        tblList_->append();
        for (const PendingListField &f : kListFields)
            tblList_->fieldByName(QLatin1String(f.field))
                .setValue(qryPendingList_->fieldByName(QLatin1String(f.column)).value());
        tblList_->post();
    }
    qryPendingList_->close();
    // Noted after the rows are in, so that a load broken off by an error does not count as done
    // for this date.
    m_builtFor = date;
    btnRefresh->setVisible(false);
    // The first row is the fallback when the former job has nothing pending up to the new date.
    tblList_->first();
    if (!current.isEmpty())
        tblList_->locate(QStringLiteral("OrderNumber"), current);
}

// Reads the list's current row, so the list must have one; openDetail tests that first. Blanks
// around the style are ignored, but its case must match.
bool TfrmJobPendingInvoices::scheduleStyle() const
{
    return db::variantText(tblList_->fieldByName(QStringLiteral("InvoiceStyle")).value()).trimmed() == kPendingFromSchedule;
}

// The rows the record actions work on, or null on the List page. isVisibleTo asks whether the grid
// is shown within its group box, so the answer doesn't change when the screen itself is hidden.
db::SqlDataSet *TfrmJobPendingInvoices::shownDetail() const
{
    if (pcMaster->currentWidget() != tsEntry)
        return nullptr;
    return cxGridSchedule->isVisibleTo(grpDetail) ? qrySchedule_ : qryActualEntries_;
}

void TfrmJobPendingInvoices::ShowDetail()
{
    if (!tblList_->isActive() || tblList_->isEmpty())
        return;
    // Turning to the page opens the job's rows (pageLeaving).
    pcMaster->setCurrentWidget(tsEntry);
}

// Opens the rows of the list's current job. After a change of date that can be another job, when
// the former one has left the list. Callers post pending ticks first, as both data sets may be
// closed here.
void TfrmJobPendingInvoices::openDetail()
{
    if (tblList_->isEmpty()) {
        qrySchedule_->close();
        qryActualEntries_->close();
        return;
    }
    m_detailOrder = tblList_->fieldByName(QStringLiteral("OrderNumber")).asString();
    grpDetail->setTitle(QStringLiteral("Order No: ") + m_detailOrder);
    const bool schedule = scheduleStyle();
    cxGridSchedule->setVisible(schedule);
    cxGridActuals->setVisible(!schedule);
    db::SqlDataSet *shown = schedule ? qrySchedule_ : qryActualEntries_;
    db::SqlDataSet *other = schedule ? qryActualEntries_ : qrySchedule_;
    // Closing the other data set leaves no rows of an earlier job open behind the hidden grid.
    other->close();
    shown->close();
    shown->setParam(QStringLiteral("ORDERNUMBER"), m_detailOrder);
    shown->setParam(QStringLiteral("UPTO"), upTo());
    shown->open();
    shown->first();
    updateActions();
}

// Returns true when nothing is left in edit, also when there was nothing to post. Success is
// judged by the row's state after the post: a row still in edit was not stored, and the callers
// then stay where they are.
bool TfrmJobPendingInvoices::postDetails()
{
    bool posted = true;
    for (db::SqlDataSet *rows : {qrySchedule_, qryActualEntries_}) {
        if (!rows->isEditing())
            continue;
        core::RunHandler([&] { common::PostDataSetWithRetry(*rows); });
        posted = posted && !rows->isEditing();
    }
    return posted;
}

// Returning false refuses the turn of the page: from Detail while a tick can't be stored, and to
// Detail while the list is empty. The job's rows are opened here, before the page is used.
bool TfrmJobPendingInvoices::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left == tsEntry)
        return postDetails();
    if (Shown == tsEntry && (!tblList_->isActive() || tblList_->isEmpty()))
        return false;
    if (Shown == tsEntry)
        core::RunHandler([this] { openDetail(); });
    return true;
}

// Forgetting the detail's job makes the list's row count again. The reload is skipped unless a
// tick was posted, and BuildList puts the cursor back on the same job.
void TfrmJobPendingInvoices::listShownAgain()
{
    m_detailOrder.clear();
    // A tick moves the line's value between the approved and un-approved
    // columns: the list shows it again.
    if (!m_tickChanged)
        return;
    m_tickChanged = false;
    BuildList();
}

db::SqlDataSet *TfrmJobPendingInvoices::actionDataSet() const
{
    return shownDetail();
}

// Called from several places, and possibly before buildTop has made the approval actions, hence
// the first test. Save and Cancel follow the edit state of the shown rows; the two approval
// actions need the company's rule and at least one row.
void TfrmJobPendingInvoices::updateActions()
{
    if (!MasterActions || !acApproveAll)
        return;
    db::SqlDataSet *rows = shownDetail();
    const bool editing = rows && rows->isEditing();
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    const bool hasRows = rows && rows->isActive() && !rows->isEmpty();
    for (ui::TAction *a : {acApproveAll, acUnApproveAll}) {
        a->setVisible(m_approvals);
        a->setEnabled(m_approvals && hasRows);
    }
}

void TfrmJobPendingInvoices::acSaveExecute()
{
    if (db::SqlDataSet *rows = shownDetail(); rows && rows->isEditing())
        common::PostDataSetWithRetry(*rows);
}

// Unlike Save, this asks the user before the pending tick is dropped.
void TfrmJobPendingInvoices::acCancelExecute()
{
    if (db::SqlDataSet *rows = shownDetail(); rows && rows->isEditing())
        common::CancelDataSetWithConfirm(*rows);
}

// Sets or clears the tick on all rows of the shown detail, posting them one by one. A tick still
// in edit is posted first, and if that fails nothing else is touched.
void TfrmJobPendingInvoices::ApproveAllLines(bool Approve)
{
    db::SqlDataSet *rows = shownDetail();
    if (!m_approvals || !rows || !rows->isActive() || rows->isEmpty())
        return;
    if (!postDetails())
        return;
    const QVariant current = rows->fieldByName(kKey).value();
    const bool actuals = rows == qryActualEntries_;
    const QString order = m_detailOrder;
    // The job's figures are worked out once, after every entry is written.
    if (actuals)
        documents::BlockJobRecalculation(order);
    // Destroyed after Restore below, since locals go in reverse order: the grid is enabled first,
    // then the recalculation released. The release runs inside RunHandler because an exception
    // leaving a destructor would end the program.
    const struct Release {
        bool actuals;
        QString order;
        ~Release()
        {
            if (actuals)
                core::RunHandler([this] { documents::UnblockJobRecalculation(order); });
        }
    } release{actuals, order};
    rows->disableControls();
    const struct Restore {
        db::DataSet *rows;
        ~Restore() { rows->enableControls(); }
    } restore{rows};
    for (rows->first(); !rows->eof(); rows->next()) {
        // Rows already in the wanted state are not written: with 5 entries of which 2 are
        // approved, approving all posts 3.
        if (rows->fieldByName(kApproved).asBool() == Approve)
            continue;
        rows->edit();
        rows->fieldByName(kApproved).setValue(Approve ? 1 : 0);
        common::PostDataSetWithRetry(*rows);
        // A post that did not go through stops the run on that row, leaving the cursor there; the
        // rows before it stay written.
        if (rows->isEditing())
            return;
    }
    rows->locate(kKey, current);
}

// Key_Return is the main key and Key_Enter the one on the number pad. Returning true keeps the key
// from the grid; other keys go on to the base class.
bool TfrmJobPendingInvoices::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBListView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            core::RunHandler([this] { ShowDetail(); });
            return true;
        }
    }
    return ui::TScreenForm::eventFilter(watched, event);
}

void ShowJobPendingInvoices()
{
    common::OpenScreen(frmJobPendingInvoices);
}

// Makes the screen available to callers that open it by its routine name. Arguments are ignored
// and the result is an empty QVariant.
void RegisterJobPendingInvoiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowJobPendingInvoices"), [](const QVariantList &) {
        ShowJobPendingInvoices();
        return QVariant();
    });
}

} // namespace jobs
