/*
 * Edits routing templates on three levels: the template in ROUTINGMASTER, its steps in
 * ROUTINGSTEPS and the resources of each step in ROUTINGRESOURCES. TRecordScreen builds the first
 * two from routingSpec; buildStepPages then splits the lines page into two inner tabs and adds the
 * third level, with the steps as its master. Which inner tab is in front decides, through
 * resourcesShown, which data set the commands work on. Turning a page stores pending rows first,
 * and the inner tabs turn back when a row could not be stored.
 */
#include "items/frmroutingtemplates.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "common/sequences.h"
#include "core/messagedialog.h"
#include "items/mastergrids.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;

// QPointer turns null by itself once the screen is destroyed, so no dangling pointer to a closed
// screen is left here.
QPointer<TfrmRoutingTemplates> frmRoutingTemplates;

const QString kRoutingCode = QStringLiteral("ROUTINGCODE");
const QString kRoutingStepName = QStringLiteral("STEPNAME");
const QString kRoutingSequence = QStringLiteral("STEPSEQUENCE");
const QString kRoutingResourceType = QStringLiteral("RESOURCETYPE");
const QString kRoutingResourceName = QStringLiteral("RESOURCENAME");

// Called with this before the base class is constructed, so self may only be captured for later,
// not used.
common::RecordScreenSpec routingSpec(TfrmRoutingTemplates *self)
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmRoutingTemplates");
    s.caption = QStringLiteral("Routing Templates");
    ColumnDecl code{"ROUTINGCODE", "Routing Code", 140};
    code.footer = SummaryKind::Count;
    s.list = common::MasterList(QStringLiteral("ROUTINGMASTER"),
                                QStringLiteral("select SYSUNIQUEID, ROUTINGCODE, ROUTINGDESCRIPTION from ROUTINGMASTER "
                                               "order by ROUTINGCODE"),
                                {code, {"ROUTINGDESCRIPTION", "Description", 320}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlDetail", .groups = {{.name = "grpRouting", .columns = 2, .fields = {
            {.name = "edtRoutingCode", .field = "ROUTINGCODE", .caption = "Routing Code", .maxLength = 50,
             .boldLabel = true},
            editField("edtDescription", "ROUTINGDESCRIPTION", "Description", 255)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "ROUTINGNOTES")}}}}}};
    s.codeField = kRoutingCode;
    s.storeName = QStringLiteral("RoutingTemplates");
    s.listAfterCancelledInsert = true;
    s.reportsAction = QStringLiteral("acBTNRoutingTemplatesReports");
    s.reportsMenu = QStringLiteral("pumnuRoutingTemplatesReports");
    s.links = {{.action = "acStepNames"}};
    s.rules = {enabledWhileNew({"edtRoutingCode"})};
    s.defaults = [self](db::DataSet &, const QString &) { FocusNewKey(self, "edtRoutingCode"); };
    common::LinesPageDecl steps{.page = "tsLines", .caption = "Lines", .frame = "gbStepInformation",
                                .framePrefix = "Routing Code: ", .dataSet = "qryDetailEntry_",
                                .table = "ROUTINGSTEPS", .linkField = kRoutingCode, .orderBy = "STEPSEQUENCE",
                                .columns = {ReadOnlyColumn({"STEPSEQUENCE", "Seq", 50}),
                                            ReadOnlyColumn({"STEPNAME", "Step", 140}),
                                            ReadOnlyColumn({"STEPDESCRIPTION", "Description", 280}),
                                            ReadOnlyColumn({"DEPARTMENTCODE", "Department", 120})}};
    steps.frameCaption = [](db::DataSet &) { return QStringLiteral("Step Information"); };
    // The grid columns above are read-only, so a step is typed in through these editors.
    // buildStepPages later moves their panel to the Step Detail tab.
    steps.entry = GroupSpec{.name = "grpStepDetail", .columns = 2, .fields = {
        fieldOf(FieldKind::Spin, "edtStepSequence", "STEPSEQUENCE", "Seq"),
        lookupField("edtStepName", "STEPNAME", "Step", 1119),
        editField("edtStepDescription", "STEPDESCRIPTION", "Description", 50),
        lookupField("edtDepartment", "DEPARTMENTCODE", "Department", 1039),
        wholeRow(fieldOf(FieldKind::Memo, "memStepInstructions", "STEPINSTRUCTIONS", "Instructions"))}};
    s.linesPages = {steps};
    return s;
}

} // namespace

void CheckRoutingTemplateBeforePost(db::DataSet &Entry)
{
    if (FieldBlank(Entry, kRoutingCode))
        throw core::RecordRefused(QStringLiteral("Please enter a Routing Code"));
    if (FieldBlank(Entry, QStringLiteral("ROUTINGDESCRIPTION")))
        throw core::RecordRefused(QStringLiteral("Please select a Description"));
    // Tested on insert alone: an edited template is already stored under its code and would count
    // as its own duplicate.
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(QStringLiteral("ROUTINGMASTER"), kRoutingCode, Entry.fieldByName(kRoutingCode).asString()))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicates are not allowed"));
}

// The comparison is exact and case-sensitive: "Employee" gives 1040, while "employee", an empty
// type or a type not yet chosen gives 1052.
int RoutingResourceLookup(const QString &ResourceType)
{
    return ResourceType == QLatin1String("Employee") ? 1040 : 1052;
}

TfrmRoutingTemplates::TfrmRoutingTemplates(QWidget *parent) : TRecordScreen(routingSpec(this), parent)
{
    resize(960, 640);
    // Must be set before buildStepPages, which makes this data set the master of the resources.
    qryDetailEntry_ = linesDataSet(0);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memStepInstructions")));
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckRoutingTemplateBeforePost(d); };
    // A step name brings its own description and department.
    qryDetailEntry_->onFieldChange = [](db::DataSet &row, db::Field &field) {
        // Only a change of STEPNAME gets past here, so the two fields written below cannot start
        // the lookup again.
        if (field.name() != kRoutingStepName)
            return;
        QString description;
        QString department;
        // Both texts start empty, so where the lookup fills in nothing the step's fields are
        // blanked and do not keep the former step's values. Whatever was typed in them by hand is
        // replaced too.
        common::GetStepNameDetails(field.asString(), description, department);
        row.fieldByName(QStringLiteral("STEPDESCRIPTION")).setValue(description);
        row.fieldByName(QStringLiteral("DEPARTMENTCODE")).setValue(department);
    };
    buildStepPages();
}

// Reworks the lines page the base class has already built: the step editors move into the first
// inner tab, and the resources grid with its data set goes into the second. It runs once, from the
// constructor, after qryDetailEntry_ is set.
void TfrmRoutingTemplates::buildStepPages()
{
    QWidget *page = linesPage(0);
    // The cast is unchecked, so the lines page has to have a QVBoxLayout.
    auto *pageLayout = static_cast<QVBoxLayout *>(page->layout());
    QWidget *stepEditor = page->findChild<QWidget *>(QStringLiteral("pnlStepDetail"));
    pcLines = new QTabWidget(page);
    pcLines->setObjectName(QStringLiteral("pcLines"));
    tsStepDetail = new QWidget(pcLines);
    tsStepDetail->setObjectName(QStringLiteral("tsStepDetail"));
    auto *detailLayout = new QVBoxLayout(tsStepDetail);
    // The existing panel is moved, not rebuilt, so its editors stay the same objects that
    // component() finds by name. If no panel is found, the tab is still added, but empty.
    if (stepEditor) {
        pageLayout->removeWidget(stepEditor);
        stepEditor->setParent(tsStepDetail);
        detailLayout->addWidget(stepEditor);
    }
    pcLines->addTab(tsStepDetail, QStringLiteral("Step Detail"));

    tsStepResources = new QWidget(pcLines);
    tsStepResources->setObjectName(QStringLiteral("tsStepResources"));
    auto *resourcesLayout = new QVBoxLayout(tsStepResources);
    grpStepResources = new QGroupBox(tsStepResources);
    grpStepResources->setObjectName(QStringLiteral("grpStepResources"));
    auto *frameLayout = new QVBoxLayout(grpStepResources);
    resourcesLayout->addWidget(grpStepResources);
    pcLines->addTab(tsStepResources, QStringLiteral("Step Resources"));
    pageLayout->addWidget(pcLines);

    // The resources of the current step: of its template, name and sequence.
    ui::DataSetDecl rows;
    // "is not distinct from" treats two nulls as equal, where "=" would give unknown and find
    // nothing. A step with a null name and sequence 3 thus still finds the resources stored with a
    // null name and 3. The parameters bear the names of the step's own fields.
    rows.selectSql = QStringLiteral(
        "select * from ROUTINGRESOURCES where ROUTINGCODE = :ROUTINGCODE "
        "and STEPNAME is not distinct from :STEPNAME and STEPSEQUENCE is not distinct from :STEPSEQUENCE "
        "order by SYSUNIQUEID");
    rows.updateTable = QStringLiteral("ROUTINGRESOURCES");
    rows.description = QStringLiteral("GoFirst");
    qryResources_ = addDataSet(QStringLiteral("qryResources_"), rows);
    qryResources_->setMasterSource(qryDetailEntry_);
    // Read with the steps, then following the current step.
    connect(qryDetailEntry_, &db::DataSet::opened, qryResources_, [this] {
        // Opening is needed only the first time; after that the master link carries the rows
        // along, and an already active set is left alone.
        if (!qryResources_->isActive())
            qryResources_->open();
    });
    auto *grid = new ui::TGrid(QStringLiteral("cxGridResources"), grpStepResources);
    DBResourcesView = grid->addTableView(QStringLiteral("DBResourcesView"));
    DBResourcesView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The name column starts with 1052, which is also what RoutingResourceLookup gives for an
    // empty type, so the two agree before a row is current.
    for (const ColumnDecl &c : {DomainColumn("RESOURCETYPE", "Resource Type", 130, "RESOURCE_TYPE"),
                                LookupColumn("RESOURCENAME", "Resource Name", 200, 1052)}) {
        ui::TGridColumn *column = DBResourcesView->addColumn(c.field, c.caption, c.width, c.tag);
        column->properties = c.properties;
    }
    DBResourcesView->setDataSet(qryResources_);
    frameLayout->addWidget(grid);
    followActionDataSet(qryResources_);
    watchPendingChanges(qryResources_);
    // Fills the three fields the select above filters on. A resource stored without them would not
    // be read back with its step. The name and sequence come from the current step, the code from
    // the template.
    qryResources_->onNewRecord = [this](db::DataSet &row) {
        row.fieldByName(kRoutingCode).setValue(common::EntryText(qryMasterEntry_, kRoutingCode));
        row.fieldByName(kRoutingStepName).setValue(qryDetailEntry_->fieldByName(kRoutingStepName).value());
        row.fieldByName(kRoutingSequence).setValue(qryDetailEntry_->fieldByName(kRoutingSequence).value());
    };
    qryResources_->onFieldChange = [this](db::DataSet &row, db::Field &field) {
        if (field.name() != kRoutingResourceType)
            return;
        // A name picked for the former type need not exist in the other lookup, so it is cleared
        // before the column is switched.
        row.fieldByName(kRoutingResourceName).clear();
        followResourceLookup();
    };
    qryResources_->afterDelete = [this](db::DataSet &) { updateActions(); };
    // The lookup tag belongs to the whole column, not to a cell, so it has to be set again
    // whenever another row becomes current or the rows are opened.
    connect(qryResources_, &db::DataSet::currentRowChanged, this, [this] { followResourceLookup(); });
    connect(qryResources_, &db::DataSet::opened, this, [this] { followResourceLookup(); });
    connect(qryDetailEntry_, &db::DataSet::currentRowChanged, this, [this] { showStepCaption(); });

    // Turning between the inner pages stores what is pending there first.
    connect(pcLines, &QTabWidget::currentChanged, this, [this](int) {
        // By now the tab has already changed, so a refused row can only be answered by turning
        // back. That emits currentChanged again from inside this handler, and the flag makes the
        // nested call return at once, without a second attempt to store.
        if (m_turningBack)
            return;
        // Resources go before steps, as they hang on the step's name and sequence.
        for (db::SqlDataSet *rows : {qryResources_, qryDetailEntry_})
            if (rows->isEditing()) {
                core::RunHandler([&] { common::PostDataSetWithRetry(*rows); });
                // Still editing after the attempt means the row was not stored. For example,
                // leaving Step Resources with a refused resource brings that tab back to the
                // front, with the row still open for correction.
                if (rows->isEditing()) {
                    m_turningBack = true;
                    pcLines->setCurrentWidget(rows == qryResources_ ? tsStepResources : tsStepDetail);
                    m_turningBack = false;
                    // A step pending as well is left alone until the resource is settled.
                    break;
                }
            }
        // Covers resources that are not open yet when their tab is first shown; without a current
        // step there is nothing to read.
        if (resourcesShown() && !qryResources_->isActive() && qryDetailEntry_->recNo() >= 0)
            qryResources_->open();
        showStepCaption();
        updateActions();
    });
    // Every page change first shows the step detail.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this](int) {
        if (qryResources_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryResources_); });
        // A resource that could not be stored keeps its tab in front, so it is still there on
        // return to the lines page. Otherwise, if the resources tab was in front, this switch runs
        // the handler above, which stores a pending step too.
        if (!qryResources_->isEditing())
            pcLines->setCurrentWidget(tsStepDetail);
    });
}

void TfrmRoutingTemplates::linesShown(int)
{
    pcLines->setCurrentWidget(tsStepDetail);
    showStepCaption();
}

// Fills in no value; the cursor goes to the sequence so that it is entered first.
void TfrmRoutingTemplates::newLineDefaults(int, db::DataSet &)
{
    if (auto *seq = component<QWidget>(QStringLiteral("edtStepSequence")))
        seq->setFocus();
}

// The test of pcLines covers calls made before buildStepPages has created the tabs.
bool TfrmRoutingTemplates::resourcesShown() const
{
    return pcLines && linesPageShown() == 0 && pcLines->currentWidget() == tsStepResources;
}

// Redirects the commands to the resource rows while their tab is in front; in every other case the
// base class chooses.
db::SqlDataSet *TfrmRoutingTemplates::actionDataSet() const
{
    return resourcesShown() ? qryResources_ : TRecordScreen::actionDataSet();
}

void TfrmRoutingTemplates::updateActions()
{
    // The base class goes first, because the states set below have to replace its own while the
    // resources tab is in front.
    TRecordScreen::updateActions();
    if (!resourcesShown() || !acAdd)
        return;
    // A resource belongs to a stored step.
    const bool editing = qryResources_->isEditing();
    // A step still being edited may yet change its name or sequence, and a resource added now
    // would copy the old ones and be left behind.
    const bool stepStored = qryDetailEntry_->isActive() && qryDetailEntry_->recNo() >= 0 && !qryDetailEntry_->isEditing();
    acAdd->setEnabled(editing || stepStored);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(!editing && qryResources_->isActive() && !qryResources_->isEmpty());
}

// Without a current resource the type counts as empty, which selects 1052.
void TfrmRoutingTemplates::followResourceLookup()
{
    if (ui::TGridColumn *name = DBResourcesView->columnByFieldName(kRoutingResourceName))
        name->setTag(RoutingResourceLookup(qryResources_->isActive() && qryResources_->recNo() >= 0
                                               ? qryResources_->fieldByName(kRoutingResourceType).asString()
                                               : QString()));
}

// Without a current step the title is just "Step Name: " with nothing after it, so no former
// step's name lingers.
void TfrmRoutingTemplates::showStepCaption()
{
    const QString step = qryDetailEntry_->isActive() && qryDetailEntry_->recNo() >= 0
                             ? qryDetailEntry_->fieldByName(kRoutingStepName).asString()
                             : QString();
    grpStepResources->setTitle(QStringLiteral("Step Name: ") + step);
}

void ShowRoutingTemplates()
{
    common::OpenScreen(frmRoutingTemplates);
}

} // namespace items
