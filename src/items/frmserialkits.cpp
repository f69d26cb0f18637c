/*
 * Shows the kits of SERIALKITS and lets their content lines in SERIALKITCONTENTS be completed with
 * tracking details. The kit itself is mostly read-only; the work happens in the lines grid, where
 * the component of a line decides which tracking cells are open. That decision is made again
 * whenever the component, the current line or the page changes, through setupTracking for the
 * columns and through a style callback for each cell. followPage and updateActions fit the
 * commands to the page in front.
 */
#include "items/frmserialkits.h"

#include "common/commontext.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "items/mastergrids.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace items {

namespace {

using namespace ui;

QPointer<TfrmSerialKits> frmSerialKits;

const QString kKitItemCode = QStringLiteral("ITEMCODE");
const QString kKitSerial = QStringLiteral("KITSERIALNO");
const QString kKitComponent = QStringLiteral("COMPONENTCODE");

// The tracking columns of a content line, each open only for a component
// tracked by its kind.
const char *const kKitTrackingColumns[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                        "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

// Takes the column by value and returns the changed copy, so it can wrap a declaration right
// inside a column list.
ColumnDecl kitDateColumn(ColumnDecl c)
{
    c.properties.kind = EditorKind::Date;
    return c;
}

ColumnDecl kitMemoColumn(ColumnDecl c)
{
    c.properties.kind = EditorKind::Memo;
    return c;
}

common::RecordScreenSpec serialKitsSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmSerialKits");
    s.caption = QStringLiteral("Serial Kits");
    s.list = common::MasterList(QStringLiteral("SERIALKITS"),
                                QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, KITSERIALNO, "
                                               "SERIALKITSTATUS, NOCONTENTLINES, NOLINESMISSINGTRACKING from SERIALKITS "
                                               "order by ITEMCODE, KITSERIALNO"),
                                {{"ITEMCODE", "Item Code", 130},
                                 {"ITEMDESCRIPTION", "Description", 240},
                                 {"ITEMUNIT", "Unit", 60},
                                 {"KITSERIALNO", "Serial No", 120},
                                 {"SERIALKITSTATUS", "Status", 80},
                                 {"NOCONTENTLINES", "Lines", 60},
                                 {"NOLINESMISSINGTRACKING", "Lines Incomplete", 100}});
    // coalesce keeps kits whose status is null in the list: in SQL a bare null<>'Issued' is
    // unknown, not true, and would drop them along with the issued ones.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Issued"),
                                     QStringLiteral("coalesce(SERIALKITSTATUS, '')<>'Issued'"));
    // The content lines hold the kit's key under a name of their own.
    s.list.entry.selectSql = QStringLiteral("select K.*, K.SYSUNIQUEID as HEADERSYSUNIQUEID from SERIALKITS K "
                                            "where K.SYSUNIQUEID=:SYSUNIQUEID");
    // The name exists only as an alias in the select above, so it has to be kept out of what is
    // written back to SERIALKITS.
    s.list.entry.readOnlyFields = {QStringLiteral("HEADERSYSUNIQUEID")};
    // Only the warranty check box and the notes can be changed here; the remaining fields are for
    // reading.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlDetail", .groups = {{.name = "grpKit", .columns = 2, .fields = {
            readOnlyField("edtItemCode", "ITEMCODE", "Item Code"),
            readOnlyField("edtDescription", "ITEMDESCRIPTION", "Description"),
            readOnlyField("edtUnit", "ITEMUNIT", "Unit"),
            readOnlyField("edtSerialNo", "KITSERIALNO", "Serial No"),
            readOnlyField("edtStatus", "SERIALKITSTATUS", "Status"),
            readOnlyField("edtNoContentLines", "NOCONTENTLINES", "Total Number of Content Lines"),
            readOnlyField("edtNoLinesMissingTracking", "NOLINESMISSINGTRACKING",
                          "Number of Content Lines missing Tracked Info"),
            checkField("chbxLineWarrantiesApply", "LINEWARRANTIESAPPLY", "Create Warranty Records for Contents")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "SERIALKITNOTES")}}}}}};
    s.codeField = kKitItemCode;
    s.storeName = QStringLiteral("SerialKits");
    s.reportsAction = QStringLiteral("acBTNListsReports");
    s.reportsMenu = QStringLiteral("pumnuListsReports");
    s.links = {{.action = "acItems"}, {.action = "acDescriptors"}, {.action = "acLabourCodes"}};
    // Lines are tied to their kit by HEADERSYSUNIQUEID, the alias the entry select provides, and
    // not by item code and serial number.
    common::LinesPageDecl lines{
        .page = "tsLines", .caption = "Lines", .frame = "gbLines", .dataSet = "qryDetailLines_",
        .table = "SERIALKITCONTENTS", .linkField = "HEADERSYSUNIQUEID", .orderBy = "SYSUNIQUEID",
        .columns = {LookupColumn("COMPONENTCODE", "Component Code", 130, 1004),
                    ReadOnlyColumn({"COMPONENTDESCRIPTION", "Description", 200}),
                    ReadOnlyColumn({"COMPONENTUNIT", "Unit", 60}),
                    {"COMPONENTQUANTITY", "Qty", 60},
                    {"SERIALNO", "Serial No", 110},
                    kitDateColumn({"EXPIRYDATE", "Expiry Date", 90}),
                    {"BATCHNO", "Batch No", 100},
                    {"REVISIONNO", "Revision No", 80},
                    {"ITEMGRADE", "Grade", 80},
                    {"ITEMCOLOUR", "Colour", 80},
                    {"ITEMSIZE", "Size", 70},
                    kitMemoColumn({"CONTENTNOTES", "Line Notes", 160})}};
    // Names the kit by both parts of its identity: item code KIT1 with serial 0007 reads "Item
    // Code: KIT1 Serial No: 0007".
    lines.frameCaption = [](db::DataSet &kit) {
        return QStringLiteral("Item Code: ") + kit.fieldByName(kKitItemCode).asString() + QStringLiteral(" Serial No: ")
               + kit.fieldByName(kKitSerial).asString();
    };
    s.linesPages = {lines};
    return s;
}

} // namespace

void CheckSerialKitLineBeforePost(db::DataSet &Line)
{
    if (Line.fieldByName(kKitComponent).asString().trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Component Code"));
    // The unit column is read-only in the grid and filled from ITEMMASTER when the component is
    // chosen, so a component for which no unit was found there is stopped here.
    if (Line.fieldByName(QStringLiteral("COMPONENTUNIT")).asString().trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Unit"));
}

TfrmSerialKits::TfrmSerialKits(QWidget *parent) : TRecordScreen(serialKitsSpec(), parent)
{
    // Wide enough for a line's every tracking column side by side, so the
    // lines are read without scrolling sideways on a 1366-wide screen.
    resize(1280, 620);
    qryDetailLines_ = linesDataSet(0);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    qryDetailLines_->beforePost = [](db::DataSet &d) { CheckSerialKitLineBeforePost(d); };
    qryDetailLines_->onFieldChange = [this](db::DataSet &row, db::Field &field) {
        // Lets only a new component code through; the unit and description written below pass this
        // handler without effect.
        if (field.name() != kKitComponent)
            return;
        const QString code = field.asString();
        const auto item = [&code](const char *Field) {
            return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QLatin1String(Field), code,
                                            QStringLiteral("ITEMCODE"));
        };
        // Unit and description are copied into the line, so they are replaced each time the
        // component changes, whatever stood there before.
        row.fieldByName(QStringLiteral("COMPONENTUNIT")).setValue(item("ITEMUNIT"));
        row.fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).setValue(item("ITEMDESCRIPTION"));
        // The current row stays the same when its component is changed, so the row handler below
        // would not notice and the columns have to be set from here.
        setupTracking();
    };
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] { setupTracking(); });
    ui::TGridDBTableView *view = linesView(0);
    // A tracking cell is open, and painted as one to fill, only where the
    // line's component is tracked by its kind.
    for (const char *name : kKitTrackingColumns)
        if (ui::TGridColumn *c = view->columnByFieldName(QLatin1String(name))) {
            // The callback outlives this loop, so it keeps its own copy of the field name.
            const QString field = QLatin1String(name);
            c->cellStyle = [this, field](int row, ui::TGridColumn::CellStyle &style) {
                // Reads the component of the row being painted, not of the current row, since many
                // lines with different components are on view at once.
                const QString component = qryDetailLines_->valueAt(row, kKitComponent).toString();
                // A cell is both locked and marked as not applicable under one condition. If the
                // component is not tracked for BATCHNO, for instance, that line's batch cell is
                // closed, while the same column stays open on a line whose component is.
                style.readOnly = !ItemTrackedForField(field, component);
                style.notApplicable = style.readOnly;
            };
        }
    connect(pcMaster, &QTabWidget::currentChanged, this, [this](int) { followPage(); });
    // currentChanged does not fire for the page already in front, so the first state is set by
    // hand.
    followPage();
}

void TfrmSerialKits::formShow()
{
    // Its related commands are reached through their shortcuts only.
    btnRelated->hide();
}

void TfrmSerialKits::followPage()
{
    // The commands: none on the list, Save and Cancel for the kit, all
    // four for its lines.
    const bool list = pcMaster->currentWidget() == tsList;
    // A negative index means no lines page is in front. On the list all four commands are hidden,
    // on the kit page Add and Delete stay hidden, and on the lines page all four show.
    const bool lines = linesPageShown() >= 0;
    for (const auto &[action, shown] : {std::pair{acAdd, lines}, std::pair{acSave, !list},
                                        std::pair{acCancel, !list}, std::pair{acDelete, lines}})
        if (action)
            action->setVisible(shown);
    // The notes are one of the few things that can be edited on this page, so the cursor goes
    // straight there.
    if (pcMaster->currentWidget() == tsEntry)
        if (auto *memo = component<QWidget>(QStringLiteral("memNotes")))
            memo->setFocus();
}

void TfrmSerialKits::updateActions()
{
    // Has to come before the restriction below, or the base class could switch Add on again. This
    // settles whether the command is enabled; followPage settles whether it is seen.
    TRecordScreen::updateActions();
    if (!acAdd || !pcMaster)
        return;
    // Kits are made by the database, never added here.
    if (linesPageShown() < 0)
        acAdd->setEnabled(false);
}

// A new line carries the kit's item code and serial number as copies of its own, and starts with a
// quantity of 1.
void TfrmSerialKits::newLineDefaults(int, db::DataSet &Row)
{
    Row.fieldByName(kKitItemCode).setValue(common::EntryText(qryMasterEntry_, kKitItemCode));
    Row.fieldByName(kKitSerial).setValue(common::EntryText(qryMasterEntry_, kKitSerial));
    Row.fieldByName(QStringLiteral("COMPONENTQUANTITY")).setValue(1);
}

// Showing the page need not move the current row, so the columns are set here as well.
void TfrmSerialKits::linesShown(int)
{
    setupTracking();
}

// With the lines closed or no line current, an empty component is passed on, so the columns do not
// keep the state of a line that is no longer there. This sets the columns for the current line,
// while the callback in the constructor judges each cell by its own row.
void TfrmSerialKits::setupTracking()
{
    const QString component = qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                                  ? qryDetailLines_->fieldByName(kKitComponent).asString()
                                  : QString();
    SetupTrackingColumns(component, linesView(0));
}

void ShowSerialKits()
{
    common::OpenScreen(frmSerialKits);
}

} // namespace items
