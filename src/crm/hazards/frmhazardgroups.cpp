/*
 * Edits hazard groups on a master list, an entry page for the chosen group and a page of lines
 * with its hazard codes. A declarative spec describes these, and the base record screen is
 * constructed from it. The constructor then adds two behaviours: a check that refuses a duplicate
 * name before a new group is posted, and a handler that fills a line's description when its code
 * changes.
 */
#include "crm/hazards/frmhazardgroups.h"

#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"

#include <QToolButton>

namespace crm {

namespace {

using namespace ui;

const QString kGroupName = QStringLiteral("HAZARDGROUP");
const QString kGroupLineCode = QStringLiteral("HAZARDCODE");
const QString kGroupLineDescription = QStringLiteral("HAZARDDESCRIPTION");

QPointer<TfrmHazardGroups> frmHazardGroups;

} // namespace

void CheckHazardGroupBeforePost(db::DataSet &Entry)
{
    // An edited group skips the check because its own stored row already bears the name and would
    // be reported as a duplicate of itself. That leaves no gap as long as the name can be typed
    // only while the group is new, which groupSpec's rule sees to.
    if (Entry.state() != db::DataSetState::Insert)
        return;
    // Throwing from the before-post hook stops the post, so nothing is written.
    if (common::RecordExists(QStringLiteral("HAZARDGROUPS"), kGroupName, Entry.fieldByName(kGroupName).asString()))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Groups are not allowed"));
}

common::RecordScreenSpec TfrmHazardGroups::groupSpec()
{
    common::RecordScreenSpec s{.formName = "frmHazardGroups", .caption = "Hazard Groups"};
    s.list = common::MasterList(QStringLiteral("HAZARDGROUPS"),
                                QStringLiteral("select SYSUNIQUEID, HAZARDGROUP, GROUPDESCRIPTION, GROUPADDLOGIC "
                                               "from HAZARDGROUPS order by HAZARDGROUP"),
                                {{"HAZARDGROUP", "Hazard Group", 140},
                                 {"GROUPDESCRIPTION", "Description", 240},
                                 {"GROUPADDLOGIC", "Auto Include Group Rule", 150}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpGroup", .fields = {
            editField("edtHazardGroup", "HAZARDGROUP", "Group Name", 50),
            wholeRow(editField("edtGroupDescription", "GROUPDESCRIPTION", "Description", 255)),
            comboField("cbxGroupAddLogic", "GROUPADDLOGIC", "Auto Include Group Rule", "HAZARD_ADDLOGIC")}}}}}};
    s.codeField = kGroupName;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("HazardGroups");
    s.rules = {enabledWhileNew({"edtHazardGroup"})};
    common::LinesPageDecl lines;
    lines.page = QStringLiteral("tsLines");
    lines.caption = QStringLiteral("Lines");
    lines.frame = QStringLiteral("gbLines");
    lines.framePrefix = QStringLiteral("Hazard Group: ");
    lines.dataSet = QStringLiteral("qryDetailLines_");
    lines.table = QStringLiteral("HAZARDGROUPCODES");
    // Lines belong to their group by its name and not by SYSUNIQUEID. A rename would leave them
    // behind, so the name has to stay fixed once the group is stored.
    lines.linkField = kGroupName;
    lines.orderBy = kGroupLineCode;
    ui::ColumnDecl description = common::SubformColumn(kGroupLineDescription, QStringLiteral("Description"), 260);
    // The text follows from the code, and typing over it would let the two disagree.
    description.readOnly = true;
    lines.columns = {common::SubformLookupColumn(kGroupLineCode, QStringLiteral("Hazard Code"), 1227, 140), description};
    s.linesPages = {lines};
    return s;
}

TfrmHazardGroups::TfrmHazardGroups(QWidget *parent) : TRecordScreen(groupSpec(), parent)
{
    resize(760, 520);
    actionStrip()->addCloseButton();
    btnRelated->hide();
    btnReports->hide();
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckHazardGroupBeforePost(d); };
    // A line shows its hazard's description (none for a code no hazard has).
    db::SqlDataSet *rows = linesDataSet();
    connect(rows, &db::DataSet::fieldChanged, this, [rows](const QString &name) {
        // Writing the description below changes a field too; this name test ends that second call
        // at once. A row that is not being edited is left alone, as its fields may not be written
        // then.
        if (name.compare(kGroupLineCode, Qt::CaseInsensitive) != 0 || !rows->isEditing())
            return;
        rows->fieldByName(kGroupLineDescription)
            .setValue(core::GetFieldValueByKey(QStringLiteral("HAZARDMASTER"), kGroupLineDescription,
                                               rows->fieldByName(kGroupLineCode).asString(), kGroupLineCode));
    });
}

TfrmHazardGroups::~TfrmHazardGroups() = default;

void ShowHazardGroups()
{
    common::OpenScreen(frmHazardGroups);
}

} // namespace crm
