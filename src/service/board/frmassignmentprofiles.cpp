/*
 * Puts up the screen on which assignment profiles are listed, added and edited, with each
 * profile's scale buttons and its condition rows. A declarative spec tells the base record screen
 * which editors, list and detail rows to build; the constructor then finds those editors by name
 * to fill their choices and places the conditions in a tab beside the notes. A new profile gets
 * its defaults from the spec's callback and passes a name check before it is posted. Whether the
 * conditions tab is showing decides which rows the add and other record actions work on, and
 * leaving the entry page first posts a condition still being edited.
 */
#include "service/board/frmassignmentprofiles.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace service {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is deleted, so the next opening never meets a
// dangling pointer.
QPointer<TfrmAssignmentProfiles> frmAssignmentProfiles;

// This column identifies a profile: it is the screen's code field, the link from the condition
// rows to their profile and the value tested for duplicates.
const QString kProfileName = QStringLiteral("PROFILENAME");
const QString kConditionType = QStringLiteral("CONDITIONTYPE");
const QString kConditionValue = QStringLiteral("CONDITIONALVALUE");

// The words of the scale editors.
const QStringList kTimeScales = {
    QStringLiteral("Day-Hour"),     QStringLiteral("Week-Day"),      QStringLiteral("Month-Day"),
    QStringLiteral("Quarter-Day"),  QStringLiteral("Quarter-Month"), QStringLiteral("Year-Quarter"),
    QStringLiteral("Year-Month"),   QStringLiteral("Year-Day")};
// The steps are text because the combo takes a string list, while the defaults below are integers.
// The default steps, 15 and 60, both appear here.
const QStringList kTimeSteps = {QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("15"),
                                QStringLiteral("10"), QStringLiteral("6"),  QStringLiteral("5"),
                                QStringLiteral("1")};
// These are the values DEFAULTSCALE can be given from its combo; the default for a new profile,
// "1", is one of them.
const QStringList kScaleButtons = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// One scale button's four columns: ASSIGNMENT<Button>SCALE, STEP, WIDTH
// and CAPTION.
struct ScaleButton {
    // Upper case, as it stands inside the column names; scaleEditor recases it for the editor
    // names.
    const char *column; // "DAY"
    // Heads the button's group of editors and is not saved, unlike the caption below, which goes
    // into the profile.
    const char *title;  // "Scale Button 1"
    const char *scale;
    // The board takes the step in minutes and the width as that of its minor unit, and applies
    // either one only when it is above zero.
    int step, width;
    const char *caption;
};
// One row per scale button, used for the defaults, the editor names and the combo filling alike.
// The second row, for example, gives ASSIGNMENTWEEKSCALE "Day-Hour", ASSIGNMENTWEEKSTEP 60,
// ASSIGNMENTWEEKWIDTH 20 and ASSIGNMENTWEEKCAPTION "Weekly". profileSpec places the groups by
// index, so a further row would also need a group there.
const ScaleButton kScaleButtonDefaults[] = {
    {"DAY", "Scale Button 1", "Day-Hour", 15, 100, "Daily"},
    {"WEEK", "Scale Button 2", "Day-Hour", 60, 20, "Weekly"},
    {"MONTH", "Scale Button 3", "Week-Day", 60, 75, "Monthly"},
};

// The row for DAY with part "STEP" gives ASSIGNMENTDAYSTEP.
QString scaleColumn(const ScaleButton &b, const char *part)
{
    return QStringLiteral("ASSIGNMENT%1%2").arg(QLatin1String(b.column), QLatin1String(part));
}
// Kind "cbx", the row for DAY and part "Scale" give cbxDayScale: the first letter stays upper case
// and the rest is lowered. The constructor looks the combos up through this same function, so the
// parts passed there must match those in scaleGroup.
QString scaleEditor(const char *kind, const ScaleButton &b, const char *part)
{
    const QString word = QString::fromLatin1(b.column);
    return QLatin1String(kind) + word.left(1) + word.mid(1).toLower() + QLatin1String(part);
}

// The flags a new profile has ticked.
const char *const kFlagsOn[] = {
    "EMPLOYEESINCLUDED",    "ASSETSINCLUDED",      "JOBSINCLUDED",       "ASSEMBLIESINCLUDED",
    "DELIVERIESINCLUDED",   "SALESINCLUDED",       "TICKETSINCLUDED",    "ACTIVITIESSINCLUDED",
    "OUTOFSEQUENCEWARNING", "DOUBLEBOOKEDWARNING", "OVERDUEWARNING",     "SHORTAGEWARNING",
    "DISPLAYRESOURCEIMAGES", "DISPLAYRESOURCEINFO", "DISPLAYORDERIMAGES", "DISPLAYORDERINFO"};
// And those it leaves off.
const char *const kFlagsOff[] = {"SPECIFICSITE", "HIDEBOOKINGSPANEL", "RUNWARNINGSONSTART", "BOARDREADONLY",
                                 "CURRENTDAYWHENREFRESHED"};

// Both combos are declared with no choices; the constructor gives them kTimeScales and kTimeSteps
// once the editors exist.
GroupSpec scaleGroup(const ScaleButton &b)
{
    return {.name = scaleEditor("grp", b, "Scale"), .caption = QLatin1String(b.title), .fields = {
        comboField(scaleEditor("cbx", b, "Scale"), scaleColumn(b, "SCALE"), QStringLiteral("Time Scale"), {}),
        comboField(scaleEditor("cbx", b, "Step"), scaleColumn(b, "STEP"), QStringLiteral("Time Step"), {}),
        editField(scaleEditor("edt", b, "Width"), scaleColumn(b, "WIDTH"), QStringLiteral("Width")),
        editField(scaleEditor("edt", b, "Caption"), scaleColumn(b, "CAPTION"), QStringLiteral("Caption"))}};
}

// The rows belong to a profile through PROFILENAME and are read in SYSUNIQUEID order. The first
// two columns are combos, while the value column is a plain one here and gets its lookup button in
// buildConditionValueCell. placedByScreen goes with the constructor's own call that puts the grid
// into a tab.
common::DetailRowsDecl conditionRows()
{
    return {.dataSet = QStringLiteral("qryConditions_"),
            .table = QStringLiteral("ASSIGNMENTCONDITIONS"),
            .linkFields = {kProfileName},
            .orderBy = QStringLiteral("SYSUNIQUEID"),
            .columns = {common::SubformComboColumn(kConditionType, QStringLiteral("Condition Type"),
                                                   QStringLiteral("PROFILECONDITION_TYPE"), 160),
                        common::SubformComboColumn(QStringLiteral("INCLUDEOREXCLUDE"),
                                                   QStringLiteral("Include or Exclude"),
                                                   QStringLiteral("INCLUDE_EXCLUDE"), 120),
                        common::SubformColumn(kConditionValue, QStringLiteral("Condition Value"), 260)},
            .frame = QStringLiteral("gbConditions"),
            .caption = QStringLiteral("Conditions"),
            .grid = QStringLiteral("cxGridConditions"),
            .view = QStringLiteral("DBConditionsView"),
            .placedByScreen = true};
}

} // namespace

// Refuses a post by throwing RecordRefused. The name is trimmed before both tests, so a name of
// blanks counts as empty and is refused before the database is asked anything.
void CheckAssignmentProfileBeforePost(db::DataSet &Entry)
{
    const QString name = Entry.fieldByName(kProfileName).asString().trimmed();
    if (name.isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Profile Name"));
    // Only an insert is tested, because a saved profile being edited would find its own row and be
    // refused as its own duplicate. This relies on the name editor being enabled only while the
    // profile is new.
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(QStringLiteral("ASSIGNMENTPROFILE"), kProfileName, name))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Profile Names are not allowed"));
}

// Fills the tick boxes, the horizon and the scale columns of a new profile. The name, the site,
// the refresh minutes and the notes are not touched, so they keep whatever the insert gave them.
void AssignmentProfileDefaults(db::DataSet &Entry)
{
    for (const char *flag : kFlagsOn)
        Entry.fieldByName(QLatin1String(flag)).setValue(true);
    // The off flags are written as false rather than left out, so that a new row holds a definite
    // value in each of them and not a null.
    for (const char *flag : kFlagsOff)
        Entry.fieldByName(QLatin1String(flag)).setValue(false);
    Entry.fieldByName(QStringLiteral("DAYSBACK")).setValue(7);
    Entry.fieldByName(QStringLiteral("DAYSFORWARD")).setValue(30);
    for (const ScaleButton &b : kScaleButtonDefaults) {
        Entry.fieldByName(scaleColumn(b, "SCALE")).setValue(QLatin1String(b.scale));
        Entry.fieldByName(scaleColumn(b, "STEP")).setValue(b.step);
        Entry.fieldByName(scaleColumn(b, "WIDTH")).setValue(b.width);
        Entry.fieldByName(scaleColumn(b, "CAPTION")).setValue(QLatin1String(b.caption));
    }
    // Stored as text, like the entries of kScaleButtons that the combo offers.
    Entry.fieldByName(QStringLiteral("DEFAULTSCALE")).setValue(QStringLiteral("1"));
}

// Gives the lookup number for a condition type, ignoring case and outer blanks: " job type " gives
// 1049. A blank or unlisted type gives 0, which pickConditionValue takes as nothing to pick from.
// "Department", "Step Department" and "Task Department" share lookup 1039.
int ConditionValueLookup(const QString &ConditionType)
{
    static const QList<std::pair<QString, int>> kLookups = {
        {QStringLiteral("Job Type"), 1049},        {QStringLiteral("Sales Type"), 1043},
        {QStringLiteral("Customer Type"), 1028},   {QStringLiteral("Service Zone"), 1156},
        {QStringLiteral("Call Style"), 1189},      {QStringLiteral("Department"), 1039},
        {QStringLiteral("Employee"), 1040},        {QStringLiteral("Asset"), 1052},
        {QStringLiteral("Step Department"), 1039}, {QStringLiteral("Task Department"), 1039}};
    const QString type = ConditionType.trimmed();
    for (const auto &[name, lookup] : kLookups)
        if (type.compare(name, Qt::CaseInsensitive) == 0)
            return lookup;
    return 0;
}

// Called for the base constructor's argument, before this object's members exist, so nothing here
// may read or set a member. The defaults callback merely keeps the pointer for use once the screen
// is built.
common::RecordScreenSpec TfrmAssignmentProfiles::profileSpec()
{
    common::RecordScreenSpec s{.formName = "frmAssignmentProfiles", .caption = "Assignment Profiles"};
    s.list = common::MasterList(QStringLiteral("ASSIGNMENTPROFILE"),
                                QStringLiteral("select * from ASSIGNMENTPROFILE order by PROFILENAME"),
                                {{"PROFILENAME", "Profile Name", 180},
                                 {"JOBSINCLUDED", "Incl Jobs", 80},
                                 {"ASSEMBLIESINCLUDED", "Incl Assemblies", 100},
                                 {"DELIVERIESINCLUDED", "Incl Deliveries", 100},
                                 {"ACTIVITIESSINCLUDED", "Incl Activities", 100},
                                 {"TICKETSINCLUDED", "Incl Tickets", 80},
                                 {"EMPLOYEESINCLUDED", "Incl Employees", 100},
                                 {"ASSETSINCLUDED", "Incl Assets", 80}});
    // The order matters, since a group with besidePrevious is placed relative to the one listed
    // before it. Several names are also keys for later lookups: edtProfileName, cbxDefaultScale,
    // memProfileNotes and pcNotes must be changed in both places together.
    QList<PageSpec> pages = {
        {.name = "pnlHeader", .groups = {
            {.name = "grpProfile", .fields = {
                {.name = "edtProfileName", .field = "PROFILENAME", .caption = "Profile Name", .maxLength = 50,
                 .required = true, .requiredMessage = "Please enter a Profile Name"},
                checkField("chbxBoardReadOnly", "BOARDREADONLY", "Board is Read-Only")}},
            {.name = "grpResources", .caption = "Resources", .fields = {
                checkField("chbxEmployeesIncluded", "EMPLOYEESINCLUDED", "Employees Included"),
                checkField("chbxAssetsIncluded", "ASSETSINCLUDED", "Assets Included"),
                checkField("chbxSpecificSite", "SPECIFICSITE", "Specific Site"),
                {.name = "edtSiteName", .field = "SITENAME", .kind = FieldKind::Lookup, .caption = "Site",
                 .lookup = 1018, .readOnly = true}}},
            {.name = "grpBookings", .caption = "Bookings", .fields = {
                checkField("chbxJobsIncluded", "JOBSINCLUDED", "Jobs Included"),
                checkField("chbxAssembliesIncluded", "ASSEMBLIESINCLUDED", "Assemblies Included"),
                checkField("chbxDeliveriesIncluded", "DELIVERIESINCLUDED", "Deliveries Included"),
                checkField("chbxSalesIncluded", "SALESINCLUDED", "Sales Order Included"),
                checkField("chbxTicketsIncluded", "TICKETSINCLUDED", "Tickets Included"),
                checkField("chbxActivitiesIncluded", "ACTIVITIESSINCLUDED", "Activities Included")},
             .besidePrevious = true},
            {.name = "grpHorizon", .caption = "Horizon", .fields = {
                editField("edtDaysBack", "DAYSBACK", "Days Back"),
                editField("edtDaysForward", "DAYSFORWARD", "Days Forward"),
                checkField("chbxCurrentDayWhenRefreshed", "CURRENTDAYWHENREFRESHED",
                           "Move to Current Day when Refreshed"),
                checkField("chbxHideBookingsPanel", "HIDEBOOKINGSPANEL", "Hide Bookings Panel")}},
            {.name = "grpAutoRefresh", .caption = "Auto Refresh", .fields = {
                editField("edtAutoRefreshMinutes", "AUTOREFRESHMINUTES", "Refresh Minutes")},
             .besidePrevious = true},
            {.name = "grpWarnings", .caption = "Warnings", .fields = {
                checkField("chbxOutOfSequenceWarning", "OUTOFSEQUENCEWARNING", "Check for Out of Sequence"),
                checkField("chbxDoubleBookedWarning", "DOUBLEBOOKEDWARNING", "Check for Double Booking"),
                checkField("chbxOverdueWarning", "OVERDUEWARNING", "Check for Overdue"),
                checkField("chbxShortageWarning", "SHORTAGEWARNING", "Check for Shortages"),
                checkField("chbxRunWarningsOnStart", "RUNWARNINGSONSTART", "Check for Warnings on Load")}},
            {.name = "grpDisplay", .caption = "Display", .fields = {
                checkField("chbxDisplayResourceImages", "DISPLAYRESOURCEIMAGES", "Display Employee and Asset Images"),
                checkField("chbxDisplayResourceInfo", "DISPLAYRESOURCEINFO", "Display Employee and Asset Extra Info"),
                checkField("chbxDisplayOrderImages", "DISPLAYORDERIMAGES", "Display Order/Project Images"),
                checkField("chbxDisplayOrderInfo", "DISPLAYORDERINFO", "Display Order/Project Extra Info")},
             .besidePrevious = true}}},
        {.name = "pnlScales", .groups = {
            scaleGroup(kScaleButtonDefaults[0]),
            [] { GroupSpec g = scaleGroup(kScaleButtonDefaults[1]); g.besidePrevious = true; return g; }(),
            [] { GroupSpec g = scaleGroup(kScaleButtonDefaults[2]); g.besidePrevious = true; return g; }(),
            {.name = "grpDefaultScale", .fields = {
                comboField("cbxDefaultScale", "DEFAULTSCALE", "Default", {})}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memProfileNotes", "PROFILENOTES")}}}}};
    s.detail = FormSpec{pages};
    s.codeField = kProfileName;
    // The board runs this same action name to fill a menu of this same name, so the two screens
    // share one reports action.
    s.reportsAction = QStringLiteral("acBTNAssignmentBoardReports");
    s.reportsMenu = QStringLiteral("pumnuAssignmentBoardReports");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.storeName = QStringLiteral("AssignmentProfiles");
    // The name is open only while the profile is new, as the condition rows are linked by it and
    // the duplicate test covers inserts alone. The site can be picked only while SPECIFICSITE is
    // ticked.
    s.rules = {enabledWhileNew({"edtProfileName"}), enabledWhileSet({"edtSiteName"}, "SPECIFICSITE")};
    // The name editor is enabled here by hand before it gets the focus, because a disabled widget
    // cannot take it.
    s.defaults = [this](db::DataSet &e, const QString &) {
        AssignmentProfileDefaults(e);
        if (auto *name = component<QWidget>(QStringLiteral("edtProfileName"))) {
            name->setEnabled(true);
            name->setFocus();
        }
    };
    s.detailRows = {conditionRows()};
    return s;
}

// By the time this body runs the base has received the spec, so editors are fetched by name. The
// conditions tab is placed before the value cell is set up, which works on the conditions grid.
TfrmAssignmentProfiles::TfrmAssignmentProfiles(QWidget *parent) : TRecordScreen(profileSpec(), parent)
{
    resize(980, 720);
    // The check hangs on the dataset's post, so it does not depend on the name editor's own
    // required flag, which carries the same message.
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckAssignmentProfileBeforePost(d); };
    for (const ScaleButton &b : kScaleButtonDefaults) {
        if (auto *scale = component<ui::TDBComboBox>(scaleEditor("cbx", b, "Scale")))
            scale->setValues(kTimeScales);
        if (auto *step = component<ui::TDBComboBox>(scaleEditor("cbx", b, "Step")))
            step->setValues(kTimeSteps);
    }
    if (auto *scale = component<ui::TDBComboBox>(QStringLiteral("cbxDefaultScale")))
        scale->setValues(kScaleButtons);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memProfileNotes")));

    // "Conditions" beside "Notes" in the notes area.
    pcNotes = component<QTabWidget>(QStringLiteral("pcNotes"));
    // Taken while the notes are the first tab, and kept so that pageLeaving can return to them.
    tsNotes = pcNotes->widget(0);
    tsConditions = common::PlaceDetailRowsInTab(*this, 0, pcNotes, QStringLiteral("tsConditions"),
                                                QStringLiteral("Conditions"));
    buildConditionValueCell();
}

// The registry was handed a raw pointer to the item, so the item is taken out before the
// unique_ptr frees it.
TfrmAssignmentProfiles::~TfrmAssignmentProfiles()
{
    if (m_conditionValue)
        ui::unregisterButtonEditorItem(m_conditionValue.get());
}

// Both tests are needed, because a tab widget has a current tab even while the entry page around
// it is hidden. A missing page control simply gives false.
bool TfrmAssignmentProfiles::conditionsShown() const
{
    return pcMaster && pcMaster->currentWidget() == tsEntry && pcNotes && pcNotes->currentWidget() == tsConditions;
}

// The condition's value: typed, or picked from the lookup of the row's
// condition type with the cell's button.
void TfrmAssignmentProfiles::buildConditionValueCell()
{
    m_conditionValue = std::make_unique<ui::ButtonEditorItem>();
    // The object's address makes the name differ between screens alive at the same time, so that a
    // grid column finds its own screen's item and button handler.
    m_conditionValue->name = QStringLiteral("AssignmentConditionValue%1").arg(quintptr(this));
    m_conditionValue->buttonCaptions = QStringList{QString()};
    m_conditionValue->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] { pickConditionValue(edit); });
    };
    ui::registerButtonEditorItem(m_conditionValue.get());
    // The column refers to the item by name, so the item is registered first. If the grid has no
    // such column, the value is just typed.
    if (ui::TGridColumn *c = conditionsView()->columnByFieldName(kConditionValue)) {
        c->properties.kind = ui::EditorKind::ButtonLookup;
        c->properties.repositoryName = m_conditionValue->name;
    }
}

// Takes the condition type of the current row, finds its lookup and opens that with the text
// before the cursor as a start. With "Job Type" in the row and "Ser" typed, lookup 1049 is asked
// with "Ser". A type without a lookup leaves the button without effect.
void TfrmAssignmentProfiles::pickConditionValue(ui::TButtonEdit &Edit)
{
    db::SqlDataSet *rows = conditions();
    const int lookup = ConditionValueLookup(rows->fieldByName(kConditionType).asString());
    if (lookup == 0)
        return;
    QString typed;
    common::GetTextBeforeCursor(&Edit, typed);
    const QString chosen = common::GetLookupValue(lookup, typed);
    // A blank answer leaves both the row and the typed text as they were.
    if (chosen.trimmed().isEmpty())
        return;
    // The row must be in edit state before a field is set. The chosen value then goes to the field
    // and to the open editor, so that the two agree.
    common::EnsureDataSetEditing(*rows);
    rows->fieldByName(kConditionValue).setValue(chosen);
    Edit.setText(chosen);
}

// Sends the base screen's record actions to the condition rows while their tab is showing, and
// otherwise to the dataset the base would choose.
db::SqlDataSet *TfrmAssignmentProfiles::actionDataSet() const
{
    if (conditionsShown())
        return conditions();
    return TRecordScreen::actionDataSet();
}

// Leaving the entry page posts an open condition row before the base handles the change. Other
// pages go straight to the base.
bool TfrmAssignmentProfiles::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left == tsEntry) {
        if (conditions()->isEditing()) {
            // The edit state is read again after the post, as that is what shows whether it went
            // through. A row still being edited makes the answer false, and neither the tab nor
            // the base is reached.
            core::RunHandler([&] { common::PostDataSetWithRetry(*conditions()); });
            if (conditions()->isEditing())
                return false;
        }
        // The notes area opens on the notes again.
        const QSignalBlocker block(pcNotes);
        // Signals are blocked so that nothing connected to the tab widget reacts to this switch.
        // It happens before the base decides, so the notes are in front even if the base then
        // refuses the change.
        pcNotes->setCurrentWidget(tsNotes);
    }
    return TRecordScreen::pageLeaving(Left, Shown);
}

// On the conditions tab Add makes a new condition instead of a new profile. The append is handed
// saveEntry as its means of saving the profile whose name links the row, and the grid then gets
// the focus for typing.
void TfrmAssignmentProfiles::acAddExecute()
{
    if (!conditionsShown()) {
        TRecordScreen::acAddExecute();
        return;
    }
    crm::AppendRecordRow(*qryMasterEntry_, *conditions(), [this] { return saveEntry(); });
    conditionsView()->setFocus();
}

// The entry point for callers elsewhere; the shared pointer is passed along so that the screen is
// tracked in one place.
void ShowAssignmentProfiles()
{
    common::OpenScreen(frmAssignmentProfiles);
}

} // namespace service
