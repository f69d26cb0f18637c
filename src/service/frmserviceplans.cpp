/*
 * Maintains service plans, each a code with a description, notes and lines that give a job type
 * and template for a period after an asset's creation. The screen is mostly declared: plansSpec
 * and planLines describe the list, the fields and the lines page, and TRecordScreen builds them.
 * The constructor then hooks the two checks to the plan's and the lines' data sets, where they run
 * before each post and refuse a record by throwing.
 */
#include "service/frmserviceplans.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "service/masterchecks.h"

#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmServicePlans> frmServicePlans;

const QString kPlanCode = QStringLiteral("SERVICEPLANCODE");

// Describes the lines page. The lines are tied to their plan through SERVICEPLANCODE, the same
// field that is the plan's own code, and are sorted by period first, then by amount, job type and
// template.
common::LinesPageDecl planLines()
{
    common::LinesPageDecl lines;
    lines.page = QStringLiteral("tsLines");
    lines.caption = QStringLiteral("Lines");
    lines.frame = QStringLiteral("gbLines");
    lines.framePrefix = QStringLiteral("Service Plan Code: ");
    lines.dataSet = QStringLiteral("qryPlanLines_");
    lines.table = QStringLiteral("SERVICEPLANLINES");
    lines.linkField = kPlanCode;
    lines.orderBy = QStringLiteral("TIMEUNIT, AMOUNTOFTIME, JOBTYPE, TEMPLATECODE");
    lines.columns = {
        common::SubformComboColumn(QStringLiteral("TIMEUNIT"), QStringLiteral("Period"),
                                   QStringLiteral("SERVICEPLAN_TIMEUNIT"), 90),
        common::SubformColumn(QStringLiteral("AMOUNTOFTIME"), QStringLiteral("Days (or) Months From Asset Creation"),
                              220),
        common::SubformLookupColumn(QStringLiteral("JOBTYPE"), QStringLiteral("Job Type"), 1049, 140),
        common::SubformLookupColumn(QStringLiteral("TEMPLATECODE"), QStringLiteral("Template"), 1058, 160)};
    return lines;
}

} // namespace

// Looks for the code only while a plan is being inserted. A changed plan already has its code in
// the table and would otherwise be refused as a duplicate of itself.
void CheckServicePlanBeforePost(db::DataSet &Entry)
{
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(QStringLiteral("SERVICEPLANS"), kPlanCode, Entry.fieldByName(kPlanCode).asString()))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Service Plan Codes are not allowed"));
}

// Reports one problem at a time: with both fields blank the user is asked for the job type first,
// and for the template at the next attempt.
void CheckServicePlanLineBeforePost(db::DataSet &Line)
{
    if (FieldIsBlank(Line, QStringLiteral("JOBTYPE")))
        throw core::RecordRefused(QStringLiteral("Please select a Job Type"));
    if (FieldIsBlank(Line, QStringLiteral("TEMPLATECODE")))
        throw core::RecordRefused(QStringLiteral("Please select a Template"));
}

common::RecordScreenSpec TfrmServicePlans::plansSpec()
{
    common::RecordScreenSpec s{.formName = "frmServicePlans", .caption = "Service Plans"};
    s.list = common::MasterList(QStringLiteral("SERVICEPLANS"),
                                QStringLiteral("select SYSUNIQUEID, SERVICEPLANCODE, PLANDESCRIPTION from SERVICEPLANS "
                                               "order by SERVICEPLANCODE"),
                                {{"SERVICEPLANCODE", "Service Plan Code", 160}, {"PLANDESCRIPTION", "Description", 360}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpPlan", .fields = {
            {.name = "edtServicePlanCode", .field = "SERVICEPLANCODE", .caption = "Service Plan Code",
             .maxLength = 50, .boldLabel = true},
            wholeRow(editField("edtDescription", "PLANDESCRIPTION", "Description", 255))}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "PLANNOTES")}}}}}};
    s.codeField = kPlanCode;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("ServicePlans");
    s.reportsAction = QStringLiteral("acBTNServicePlansReports");
    s.reportsMenu = QStringLiteral("pumnuServicePlansReports");
    // The code can be typed only for a new plan. This goes with CheckServicePlanBeforePost, which
    // tests for duplicates on insert alone, and it keeps existing lines tied to their plan.
    s.rules = {enabledWhileNew({"edtServicePlanCode"})};
    s.defaults = [this](db::DataSet &, const QString &) { FocusNewKey(this, QStringLiteral("edtServicePlanCode")); };
    s.linesPages = {planLines()};
    return s;
}

TfrmServicePlans::TfrmServicePlans(QWidget *parent) : TRecordScreen(plansSpec(), parent)
{
    resize(860, 560);
    actionStrip()->addCloseButton();
    // The plans have no links: the Related button offers nothing.
    btnRelated->setEnabled(false);
    // Number 0 is the first and only entry of linesPages in plansSpec; a page put before it there
    // would change what this returns.
    qryPlanLines_ = linesDataSet(0);
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckServicePlanBeforePost(d); };
    qryPlanLines_->beforePost = [](db::DataSet &d) { CheckServicePlanLineBeforePost(d); };
    // The name must match the memo declared in plansSpec, as the control is looked up by it.
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
}

TfrmServicePlans::~TfrmServicePlans() = default;

// Starts a new line with the period Months, which the user can change. The page number is ignored
// because the screen has a single lines page.
void TfrmServicePlans::newLineDefaults(int, db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("TIMEUNIT")).setValue(QStringLiteral("Months"));
}

void ShowServicePlans()
{
    common::OpenScreen(frmServicePlans);
}

} // namespace service
