/*
 * Hands one spec for list, detail page and defaults to the record screen base, then adds the rules
 * of location codes. formShow reads the company's setting into m_autoBuild; applyCodeEnabling and
 * fieldChanged combine it with the Insert state of qryMasterEntry_ to decide whether the code is
 * typed or built. validateEntry adds the location's own checks after the base has accepted the
 * entry. ShowLocations keeps the screen to a single window.
 */
#include "inventory/frmlocations.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace inventory {

namespace {

using namespace ui;

// Becomes null by itself when the window is destroyed, so ShowLocations can tell a closed screen
// from an open one.
QPointer<TfrmLocations> frmLocations;

common::RecordScreenSpec locationsSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmLocations");
    s.caption = QStringLiteral("Locations");
    s.list = common::MasterList(
        QStringLiteral("LOCATIONMASTER"),
        QStringLiteral("select SYSUNIQUEID, LOCATIONCODE, LOCATIONDESCRIPTION, LOCATIONGROUP, LOCATIONSEQUENCE, "
                       "WAREHOUSECODE, LOCATIONSTATUS from LOCATIONMASTER order by LOCATIONCODE"),
        {{"LOCATIONCODE", "Location Code", 120},
         {"LOCATIONDESCRIPTION", "Description", 220},
         {"LOCATIONGROUP", "Group", 90},
         {"LOCATIONSEQUENCE", "Sequence", 80},
         {"WAREHOUSECODE", "Warehouse", 100},
         {"LOCATIONSTATUS", "Status", 80}});
    // A row without a status must stay listed: in SQL a null compared with 'InActive' is neither
    // true nor false and the row would drop out, hence the coalesce.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("coalesce(LOCATIONSTATUS, '')<>'InActive'"));
    // The object names matter beyond this spec: edtLocationCode and memNotes are looked up by name
    // further down, and a renamed field would quietly lose its enabling rule or its focus
    // handling.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlLocation", .groups = {
            {.name = "grpLocation", .columns = 2, .fields = {
                editField("edtLocationCode", "LOCATIONCODE", "Location Code", 50),
                editField("edtDescription", "LOCATIONDESCRIPTION", "Description", 50),
                lookupField("edtGroup", "LOCATIONGROUP", "Group", 1023),
                lookupField("edtWarehouse", "WAREHOUSECODE", "Warehouse", 1059),
                fieldOf(FieldKind::Spin, "edtSequence", "LOCATIONSEQUENCE", "Location Sequence"),
                lookupField("edtAisle", "LOCATIONAISLE", "Aisle", 1164),
                lookupField("edtRack", "LOCATIONRACK", "Rack", 1165),
                lookupField("edtRow", "LOCATIONROW", "Row", 1166),
                editField("edtWeight", "LOCATIONWEIGHT", "Weight"),
                editField("edtVolume", "LOCATIONVOLUME", "Volume"),
                comboField("cbxStatus", "LOCATIONSTATUS", "Status", "ACTIVE_INACTIVE"),
                editField("edtBarcode", "LOCATIONBARCODE", "Location Barcode", 50)}},
            {.name = "grpNotes", .caption = "Notes", .fields = {
                fieldOf(FieldKind::Memo, "memNotes", "LOCATIONNOTES")}}}}}};
    s.codeField = QStringLiteral("LOCATIONCODE");
    s.storeName = QStringLiteral("Locations");
    s.listAfterCancelledInsert = true;
    s.links = {{.action = "acLocationProperties"}, {.action = "acWarehouses"}, {.action = "acLocationGroups"},
               {.action = "acLocationAisles"}, {.action = "acLocationRacks"}, {.action = "acLocationRows"}};
    // A new location starts as Active, which also keeps it in the list while inactive ones are
    // left out.
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(QStringLiteral("LOCATIONSTATUS")).setValue(QStringLiteral("Active"));
    };
    return s;
}

} // namespace

// An empty part keeps its point, so the position still tells the parts apart: a rack R2 alone
// gives ".R2.", an aisle R2 alone "R2..".
QString BuildLocationCode(const QString &Aisle, const QString &Rack, const QString &Row)
{
    return Aisle + QLatin1Char('.') + Rack + QLatin1Char('.') + Row;
}

TfrmLocations::TfrmLocations(QWidget *parent) : TRecordScreen(locationsSpec(), parent)
{
    resize(900, 600);
    if (auto *memo = findChild<QPlainTextEdit *>(QStringLiteral("memNotes"))) {
        memo->setAccessibleName(QStringLiteral("Notes"));
        memo->installEventFilter(this);
    }
}

void TfrmLocations::formShow()
{
    // Read when the screen is shown: a change of the setting applies from
    // the next opening.
    m_autoBuild = core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("AUTOBUILDLOCATIONCODE"));
    applyCodeEnabling();
}

// The code can be typed only for a record being inserted while codes are not built: an existing
// location fails the first condition, a new one under automatic codes the second.
void TfrmLocations::applyCodeEnabling()
{
    if (auto *code = findChild<QWidget *>(QStringLiteral("edtLocationCode")))
        code->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert && !m_autoBuild);
}

void TfrmLocations::updateActions()
{
    // The base goes first so that its own enabling of the actions cannot undo the disabling below.
    TRecordScreen::updateActions();
    if (acDelete && pcMaster && pcMaster->currentWidget() != tsList)
        acDelete->setEnabled(false);
}

// Moving to another record can change between Insert and the other states, so the code edit is set
// again for each record shown.
void TfrmLocations::recordShown()
{
    applyCodeEnabling();
}

void TfrmLocations::fieldChanged(db::Field &field)
{
    const QString name = field.name();
    if (!m_autoBuild || qryMasterEntry_->state() != db::DataSetState::Insert)
        return;
    // Only the three parts rebuild the code. The write to LOCATIONCODE below does not pass this
    // test, so it cannot set off another rebuild.
    if (name != QLatin1String("LOCATIONAISLE") && name != QLatin1String("LOCATIONRACK")
        && name != QLatin1String("LOCATIONROW"))
        return;
    const auto text = [this](const char *f) { return qryMasterEntry_->fieldByName(QLatin1String(f)).asString(); };
    qryMasterEntry_->fieldByName(QStringLiteral("LOCATIONCODE"))
        .setValue(BuildLocationCode(text("LOCATIONAISLE"), text("LOCATIONRACK"), text("LOCATIONROW")));
}

bool TfrmLocations::validateEntry(db::DataSet &entry)
{
    // The checks below read fields of the location record; another dataset of the screen gets the
    // base's checks alone.
    if (&entry != qryMasterEntry_)
        return TRecordScreen::validateEntry(entry);
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // Gives false so that each check can warn and refuse in one return; without a showWarning in
    // the context the entry is refused silently.
    const auto refuse = [this](const QString &message) {
        if (dataContext().showWarning)
            dataContext().showWarning(message);
        return false;
    };
    const QString code = entry.fieldByName(QStringLiteral("LOCATIONCODE")).asString();
    const QString warehouse = entry.fieldByName(QStringLiteral("WAREHOUSECODE")).asString();
    // The code is unique per warehouse, not overall: A1.R2.3 may exist in two warehouses, but not
    // twice in one. Tested on insert only, since an edited record would find itself.
    if (entry.state() == db::DataSetState::Insert
        && common::RecordExistsByTwoKeys(QStringLiteral("LOCATIONMASTER"), QStringLiteral("LOCATIONCODE"),
                                         QStringLiteral("WAREHOUSECODE"), code, warehouse))
        return refuse(QStringLiteral("Sorry - Duplicates are not allowed"));
    // Blanks alone count as no code, and likewise as no warehouse below.
    if (code.trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter a Location Code"));
    if (warehouse.trimmed().isEmpty())
        return refuse(QStringLiteral("Please select a Warehouse for this location"));
    return true;
}

// Watches focus only and passes each event on to the base, so the memo still handles it. A
// read-only memo gets no enter call.
bool TfrmLocations::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(watched); memo && memo->objectName() == QLatin1String("memNotes")) {
        if (event->type() == QEvent::FocusIn && !memo->isReadOnly())
            common::CommonTextMouseEnter(memo);
        else if (event->type() == QEvent::FocusOut)
            common::CommonTextMouseLeave(memo);
    }
    return TRecordScreen::eventFilter(watched, event);
}

void ShowLocations()
{
    if (common::BringFormToFront(frmLocations.data()))
        return;
    frmLocations = new TfrmLocations();
    common::PrepareScreen(frmLocations, -1, QString());
    common::PlaceNewScreen(frmLocations);
    frmLocations->show();
}

} // namespace inventory
