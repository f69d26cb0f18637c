/*
 * Builds the project master screen from a declarative spec and adds what the spec cannot express:
 * a drop-down address panel, a checked parent project editor and two lists of linked jobs and
 * direct invoices. The shared TRecordScreen is constructed from projectsSpec first; the build
 * methods then find its components by name and extend them. Record changes and page changes both
 * lead to readLinkedRows, which uses the remembered project name to avoid needless reads. Changes
 * to the project's party pass through fieldChanged, which a flag protects from calling itself.
 */
#include "jobs/frmprojects.h"

#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "jobs/jobservices.h"
#include "jobs/projectrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;
using K = ui::FieldKind;

// Becomes null when the screen is deleted, so OpenProjectsScreen answers null then and not a stale
// address.
QPointer<TfrmProjects> frmProjects;

const QString kProjectsName = QStringLiteral("PROJECTNAME");
const QString kProjectsFor = QStringLiteral("PROJECTFOR");
const QString kProjectsParty = QStringLiteral("CUSTOMERORCOMPANY");
const QString kParentEditor = QStringLiteral("ProjectParentProject");
// Carries the names of the entry dataset and its party column as text, so renaming either has to
// be followed here by hand; the compiler will not notice.
const QString kContactParam = QStringLiteral("DS;qryMasterEntry_;CUSTOMERORCOMPANY");

// Read-only unless told otherwise, because nearly all these figures are shown and not typed. Of
// the figures on the screen, just the budget's income and costs pass false.
FieldSpec projectFigure(const char *name, const char *field, const char *caption, bool readOnly = true)
{
    FieldSpec f = editField(QLatin1String(name), QLatin1String(field), QLatin1String(caption));
    f.readOnly = readOnly;
    return f;
}

// The phone, fax, contact and address of the project's site, dropped down
// under their button.
const GroupSpec kAddressDetails{.name = "pnlAddressDetails", .fields = {
    editField("edtProjectPhone", "PROJECTPHONE", "Phone", 30),
    editField("edtProjectFax", "PROJECTFAX", "Fax", 30),
    wholeRow(lookupField("edtProjectContact", "PROJECTCONTACT", "Contact", 3001, kContactParam)),
    wholeRow(editField("edtProjectAddress1", "PROJECTADDRESS1", "Address", 50)),
    wholeRow(editField("edtProjectAddress2", "PROJECTADDRESS2", "", 50)),
    wholeRow(editField("edtProjectAddress3", "PROJECTADDRESS3", "", 50)),
    editField("edtProjectPostalCode", "PROJECTPOSTALCODE", "Code", 20),
    editField("edtProjectState", "PROJECTSTATE", "State", 30),
    editField("edtProjectCity", "PROJECTCITY", "City", 30),
    editField("edtProjectCountry", "PROJECTCOUNTRY", "Country", 30)}};

// A lookup whose list follows what the project is for.
EnablingRule lookupFollowsProjectFor(const char *target, int (*lookup)(const QString &))
{
    // The predicate yields true for a company project, and apply turns that into the matching
    // lookup number on the target's tag. Any other value of PROJECTFOR, a blank included, takes
    // the customer's lookup.
    return {.targets = {QLatin1String(target)},
            .effect = RuleEffect::Apply,
            .fields = {kProjectsFor},
            .predicate = [](db::DataSet &d) { return d.fieldByName(kProjectsFor).asString() == kProjectForCompany; },
            .withoutRecord = false,
            .apply = [lookup](QObject *t, bool company) {
                // The cast skips a target that is not a button edit, or is null.
                if (auto *edit = qobject_cast<TButtonEdit *>(t))
                    edit->setTag(lookup(company ? kProjectForCompany : kProjectForCustomer));
            }};
}

// The owner's kind comes first and its code second, the argument order shared by the document,
// image and note links below.
QVariantList ownedByProject(const QString &code)
{
    return {QStringLiteral("Project"), code};
}

} // namespace

common::RecordScreenSpec TfrmProjects::projectsSpec()
{
    common::RecordScreenSpec s{.formName = "frmProjects", .caption = "Projects"};
    // The list reads only the columns it shows plus SYSUNIQUEID, which the entry select below
    // needs to fetch the full record.
    s.list = common::MasterList(QStringLiteral("PROJECTMASTER"),
                                QStringLiteral("select SYSUNIQUEID, PROJECTNAME, PROJECTDESCRIPTION, PROJECTTYPE, "
                                               "PROJECTFOR, CUSTOMERORCOMPANY, PROJECTSTATUS from PROJECTMASTER "
                                               "order by PROJECTNAME"),
                                {{"PROJECTNAME", "Project Name", 140},
                                 {"PROJECTDESCRIPTION", "Description", 240},
                                 {"PROJECTTYPE", "Type", 120},
                                 {"PROJECTFOR", "Project For", 90},
                                 {"CUSTOMERORCOMPANY", "Name", 200}});
    // The gross profits of the budget, the jobs' plan and their actuals.
    s.list.entry.selectSql = QStringLiteral(
        "select P.*, P.BUDGETINCOME - P.BUDGETCOSTS as GPBUDGET, P.JOBPLANNEDINCOME - P.JOBPLANNEDCOSTS as GPORDER, "
        "P.JOBACTUALINCOME - P.JOBACTUALCOSTS as GPACTUAL from PROJECTMASTER P where P.SYSUNIQUEID=:SYSUNIQUEID");
    // These three are computed in the select and are not columns of the table, so they must stay
    // out of what is written back. With an income of 1000 and costs of 600, GPBUDGET reads 400; if
    // either side is null, the difference is null too.
    s.list.entry.readOnlyFields = {QStringLiteral("GPBUDGET"), QStringLiteral("GPORDER"), QStringLiteral("GPACTUAL")};
    // Without coalesce a project with no status would compare as null, fail the condition and
    // vanish from the list although it is not closed.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Closed Projects"),
                                     QStringLiteral("coalesce(PROJECTSTATUS, '') <> 'Closed'"));
    // The names given here are the keys by which the build methods find their components, so a
    // renamed page or field has to be renamed there as well. The two linked pages are declared
    // without fields because buildLinkedLists puts a grid on each. The button for address details
    // stands in the header, while the fields it reveals live in kAddressDetails.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 4, .fields = {
                {.name = "edtProjectName", .field = "PROJECTNAME", .caption = "Project Name", .maxLength = 30,
                 .required = true},
                comboField("cbxProjectStatus", "PROJECTSTATUS", "Status", "PROJECT_STATUS"),
                wholeRow(editField("edtProjectDescription", "PROJECTDESCRIPTION", "Description", 50)),
                lookupField("edtProjectType", "PROJECTTYPE", "Project Type", 1079),
                lookupField("edtProjectLeader", "PROJECTLEADER", "Project Leader", 1040),
                comboField("cbxProjectFor", "PROJECTFOR", "Project For", "PROJECT_FOR"),
                lookupField("edtCustomerOrCompany", "CUSTOMERORCOMPANY", "Name", 1015),
                editField("edtProjectEmail", "PROJECTEMAIL", "E-Mail", 100),
                buttonField("btnAddressDetails", QStringLiteral("Additional Address && Contact Details")),
                {.name = "edtParentProject", .field = "PARENTPROJECT", .kind = K::Lookup, .caption = "Parent Project",
                 .maxLength = 30},
                onNewRow(fieldOf(K::Date, "edtBudgetStartDate", "BUDGETSTARTDATE", "Project Dates")),
                fieldOf(K::Date, "edtBudgetEndDate", "BUDGETENDDATE", "To"),
                {.name = "edtJobStartDate", .field = "JOBSTARTDATE", .kind = K::Date, .caption = "Dates From Jobs",
                 .readOnly = true},
                {.name = "edtJobEndDate", .field = "JOBENDDATE", .kind = K::Date, .caption = "To", .readOnly = true}}},
            // One figure with its costs and margin a row: reflowed by pairs,
            // a "Costs" or "Margin %" would stand beside another figure's.
            {.name = "grpFinancials", .caption = "Financials", .columns = 3, .fields = {
                projectFigure("edtBudgetIncome", "BUDGETINCOME", "Project Budget", false),
                projectFigure("edtBudgetCosts", "BUDGETCOSTS", "Costs", false),
                projectFigure("edtBudgetMargin", "PROJECTBUDGETMARGIN", "Margin %"),
                projectFigure("edtPlannedIncome", "PROJECTPLANNEDINCOME", "Order Planned"),
                projectFigure("edtPlannedCosts", "PROJECTPLANNEDCOSTS", "Costs"),
                projectFigure("edtPlannedMargin", "PROJECTPLANNEDMARGIN", "Margin %"),
                projectFigure("edtActualIncome", "PROJECTACTUALINCOME", "Invoiced To Date"),
                projectFigure("edtInvoicedCost", "PROJECTINVOICEDCOST", "Cost"),
                projectFigure("edtActualMargin", "PROJECTACTUALMARGIN", "Margin %"),
                projectFigure("edtProjectedPrice", "PROJECTPROJECTEDPRICE", "Projected (Est)"),
                projectFigure("edtProjectedCosts", "PROJECTPROJECTEDCOSTS", "Costs"),
                projectFigure("edtProjectedMargin", "PROJECTPROJECTEDMARGIN", "Margin %"),
                projectFigure("edtIncomeVariance", "PROJECTPROPLANINCOMEPERCENT", "Variance %"),
                projectFigure("edtCostVariance", "PROJECTPROPLANCOSTPERCENT", "Variance %"),
                projectFigure("edtCurrentWIPValue", "CURRENTWIPVALUE", "Current Work in Progress Valuation"),
                projectFigure("edtGPBudget", "GPBUDGET", "Budget Gross Profit"),
                projectFigure("edtGPOrder", "GPORDER", "Order Gross Profit"),
                projectFigure("edtGPActual", "GPACTUAL", "Actual Gross Profit")}}}},
        {.name = "tsLinkedJobs", .caption = "Linked Job Orders", .tabs = "pcDetails"},
        {.name = "tsLinkedDI", .caption = "Linked Direct Invoices", .tabs = "pcDetails"},
        {.name = "tsSiteInformation", .caption = "Site Information", .tabs = "pcDetails", .groups = {{.fields = {
            fieldOf(K::Memo, "memProjectSiteDetails", "PROJECTSITEDETAILS")}}}},
        {.name = "tsProjectNotes", .caption = "Project Notes", .tabs = "pcDetails", .groups = {{.fields = {
            fieldOf(K::Memo, "memProjectNotes", "PROJECTNOTES")}}}},
        {.name = "tsProjectProgress", .caption = "Project Progress", .tabs = "pcDetails", .groups = {
            {.name = "grpCostProgress", .caption = "Costs", .fields = {
                projectFigure("edtActualCosts", "PROJECTACTUALCOSTS", "Actual"),
                projectFigure("edtRemainingCosts", "PROJECTREMAININGCOSTS", "Remaining"),
                projectFigure("edtActualPlanCostPercent", "PROJECTACTPLANCOSTPERCENT", "Actual % of Planned"),
                projectFigure("edtCostEstimatedPercent", "COSTESTIMATEDPERCENT", "Estimated Completion %"),
                projectFigure("edtCostCompletionComment", "COSTCOMPLETIONCOMMENT", "Comment")}},
            {.name = "grpTimeProgress", .caption = "Hours", .fields = {
                projectFigure("edtPlannedTime", "PROJECTPLANNEDTIME", "Planned"),
                projectFigure("edtActualTime", "PROJECTACTUALTIME", "Actual"),
                projectFigure("edtRemainingTime", "PROJECTREMAININGTIME", "Remaining"),
                projectFigure("edtActualPlanTimePercent", "PROJECTACTPLANTIMEPERCENT", "Actual % of Planned"),
                projectFigure("edtProjectedTime", "PROJECTPROJECTEDTIME", "Projected"),
                projectFigure("edtProjectedPlanTimePercent", "PROJECTPROPLANTIMEPERCENT", "Projected % of Planned"),
                projectFigure("edtTimeEstimatedPercent", "TIMEESTIMATEDPERCENT", "Estimated Completion %"),
                projectFigure("edtTimeCompletionComment", "TIMECOMPLETIONCOMMENT", "Comment")},
             .besidePrevious = true}}},
        {.name = "tsAdditionalFields", .caption = "Additional Fields", .tabs = "pcDetails", .groups = {{.fields = {
            fieldOf(K::AdditionalFields, "cvAdditionalFields", QString())}}}}}};
    s.codeField = kProjectsName;
    s.additionalModule = QStringLiteral("Projects");
    s.storeName = QStringLiteral("Projects");
    s.reportsAction = QStringLiteral("acBTNProjectsReports");
    s.reportsMenu = QStringLiteral("pumnuProjectsReports");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    // Beside the header from 841 pixels; the header keeps 682 of them.
    s.wideWidth = 840;
    s.mainColumnWidth = 682;
    // Links with a routine receive the project's code, directly or through ownedByProject; the
    // image link appends a third argument, 0. The last two give nothing but an action name.
    s.links = {
        common::OpenLink("acProjectBudgets", "Project Budgets", "ShowProjectBudgets"),
        common::OpenLink("acProjectProperties", "Project Properties", "ShowProjectProperties"),
        common::OpenLink("acProjectDocuments", "Project Documents", "ViewDocuments", ownedByProject),
        common::OpenLink("acProjectImages", "Project Images", "ViewImages",
                         [](const QString &c) { return ownedByProject(c) << 0; }),
        common::OpenLink("acProjectNotes", "Project History Notes", "ShowHistoryNotes", ownedByProject),
        {.action = "acJobOrders"},
        {.action = "acProjectTypes"}};
    // Gives a new project its starting values, so PROJECTFOR already holds a word the lookup rules
    // can decide by.
    s.defaults = [](db::DataSet &e, const QString &code) {
        e.fieldByName(QStringLiteral("PROJECTSTATUS")).setValue(QStringLiteral("Open"));
        e.fieldByName(kProjectsFor).setValue(kProjectForCustomer);
        // The folder of the name as it stands when the project is added.
        common::ForceDocumentFolder(QStringLiteral("Project"), code);
    };
    // The name is the key by which linked rows, budgets and documents are found, so it can be
    // typed only until the project is first saved. The other two rules keep the party and contact
    // lookups in step with PROJECTFOR.
    s.rules = {enabledWhileNew({"edtProjectName"}), lookupFollowsProjectFor("edtCustomerOrCompany", ProjectNameLookup),
               lookupFollowsProjectFor("edtProjectContact", ProjectContactLookup)};
    return s;
}

// The base class builds the form from the spec before this body runs, which is what lets the build
// methods look components up by name.
TfrmProjects::TfrmProjects(QWidget *parent) : TRecordScreen(projectsSpec(), parent)
{
    resize(1100, 720);
    buildAddressPanel();
    buildParentEditor();
    buildLinkedLists();
    actionStrip()->addCloseButton();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // What the jobs and invoices did meanwhile shows on coming back.
        if (pcMaster->currentWidget() == tsEntry) {
            // Forgetting the name makes it differ from the shown project's, so the guard in
            // readLinkedRows lets a fresh read through.
            m_linkedFor.clear();
            focusEntry();
        }
        core::RunHandler([this] { readLinkedRows(); });
    });
}

TfrmProjects::~TfrmProjects()
{
    // The registry was given a plain pointer to an item this screen owns. It has to be taken off
    // here, while the item still exists, as the unique_ptr frees it once this body ends.
    if (m_parentEditor)
        ui::unregisterButtonEditorItem(m_parentEditor.get());
}

QString TfrmProjects::projectName() const
{
    return common::EntryText(qryMasterEntry_, kProjectsName);
}

void TfrmProjects::buildAddressPanel()
{
    // Parented to the screen, which therefore deletes it; hiding and showing never destroys the
    // fields inside.
    pnlAddressDetails = new ui::TPopupPanel(kAddressDetails.name, this);
    builder().fillGroup(kAddressDetails, pnlAddressDetails);
    btnAddressDetails = component<QPushButton>(QStringLiteral("btnAddressDetails"));
    connect(btnAddressDetails, &QPushButton::clicked, this, [this] { pnlAddressDetails->toggle(btnAddressDetails); });
    // The contact editor comes into being only with fillGroup above, after the base constructor
    // has run. Applying the rules again lets the one that targets edtProjectContact reach it.
    rules()->apply();
}

void TfrmProjects::buildParentEditor()
{
    m_parentEditor = std::make_unique<ui::ButtonEditorItem>();
    // The address of this screen makes the name its own. The callbacks below capture this, so an
    // item shared by two screens would act on the wrong one's record.
    m_parentEditor->name = kParentEditor + QString::number(quintptr(this));
    // One button with an empty caption; an empty list would describe no button at all.
    m_parentEditor->buttonCaptions = QStringList{QString()};
    m_parentEditor->buttonClick = [this](ui::TButtonEdit &, int) { core::RunHandler([this] { chooseParentProject(); }); };
    // A typed parent must be another project that exists (closed or not);
    // it is kept as the project is spelt.
    m_parentEditor->validate = [this](ui::TButtonEdit &, QString &Display, QString &Error) {
        // The result true means refused. It starts as false and changes only when
        // CheckParentProject returns a message, which then travels back in Error. The project's
        // own name is passed along so that it can be told from the typed parent.
        bool refused = false;
        core::RunHandler([&] {
            Error = CheckParentProject(projectName(), Display);
            refused = !Error.isEmpty();
        });
        return refused;
    };
    // Ownership stays with m_parentEditor; the destructor takes the item off again.
    ui::registerButtonEditorItem(m_parentEditor.get());
    edtParentProject = component<ui::TButtonEdit>(QStringLiteral("edtParentProject"));
    if (edtParentProject) {
        // The captions and the tag the edit got from the form are cleared before it takes this
        // screen's item by name, so the item's own button and check serve the parent project.
        edtParentProject->buttonCaptions.clear();
        edtParentProject->setTag(0);
        edtParentProject->setRepositoryItem(m_parentEditor->name);
        edtParentProject->pressF3 = true;
    }
}

void TfrmProjects::chooseParentProject()
{
    QString chosen;
    // The column names, the T and F flags and the captions are parallel lists of five entries, so
    // a column added to one needs its place in the others. SYSUNIQUEID is the one flagged F. The
    // current project's name is bound as PROJECTNAME for the pick condition.
    common::LookupRecord(QStringLiteral("PROJECTMASTER"),
                         QStringLiteral("PROJECTNAME,PROJECTSTATUS,PROJECTDESCRIPTION,CUSTOMERORCOMPANY,SYSUNIQUEID"),
                         QStringLiteral("T,T,T,T,F,"), QStringLiteral("Project Name,Status,Description,Customer,ID,"),
                         kProjectsName, QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Project"), QString(),
                         ParentPickCondition(), kProjectsName, QString(), QString(), QString(), -1, chosen,
                         {{kProjectsName, projectName()}});
    // Only the part before the first semicolon is kept: "ALPHA;BETA" becomes "ALPHA". A blank
    // result means nothing was chosen, and the record is left as it was, without entering edit.
    chosen = chosen.section(QLatin1Char(';'), 0, 0);
    if (chosen.trimmed().isEmpty())
        return;
    // A field can be set only while its dataset is in edit or insert, and the user may open the
    // lookup while merely browsing.
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(QStringLiteral("PARENTPROJECT")).setValue(chosen);
}

// Puts a read-only grid on one of the spec's empty pages and returns its view, or null when the
// page does not exist; callers have to test for that before using the view. The widget names are
// built from Name, so "LinkedDI" gives cxGridLinkedDI and DBViewLinkedDI.
ui::TGridDBTableView *TfrmProjects::linkedList(const QString &Page, const QString &Name, db::SqlDataSet *Rows,
                                               const QList<ui::ColumnDecl> &Columns)
{
    auto *page = component<QWidget>(Page);
    if (!page)
        return nullptr;
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + Name, page);
    // Placed first with a stretch of 1, so the grid takes the page's spare height.
    if (layout)
        layout->insertWidget(0, grid, 1);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView") + Name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const ui::ColumnDecl &c : Columns)
        view->addColumn(c.field, c.caption, c.width);
    view->setDataSet(Rows);
    return view;
}

void TfrmProjects::buildLinkedLists()
{
    // Both datasets are only declared here. They have no project yet; readLinkedRows binds the
    // name and opens them.
    qryDetailLines_ = addDataSet(QStringLiteral("qryDetailLines_"), {.selectSql = LinkedJobOrdersSql()});
    qryLinkedDI_ = addDataSet(QStringLiteral("qryLinkedDI_"), {.selectSql = LinkedDirectInvoicesSql()});
    // The grid menu's "Go to Order" belongs to this view by its name.
    DBViewLinkedJobsSales = linkedList(QStringLiteral("tsLinkedJobs"), QStringLiteral("LinkedJobsSales"), qryDetailLines_,
                                       {{"ORDERNUMBER", "Order No", 100},
                                        {"ORDERSTATUS", "Status", 90},
                                        {"ORDERDESCRIPTION", "Description", 260},
                                        {"CUSTOMER", "Customer", 180},
                                        {"ORIGINALORDERAMOUNT", "Job Value", 110}});
    DBViewLinkedDI = linkedList(QStringLiteral("tsLinkedDI"), QStringLiteral("LinkedDI"), qryLinkedDI_,
                                {{"INVOICENUMBER", "Invoice No", 100},
                                 {"INVOICESTATUS", "Status", 90},
                                 {"CUSTOMER", "Customer", 200},
                                 {"INVOICENETTAMOUNT", "Nett Value", 110}});
    // The grid menu's "Go to Invoice".
    if (DBViewLinkedDI)
        DBViewLinkedDI->setTag(8000);
}

// Brings both linked lists in line with the shown project. Away from the entry page the name
// counts as blank, so moving through the list of projects does not read linked rows for each one.
void TfrmProjects::readLinkedRows()
{
    const bool shown = pcMaster->currentWidget() == tsEntry;
    const QString name = shown ? projectName() : QString();
    // m_readLinked forces the very first read: at that point a blank name would equal the still
    // blank m_linkedFor, and the datasets would stay closed.
    if (m_readLinked && name == m_linkedFor)
        return;
    m_readLinked = true;
    m_linkedFor = name;
    for (db::SqlDataSet *rows : {qryDetailLines_, qryLinkedDI_}) {
        // Closed before the new name is bound, as the rows of an open dataset belong to the old
        // one. A blank name is bound as null, which no SQL equality matches.
        rows->close();
        rows->setParam(kProjectsName, name.trimmed().isEmpty() ? QVariant() : QVariant(name));
        rows->open();
    }
}

// A new project starts at its name, a saved one (whose name stays) at its
// description.
void TfrmProjects::focusEntry()
{
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    if (auto *w = component<QWidget>(inserting ? QStringLiteral("edtProjectName")
                                               : QStringLiteral("edtProjectDescription")))
        w->setFocus();
}

void TfrmProjects::recordShown()
{
    // Moves the focus once per new project. m_focusedNew remembers that the insert was already
    // seen, so a second call during the same insert does not pull the cursor back to the name
    // while the user is in another field. Showing a saved record resets it for the next insert. If
    // the insert begins on another page, the page change handler sets the focus instead.
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    if (inserting && !m_focusedNew && pcMaster->currentWidget() == tsEntry)
        focusEntry();
    m_focusedNew = inserting;
    core::RunHandler([this] { readLinkedRows(); });
}

void TfrmProjects::fieldChanged(db::Field &field)
{
    // Two cases are passed over: changes the handlers below make themselves, and changes seen
    // while the record is not being edited.
    if (m_changingParty || !qryMasterEntry_->isEditing())
        return;
    const QString name = field.name().toUpper();
    if (name != kProjectsFor && name != kProjectsParty)
        return;
    // Both handlers work on the same record and may set PROJECTFOR or CUSTOMERORCOMPANY again. The
    // flag stops such a change from starting the other handler: emptying the party after a new
    // PROJECTFOR must not set off an address fill.
    m_changingParty = true;
    core::RunHandler([&] {
        if (name == kProjectsFor)
            ClearProjectParty(*qryMasterEntry_);
        else
            FillProjectAddress(*qryMasterEntry_);
    });
    m_changingParty = false;
}

void TfrmProjects::GotoOrder()
{
    core::RunHandler([this] {
        // The order opens only where the main menu's own job orders action is enabled, so this way
        // in follows the same condition. isActive is tested before isEmpty because a closed
        // dataset has no rows to ask about.
        if (!common::MainActionEnabled(QStringLiteral("acJobOrders")) || !qryDetailLines_->isActive()
            || qryDetailLines_->isEmpty())
            return;
        const QString number = common::EntryText(qryDetailLines_, QStringLiteral("ORDERNUMBER"));
        if (!number.trimmed().isEmpty())
            core::CallOpenRoutine(QStringLiteral("ShowJobOrders"), {number});
    });
}

void TfrmProjects::closeEvent(QCloseEvent *event)
{
    TRecordScreen::closeEvent(event);
    // The base class decides first; if it refuses the close, the screen stays and so does an open
    // address panel.
    if (event->isAccepted() && pnlAddressDetails)
        pnlAddressDetails->hide();
}

void TfrmProjects::openOn(const QString &ProjectName)
{
    // A blank name sets no request, which leaves the screen to its normal start.
    if (!ProjectName.trimmed().isEmpty())
        setStartRequest(ProjectName, false);
}

TfrmProjects *OpenProjectsScreen()
{
    // Null while no projects screen exists, so callers have to check before use.
    return frmProjects.data();
}

void ShowProjects(const QString &ProjectName)
{
    // An open screen keeps the project it shows.
    common::OpenScreen(frmProjects, {}, [&](TfrmProjects &f) { f.openOn(ProjectName); });
}

void RegisterProjectScreens()
{
    // Both names lead to the same routine. Called without arguments, args.value(0) is an empty
    // value, the name becomes blank and no particular project is requested.
    for (const char *name : {"ShowProjects", "ShowProjectsForm"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &args) {
            ShowProjects(args.value(0).toString());
            return QVariant();
        });
}

} // namespace jobs
