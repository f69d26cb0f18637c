/*
 * Shows one item's stock, supply and demand on a read-only screen: summary figures, stock by
 * location, projected availability, order details and movement history. Turning a page or moving
 * to another item leads to detailShown or showTransactions, which set up the columns and read the
 * rows. The item code, the site filter, the pack factor and the batch-count flag are shared by
 * these readings, so a change to one of them has to be followed by a fresh read of the rows and
 * figures that depend on it. Signals are blocked where the code changes its own controls, so that
 * a handler does not run on a half-made state. From an order or movement row the user can go on to
 * the order or invoice screen.
 */
#include "inventory/availability/frminventoryavailability.h"

#include "common/datasetlocate.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "documents/documentservices.h"
#include "inventory/inventorysettings.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace inventory {

namespace {

// A QPointer turns null by itself when the form is destroyed, so a closed and deleted screen is
// not reached through a stale pointer.
QPointer<TfrmInventoryAvailability> frmInventoryAvailability;

// The stock grid and the history grid both use this list to show or hide tracking columns. A name
// here must match a column's field name and be one that items::ItemTrackedForField understands.
const char *const kTrackingFields[] = {"SERIALNO", "EXPIRYDATE", "REVISIONNO", "BATCHNO",
                                       "ITEMCOLOUR", "ITEMGRADE", "ITEMSIZE"};

// A figure as shown: the exact value, rounded for display only.
QString figureText(double Value)
{
    // Four decimals, then trailing zeros and a bare point are cut: 12.5 becomes 12.5000 and then
    // 12.5, and 100 becomes 100.0000 and then 100. The loop stops at the point, so the zeros of a
    // whole number stay.
    QString text = QString::number(Value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.00001 formats as -0.0000 and trims to -0, which is shown as a
    // plain 0.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Reads the current row. A closed or empty dataset and a field that is not there both give 0, so
// an item without a row at the chosen site shows zeros.
double fieldNumber(db::DataSet *Source, const char *Field)
{
    if (!Source || !Source->isActive() || Source->isEmpty())
        return 0;
    db::Field *f = Source->findField(QLatin1String(Field));
    return f ? f->value().toDouble() : 0;
}

// The parent widget owns the edit, so callers keep a plain pointer and do not delete it.
QLineEdit *figureEdit(QWidget *Parent, const QString &Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setReadOnly(true);
    return e;
}

// Each tuple holds field, caption, width and tag, in that order. The columns are made read-only
// one by one, in addition to the edit triggers the callers switch off on the view.
void addColumns(ui::TGridDBTableView *View, const QList<std::tuple<const char *, const char *, int, int>> &Columns)
{
    for (const auto &[field, caption, width, tag] : Columns)
        View->addColumn(QLatin1String(field), QLatin1String(caption), width, tag)->readOnly = true;
}

// An action that cannot be found counts as disabled, so the jump that depends on it does nothing.
bool mainActionEnabled(const char *Name)
{
    ui::TAction *a = common::MainAction(QLatin1String(Name));
    return a && a->isEnabled();
}

// Opens an order screen on the order when the user may open it.
void openOrderScreen(const char *Action, const char *Routine, const QString &OrderNumber)
{
    if (mainActionEnabled(Action))
        core::CallOpenRoutine(QLatin1String(Routine), {OrderNumber});
}

// The text counterpart of fieldNumber: a missing dataset, row or field gives an empty string, so
// callers can compare the result without testing for a row first.
QString rowText(db::DataSet *DataSet, const char *Field)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty())
        return QString();
    db::Field *f = DataSet->findField(QLatin1String(Field));
    return f ? f->asString() : QString();
}

} // namespace

common::RecordScreenSpec TfrmInventoryAvailability::spec()
{
    using namespace ui;
    // codeField names the field that identifies a record of this screen; the rest of the class
    // finds and reads items by the same ITEMCODE.
    common::RecordScreenSpec s{.formName = QStringLiteral("frmInventoryAvailability"),
                               .caption = QStringLiteral("Inventory Availability"),
                               .codeField = QStringLiteral("ITEMCODE")};
    s.list = common::MasterList(
        QStringLiteral("ITEMMASTER"),
        QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ONHANDQTY from ITEMMASTER order by ITEMCODE"),
        {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 120},
         {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 260},
         {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 60},
         {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 80},
         {QStringLiteral("ONHANDQTY"), QStringLiteral("Qty On-Hand"), 90}});
    // The list leaves out obsolete items until the user ticks the option with this caption.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Obsolete Status"),
                                     QStringLiteral("ITEMSTATUS<>'Obsolete'"));
    // The item row is shown, never edited here.
    s.list.entry.updateTable.clear();
    s.detail.pages = {
        {.name = QStringLiteral("pnlHeader"),
         .groups = {{.name = QStringLiteral("grpHeader"),
                     .fields = {readOnlyField(QStringLiteral("edtItemCode"), QStringLiteral("ITEMCODE"), QStringLiteral("Item Code")),
                                readOnlyField(QStringLiteral("edtItemUnit"), QStringLiteral("ITEMUNIT"), QStringLiteral("Unit")),
                                readOnlyField(QStringLiteral("edtDescription"), QStringLiteral("ITEMDESCRIPTION"),
                                              QStringLiteral("Description")),
                                readOnlyField(QStringLiteral("edtBarcode"), QStringLiteral("ITEMBARCODE"), QStringLiteral("Barcode")),
                                readOnlyField(QStringLiteral("edtStatus"), QStringLiteral("ITEMSTATUS"), QStringLiteral("Status")),
                                [] {
                                    FieldSpec f = readOnlyField(QStringLiteral("edtSizeOnHandQty"), QStringLiteral("SIZEONHANDQTY"),
                                                                QStringLiteral("Size OnHand Qty"));
                                    // The label gets a name of its own because the rule below
                                    // shows and hides it together with the edit, and finds both by
                                    // name.
                                    f.labelName = QStringLiteral("lblSizeOnHandQty");
                                    return f;
                                }(),
                                [] {
                                    FieldSpec f = readOnlyField(QStringLiteral("edtSizeUnit"), QStringLiteral("SIZEUNITNAME"),
                                                                QStringLiteral("Size Unit"));
                                    f.labelName = QStringLiteral("lblSizeUnit");
                                    return f;
                                }()}}}}};
    // The size figures mean something only for items sized by a factor.
    EnablingRule sized;
    sized.targets = {QStringLiteral("edtSizeOnHandQty"), QStringLiteral("lblSizeOnHandQty"), QStringLiteral("edtSizeUnit"),
                     QStringLiteral("lblSizeUnit")};
    // Show makes the rule act on visibility, so for other items the two edits and their labels
    // disappear instead of standing empty.
    sized.effect = RuleEffect::Show;
    sized.fields = {QStringLiteral("SIZEISACONVFACTOR")};
    sized.predicate = [](db::DataSet &e) { return e.fieldByName(QStringLiteral("SIZEISACONVFACTOR")).asBool(); };
    s.rules = {sized};
    // The item link passes the current code to its screen. The warehouse and location links name
    // just an action, with no code taken from the item.
    s.links = {common::OpenLink("acItems", "Items", "ShowItemMaster",
                                [](const QString &code) { return QVariantList{code, false}; }),
               {.action = QStringLiteral("acWarehouses")},
               {.action = QStringLiteral("acLocations")}};
    s.reportsAction = QStringLiteral("acBTNInventoryAvailabilityReports");
    s.reportsMenu = QStringLiteral("pumnuInventoryAvailabilityReports");
    return s;
}

TfrmInventoryAvailability::TfrmInventoryAvailability() : TRecordScreen(spec())
{
    // The base class has already been given the result of spec(), so from here on the constructor
    // adds what that description does not cover: the extra datasets, the two hand-built pages and
    // the projection reader.
    resize(1000, 700);
    // Nothing here writes.
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        if (a)
            a->setVisible(false);

    ui::DataSetDecl site;
    // Holds the row of one item at one site. It is opened only while the site filter is in force,
    // and then takes the place of the item row as the source of the figures.
    site.selectSql = QStringLiteral("select * from ITEMSITEMASTER where ITEMCODE=:ITEMCODE AND SITENAME=:SITENAME");
    qryItemSiteMaster_ = addDataSet(QStringLiteral("qryItemSiteMaster_"), site);

    // The pack figure of each row (the calculated field PackSizeQty) comes
    // with it: one pack each when packs are counted by batch, else the row
    // in the stock unit over the pack.
    ui::DataSetDecl inventory;
    // Example for the pack figure: 5 boxes with a conversion factor of 24 and a pack factor of 12
    // give 5 * 24 / 12 = 10 packs. With a pack factor of 1 the quantity stays in the row's own
    // unit. The left joins keep a stock row whose unit or warehouse is not found; a missing
    // conversion factor then counts as 1. The casts give the parameters a type inside the
    // expression.
    inventory.selectSql = QStringLiteral(
        "select I.SYSUNIQUEID, WAREHOUSEMASTER.SITENAME, I.WAREHOUSECODE, I.LOCATIONCODE, "
        "iif(cast(:BATCHCOUNT as integer) = 1, 1e0, iif(cast(:PACKFACTOR as double precision) <> 1, "
        "I.INVENTORYQTY * coalesce(U.CONVERSIONFACTOR, 1) / cast(:PACKFACTOR as double precision), I.INVENTORYQTY)) "
        "as PACKSIZEQTY, "
        "I.INVENTORYQTY, I.INVENTORYUNIT, I.SERIALNO, I.EXPIRYDATE, I.BATCHNO, I.REVISIONNO, I.ITEMGRADE, "
        "I.ITEMCOLOUR, I.ITEMSIZE, U.CONVERSIONFACTOR "
        "from INVENTORY I "
        "left join ITEMUNITS U on U.ITEMCODE = I.ITEMCODE and U.TOUNIT = I.INVENTORYUNIT "
        "left join WAREHOUSEMASTER on WAREHOUSEMASTER.WAREHOUSECODE = I.WAREHOUSECODE "
        "where I.ITEMCODE = :ITEMCODE "
        "order by I.WAREHOUSECODE, I.LOCATIONCODE, I.ITEMCOLOUR, I.ITEMSIZE, I.BATCHNO, I.ITEMGRADE, I.REVISIONNO, "
        "I.EXPIRYDATE, I.SERIALNO");
    qryInventory_ = addDataSet(QStringLiteral("qryInventory_"), inventory);
    // The condition starts switched off and readLocations turns it on. As it tests the joined
    // warehouse, a stock row whose warehouse is not found drops out once a site is chosen.
    qryInventory_->addCondition(QStringLiteral("SiteName"), QStringLiteral("WAREHOUSEMASTER.SITENAME=:SITENAME"), false);

    // The two procedures take the same parameters and feed the same grid columns, so
    // openOrderDetails can exchange one dataset for the other. The tuples carry the address of the
    // member to fill.
    for (auto [target, procedure, name] :
         {std::tuple{&qryOrderDetailsNoP_, "RETURN_DEMANDANDSUPPLYNOP", "qryOrderDetailsNoP_"},
          std::tuple{&qryOrderDetailsP_, "RETURN_DEMANDANDSUPPLYWITHP", "qryOrderDetailsP_"}}) {
        ui::DataSetDecl details;
        // Just the procedure name, a constant from the list above, is put into the text; the
        // values travel as parameters. The order puts the earliest required date first.
        details.selectSql = QStringLiteral("select * from %1(:ITEMCODE, :PACKSIZE, :SPECIFICSITE, :SITENAME) "
                                           "order by REQUIREDDATE, DEMANDORSUPPLY, ORDERCLASS, ORDERNUMBER")
                                .arg(QLatin1String(procedure));
        details.keyFields = {QStringLiteral("GRIDUNIQUEID")};
        *target = addDataSet(QLatin1String(name), details);
    }
    ui::DataSetDecl trans;
    // Takes the item code alone, so the movement history is not narrowed by the site filter or the
    // pack size.
    trans.selectSql = QStringLiteral("select * from RETURN_INVENTORYTRANS(:ITEMCODE)");
    qryTrans_ = addDataSet(QStringLiteral("qryTrans_"), trans);

    // The datasets must exist by now, as both pages attach their grids to them.
    buildDetailPage();
    buildTransactionPage();

    core::TdmModule *dm = core::dmModule();
    m_reader = std::make_unique<TProjectionReader>(dm->IBDatabase, dm->ReadTransaction);

    // Connected after the pages are built: adding the first tab to a tab widget already changes
    // its current page, and the handlers would then run before m_reader and the other controls are
    // ready.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { mainPageChanged(); }); });
    connect(pcDetail, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { innerPageChanged(); }); });
}

TfrmInventoryAvailability::~TfrmInventoryAvailability() = default;

void TfrmInventoryAvailability::buildDetailPage()
{
    // Relies on the detail panel having a vertical box layout that ends in a stretch. With another
    // layout the cast would be invalid.
    auto *column = static_cast<QVBoxLayout *>(pnlDetailContent->layout());
    // Before the stretch that ends the column.
    const auto add = [column](QWidget *w, int stretch = 0) { column->insertWidget(column->count() - 1, w, stretch); };

    auto *figures = new QGroupBox(pnlDetailContent);
    figures->setObjectName(QStringLiteral("grpFigures"));
    auto *grid = new QGridLayout(figures);
    // One entry makes a whole line of the figure box. The pointers to members say which edits to
    // fill, and the name gives the object names, such as edtOnHandQty and edtPackOnHandQty.
    const struct {
        const char *caption;
        QLineEdit *TfrmInventoryAvailability::*plain;
        QLineEdit *TfrmInventoryAvailability::*pack;
        const char *name;
    } rows[] = {{"Onhand Qty", &TfrmInventoryAvailability::edtOnHandQty, &TfrmInventoryAvailability::edtPackOnHandQty, "OnHandQty"},
                {"Supply", &TfrmInventoryAvailability::edtSupplyQty, &TfrmInventoryAvailability::edtPackSupplyQty, "SupplyQty"},
                {"Demand", &TfrmInventoryAvailability::edtDemandQty, &TfrmInventoryAvailability::edtPackDemandQty, "DemandQty"},
                {"Available", &TfrmInventoryAvailability::edtAvailableQty, &TfrmInventoryAvailability::edtPackAvailableQty,
                 "AvailableQty"},
                {"Free Qty", &TfrmInventoryAvailability::edtFreeQty, &TfrmInventoryAvailability::edtPackFreeQty, "FreeQty"}};
    // The heading takes grid row 0, so the figures start at row 1.
    grid->addWidget(new QLabel(QStringLiteral("Pack Sizes"), figures), 0, 3);
    int r = 1;
    for (const auto &row : rows) {
        auto *label = new QLabel(QLatin1String(row.caption), figures);
        this->*row.plain = figureEdit(figures, QStringLiteral("edt") + QLatin1String(row.name));
        this->*row.pack = figureEdit(figures, QStringLiteral("edtPack") + QLatin1String(row.name));
        label->setBuddy(this->*row.plain);
        grid->addWidget(label, r, 0);
        grid->addWidget(this->*row.plain, r, 1);
        auto *packLabel = new QLabel(QLatin1String(row.caption), figures);
        packLabel->setBuddy(this->*row.pack);
        grid->addWidget(packLabel, r, 2);
        grid->addWidget(this->*row.pack, r, 3);
        ++r;
    }
    edtNextSupplyDate = figureEdit(figures, QStringLiteral("edtNextSupplyDate"));
    auto *nextLabel = new QLabel(QStringLiteral("Next Supply Date"), figures);
    nextLabel->setBuddy(edtNextSupplyDate);
    // After the loop r stands on the first free row, so the date lands below the last figure even
    // if figures are added to the table.
    grid->addWidget(nextLabel, r, 0);
    grid->addWidget(edtNextSupplyDate, r, 1);
    add(figures);

    auto *options = new QWidget(pnlDetailContent);
    options->setObjectName(QStringLiteral("pnlOptions"));
    auto *optionsRow = new QHBoxLayout(options);
    optionsRow->setContentsMargins(0, 0, 0, 0);
    auto *periodLabel = new QLabel(QStringLiteral("Period Length"), options);
    cbxPeriodLength = new QComboBox(options);
    cbxPeriodLength->setObjectName(QStringLiteral("cbxPeriodLength"));
    // These texts are also values: detailShown looks for the configured default among them, and
    // periodDates hands the chosen one to AvailabilityPeriodFromText. A changed wording has to fit
    // both.
    cbxPeriodLength->addItems({QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months")});
    periodLabel->setBuddy(cbxPeriodLength);
    chbxIncludePlanned = new QCheckBox(QStringLiteral("Include Planned Orders"), options);
    chbxIncludePlanned->setObjectName(QStringLiteral("chbxIncludePlanned"));
    chbxShowPackSize = new QCheckBox(QStringLiteral("Show Qty in Pack Size"), options);
    chbxShowPackSize->setObjectName(QStringLiteral("chbxShowPackSize"));
    auto *packLabel = new QLabel(QStringLiteral("Pack Size"), options);
    edtPackSize = new QComboBox(options);
    edtPackSize->setObjectName(QStringLiteral("edtPackSize"));
    edtPackSize->setProperty("tag", 3021);
    packLabel->setBuddy(edtPackSize);
    auto *siteLabel = new QLabel(QStringLiteral("Site Name"), options);
    edtSiteName = new QLineEdit(options);
    edtSiteName->setObjectName(QStringLiteral("edtSiteName"));
    edtSiteName->setProperty("tag", 1018);
    siteLabel->setBuddy(edtSiteName);
    chbxFilteredBySite = new QCheckBox(QStringLiteral("Filtered by Site"), options);
    chbxFilteredBySite->setObjectName(QStringLiteral("chbxFilteredBySite"));
    btnItemInfo = new QPushButton(QStringLiteral("Item Info"), options);
    btnItemInfo->setObjectName(QStringLiteral("btnItemInfo"));
    for (QWidget *w : std::initializer_list<QWidget *>{periodLabel, cbxPeriodLength, chbxIncludePlanned, chbxShowPackSize,
                                                       packLabel, edtPackSize, siteLabel, edtSiteName, chbxFilteredBySite,
                                                       btnItemInfo})
        optionsRow->addWidget(w);
    optionsRow->addStretch(1);
    add(options);

    pcDetail = new QTabWidget(pnlDetailContent);
    pcDetail->setObjectName(QStringLiteral("pcDetail"));
    pcDetail->setMinimumHeight(320);

    tsInventoryByLocation = new QWidget(pcDetail);
    tsInventoryByLocation->setObjectName(QStringLiteral("tsInventoryByLocation"));
    auto *locations = new QVBoxLayout(tsInventoryByLocation);
    GridInventory = new ui::TGrid(QStringLiteral("GridInventory"), tsInventoryByLocation);
    DBViewInventory = GridInventory->addTableView(QStringLiteral("DBViewInventory"));
    DBViewInventory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addColumns(DBViewInventory, {{"SITENAME", "Site Name", 90, 0},
                                 {"WAREHOUSECODE", "Warehouse", 90, 0},
                                 {"LOCATIONCODE", "Location", 90, 0},
                                 {"PACKSIZEQTY", "Pack Size Qty", 90, 0},
                                 {"INVENTORYQTY", "OnHand Qty", 90, 0},
                                 {"INVENTORYUNIT", "Unit", 60, 0},
                                 {"SERIALNO", "Serial No", 90, 0},
                                 {"EXPIRYDATE", "Expiry Date", 90, 0},
                                 {"BATCHNO", "Batch No", 90, 0},
                                 {"REVISIONNO", "Revision No", 80, 0},
                                 {"ITEMGRADE", "Grade", 80, 1013},
                                 {"ITEMCOLOUR", "Color", 80, 1012},
                                 {"ITEMSIZE", "Size", 70, 0}});
    DBViewInventory->setDataSet(qryInventory_);
    locations->addWidget(GridInventory);
    pcDetail->addTab(tsInventoryByLocation, QStringLiteral("Inventory By location"));

    tsProjected = new QWidget(pcDetail);
    tsProjected->setObjectName(QStringLiteral("tsProjected"));
    auto *projected = new QVBoxLayout(tsProjected);
    // One column more than there are periods, because column 0 holds the row captions. The grid
    // has no rows until detailShown first fills them in.
    GridProjected = new QTableWidget(0, kProjectionColumns + 1, tsProjected);
    GridProjected->setObjectName(QStringLiteral("GridProjected"));
    GridProjected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProjected->verticalHeader()->hide();
    projected->addWidget(GridProjected);
    pcDetail->addTab(tsProjected, QStringLiteral("Projected Availability"));

    tsOrderDetails = new QWidget(pcDetail);
    tsOrderDetails->setObjectName(QStringLiteral("tsOrderDetails"));
    auto *details = new QVBoxLayout(tsOrderDetails);
    GridOrderDetails = new ui::TGrid(QStringLiteral("GridOrderDetails"), tsOrderDetails);
    DBViewOrderDetails = GridOrderDetails->addTableView(QStringLiteral("DBViewOrderDetails"));
    DBViewOrderDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addColumns(DBViewOrderDetails, {{"REQUIREDDATE", "Date", 90, 0},
                                    {"DEMANDORSUPPLY", "Type", 70, 0},
                                    {"ORDERCLASS", "Class", 110, 0},
                                    {"ORDERNUMBER", "Order No", 90, 0},
                                    {"ORDERSTATUS", "Status", 80, 0},
                                    {"ORDERQTY", "Order Qty", 80, 0},
                                    {"REMAININGQTY", "Remaining Qty", 90, 0},
                                    {"ORIGINALORDERQTY", "Original Order Qty", 110, 0},
                                    {"ORIGINALREMAININGQTY", "Original Remain Qty", 110, 0},
                                    {"ORIGINALUNIT", "Original Unit", 80, 0},
                                    {"CUSTOMERORSUPPLIER", "Customer or Supplier", 140, 0},
                                    {"ORDERSITE", "Site Name", 90, 0}});
    // The grid starts on the dataset without planned orders; openOrderDetails attaches whichever
    // one it has opened.
    DBViewOrderDetails->setDataSet(qryOrderDetailsNoP_);
    // The grid pop-up's "Go to Order" of the order details.
    DBViewOrderDetails->setProperty("tag", 8003);
    details->addWidget(GridOrderDetails);
    pcDetail->addTab(tsOrderDetails, QStringLiteral("Order Details"));
    add(pcDetail, 1);

    // A new period length changes just the headings here. The cells follow when the Projected
    // Availability page is entered, and the box is disabled while that page is shown.
    connect(cbxPeriodLength, &QComboBox::currentIndexChanged, this, [this] { setPeriodCaptions(); });
    connect(chbxShowPackSize, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { showPackSizeToggled(); }); });
    connect(edtPackSize, &QComboBox::currentIndexChanged, this, [this] { core::RunHandler([this] { packSizeChanged(); }); });
    connect(chbxFilteredBySite, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { siteFilterChanged(); }); });
    // The signal comes on Enter and again when the edit loses focus. The modified flag lets one
    // change through once, and it is lowered before the work so a second signal finds nothing to
    // do. Text set by the code does not raise the flag.
    connect(edtSiteName, &QLineEdit::editingFinished, this, [this] {
        if (edtSiteName->isModified()) {
            edtSiteName->setModified(false);
            core::RunHandler([this] { siteFilterChanged(); });
        }
    });
    connect(btnItemInfo, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            core::CallOpenRoutine(QStringLiteral("ShowInventoryDetailsInquiry"), {common::EntryText(qryMaster_, QStringLiteral("ITEMCODE"))},
                                  QStringLiteral("Inventory Details Inquiry"));
        });
    });
}

void TfrmInventoryAvailability::buildTransactionPage()
{
    tsTransactions = new QWidget(pcMaster);
    tsTransactions->setObjectName(QStringLiteral("tsTransactions"));
    auto *page = new QVBoxLayout(tsTransactions);
    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    cbxTransFilter = new QCheckBox(QStringLiteral("Filtering && Sorting"), tsTransactions);
    cbxTransFilter->setObjectName(QStringLiteral("cbxTransFilter"));
    page->addWidget(cbxTransFilter);
    GridTrans = new ui::TGrid(QStringLiteral("GridTrans"), tsTransactions);
    DBViewTrans = GridTrans->addTableView(QStringLiteral("DBViewTrans"));
    DBViewTrans->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addColumns(DBViewTrans, {{"ADJUSTMENTDATE", "Date", 120, 0},
                             {"INVENTORYQTY", "Qty", 70, 0},
                             {"INVENTORYUNIT", "Unit", 60, 0},
                             {"ADJUSTSOURCE", "Source", 100, 0},
                             {"ADJUSTTYPE", "Type", 90, 0},
                             {"ADJUSTREFERENCE", "Reference", 140, 0},
                             {"WAREHOUSECODE", "Warehouse", 90, 0},
                             {"LOCATIONCODE", "Location", 90, 0},
                             {"SERIALNO", "Serial No", 90, 0},
                             {"EXPIRYDATE", "Expiry Date", 90, 0},
                             {"BATCHNO", "Batch No", 90, 0},
                             {"REVISIONNO", "Revision No", 80, 0},
                             {"ITEMGRADE", "Grade", 80, 1013},
                             {"ITEMCOLOUR", "Colour", 80, 1012},
                             {"ITEMSIZE", "Size", 70, 0},
                             {"CUSTOMERORSUPPLIER", "Customer or Supplier", 140, 0},
                             {"RUNNINGTOTAL", "Running Total", 90, 0}});
    DBViewTrans->setDataSet(qryTrans_);
    // The grid pop-up's "Go to Order" and "Go to Invoice" of a movement.
    DBViewTrans->setProperty("tag", 8004);
    page->addWidget(GridTrans, 1);
    // Placed by the position of the entry page, not by a fixed number, so it follows that page
    // directly wherever it stands.
    pcMaster->insertTab(pcMaster->indexOf(tsEntry) + 1, tsTransactions, QStringLiteral("Transaction History"));
    // Sorting and its arrow in the header go on and off together. Until the box is ticked the rows
    // keep the order in which the procedure returned them.
    connect(cbxTransFilter, &QCheckBox::toggled, this, [this](bool on) {
        DBViewTrans->setSortingEnabled(on);
        DBViewTrans->horizontalHeader()->setSortIndicatorShown(on);
    });
}

// Comes from the entry dataset, not from the list, so the readings below belong to the item whose
// details are loaded.
QString TfrmInventoryAvailability::itemCode() const
{
    return common::EntryText(qryMasterEntry_, QStringLiteral("ITEMCODE"));
}

// A ticked box with an empty site name does not filter: the figures then come from the item row
// and the stock of all sites is listed.
bool TfrmInventoryAvailability::filteredBySite() const
{
    return chbxFilteredBySite->isChecked() && !edtSiteName->text().trimmed().isEmpty();
}

// The summary figures and the opening balance of the projection both start from this choice, which
// keeps them on the same site.
db::DataSet *TfrmInventoryAvailability::figureSource() const
{
    return filteredBySite() ? static_cast<db::DataSet *>(qryItemSiteMaster_) : qryMasterEntry_;
}

void TfrmInventoryAvailability::openOn(const QString &ItemCode, const QString &SiteName, bool Existing)
{
    // Raised before the site filter is set, because siteFilterChanged would otherwise read rows
    // for the item shown before this one.
    m_opening = true;
    m_keptCode = ItemCode.trimmed();
    m_keptSite = SiteName;
    m_packFactor = 1;
    applyUserSiteFilter(SiteName);
    // For a form not yet in use the item is passed on as a start request and the method ends;
    // locating it in the list is done only on the path below.
    if (!Existing) {
        setStartRequest(m_keptCode, false);
        return;
    }
    if (m_keptCode.isEmpty())
        return;
    // detailShown raises this counter, so comparing it after the move tells whether the signals
    // have already brought the item up.
    const int shownBefore = m_detailsShown;
    // One update of the list grid while it moves to the item.
    qryMaster_->disableControls();
    bool found = false;
    try {
        found = common::LocateDataSourceByKey(qryMaster_, QStringLiteral("ITEMCODE"), m_keptCode);
    } catch (...) {
        // The controls are switched on again on this path too; otherwise the list grid would stay
        // frozen after a failed search.
        qryMaster_->enableControls();
        throw;
    }
    qryMaster_->enableControls();
    if (found) {
        // Turning to this page runs mainPageChanged, and through it detailShown, but only if
        // another page was current. When the page is already open no signal comes, which is why
        // the counter is compared below.
        pcMaster->setCurrentWidget(tsEntry);
        pcDetail->setCurrentWidget(tsInventoryByLocation);
        // Turning to the Detail page or the entry moving has shown the item;
        // otherwise (the same item again) it is read again here.
        if (m_detailsShown == shownBefore)
            detailShown();
    }
}

void TfrmInventoryAvailability::applyUserSiteFilter(const QString &SiteName)
{
    const InventorySettings &user = inventorySettings();
    // Without the block, ticking the box would run siteFilterChanged while the edit still holds
    // the old site. The method calls it once itself, after both controls are set.
    const QSignalBlocker boxBlock(chbxFilteredBySite);
    chbxFilteredBySite->setChecked(user.InventoryForSite);
    chbxFilteredBySite->setEnabled(user.InventoryForSite && user.AllowInventorySiteChange);
    QString site;
    // Three cases: a user not bound to a site gets an empty name; a bound user gets the site asked
    // for; and with none asked for, the user's own site.
    if (user.InventoryForSite)
        site = SiteName.trimmed().isEmpty() ? documents::GetUserPOSSiteName() : SiteName;
    edtSiteName->setText(site);
    edtSiteName->setEnabled(chbxFilteredBySite->isChecked() && user.AllowInventorySiteChange);
    // Setting the text from code does not send editingFinished, so the change has to be applied by
    // hand.
    siteFilterChanged();
}

void TfrmInventoryAvailability::formShow()
{
    readLocations();
}

void TfrmInventoryAvailability::recordShown()
{
    // Another item on the Detail page: its figures and rows.
    if (pcMaster->currentWidget() == tsEntry && itemCode() != m_shownItem)
        detailShown();
}

void TfrmInventoryAvailability::mainPageChanged()
{
    QWidget *shown = pcMaster->currentWidget();
    // The history needs an item. With an empty or closed list the user is sent back to the list
    // page; that switch calls this handler again, so this run ends here.
    if (shown == tsTransactions && (!qryMaster_->isActive() || qryMaster_->isEmpty())) {
        pcMaster->setCurrentWidget(tsList);
        return;
    }
    // Every page change brings the inner pages back to the stock rows.
    if (pcDetail->currentWidget() != tsInventoryByLocation)
        pcDetail->setCurrentWidget(tsInventoryByLocation);
    // Comes after the inner page is back on the stock rows, since that switch runs
    // innerPageChanged, which resets the pack controls before the item is read.
    if (shown == tsEntry)
        detailShown();
    else if (shown == tsTransactions)
        showTransactions();
}

// Brings the Detail page up for the current item. The order matters: the list of packs is filled
// before the controls that depend on it, and the site row is reopened before the figures are shown
// from it. With no current item the tracking columns are hidden and the packs left empty.
void TfrmInventoryAvailability::detailShown()
{
    const QString code = itemCode();
    // Noted before anything is read, so recordShown sees this item as already shown and does not
    // start the same reading again.
    m_shownItem = code;
    ++m_detailsShown;
    for (const char *field : kTrackingFields)
        if (ui::TGridColumn *c = DBViewInventory->columnByFieldName(QLatin1String(field)))
            c->setVisible(!code.isEmpty() && items::ItemTrackedForField(QLatin1String(field), code));
    {
        // The period goes back to the configured default each time the details are shown. Blocking
        // the signal leaves the one call of setPeriodCaptions below to do the headings, also when
        // the index did not change. An unknown setting falls back to the first entry.
        const QSignalBlocker block(cbxPeriodLength);
        const QString period = core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("DEFAULTAVAILABILITYPERIOD"));
        const int index = cbxPeriodLength->findText(period);
        cbxPeriodLength->setCurrentIndex(index >= 0 ? index : 0);
    }
    setPeriodCaptions();
    // Done once for the life of the grid, as the row captions are the same for every item.
    if (GridProjected->rowCount() == 0) {
        GridProjected->setRowCount(kProjectionRows);
        for (int row = 0; row < kProjectionRows; ++row)
            GridProjected->setItem(row, 0, new QTableWidgetItem(ProjectionRowCaptions().at(row)));
    }
    m_hasPackSizes = !code.isEmpty() && common::CheckRowCountByKey(QStringLiteral("ITEMPACKSIZES"), QStringLiteral("ITEMCODE"),
                                                                   code, QStringLiteral("Exists"));
    {
        // Clearing and refilling the box moves its index several times; with signals on, each move
        // would run packSizeChanged and read the stock again.
        const QSignalBlocker block(edtPackSize);
        const QString chosen = edtPackSize->currentText();
        edtPackSize->clear();
        // The blank entry must stay first: elsewhere index 0 is taken to mean that no pack is
        // chosen.
        edtPackSize->addItem(QString());
        if (m_hasPackSizes) {
            core::TdmModule *dm = core::dmModule();
            db::Query q(dm->IBDatabase,
                        QStringLiteral("select PACKSIZE from ITEMPACKSIZES where ITEMCODE=:ITEMCODE order by SYSUNIQUEID"),
                        dm->ReadTransaction);
            q.setParam(QStringLiteral("ITEMCODE"), code);
            q.execute();
            while (q.next())
                edtPackSize->addItem(q.value(0).toString());
        }
        // The pack chosen before is kept if the new list has the same text; otherwise the choice
        // returns to the blank entry.
        const int index = edtPackSize->findText(chosen);
        edtPackSize->setCurrentIndex(index >= 0 ? index : 0);
    }
    siteFilterChanged();
    // False leaves the user's tick and pack as they are and only brings the enabling, the pack
    // column and the figures into line with this item.
    setPackSizeControls(false);
    // Still needed after siteFilterChanged, which ends early when the user is not bound to a site
    // or while the form is opening, and then reads no stock rows.
    readLocations();
}

// Leaving or entering an inner page resets the pack choice first and then reads the page that is
// shown, so the projection and the order details start from the reset state.
void TfrmInventoryAvailability::innerPageChanged()
{
    const bool onLocations = pcDetail->currentWidget() == tsInventoryByLocation;
    // The period and the planned-orders box can be changed only beside the stock rows; the other
    // two pages take their values on entry.
    cbxPeriodLength->setEnabled(onLocations);
    chbxIncludePlanned->setEnabled(onLocations);
    setPackSizeControls(true);
    if (pcDetail->currentWidget() == tsProjected)
        CalculateProjectedAvailability();
    else if (pcDetail->currentWidget() == tsOrderDetails)
        openOrderDetails();
}

// Counted from today on each call, so the headings and the projection follow the calendar if the
// screen stays open overnight and is read again.
QList<QDate> TfrmInventoryAvailability::periodDates() const
{
    return AvailabilityPeriodDates(AvailabilityPeriodFromText(cbxPeriodLength->currentText()), QDate::currentDate());
}

void TfrmInventoryAvailability::setPeriodCaptions()
{
    const QList<QDate> dates = periodDates();
    const core::FormatSettings &formats = core::run().RunFormatSettings;
    // The empty first heading stands over the column of row captions and moves the dates to column
    // 1, where the projected cells begin.
    QStringList captions{QString()};
    // The program's own short date format wins; without one, the short format of its locale is
    // used.
    for (const QDate &d : dates)
        captions << (formats.shortDateFormat.isEmpty() ? formats.locale.toString(d, QLocale::ShortFormat)
                                                       : formats.locale.toString(d, formats.shortDateFormat));
    GridProjected->setHorizontalHeaderLabels(captions);
}

void TfrmInventoryAvailability::setPackSizeControls(bool Reset)
{
    if (Reset && chbxShowPackSize->isChecked()) {
        // The box is cleared silently, as its handler would call back into this method. That is
        // also why the batch count has to be reset by hand here.
        const QSignalBlocker block(chbxShowPackSize);
        chbxShowPackSize->setChecked(false);
        m_batchCount = false;
    }
    if (Reset && edtPackSize->currentIndex() != 0)
        edtPackSize->setCurrentIndex(0); // the pack factor back to 1
    // The tick box needs an item with pack sizes and the location page; the pack list needs, on
    // top of that, the tick itself. The pack column then follows the pack list, so these lines
    // depend on each other from top to bottom.
    const bool onLocations = pcDetail->currentWidget() == tsInventoryByLocation;
    chbxShowPackSize->setEnabled(m_hasPackSizes && onLocations);
    edtPackSize->setEnabled(m_hasPackSizes && chbxShowPackSize->isEnabled() && chbxShowPackSize->isChecked());
    if (ui::TGridColumn *c = DBViewInventory->columnByFieldName(QStringLiteral("PACKSIZEQTY")))
        c->setVisible(edtPackSize->isEnabled());
    // An item without pack sizes must not inherit the factor or the batch count of the one before
    // it.
    if (!m_hasPackSizes) {
        m_packFactor = 1;
        m_batchCount = false;
    }
    showFigures();
}

void TfrmInventoryAvailability::showPackSizeToggled()
{
    if (chbxShowPackSize->isChecked()) {
        // Read anew at each tick, so a changed setting takes effect the next time the box is
        // ticked. Any other setting means dividing by the pack factor.
        m_batchCount = core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("PACKSIZEONHANDCALC"))
            == QLatin1String("Batch Count");
        const QString first = items::GetDefaultPackSize(itemCode());
        // The default pack is offered only when none is chosen, so an earlier choice survives.
        // findText gives -1 for a pack not in the list, and qMax turns that into the blank entry.
        if (!first.isEmpty() && edtPackSize->currentIndex() == 0) {
            const QSignalBlocker block(edtPackSize);
            edtPackSize->setCurrentIndex(qMax(0, edtPackSize->findText(first)));
        }
    } else {
        m_batchCount = false;
    }
    // The controls come first, then packSizeChanged works out the factor from the new tick and
    // pack and shows the figures again. Unticking leaves the pack text in the box, but the factor
    // still returns to 1.
    setPackSizeControls(false);
    packSizeChanged();
}

void TfrmInventoryAvailability::packSizeChanged()
{
    const QString pack = edtPackSize->currentText().trimmed();
    // Both a pack and the tick are needed; a pack left in the box without the tick has no effect
    // on the factor.
    if (!pack.isEmpty() && chbxShowPackSize->isChecked()) {
        // A pack of no size would divide by zero: it counts as one.
        m_packFactor = UsablePackFactor(items::GetPackSizeFactor(itemCode(), pack).toDouble());
    } else {
        m_packFactor = 1;
    }
    // The factor is a parameter of the stock query, so the rows are read again along with the
    // figures.
    readLocations();
    showFigures();
}

// Fills the plain figures from the site or item row and the pack figures from the same numbers.
// The plain Available and Free values are taken as stored, while those in packs are calculated
// here.
void TfrmInventoryAvailability::showFigures()
{
    db::DataSet *source = figureSource();
    const double onHand = fieldNumber(source, "ONHANDQTY");
    const double supply = fieldNumber(source, "SUPPLYQTY");
    const double demand = fieldNumber(source, "DEMANDQTY");
    edtOnHandQty->setText(figureText(onHand));
    edtSupplyQty->setText(figureText(supply));
    edtDemandQty->setText(figureText(demand));
    edtAvailableQty->setText(figureText(fieldNumber(source, "AVAILABLEQTY")));
    edtFreeQty->setText(figureText(fieldNumber(source, "FREEQTY")));
    const QString next = rowText(source, "NEXTSUPPLYDATE");
    // A site row without a next supply date falls back to the date on the item row, so the date
    // shown may not belong to the chosen site.
    edtNextSupplyDate->setText(next.isEmpty() ? rowText(qryMasterEntry_, "NEXTSUPPLYDATE") : next);
    // Without pack sizes the right-hand column repeats the plain figures, and no division takes
    // place.
    if (!m_hasPackSizes) {
        edtPackOnHandQty->setText(edtOnHandQty->text());
        edtPackSupplyQty->setText(edtSupplyQty->text());
        edtPackDemandQty->setText(edtDemandQty->text());
        edtPackAvailableQty->setText(edtAvailableQty->text());
        edtPackFreeQty->setText(edtFreeQty->text());
        return;
    }
    // With 120 on hand, 30 supply, 48 demand and a factor of 12, the packs are 10, 2.5 and 4, so
    // 8.5 are available and 6 are free. When packs are counted by batch, just the on-hand figure
    // is replaced by the count; supply and demand are still divided.
    const double packOnHand = m_batchCount ? items::GetBatchOnHandForPackSize(itemCode()) : onHand / m_packFactor;
    const double packSupply = supply / m_packFactor;
    const double packDemand = demand / m_packFactor;
    edtPackOnHandQty->setText(figureText(packOnHand));
    edtPackSupplyQty->setText(figureText(packSupply));
    edtPackDemandQty->setText(figureText(packDemand));
    edtPackAvailableQty->setText(figureText(packOnHand + packSupply - packDemand));
    edtPackFreeQty->setText(figureText(packOnHand - packDemand));
}

void TfrmInventoryAvailability::siteFilterChanged()
{
    const InventorySettings &user = inventorySettings();
    // For a user not bound to a site there is nothing to filter: the site row is closed and the
    // item row supplies the figures. Callers that need the stock rows must read them themselves.
    if (!user.InventoryForSite) {
        qryItemSiteMaster_->close();
        showFigures();
        return;
    }
    edtSiteName->setEnabled(chbxFilteredBySite->isChecked() && user.AllowInventorySiteChange);
    // Closed before the new values are set, and left closed when the filter is off, as
    // figureSource then points to the item row.
    qryItemSiteMaster_->close();
    if (filteredBySite()) {
        qryItemSiteMaster_->setParam(QStringLiteral("ITEMCODE"), itemCode());
        qryItemSiteMaster_->setParam(QStringLiteral("SITENAME"), edtSiteName->text().trimmed());
        qryItemSiteMaster_->open();
    }
    showFigures();
    // While the form is opening only the figures are brought up to date; openOn has not moved to
    // its item yet, so rows read now could belong to another one.
    if (m_opening)
        return;
    // The stock rows are read on any inner page, but the projection and the order details only
    // when their page is in view; otherwise they are read on entry.
    if (pcDetail->currentWidget() == tsProjected)
        CalculateProjectedAvailability();
    readLocations();
    if (pcDetail->currentWidget() == tsOrderDetails)
        openOrderDetails();
}

// Reads the stock rows again under the current item, site, pack factor and batch setting. It
// reopens the query each time, so it can be called whenever one of these has changed.
void TfrmInventoryAvailability::readLocations()
{
    qryInventory_->close();
    const bool site = filteredBySite();
    // The condition is switched before the parameters are set, because the query text contains
    // SITENAME only while it is on.
    qryInventory_->setConditionEnabled(QStringLiteral("SiteName"), site);
    qryInventory_->setParam(QStringLiteral("ITEMCODE"), itemCode());
    qryInventory_->setParam(QStringLiteral("PACKFACTOR"), m_packFactor);
    qryInventory_->setParam(QStringLiteral("BATCHCOUNT"), m_batchCount ? 1 : 0);
    if (site)
        qryInventory_->setParam(QStringLiteral("SITENAME"), edtSiteName->text().trimmed());
    qryInventory_->open();
}

void TfrmInventoryAvailability::openOrderDetails()
{
    // Planned orders are included or left out by choosing the procedure, not by a filter on the
    // rows.
    db::SqlDataSet *details = chbxIncludePlanned->isChecked() ? qryOrderDetailsP_ : qryOrderDetailsNoP_;
    const QString pack = chbxShowPackSize->isChecked() ? edtPackSize->currentText().trimmed() : QString();
    const bool site = filteredBySite();
    // Just one of the two stays open, so rows read for an earlier choice do not linger in the
    // other.
    for (db::SqlDataSet *other : {qryOrderDetailsNoP_, qryOrderDetailsP_})
        if (other != details)
            other->close();
    details->close();
    details->setParam(QStringLiteral("ITEMCODE"), itemCode());
    // No pack is passed as null and not as an empty text. The site works alike: without a filter
    // the flag is 0 and the name null.
    details->setParam(QStringLiteral("PACKSIZE"), pack.isEmpty() ? QVariant() : QVariant(pack));
    details->setParam(QStringLiteral("SPECIFICSITE"), site ? 1 : 0);
    details->setParam(QStringLiteral("SITENAME"), site ? QVariant(edtSiteName->text().trimmed()) : QVariant());
    details->open();
    m_lastOrderPackSize = pack;
    // Attached after opening, so the grid changes over to a dataset that already holds its rows.
    DBViewOrderDetails->setDataSet(details);
}

void TfrmInventoryAvailability::showTransactions()
{
    const QString code = itemCode();
    qryTrans_->close();
    qryTrans_->setParam(QStringLiteral("ITEMCODE"), code);
    qryTrans_->open();
    // The same tracking test as on the stock grid, made again here because this page can be opened
    // without detailShown having run for the item.
    for (const char *field : kTrackingFields)
        if (ui::TGridColumn *c = DBViewTrans->columnByFieldName(QLatin1String(field)))
            c->setVisible(!code.isEmpty() && items::ItemTrackedForField(QLatin1String(field), code));
    const bool running = core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("TRANSACTIONRUNNINGTOTAL"));
    if (ui::TGridColumn *c = DBViewTrans->columnByFieldName(QStringLiteral("RUNNINGTOTAL")))
        c->setVisible(running);
    // With the running total on, the cursor goes to the last row returned. An empty history has no
    // such row and is left alone.
    if (running && !qryTrans_->isEmpty())
        qryTrans_->last();
}

// Works out the projected cells anew and writes them into the grid. The steps have a fixed order:
// the reader fills the cells, the running balance is laid over them from the opening stock, and
// the first on-hand cell is set last.
void TfrmInventoryAvailability::CalculateProjectedAvailability()
{
    core::ShowProgress(QStringLiteral("Calculating Projected Availability"), 0, false);
    GridProjected->setUpdatesEnabled(false);
    // The guard turns painting on again and hides the progress on every way out, including the
    // early return below and an exception from the reader.
    const auto release = qScopeGuard([this] {
        GridProjected->setUpdatesEnabled(true);
        core::HideProgress();
    });
    db::DataSet *source = figureSource();
    // The opening stock is brought into packs here, while the reader gets the factor in its
    // request, so both sides of the balance are in the same unit: 120 on hand at a factor of 12
    // opens with 10.
    const double opening = fieldNumber(source, "ONHANDQTY") / m_packFactor;
    ProjectionRequest request;
    request.itemCode = itemCode();
    request.dates = periodDates();
    // The flag and the name are passed separately, as the edit may hold a site name while its box
    // is not ticked.
    request.specificSite = filteredBySite();
    request.siteName = edtSiteName->text().trimmed();
    request.includePlanned = chbxIncludePlanned->isChecked();
    request.packFactor = m_packFactor;
    // Starts from empty cells, so no figure of the previous item is carried into this projection.
    m_cells = {};
    m_reader->read(request, m_cells);
    ApplyRunningBalance(m_cells, opening);
    // Set after the running balance on purpose: the batch count appears in the first on-hand cell,
    // but the balances have been worked out from the divided opening stock.
    m_cells[QtyOnHandRow][0] = m_batchCount ? items::GetBatchOnHandForPackSize(request.itemCode) : opening;
    // Until detailShown has given the grid its rows there is nowhere to write; the cells are
    // calculated but not displayed.
    if (GridProjected->rowCount() != kProjectionRows)
        return;
    for (int row = 0; row < kProjectionRows; ++row)
        for (int k = 1; k <= kProjectionColumns; ++k) {
            QTableWidgetItem *item = GridProjected->item(row, k);
            // The items are created on the first run and reused later; the grid owns them once
            // they are set. Grid column k shows cell k - 1, as column 0 holds the captions.
            if (!item)
                GridProjected->setItem(row, k, item = new QTableWidgetItem);
            item->setText(figureText(m_cells[row][k - 1]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
}

// Opens the order behind the current row: a nonzero argument takes the order details grid, and 0
// takes the movement history. Both end in openOrderScreen, so a disabled menu action stops the
// jump.
void TfrmInventoryAvailability::GotoOrder(int FromOrderDetails)
{
    core::RunHandler([&] {
        if (FromOrderDetails) {
            // Asked of the grid, since either of the two order datasets may be attached to it.
            auto *details = DBViewOrderDetails->dataSet();
            const QString orderClass = rowText(details, "ORDERCLASS");
            const QString order = rowText(details, "ORDERNUMBER");
            // The class is searched for a word, with capitals as written here, and the first match
            // decides. Rental orders open on the sales order screen, and a class that matches
            // nothing opens nothing.
            if (orderClass.contains(QLatin1String("Sales")) || orderClass.contains(QLatin1String("Rental")))
                openOrderScreen("acSalesOrders", "ShowSalesOrder", order);
            else if (orderClass.contains(QLatin1String("Assembly")))
                openOrderScreen("acAssemblyOrders", "ShowAssemblyOrder", order);
            else if (orderClass.contains(QLatin1String("Job")))
                openOrderScreen("acJobOrders", "ShowJobOrders", order);
            else if (orderClass.contains(QLatin1String("Purchase")))
                openOrderScreen("acPurchaseOrders", "ShowPurchaseOrder", order);
            return;
        }
        // The kind of movement is read from the start of its reference, in capitals so that the
        // spelling does not matter. The number to open comes from the row's ORDERNUMBER field and
        // not from the reference.
        const QString reference = rowText(qryTrans_, "ADJUSTREFERENCE").toUpper();
        const QString order = rowText(qryTrans_, "ORDERNUMBER");
        const QString kind = reference.left(3);
        if (kind == QLatin1String("SAL"))
            openOrderScreen("acSalesOrders", "ShowSalesOrder", order);
        else if (kind == QLatin1String("ASS"))
            openOrderScreen("acAssemblyOrders", "ShowAssemblyOrder", order);
        else if (kind == QLatin1String("JOB"))
            openOrderScreen("acJobOrders", "ShowJobOrders", order);
        else if (kind == QLatin1String("PUR")) {
            if (reference.left(10) == QLatin1String("PURCHASE I"))
                openOrderScreen("acPurchaseInvoice", "ShowPurchaseInvoicing", order);
            else if (reference.left(10) == QLatin1String("PURCHASE R"))
                openOrderScreen("acPurchaseReceipts", "ShowPurchaseReceipts", order);
        }
    });
}

void TfrmInventoryAvailability::GotoInvoice()
{
    core::RunHandler([&] {
        const QString order = rowText(qryTrans_, "ORDERNUMBER");
        // Without the right to invoicing, or without an order number, the method ends before it
        // looks anything up.
        if (!mainActionEnabled("acInvoicing") || order.trimmed().isEmpty())
            return;
        const QString reference = rowText(qryTrans_, "ADJUSTREFERENCE").toUpper();
        // A point-of-sale movement carries the sale number, so the invoice number is fetched from
        // the sale's header first. The condition is part of the table argument, with the number
        // passed as a parameter.
        if (reference.startsWith(QLatin1String("POS"))) {
            const QString invoice = core::GetSQLFieldAsString(QStringLiteral("POSHEADER where SALENUMBER=:SALENUMBER"),
                                                              QStringLiteral("INVOICENUMBER"),
                                                              {{QStringLiteral("SALENUMBER"), order}});
            // A sale for which no invoice number is found opens nothing.
            if (!invoice.trimmed().isEmpty())
                core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {0, invoice}, QStringLiteral("Batch Invoicing"));
        } else if (reference.left(6) == QLatin1String("DIRECT")) {
            core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {1, order}, QStringLiteral("Batch Invoicing"));
        }
    });
}

// Gives null when no such screen exists, so callers must test the result; it does not create one.
TfrmInventoryAvailability *OpenInventoryAvailability()
{
    return frmInventoryAvailability.data();
}

void ShowInventoryAvailability(const QString &ItemCode, const QString &SiteName)
{
    // The same openOn serves both callbacks, and the flag tells it whether to move to the item at
    // once or leave a start request.
    TfrmInventoryAvailability *form = common::OpenScreen(
        frmInventoryAvailability,
        [&](TfrmInventoryAvailability &f) { f.openOn(ItemCode, SiteName, true); },
        [&](TfrmInventoryAvailability &f) { f.openOn(ItemCode, SiteName, false); });
    // OpenScreen may return no form, hence the test. finishOpening runs after the callbacks, when
    // openOn has raised m_opening and set the site.
    if (form)
        form->finishOpening();
}

} // namespace inventory
