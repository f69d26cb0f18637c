/*
 * Builds a screen that lists owners of one kind, the summaries of the chosen owner and the
 * quantities under the chosen summary. QuantityKindOf turns a kind number into a set of names,
 * quantitiesDeclaration turns those into the declaration the base class is constructed from, and
 * the constructor adds the quantities page itself. Selection runs downwards: the owner's code
 * picks the summaries, and the current summary picks the quantities. pageShown posts pending edits
 * when the quantities page is left and turns the tabs back when a page change can't go ahead.
 * ShowQuantities finds an open screen again through a shared guarded pointer.
 */
#include "crm/customers/frmquantities.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <array>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crm {

namespace {

const QString kQtyDescriptor = QStringLiteral("DESCRIPTORCODE");
// Ties a quantity to its summary: it holds the summary's SYSUNIQUEID.
const QString kQtyHeader = QStringLiteral("HEADERSYSUNIQUEID");

// A QPointer turns null when the form is destroyed, so ShowQuantities never meets a dangling
// screen.
QPointer<TfrmQuantities> frmQuantities;

// Table and column names are spliced into the SQL text, so they must come from the fixed names in
// QuantityKindOf and never from input. The owner's code itself is passed as a bound parameter.
common::SubformDeclaration quantitiesDeclaration(const QuantityKind &k)
{
    using common::SubformColumn;
    common::SubformDeclaration d;
    d.parent.table = k.ownerTable;
    d.parent.codeField = k.ownerKey;
    d.parent.listName = QStringLiteral("qryMaster_");
    d.formName = QStringLiteral("frmQuantities");
    d.caption = k.caption;
    d.storeName = k.windowStore;
    d.modal = false;
    QString select;
    QString status;
    // The default branch serves the customer kind, as it does in QuantityKindOf; a new kind needs
    // a case in both places.
    switch (k.kind) {
    case 1:
        select = QStringLiteral("select SYSUNIQUEID, RESOURCENAME, RESOURCENUMBER, ASSETDESCRIPTION, RESOURCESTATUS, "
                                "ASSETTYPE from RESOURCEMASTER");
        // Only this list has a standing condition: rows of RESOURCEMASTER with another
        // RESOURCETYPE stay out of it.
        d.listConditions = {{QStringLiteral("Assets"), QStringLiteral("RESOURCETYPE='Asset'")}};
        d.listOrder = QStringLiteral("RESOURCETYPE, RESOURCENAME");
        d.listColumns = {{"RESOURCENAME", "Asset Name", 160}, {"RESOURCENUMBER", "Asset Number", 110},
                         {"ASSETDESCRIPTION", "Description", 220}, {"RESOURCESTATUS", "Status", 80},
                         {"ASSETTYPE", "Asset Type", 110}};
        // In SQL a comparison with NULL is not true, so a row without a status is left out
        // together with the inactive ones while this condition applies. The same holds for the
        // other kinds' status conditions.
        status = QStringLiteral("RESOURCESTATUS<>'InActive'");
        break;
    case 3:
        select = QStringLiteral("select SYSUNIQUEID, SUPPLIER, SUPPLIERADDRESS1, SUPPLIERADDRESS2, SUPPLIERADDRESS3, "
                                "PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERFAX from SUPPLIERMASTER");
        d.listColumns = {{"SUPPLIER", "Supplier", 200}, {"SUPPLIERADDRESS1", "Address 1", 160},
                         {"SUPPLIERADDRESS2", "Address 2", 140}, {"SUPPLIERADDRESS3", "Address 3", 120},
                         {"PRIMARYCONTACT", "Contact", 130}, {"SUPPLIERPHONE", "Phone", 100},
                         {"SUPPLIERFAX", "Fax", 100}};
        status = QStringLiteral("SUPPLIERSTATUS<>'InActive'");
        break;
    case 4:
        select = QStringLiteral("select SYSUNIQUEID, SITENAME, DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, "
                                "DELIVERYCONTACT, DELIVERYPHONE, DELIVERYFAX from COMPANYADDRESSES");
        d.listColumns = {{"SITENAME", "Site Name", 160}, {"DELIVERYADDRESS1", "Address 1", 160},
                         {"DELIVERYADDRESS2", "Address 2", 140}, {"DELIVERYADDRESS3", "Address 3", 120},
                         {"DELIVERYCONTACT", "Contact", 130}, {"DELIVERYPHONE", "Phone", 100},
                         {"DELIVERYFAX", "Fax", 100}};
        break;
    case 5:
        select = QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS from ITEMMASTER");
        d.listColumns = {{"ITEMCODE", "Item Code", 140}, {"ITEMDESCRIPTION", "Description", 240},
                         {"ITEMUNIT", "Unit", 70}, {"ITEMSTATUS", "Status", 80}};
        status = QStringLiteral("ITEMSTATUS<>'InActive'");
        break;
    default:
        select = QStringLiteral("select SYSUNIQUEID, CUSTOMER, CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, "
                                "PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX from CUSTOMERMASTER");
        d.listColumns = {{"CUSTOMER", "Customer Name", 200}, {"CUSTOMERADDRESS1", "Address 1", 160},
                         {"CUSTOMERADDRESS2", "Address 2", 140}, {"CUSTOMERADDRESS3", "Address 3", 120},
                         {"PRIMARYCONTACT", "Contact", 130}, {"CUSTOMERPHONE", "Phone", 100},
                         {"CUSTOMERFAX", "Fax", 100}};
        status = QStringLiteral("CUSTOMERSTATUS<>'InActive'");
        break;
    }
    d.listSelect = select;
    // The owner's list column is the code the rows carry under their own name.
    d.parent.header = {{k.ownerKey, d.listColumns.value(0).caption, QStringLiteral("edtOwner"), 160}};
    if (k.statusFilter) {
        d.statusCaption = QStringLiteral("Include In-Active Status");
        d.statusConditionName = QStringLiteral("StatusExclude");
        d.statusCondition = status;
    }
    d.table = k.summaryTable;
    // For a customer this gives "select * from CUSTOMERQTYSUMMARIES where CUSTOMER=:CUSTOMER order
    // by CUSTOMER, DESCRIPTORCODE". For an asset the two keys differ, so the statement further
    // down replaces it, with "S.ASSETNAME as RESOURCENAME" and "where S.ASSETNAME=:RESOURCENAME".
    // The parameter has the list's key name in both forms.
    d.entrySelect = QStringLiteral("select * from %1 where %2=:%3 order by %2, DESCRIPTORCODE")
                        .arg(k.summaryTable, k.rowKey, k.ownerKey);
    // An asset's rows name it ASSETNAME: the list's RESOURCENAME is read
    // beside it (a new row takes the owner there) and never written.
    if (k.rowKey != k.ownerKey)
        d.entrySelect = QStringLiteral("select S.*, S.%2 as %3 from %1 S where S.%2=:%3 order by S.%2, S.DESCRIPTORCODE")
                            .arg(k.summaryTable, k.rowKey, k.ownerKey);
    const QString ownerCaption = k.kind == 1 ? QStringLiteral("Asset Name")
        : k.kind == 3                         ? QStringLiteral("Supplier")
        : k.kind == 4                         ? QStringLiteral("Site Name")
        : k.kind == 5                         ? QStringLiteral("Item Code")
                                              : QStringLiteral("Customer");
    ui::ColumnDecl owner = SubformColumn(k.rowKey, ownerCaption, 140);
    // The owner is not typed here: newRowDefaults fills it from the current owner's code.
    owner.readOnly = true;
    // Makes columns the user can see but not type in. Code can still set their fields: the
    // constructor's change handler fills three of them from the chosen statistics code.
    auto shown = [](const char *field, const char *caption, int width) {
        ui::ColumnDecl c = SubformColumn(QLatin1String(field), QLatin1String(caption), width);
        c.readOnly = true;
        return c;
    };
    d.columns = {owner,
                 common::SubformLookupColumn(kQtyDescriptor, QStringLiteral("Statistics Code"), 1010, 130),
                 shown("DESCRIPTORDESCRIPTION", "Statistics Description", 200),
                 shown("RECORDINGQTYSTYLE", "Recorded Style", 130),
                 shown("LASTRECORDEDDATE", "Last Recorded Date", 120),
                 shown("AGGREGATESTYLE", "Statistical Aggregate", 120),
                 shown("AGGREGATEVALUE", "Statistical Value", 110)};
    // The database keeps the aggregates.
    d.entryReadOnlyFields = {QStringLiteral("LASTRECORDEDDATE"), QStringLiteral("AGGREGATEVALUE")};
    // For an asset the list's key is only an alias made by the select, so it has to be kept out of
    // what is written back.
    if (k.rowKey != k.ownerKey)
        d.entryReadOnlyFields << k.ownerKey;
    return d;
}

} // namespace

// A number outside the cases falls to the customer and is stored as 2, not as it was passed:
// QuantityKindOf(9).kind is 2. Code that tests kind can therefore rely on a value from 1 to 5.
QuantityKind QuantityKindOf(int Kind)
{
    QuantityKind k;
    // The arguments are positional and mostly plain strings, so a swapped pair compiles without
    // complaint. The layouts go in the order list, statistics, quantities. Only the asset kind has
    // a row key that differs from its owner key.
    auto fill = [&k](int kind, const char *caption, const char *table, const char *ownerKey, const char *rowKey,
                     const char *prefix, std::array<const char *, 3> layouts, const char *store) {
        k.kind = kind;
        k.caption = QLatin1String(caption);
        k.ownerTable = QLatin1String(table);
        k.ownerKey = QLatin1String(ownerKey);
        k.rowKey = QLatin1String(rowKey);
        // The prefix names both tables: "SITE" gives SITEQTYSUMMARIES and SITEQUANTITIES.
        k.summaryTable = QLatin1String(prefix) + QStringLiteral("QTYSUMMARIES");
        k.quantityTable = QLatin1String(prefix) + QStringLiteral("QUANTITIES");
        k.listLayout = QLatin1String(layouts[0]);
        k.statisticsLayout = QLatin1String(layouts[1]);
        k.quantitiesLayout = QLatin1String(layouts[2]);
        k.windowStore = QLatin1String(store);
    };
    switch (Kind) {
    case 1:
        // The store's name is spelt as earlier releases kept it.
        fill(1, "Company Asset Quantities", "RESOURCEMASTER", "RESOURCENAME", "ASSETNAME", "COMPANYASSET",
             {"CompanyAssetQtyList", "CompanyAssetQtyStatistics", "CompanyAssetQty"},
             "ComapanyAssetQuantities");
        break;
    case 3:
        fill(3, "Supplier Quantities", "SUPPLIERMASTER", "SUPPLIER", "SUPPLIER", "SUPPLIER",
             {"SupplierQtyList", "SupplierQtyStatistics", "SupplierQty"}, "SupplierQuantities");
        break;
    case 4:
        fill(4, "Site Quantities", "COMPANYADDRESSES", "SITENAME", "SITENAME", "SITE",
             {"SiteQtyList", "SiteQtyStatistics", "SiteQty"}, "SiteQuantities");
        // The site list has no status condition in quantitiesDeclaration, so the choice to include
        // inactive rows must be off for it.
        k.statusFilter = false;
        break;
    case 5:
        fill(5, "Item Quantities", "ITEMMASTER", "ITEMCODE", "ITEMCODE", "ITEM",
             {"ItemQtyList", "ItemQtyStatistics", "ItemQty"}, "ItemQuantities");
        break;
    default:
        fill(2, "Customer Quantities", "CUSTOMERMASTER", "CUSTOMER", "CUSTOMER", "CUSTOMER",
             {"CustomerQtyList", "CustomerQtyStatistics", "CustomerQty"}, "CustomerQuantities");
        break;
    }
    return k;
}

// QuantityKindOf runs twice because the base class is initialised before m_kind, so the
// declaration can't be built from the member. The body relies on the base constructor having made
// the page control, the detail page and the entry dataset.
TfrmQuantities::TfrmQuantities(int Kind)
    : TfrmSubform(quantitiesDeclaration(QuantityKindOf(Kind))), m_kind(QuantityKindOf(Kind))
{
    // This is a second name for the base's entry dataset, not a second dataset: a move or an edit
    // through either is seen by both.
    qrySummaries_ = qryMasterEntry_;
    tsStatistics = tsDetail;
    pcMaster->setTabText(pcMaster->indexOf(tsStatistics), QStringLiteral("Statistics"));
    buildQuantitiesPage();

    // The statistics code is chosen on a new summary only; its style and
    // aggregate are the descriptor's.
    if (ui::TGridColumn *code = entryColumn(kQtyDescriptor))
        code->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
            // The code can be typed only in the row being inserted. With a new row at record 4,
            // row 4 accepts a code and row 2 does not; when the dataset is browsing or editing a
            // stored row, no row accepts one.
            style.readOnly =
                !(qrySummaries_->state() == db::DataSetState::Insert && row == qrySummaries_->recNo());
        };
    // The signal comes for other fields too, so the name is tested first. The values set below
    // belong to other fields, so a signal raised by them stops at that test and the handler does
    // not run in circles.
    connect(qrySummaries_, &db::DataSet::fieldChanged, this, [this](const QString &name) {
        if (name.compare(kQtyDescriptor, Qt::CaseInsensitive) != 0 || !qrySummaries_->isEditing())
            return;
        const QString code = qrySummaries_->fieldByName(kQtyDescriptor).asString();
        const QString table = QStringLiteral("DESCRIPTORMASTER");
        // Each call makes its own lookup in DESCRIPTORMASTER by the chosen code. The source and
        // target names differ for two of the three fields, so the pairs must be kept as they are.
        auto copy = [&](const char *to, const char *from) {
            qrySummaries_->fieldByName(QLatin1String(to))
                .setValue(core::GetFieldValueByKey(table, QLatin1String(from), code, kQtyDescriptor));
        };
        copy("DESCRIPTORDESCRIPTION", "DESCRIPTORDESCRIPTION");
        copy("RECORDINGQTYSTYLE", "MOBILITYQTYSTYLE");
        copy("AGGREGATESTYLE", "MOBILITYQTYAGGREGATE");
    });
    // Connected after the pages are built, so that adding tabs does not run pageShown. m_shown
    // then takes the starting page, which is where a refused page change returns to.
    connect(pcMaster, &QTabWidget::currentChanged, this, &TfrmQuantities::pageShown);
    m_shown = pcMaster->currentWidget();
    // Needs the grid view that buildQuantitiesPage makes, so it can't move ahead of that call.
    restoreLayouts();
}

TfrmQuantities::~TfrmQuantities() = default;

// Must run after qrySummaries_ is set, because the new dataset takes it as its master and the
// handler for new rows reads from it.
void TfrmQuantities::buildQuantitiesPage()
{
    const QuantityKind &k = m_kind;
    const bool item = k.kind == 5;
    // For an asset the condition reads "ASSETNAME=:ASSETNAME and HEADERSYSUNIQUEID=:SYSUNIQUEID".
    // The parameters carry the names of fields in the summary row, which is why the row key is
    // used here and not the list's key.
    qryQuantities_ = addDataSet(
        QStringLiteral("qryQuantities_"),
        {.selectSql = QStringLiteral("select * from %1 where %2=:%2 and HEADERSYSUNIQUEID=:SYSUNIQUEID "
                                     "order by SERVICEID, RECORDEDDATE, DESCRIPTORCODE")
                          .arg(k.quantityTable, k.rowKey),
         .updateTable = k.quantityTable,
         .readOnlyFields = {QStringLiteral("SERVICEID")},
         .description = QStringLiteral("GoFirst")});
    // The quantities of the summary shown.
    qryQuantities_->setMasterSource(qrySummaries_);
    // A new quantity takes its owner, header and statistics code from the current summary. The
    // select filters on the first two, so a row without them would not come back under that
    // summary when the quantities are read again.
    qryQuantities_->onNewRecord = [this](db::DataSet &row) {
        row.fieldByName(m_kind.rowKey).setValue(qrySummaries_->fieldByName(m_kind.rowKey).value());
        row.fieldByName(kQtyHeader).setValue(qrySummaries_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        row.fieldByName(kQtyDescriptor).setValue(qrySummaries_->fieldByName(kQtyDescriptor).value());
    };
    addDetailDataSet(qryQuantities_);

    // Made without a parent: addTab at the end hands the page over to the tab widget, which then
    // owns it.
    tsQuantities = new QWidget;
    tsQuantities->setObjectName(QStringLiteral("tsQuantities"));
    auto *layout = new QVBoxLayout(tsQuantities);
    cxGrid2 = new ui::TGrid(QStringLiteral("cxGrid2"), tsQuantities);
    DBQuantityView = cxGrid2->addTableView(QStringLiteral("DBQuantityView"));
    // Typing, the edit key, a double click or a click on a cell already selected starts editing; a
    // first single click only selects.
    DBQuantityView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    auto add = [this](const char *field, const QString &caption, int width, ui::EditorKind kind, bool readOnly) {
        ui::TGridColumn *c = DBQuantityView->addColumn(QLatin1String(field), caption, width, 0);
        c->properties.kind = kind;
        c->readOnly = readOnly;
    };
    using E = ui::EditorKind;
    // The same field goes by another caption for items. It is read-only in this column and also
    // listed as read-only on the dataset.
    add("SERVICEID", item ? QStringLiteral("Service ID") : QStringLiteral("Sheet ID"), 90, E::Text, true);
    add("RECORDEDDATE", QStringLiteral("Entry Date"), 100, E::Date, false);
    add("RECORDEDSTARTTIME", QStringLiteral("Start Time"), 80, E::Time, false);
    add("RECORDEDENDTIME", QStringLiteral("End Time"), 80, E::Time, false);
    add("ENTEREDVALUE", QStringLiteral("Entered Value"), 100, E::Text, false);
    add("RECORDEDNOTES", item ? QStringLiteral("Recorded Notes") : QStringLiteral("Entry Notes"), 220, E::Memo,
        false);
    // These two fields are asked for only when the rows come from the item quantities table.
    if (item) {
        add("ASSEMBLYVERSION", QStringLiteral("Version"), 80, E::Text, true);
        add("ASSEMBLYSTEP", QStringLiteral("Step"), 60, E::Text, true);
    }
    DBQuantityView->setDataSet(qryQuantities_);
    layout->addWidget(cxGrid2);
    pcMaster->addTab(tsQuantities, QStringLiteral("Quantities"));
}

// Writes the row key and not the list's key, which for an asset is only an alias in the select.
// The aggregate starts at 0, and its column does not let the user change it.
void TfrmQuantities::newRowDefaults(db::DataSet &entry)
{
    entry.fieldByName(m_kind.rowKey).setValue(currentCode());
    entry.fieldByName(QStringLiteral("AGGREGATEVALUE")).setValue(0);
}

// Both the list and the statistics page answer with the summaries; only the quantities page has
// its own dataset. Without a page control the answer is the summaries as well.
db::SqlDataSet *TfrmQuantities::actionDataSet() const
{
    return pcMaster && pcMaster->currentWidget() == tsQuantities ? qryQuantities_ : qrySummaries_;
}

// The base runs first so that the visibility set here is the one that stands.
void TfrmQuantities::updateActions()
{
    TfrmSubform::updateActions();
    // The record buttons are the Quantities page's.
    const bool quantities = pcMaster && pcMaster->currentWidget() == tsQuantities;
    if (pnlDBButtons)
        pnlDBButtons->setVisible(quantities);
}

// The signal arrives when the tab has already turned, so a change can't be prevented, only undone.
// m_shown still names the page being left and is moved on only once the change is accepted.
void TfrmQuantities::pageShown(int index)
{
    // Turning back emits currentChanged again while back() is running. Without this test that
    // nested call would be handled as a page change of its own.
    if (m_turning)
        return;
    QWidget *page = pcMaster->widget(index);
    QWidget *left = m_shown;
    // The nested call returns early, so back() has to refresh the actions itself. The rollback
    // object clears m_turning on the way out, even if an exception is thrown.
    auto back = [this, left] {
        const QScopedValueRollback<bool> turning(m_turning, true);
        pcMaster->setCurrentWidget(left);
        updateActions();
    };
    // What was typed on the Quantities page is saved on leaving it.
    if (left == tsQuantities && page != tsQuantities && qryQuantities_->isEditing()) {
        // The outcome is read from the dataset's state: if it is still editing, the row was not
        // posted. The user then stays on the quantities page with the typed values in place.
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryQuantities_); });
        if (qryQuantities_->isEditing()) {
            back();
            return;
        }
    }
    // The Quantities of a summary: none to show without one.
    if (page == tsQuantities) {
        // A summary still being inserted is not stored yet, so quantities would have no header row
        // to belong to.
        if (!qrySummaries_->isActive() || qrySummaries_->isEmpty() || qrySummaries_->state() == db::DataSetState::Insert) {
            back();
            return;
        }
        // Opened on the first visit only; after that the dataset follows the current summary
        // through its master source.
        core::RunHandler([this] {
            if (!qryQuantities_->isActive())
                qryQuantities_->open();
        });
    }
    m_shown = pcMaster->currentWidget();
    updateActions();
}

// The layout names depend on the kind, so each kind keeps its own column arrangement. The grid and
// name pairs must match those in saveLayouts.
void TfrmQuantities::restoreLayouts()
{
    common::RestoreGridLayout(this, ListGrid, DBView, m_kind.listLayout);
    common::RestoreGridLayout(this, cxGrid1, DBEntryView, m_kind.statisticsLayout);
    common::RestoreGridLayout(this, cxGrid2, DBQuantityView, m_kind.quantitiesLayout);
}

void TfrmQuantities::saveLayouts()
{
    common::SaveGridLayout(this, ListGrid, DBView, m_kind.listLayout);
    common::SaveGridLayout(this, cxGrid1, DBEntryView, m_kind.statisticsLayout);
    common::SaveGridLayout(this, cxGrid2, DBQuantityView, m_kind.quantitiesLayout);
}

// The base decides first whether the screen may close, and nothing is saved if it refuses. The
// flag is set before saving, so a second close event does not save again, even after a failed
// attempt.
void TfrmQuantities::closeEvent(QCloseEvent *event)
{
    TfrmSubform::closeEvent(event);
    if (event->isAccepted() && !m_layoutsSaved) {
        m_layoutsSaved = true;
        core::RunHandler([this] { saveLayouts(); });
    }
}

// The form has no parent and is shown without blocking, so this returns while the screen stays
// open. The owner's code is set before the form is shown.
void ShowQuantities(int Kind, const QString &OwnerKey)
{
    if (common::BringFormToFront(frmQuantities.data()))
        return;
    auto *form = new TfrmQuantities(Kind);
    frmQuantities = form;
    form->setCode(OwnerKey);
    common::PrepareScreen(form);
    form->show();
}

} // namespace crm
