/*
 * Describes the warehouse screen as a specification that the common record screen runs, and adds
 * the rules the specification does not hold. The location type decides which lookup serves the
 * site name, and it is followed both when a record is shown and when the type is changed. Posting
 * goes through CheckWarehouseBeforePost, and deleting a warehouse first through
 * WarehouseDeleteRefusal. One table of cost centres feeds both the detail editors and the category
 * grid.
 */
#include "items/frmwarehouses.h"

#include "items/mastergrids.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/dbcontrols.h"

#include <QPointer>
#include <QTabWidget>

namespace items {

namespace {

using namespace ui;

// QPointer becomes null when the screen is destroyed, so no dangling pointer is left for the next
// opening.
QPointer<TfrmWarehouses> frmWarehouses;

const QString kWarehouseTable = QStringLiteral("WAREHOUSEMASTER");
const QString kWarehouseCode = QStringLiteral("WAREHOUSECODE");
const QString kWarehouseWhere = QStringLiteral("SITEOREXTERNAL");
const QString kWarehouseSiteName = QStringLiteral("SITENAME");

// One cost centre: its database field, its label and the object name of its detail editor. The
// category grid uses only the field and the label.
struct WarehouseCostCentre {
    const char *field;
    const char *caption;
    const char *edit;
};
// The order here is the order on the detail page and in the category grid. A new entry appears in
// both, so its field must exist in WAREHOUSEMASTER and in WAREHOUSECATEGORYMAP.
const WarehouseCostCentre kWarehouseCostCentres[] = {
    {"COSTCENTRECODE", "Inventory", "edtCostCentreCode"},
    {"INVENTORYADJUST", "Adjustments", "edtInventoryAdjust"},
    {"INVENTORYNEGSTOCK", "Negative Stock", "edtInventoryNegStock"},
    {"INVENTORYREVALUE", "Re-Valuation", "edtInventoryRevalue"},
    {"INVENTORYCOUNT", "Stock Count", "edtInventoryCount"},
    {"INVENTORYSTDVAR", "Receipt Cost Var", "edtInventoryStdVar"},
    {"ASSEMBLYSTDVAR", "Assembly Cost Var", "edtAssemblyStdVar"},
};

FormSpec warehouseDetail()
{
    QList<FieldSpec> costCentres;
    for (const WarehouseCostCentre &c : kWarehouseCostCentres)
        costCentres << lookupField(QLatin1String(c.edit), QLatin1String(c.field), QLatin1String(c.caption), 1077);
    // The names edtWarehouseCode, edtSiteName and memNotes are looked up as text elsewhere in this
    // screen, so renaming a control means changing those places too. The site name's lookup 1018
    // is only a starting value that followSiteLookup replaces.
    return FormSpec{QList<PageSpec>{
        {.name = "pnlDetail", .groups = {
            {.name = "grpWarehouse", .columns = 2, .fields = {
                {.name = "edtWarehouseCode", .field = "WAREHOUSECODE", .caption = "Warehouse Code", .maxLength = 50,
                 .boldLabel = true},
                editField("edtDescription", "WAREHOUSEDESCRIPTION", "Description", 255),
                comboField("cbxSiteOrExternal", "SITEOREXTERNAL", "Location Type", "SITE_CUSTOMER_SUPPLIER"),
                lookupField("edtSiteName", "SITENAME", "Site Name", 1018),
                checkField("chbxExcludeFromReordering", "EXCLUDEFROMREORDERING", "Exclude Inventory from Replenishment"),
                comboField("cbxStatus", "WAREHOUSESTATUS", "Status", "ACTIVE_INACTIVE")}},
            {.name = "grpCostCentres", .caption = "Cost Centres", .columns = 2, .fields = costCentres}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "WAREHOUSENOTES")}}}}}};
}

// Runs while the base class is still being constructed, so self may be captured for later but not
// used during the building of the specification.
common::RecordScreenSpec warehousesSpec(TfrmWarehouses *self)
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmWarehouses");
    s.caption = QStringLiteral("Warehouses");
    s.list = common::MasterList(kWarehouseTable,
                                QStringLiteral("select SYSUNIQUEID, WAREHOUSECODE, WAREHOUSEDESCRIPTION, SITENAME, "
                                               "WAREHOUSESTATUS from WAREHOUSEMASTER order by WAREHOUSECODE"),
                                {{"WAREHOUSECODE", "Warehouse Code", 120},
                                 {"WAREHOUSEDESCRIPTION", "Description", 260},
                                 {"SITENAME", "Site Name", 160},
                                 {"WAREHOUSESTATUS", "Status", 80}});
    // In SQL a null status compared with 'InActive' is neither true nor false and would drop the
    // row. coalesce turns it into an empty text, so warehouses without a status stay in the list.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("coalesce(WAREHOUSESTATUS, '')<>'InActive'"));
    s.detail = warehouseDetail();
    s.codeField = kWarehouseCode;
    s.storeName = QStringLiteral("Warehouses");
    s.listAfterCancelledInsert = true;
    s.reportsAction = QStringLiteral("acBTNListsReports");
    s.reportsMenu = QStringLiteral("pumnuListsReports");
    s.links = {common::OpenLink("acWarehouseProperties", "Warehouse Properties", "ShowWarehouseProperties"),
               {.action = "acLocations"}};
    // Category, location and stock rows refer to the warehouse by its code, so the code can be
    // entered only while the record is new.
    s.rules = {enabledWhileNew({"edtWarehouseCode"})};
    s.defaults = [self](db::DataSet &d, const QString &) {
        // "Site" is the type for which WarehouseSiteLookup gives 1018, the company's own
        // addresses.
        d.fieldByName(kWarehouseWhere).setValue(QStringLiteral("Site"));
        d.fieldByName(QStringLiteral("WAREHOUSESTATUS")).setValue(QStringLiteral("Active"));
        d.fieldByName(QStringLiteral("EXCLUDEFROMREORDERING")).setValue(false);
        FocusNewKey(self, "edtWarehouseCode");
    };
    QList<ColumnDecl> columns{LookupColumn("CATEGORY", "Category", 140, 1007)};
    // The seven cost centres follow the category, which makes eight columns.
    for (const WarehouseCostCentre &c : kWarehouseCostCentres)
        columns << LookupColumn(c.field, c.caption, 110, 1068);
    // This is lines page 0, the index by which the constructor fetches its data set. Its rows
    // belong to the warehouse through WAREHOUSECODE.
    s.linesPages = {{.page = "tsCategories", .caption = "Categories", .frame = "gbCategories",
                     .framePrefix = "Warehouse Code: ", .dataSet = "qryCategories_",
                     .table = "WAREHOUSECATEGORYMAP", .linkField = kWarehouseCode, .orderBy = "CATEGORY",
                     .columns = columns}};
    return s;
}

} // namespace

// The first blank field throws, and the exception stops the post. A record with only a code is
// refused for its description, and once that is filled, for its site name.
void CheckWarehouseBeforePost(db::DataSet &Entry)
{
    if (FieldBlank(Entry, kWarehouseCode))
        throw core::RecordRefused(QStringLiteral("Please enter a Warehouse Code"));
    if (FieldBlank(Entry, QStringLiteral("WAREHOUSEDESCRIPTION")))
        throw core::RecordRefused(QStringLiteral("Please select a Warehouse Description"));
    if (FieldBlank(Entry, kWarehouseSiteName))
        throw core::RecordRefused(QStringLiteral("Please select a Site Name for this Warehouse"));
}

// Compared exactly, so a blank type or any word other than "Customer" and "Supplier" gives the
// company address lookup.
int WarehouseSiteLookup(const QString &SiteOrExternal)
{
    if (SiteOrExternal == QLatin1String("Customer"))
        return 1015;
    if (SiteOrExternal == QLatin1String("Supplier"))
        return 1001;
    return 1018;
}

// One row in either table is enough to refuse, and INVENTORY is asked only when no location was
// found.
QString WarehouseDeleteRefusal(const QString &WarehouseCode)
{
    if (common::RecordExists(QStringLiteral("LOCATIONMASTER"), kWarehouseCode, WarehouseCode)
        || common::RecordExists(QStringLiteral("INVENTORY"), kWarehouseCode, WarehouseCode))
        return QStringLiteral("This Warehouse has locations or stock and cannot be deleted");
    return QString();
}

TfrmWarehouses::TfrmWarehouses(QWidget *parent) : TRecordScreen(warehousesSpec(this), parent)
{
    resize(960, 620);
    qryCategories_ = linesDataSet(0);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    // Hung on the data set itself, so the check runs before its posts whichever control or action
    // started them.
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckWarehouseBeforePost(d); };
}

void TfrmWarehouses::followSiteLookup()
{
    if (auto *name = component<ui::TButtonEdit>(QStringLiteral("edtSiteName")))
        name->setTag(WarehouseSiteLookup(common::EntryText(qryMasterEntry_, kWarehouseWhere)));
}

// Moving from a customer's warehouse to a supplier's changes no field, so the lookup has to be set
// here too: 1015 becomes 1001.
void TfrmWarehouses::recordShown()
{
    followSiteLookup();
}

void TfrmWarehouses::fieldChanged(db::Field &field)
{
    // Other fields need no follow-up, and the clearing of the site name below ends here if it is
    // reported as a change itself.
    if (field.name() != kWarehouseWhere)
        return;
    // A name of the other kind means nothing here: the user picks again.
    if (qryMasterEntry_->isEditing())
        qryMasterEntry_->fieldByName(kWarehouseSiteName).clear();
    followSiteLookup();
}

void TfrmWarehouses::acDeleteExecute()
{
    // A value below 0 means no lines page is shown, so the delete is aimed at the warehouse. On
    // the Categories page the test is skipped, because removing a category row does not depend on
    // locations or stock.
    if (linesPageShown() < 0 && qryMaster_->isActive() && !qryMaster_->isEmpty()) {
        // The code comes from the current row of the list, not from the detail record.
        const QString refusal = WarehouseDeleteRefusal(common::EntryText(qryMaster_, kWarehouseCode));
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
            return;
        }
    }
    // Whatever was not refused takes the base class's normal course.
    TRecordScreen::acDeleteExecute();
}

void ShowWarehouses()
{
    common::OpenScreen(frmWarehouses);
}

} // namespace items
