/*
 * Lists the order requirements held in the database and generates orders from the ticked ones. A
 * filter row in tblRequiredOrders_ fixes the mode and the query, and LoadRequirementList copies
 * the result into tblRequirements_, which the grid and the detail pages edit. A posted change runs
 * through beforePost and afterPost and is written to the database at once; SaveBackChanges hands
 * the edited rows over again before generating and before closing. Generation gets row ids only
 * and then reloads the list. The m_loading, m_posting and m_refusing flags keep the table's hooks
 * quiet while the code itself changes rows, so they must be reset on every path, exceptions
 * included.
 */
#include "inventory/frmrequiredorders.h"

#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "documents/supplyplanning.h"
#include "inventory/frmordernumber.h"
#include "inventory/frmpurreqsplit.h"
#include "inventory/requiredordergeneration.h"
#include "inventory/frmrequiredordersselection.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The window's size and state, per user.
const QString kRequiredOrdersStore = QStringLiteral("\\Software\\Tarvane\\CreateRequiredOrders");

// Where the code-bound lists of a row take their parameter.
const QString kRequirementCodeParam = QStringLiteral("DS1;tblRequirements_;DEMANDCODE;");

// The one open screen. A QPointer turns null by itself when the window is destroyed, so no code
// here has to reset it on closing.
QPointer<TfrmRequiredOrders> frmRequiredOrders;

// One column of the in-memory list: the field name is also the name looked up in the query result,
// and size is the text length, 0 for types that have none.
struct RequirementColumn {
    const char *field;
    db::FieldType type;
    int size;
};

// The list's columns, as the requirements table holds them.
const RequirementColumn kRequirementColumns[] = {
    {"SYSUNIQUEID", db::FieldType::BigInt, 0},          {"REQUIREDDATE", db::FieldType::Date, 0},
    {"DEMANDFROM", db::FieldType::VarChar, 20},         {"DEMANDORDERTYPE", db::FieldType::VarChar, 20},
    {"DEMANDORDERNUMBER", db::FieldType::VarChar, 50},  {"DEMANDTASKORSTEP", db::FieldType::VarChar, 100},
    {"DEMANDORDERDESCRIPTION", db::FieldType::VarChar, 255}, {"DEMANDCOMPANYNAME", db::FieldType::VarChar, 100},
    {"DEMANDCODETYPE", db::FieldType::VarChar, 20},     {"DEMANDCODE", db::FieldType::VarChar, 50},
    {"DEMANDCODEDESCRIPTION", db::FieldType::VarChar, 255}, {"DEMANDCATEGORY", db::FieldType::VarChar, 50},
    {"DEMANDSUBCATEGORY", db::FieldType::VarChar, 50},  {"DEMANDQTY", db::FieldType::Double, 0},
    {"DEMANDUNIT", db::FieldType::VarChar, 15},         {"LINENUMBER", db::FieldType::Integer, 0},
    {"SUPPLYFROM", db::FieldType::VarChar, 20},         {"SUPPLYORDERTYPE", db::FieldType::VarChar, 50},
    {"SUPPLYORDERDATE", db::FieldType::Date, 0},        {"SUPPLYNAME", db::FieldType::VarChar, 50},
    {"SUPPLYQTY", db::FieldType::Double, 0},            {"SUPPLYUNIT", db::FieldType::VarChar, 15},
    {"SUPPLYFIXEDPRICE", db::FieldType::Boolean, 0},    {"SUPPLYUNITPRICE", db::FieldType::Double, 0},
    {"CUSTOMPRODUCT", db::FieldType::Boolean, 0},       {"SITENAME", db::FieldType::VarChar, 50},
    {"LINESELECTED", db::FieldType::Boolean, 0},        {"PARENTORDERNUMBER", db::FieldType::VarChar, 50},
    {"PARENTORDERTYPE", db::FieldType::VarChar, 20},    {"ASSEMBLYVERSION", db::FieldType::VarChar, 50},
    {"HEADERSYSUNIQUEID", db::FieldType::BigInt, 0},
};

// Fields whose change makes a posted row worth writing to the database at once. LINESELECTED is
// not here because beforePost compares it on its own, before it walks this list.
const char *const kTracked[] = {"REQUIREDDATE",     "SUPPLYORDERDATE", "SUPPLYNAME",      "SUPPLYORDERTYPE", "SUPPLYQTY",
                                "DEMANDQTY",        "SUPPLYFIXEDPRICE", "SUPPLYUNITPRICE", "ASSEMBLYVERSION"};

QVariant rowValue(db::DataSet &Rows, const char *Field)
{
    return Rows.fieldByName(QLatin1String(Field)).value();
}

QString rowText(db::DataSet &Rows, const char *Field)
{
    return Rows.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

// The order matters: the three memory tables are made first because the grid and the detail
// editors bind to tblRequirements_, and the row and state signals are connected only after the
// widgets their handlers touch exist. The table hooks come last. No list is read here; ShowList
// does that once a filter has been set.
TfrmRequiredOrders::TfrmRequiredOrders(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmRequiredOrders"), QStringLiteral("Create Required Orders"), parent)
{
    tblRequiredOrders_ = new db::MemTable(this);
    tblRequiredOrders_->setObjectName(QStringLiteral("tblRequiredOrders_"));
    DefineRequiredOrdersFilter(*tblRequiredOrders_);
    tblRequiredOrders_->open();
    tblRequirements_ = new db::MemTable(this);
    tblRequirements_->setObjectName(QStringLiteral("tblRequirements_"));
    defineListFields(*tblRequirements_);
    tblRequirements_->open();
    tblModified_ = new db::MemTable(this);
    tblModified_->setObjectName(QStringLiteral("tblModified_"));
    defineListFields(*tblModified_);
    tblModified_->open();

    auto *layout = new QVBoxLayout(this);
    auto *strip = new QHBoxLayout;
    lblMode = new QLabel(this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    strip->addWidget(lblMode);
    chbxOrderFilter = new QCheckBox(QStringLiteral("Not Filtered"), this);
    chbxOrderFilter->setObjectName(QStringLiteral("chbxOrderFilter"));
    chbxOrderFilter->setVisible(false);
    strip->addWidget(chbxOrderFilter);
    strip->addStretch(1);
    layout->addLayout(strip);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    btnSelectAll = button("btnSelectAll", QStringLiteral("Select All Required"));
    btnSelectAll->setProperty("tag", 1);
    btnDeselectAll = button("btnDeselectAll", QStringLiteral("De-Select All Required"));
    btnDeselectAll->setProperty("tag", 0);
    btnGenerate = button("btnGenerate", QStringLiteral("Generate Orders for Selected Requirements"));
    btnSave = button("btnSave", QStringLiteral("Save"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    btnDelete = button("btnDelete", QStringLiteral("Delete"));
    btnSplit = button("btnSplit", QStringLiteral("Split Requirements"));
    buildRelatedAndReports(buttons);
    buttons->addStretch(1);
    btnClose = button("btnClose", QStringLiteral("Close"));
    layout->addLayout(buttons);

    buildSettings();
    layout->addWidget(gbSettings);
    buildGrid();
    pcRequirements = new QTabWidget(this);
    pcRequirements->setObjectName(QStringLiteral("pcRequirements"));
    tsList = new QWidget(pcRequirements);
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *listLayout = new QVBoxLayout(tsList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(gridRequirements);
    pcRequirements->addTab(tsList, QStringLiteral("List"));
    tsPurchaseDetail = buildDetailPage(false, lblPurchaseTask, edtPurchaseTask);
    tsPurchaseDetail->setObjectName(QStringLiteral("tsPurchaseDetail"));
    pcRequirements->addTab(tsPurchaseDetail, QStringLiteral("Purchase Detail"));
    tsAssemblyDetail = buildDetailPage(true, lblAssemblyTask, edtAssemblyTask);
    tsAssemblyDetail->setObjectName(QStringLiteral("tsAssemblyDetail"));
    pcRequirements->addTab(tsAssemblyDetail, QStringLiteral("Assembly Detail"));
    layout->addWidget(pcRequirements, 1);
    // A detail page needs a row to show.
    connect(pcRequirements, &QTabWidget::currentChanged, this, [this](int index) {
        if (index > 0 && tblRequirements_->isEmpty() && !tblRequirements_->isEditing())
            pcRequirements->setCurrentWidget(tsList);
    });
    // A double click opens the detail page that fits the mode; for transfers there is none and the
    // click does nothing.
    connect(DBViewRequirements, &QAbstractItemView::doubleClicked, this, [this] { showDetailPage(); });
    connect(tblRequirements_, &db::DataSet::currentRowChanged, this, [this](int) { rowMoved(); });

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(1); }); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(0); }); });
    connect(btnGenerate, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { acGenerateOrdersforSelectedRequirements(); }); });
    // Posting runs the hooks below, so Save stores the row through beforePost and afterPost. An
    // exception from either is left to RunHandler.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (tblRequirements_->isEditing())
                tblRequirements_->post();
        });
    });
    // Cancel drops only the row's pending edit. Changes posted earlier were already written by
    // afterPost and are not taken back.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (tblRequirements_->isEditing())
            tblRequirements_->cancel();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] { core::RunHandler([this] { DeleteRequirement(); }); });
    connect(btnSplit, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SplitRequirements(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    const auto key = [this](const char *sequence, QPushButton *target) {
        auto *s = new QShortcut(QKeySequence(QLatin1String(sequence)), this);
        s->setContext(Qt::WindowShortcut);
        // The shortcuts go through the buttons, so they follow the states set in updateButtons:
        // Del does nothing while a row is being edited, Esc and Ctrl+S do nothing unless one is.
        connect(s, &QShortcut::activated, target, [target] {
            if (target->isEnabled())
                target->click();
        });
    };
    key("Ctrl+S", btnSave);
    key("Esc", btnCancel);
    key("Del", btnDelete);
    connect(chbxOrderFilter, &QCheckBox::toggled, this, [this](bool On) {
        if (!m_loading && m_fromOrder)
            core::RunHandler([this, On] {
                // The row being edited is stored before the list is read
                // again: a supplier typed and then the filter switched
                // would otherwise be dropped without a word. Refused, the
                // list and the box stay as they were.
                if (tblRequirements_->isEditing()) {
                    try {
                        tblRequirements_->post();
                    } catch (...) {
                        // The toggled signal comes after the box has changed, so the former state
                        // is the opposite of On. m_loading is held meanwhile, or putting the box
                        // back would enter this handler a second time.
                        m_loading = true;
                        chbxOrderFilter->setChecked(!On);
                        m_loading = false;
                        throw;
                    }
                }
                LoadRequirementList();
            });
    });
    connect(tblRequirements_, &db::DataSet::stateChanged, this, [this](db::DataSetState) { updateButtons(); });

    // Reacts to the tick itself, before the row is posted, so a refused row shows unticked at
    // once. m_refusing stops the untick made by lineSelectedChanged from calling it again, and
    // m_loading keeps stored ticks from being judged while the list is read.
    tblRequirements_->onFieldChange = [this](db::DataSet &Rows, db::Field &Field) {
        if (!m_loading && !m_refusing && Field.name() == QLatin1String("LINESELECTED"))
            lineSelectedChanged(Rows);
    };
    // Remembers each row the user or SelectAll has opened for editing, once, by its SYSUNIQUEID as
    // text. editedChoices later picks the rows to save by these keys, so the text must match what
    // the table gives for that field.
    tblRequirements_->afterEdit = [this](db::DataSet &Rows) {
        const QString key = rowText(Rows, "SYSUNIQUEID");
        if (!m_loading && !EditedKeys.contains(key))
            EditedKeys << key;
    };
    tblRequirements_->beforePost = [this](db::DataSet &Rows) {
        if (!m_loading)
            beforePost(Rows);
    };
    // Writes only when beforePost found a change. m_posting keeps out the second post that
    // afterPost makes itself to show the values read back; without it that post could start
    // another write.
    tblRequirements_->afterPost = [this](db::DataSet &Rows) {
        if (!m_loading && !m_posting && m_changed)
            afterPost(Rows);
    };
    resize(1300, 640);
}

TfrmRequiredOrders::~TfrmRequiredOrders() = default;

// Fills the Related and Reports buttons. A Related entry is passed on by its action name together
// with ScreenActions, so a command the screen has itself, such as acInventoryAvailability, can be
// found there.
void TfrmRequiredOrders::buildRelatedAndReports(QHBoxLayout *Buttons)
{
    // "Inventory Availability" is this screen's own command too: run from
    // here it opens on the current row's item.
    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));
    ui::TAction *availability = ScreenActions->add(QStringLiteral("acInventoryAvailability"), QStringLiteral("Inventory"),
                                                   QStringLiteral("Inventory Availability"));
    availability->setHandler([this] { core::RunHandler([this] { acInventoryAvailabilityExecute(); }); });

    btnRelated = new QToolButton(this);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    btnRelated->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QMenu *links = linksMenu();
    const struct {
        const char *action, *caption;
    } entries[] = {
        {"acItems", "Items"},
        {"acDescriptors", "Descriptors"},
        {"acInventoryAvailability", "Inventory Availability"},
        {"acPurchaseOrders", "Purchase Orders"},
        {"acAssemblyOrders", "Assembly Orders"},
        {"acInventoryTransfer", "Inventory Transfer"},
    };
    for (const auto &e : entries) {
        const QString name = QLatin1String(e.action);
        QAction *item = links->addAction(QLatin1String(e.caption));
        // Not the action's own name: the hand-over looks the screen's own
        // command up by it.
        item->setObjectName(QStringLiteral("mnu") + name.mid(2));
        connect(item, &QAction::triggered, this,
                [this, name] { core::RunHandler([this, name] { common::RunScreenCommand(this, ScreenActions, name); }); });
    }
    QAction *split = links->addAction(QStringLiteral("Split Requirements"));
    split->setObjectName(QStringLiteral("mnuSplitRequirements"));
    connect(split, &QAction::triggered, this, [this] { core::RunHandler([this] { SplitRequirements(); }); });
    btnRelated->setMenu(links);
    Buttons->addWidget(btnRelated);

    pumnuRequiredOrdersReports = new QMenu(this);
    pumnuRequiredOrdersReports->setObjectName(QStringLiteral("pumnuRequiredOrdersReports"));
    btnReports = new QToolButton(this);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    btnReports->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The reports action writes the edits back before it offers the
    // screen's outputs.
    connect(btnReports, &QToolButton::clicked, this, [this] {
        common::DropDownReports(QStringLiteral("acBTNRequiredOrdersReports"), btnReports, pumnuRequiredOrdersReports);
    });
    Buttons->addWidget(btnReports);
}

// Only a row whose code type is "Item Code" passes its code on. For another code type, or with an
// empty list, the availability screen is called with an empty item.
void TfrmRequiredOrders::acInventoryAvailabilityExecute()
{
    QString item;
    if (tblRequirements_->isActive() && !tblRequirements_->isEmpty()
        && rowText(*tblRequirements_, "DEMANDCODETYPE") == QLatin1String("Item Code"))
        item = rowText(*tblRequirements_, "DEMANDCODE");
    core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {item, QString()});
}

// Gives tblRequirements_ and tblModified_ the same layout, which lets afterPost copy a row from
// one to the other by field name. Two fields are filled by the screen itself: REQSYSUNIQUEID
// repeats the row's id as a Double, which holds whole numbers exactly up to 2^53, and RECID
// numbers the rows as they were loaded.
void TfrmRequiredOrders::defineListFields(db::MemTable &Table)
{
    Table.clearFieldDefs();
    for (const RequirementColumn &c : kRequirementColumns)
        Table.addField(QLatin1String(c.field), c.type, c.size);
    Table.addField(QStringLiteral("REQSYSUNIQUEID"), db::FieldType::Double);
    Table.addField(QStringLiteral("RECID"), db::FieldType::Integer);
}

// A code whose purchasing is restricted is bought only from its own
// suppliers: the supplier lists of the grid and of the detail page offer
// those (items 3005, descriptors 3006, the row's code as parameter), any
// other code every supplier (1001).
void TfrmRequiredOrders::followSupplierRestriction(db::DataSet &Rows)
{
    // The lookup is set on the whole grid column, not on a cell, so it is right only for the
    // current row. rowMoved therefore has to call this each time the current row changes.
    const int lookup = SupplierLookupFor(rowText(Rows, "DEMANDCODETYPE"), rowText(Rows, "DEMANDCODE"));
    const QString param = lookup == 1001 ? QString() : kRequirementCodeParam;
    ui::TGridColumn *column = DBViewRequirements->columnByFieldName(QStringLiteral("SUPPLYNAME"));
    column->setTag(lookup);
    column->properties.buttonCaptions = {param, QString()};
    // The constructor builds the grid before the detail pages, so the editor may not be there yet.
    if (edtPSupplier_) {
        edtPSupplier_->setTag(lookup);
        edtPSupplier_->buttonCaptions = {param, QString()};
    }
}

// Builds the grid over tblRequirements_. Captions and visibility that depend on the mode are left
// to ShowList, which finds the columns by field name; a column removed here has to go there too.
void TfrmRequiredOrders::buildGrid()
{
    gridRequirements = new ui::TGrid(QStringLiteral("cxGridRequirements"), this);
    DBViewRequirements = gridRequirements->addTableView(QStringLiteral("DBViewRequirements"));
    // The whole list is in memory: its filter row lets the buyer narrow it
    // to the rows to select and generate.
    DBViewRequirements->gridMode = false;
    DBViewRequirements->setDataSet(tblRequirements_);
    // A lookup of 0 means a plain column. Supply Date is read-only because beforePost works it out
    // from Required Date; a change to the required date is the way to move it.
    const struct {
        const char *field, *caption;
        int width;
        bool editable;
        int lookup;
    } columns[] = {
        {"LINESELECTED", "Select", 50, true, 0},
        {"REQUIREDDATE", "Required Date", 90, true, 0},
        {"DEMANDQTY", "Req Qty", 70, false, 0},
        {"SUPPLYORDERDATE", "Supply Date", 90, false, 0},
        {"SUPPLYQTY", "Purchase Qty", 80, true, 0},
        {"DEMANDCODETYPE", "Code Type", 90, false, 0},
        {"LINENUMBER", "Line No", 50, false, 0},
        {"DEMANDCODE", "Code", 100, false, 0},
        {"ASSEMBLYVERSION", "Version", 70, true, 3029},
        {"DEMANDUNIT", "Unit", 50, false, 0},
        {"SUPPLYFIXEDPRICE", "Fixed Price", 60, true, 0},
        {"SUPPLYUNITPRICE", "Fixed Buy Price", 90, true, 0},
        {"DEMANDCODEDESCRIPTION", "Description", 160, false, 0},
        {"SUPPLYNAME", "Supplier", 120, true, 1001},
        {"DEMANDFROM", "Requirement From", 90, false, 0},
        {"DEMANDORDERTYPE", "Order Type", 70, false, 0},
        {"DEMANDORDERNUMBER", "Order No", 80, false, 0},
        {"DEMANDTASKORSTEP", "Task or Step", 90, false, 0},
        {"DEMANDORDERDESCRIPTION", "Demand Order Desc", 140, false, 0},
        {"DEMANDCOMPANYNAME", "Demand Company", 120, false, 0},
        {"SYSUNIQUEID", "ID", 60, false, 0},
        {"DEMANDCATEGORY", "Category", 80, false, 0},
        {"DEMANDSUBCATEGORY", "Sub Category", 80, false, 0},
    };
    for (const auto &c : columns) {
        ui::TGridColumn *column =
            DBViewRequirements->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width, c.lookup);
        column->readOnly = !c.editable;
    }
    DBViewRequirements->columnByFieldName(QStringLiteral("SYSUNIQUEID"))->setVisible(false);
    // The whole properties object is replaced here, so this must come before anything that sets a
    // part of it. The supplier's parameter is left out because followSupplierRestriction sets it
    // row by row, while the version list always takes the row's code.
    DBViewRequirements->columnByFieldName(QStringLiteral("SUPPLYNAME"))->properties =
        core::RepositoryEditor(core::kGridOneButtonLookup);
    DBViewRequirements->columnByFieldName(QStringLiteral("ASSEMBLYVERSION"))->properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, kRequirementCodeParam);
    for (const char *f : {"LINESELECTED", "SUPPLYFIXEDPRICE"})
        DBViewRequirements->columnByFieldName(QLatin1String(f))->properties.kind = ui::EditorKind::CheckBox;
    DBViewRequirements->optionsChanged();
}

// Creates the settings without deciding what applies. The grouping choices differ between
// purchases and assembly, so ShowList fills that box; the explosion texts are fixed here and must
// match the policy text stored in the database, which ShowList selects by text.
void TfrmRequiredOrders::buildSettings()
{
    gbSettings = new QGroupBox(QStringLiteral("Purchase Settings"), this);
    gbSettings->setObjectName(QStringLiteral("gbSettings"));
    auto *row = new QHBoxLayout(gbSettings);
    cbxGrouping = new QComboBox(gbSettings);
    cbxGrouping->setObjectName(QStringLiteral("cbxGrouping"));
    row->addWidget(cbxGrouping);
    lblExplosion = new QLabel(QStringLiteral("Sub Assembly Explosion Policy"), gbSettings);
    row->addWidget(lblExplosion);
    cbxExplosion = new QComboBox(gbSettings);
    cbxExplosion->setObjectName(QStringLiteral("cbxExplosion"));
    cbxExplosion->addItems({QStringLiteral("Single Level"), QStringLiteral("Multi Level"), QStringLiteral("None")});
    row->addWidget(cbxExplosion);
    row->addStretch(1);
}

// Builds the purchase or the assembly page over the same table as the grid, so an edit on either
// side is an edit of the same current row. The task label and editor are handed back through the
// reference parameters because rowMoved renames and hides them later.
QWidget *TfrmRequiredOrders::buildDetailPage(bool Assembly, QLabel *&TaskLabel, QWidget *&TaskEdit)
{
    auto *page = new QWidget(this);
    auto *columns = new QHBoxLayout(page);
    auto *supply = new QFormLayout;
    auto *source = new QFormLayout;
    // The letter keeps object names apart between the two pages: SUPPLYQTY gives edtASUPPLYQTY on
    // the assembly page and edtPSUPPLYQTY on the purchase page.
    const auto name = [Assembly](const char *Field) {
        return QStringLiteral("edt%1%2").arg(Assembly ? QStringLiteral("A") : QStringLiteral("P"), QLatin1String(Field));
    };
    const auto edit = [&](QFormLayout *Form, const QString &Caption, const char *Field, bool ReadOnly) {
        auto *e = new ui::TDBEdit(page);
        e->setObjectName(name(Field));
        e->setDataBinding(tblRequirements_, QLatin1String(Field));
        e->setReadOnly(ReadOnly);
        auto *label = new QLabel(Caption, page);
        Form->addRow(label, e);
        return std::pair{label, e};
    };
    // A field picked from a list; Param names where a parameterised list
    // takes its parameter.
    const auto lookupEdit = [&](QFormLayout *Form, const QString &Caption, const char *Field, int Lookup,
                                const QString &Param = QString()) {
        auto *e = new ui::TButtonEdit(page);
        e->setObjectName(name(Field));
        e->setRepositoryItem(ui::formServices().lookupEditor);
        e->setTag(Lookup);
        e->buttonCaptions = {Param, QString()};
        e->setDataBinding(tblRequirements_, QLatin1String(Field));
        Form->addRow(new QLabel(Caption, page), e);
        return e;
    };
    auto *select = new ui::TDBCheckBox(QStringLiteral("Select"), page);
    select->setObjectName(Assembly ? QStringLiteral("chbxASelect") : QStringLiteral("chbxPSelect"));
    select->setDataBinding(tblRequirements_, QStringLiteral("LINESELECTED"));
    supply->addRow(select);
    if (Assembly) {
        edit(supply, QStringLiteral("Assembly Order Date"), "SUPPLYORDERDATE", true);
        edit(supply, QStringLiteral("Item Code"), "DEMANDCODE", true);
        edit(supply, QStringLiteral("Description"), "DEMANDCODEDESCRIPTION", true);
        edit(supply, QStringLiteral("Assembly Qty"), "SUPPLYQTY", false);
        edit(supply, QStringLiteral("Assembly Unit"), "SUPPLYUNIT", true);
        auto *version = lookupEdit(supply, QStringLiteral("Version"), "ASSEMBLYVERSION", 3029, kRequirementCodeParam);
        // Turns the typed version into upper case. textEdited is sent for the user's typing and
        // not for setText, so this does not call itself. setText moves the cursor to the end, so
        // the position is put back, which lets the user type in the middle of the text.
        connect(version, &QLineEdit::textEdited, version, [e = version](const QString &Text) {
            if (Text != Text.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(Text.toUpper());
                e->setCursorPosition(at);
            }
        });
        edit(supply, QStringLiteral("Line No"), "LINENUMBER", true);
    } else {
        edit(supply, QStringLiteral("Purchase Order Date"), "SUPPLYORDERDATE", true);
        lookupEdit(supply, QStringLiteral("Purchase Order Type"), "SUPPLYORDERTYPE", 1019);
        edtPSupplier_ = lookupEdit(supply, QStringLiteral("Supplier"), "SUPPLYNAME", 1001);
        edit(supply, QStringLiteral("Code Type"), "DEMANDCODETYPE", true);
        edit(supply, QStringLiteral("Code"), "DEMANDCODE", true);
        edit(supply, QStringLiteral("Description"), "DEMANDCODEDESCRIPTION", true);
        edit(supply, QStringLiteral("Purchase Qty"), "SUPPLYQTY", false);
        edit(supply, QStringLiteral("Purchase Unit"), "SUPPLYUNIT", true);
        edit(supply, QStringLiteral("Line No"), "LINENUMBER", true);
        auto *fixed = new ui::TDBCheckBox(QStringLiteral("Fixed Price"), page);
        fixed->setObjectName(QStringLiteral("chbxPFixedPrice"));
        fixed->setDataBinding(tblRequirements_, QStringLiteral("SUPPLYFIXEDPRICE"));
        supply->addRow(fixed);
        auto price = edit(supply, QStringLiteral("Fixed Buy Price"), "SUPPLYUNITPRICE", false);
        // The price can be typed only while Fixed Price is ticked on an existing row. The price
        // editor is the receiver of the connection, so the connection ends when that editor is
        // destroyed.
        connect(tblRequirements_, &db::DataSet::fieldChanged, price.second,
                [this, e = price.second](const QString &) {
                    e->setEnabled(tblRequirements_->isActive() && !tblRequirements_->isEmpty()
                                  && tblRequirements_->fieldByName(QStringLiteral("SUPPLYFIXEDPRICE")).asBool());
                });
    }
    auto *sourceBox = new QGroupBox(QStringLiteral("Source of Requirement"), page);
    sourceBox->setLayout(source);
    edit(source, QStringLiteral("Required Date"), "REQUIREDDATE", false);
    edit(source, QStringLiteral("Required From"), "DEMANDFROM", true);
    edit(source, QStringLiteral("Requirement Order Type"), "DEMANDORDERTYPE", true);
    edit(source, QStringLiteral("Requirement Order No"), "DEMANDORDERNUMBER", true);
    edit(source, QStringLiteral("Required Qty"), "DEMANDQTY", true);
    edit(source, QStringLiteral("Requirement Unit"), "DEMANDUNIT", true);
    auto task = edit(source, QStringLiteral("Task Name"), "DEMANDTASKORSTEP", true);
    // For the caller's label and edit members, which rowMoved needs for both pages.
    TaskLabel = task.first;
    TaskEdit = task.second;
    columns->addLayout(supply, 1);
    columns->addWidget(sourceBox, 1);
    return page;
}

void TfrmRequiredOrders::showDetailPage()
{
    const QString mode = reqFor();
    if (mode == kReqForPurchases)
        pcRequirements->setCurrentWidget(tsPurchaseDetail);
    else if (mode == kReqForAssembly)
        pcRequirements->setCurrentWidget(tsAssemblyDetail);
}

// Brings the parts that depend on the current row into line with it: the supplier list, and the
// task field on both detail pages. The field reads "Step Name" for an assembly order and "Task
// Name" otherwise, and is shown only for demand of type Job or Assembly. An empty list counts as
// no type, so the field is hidden.
void TfrmRequiredOrders::rowMoved()
{
    if (!tblRequirements_->isEmpty())
        followSupplierRestriction(*tblRequirements_);
    const QString type = tblRequirements_->isEmpty() ? QString() : rowText(*tblRequirements_, "DEMANDORDERTYPE");
    for (auto [label, edit] : {std::pair{lblPurchaseTask, edtPurchaseTask}, {lblAssemblyTask, edtAssemblyTask}}) {
        label->setText(type == QLatin1String("Assembly") ? QStringLiteral("Step Name") : QStringLiteral("Task Name"));
        const bool shown = type == QLatin1String("Job") || type == QLatin1String("Assembly");
        label->setVisible(shown);
        edit->setVisible(shown);
    }
}

// The mode is kept in the filter row and nowhere else. With no filter row, or an empty REQFOR, the
// screen works in purchase mode, so the result is never empty.
QString TfrmRequiredOrders::reqFor() const
{
    const QString value = tblRequiredOrders_->isEmpty()
                              ? QString()
                              : tblRequiredOrders_->fieldByName(QStringLiteral("REQFOR")).asString();
    return value.isEmpty() ? kReqForPurchases : value;
}

// Prepares the screen for a single order's requirements; nothing is read until ShowList runs. It
// has to come first, because LoadRequirementList uses m_fromOrder, the number and the type set
// here.
void TfrmRequiredOrders::filterForOrder(const QString &OrderNumber, const QString &OrderType, const QString &ReqFor,
                                        const QDate &LatestRequiredDate)
{
    m_fromOrder = true;
    m_orderNumber = OrderNumber;
    m_orderType = OrderType;
    tblRequiredOrders_->emptyTable();
    tblRequiredOrders_->append();
    tblRequiredOrders_->fieldByName(QStringLiteral("REQFOR")).setValue(ReqFor);
    // The list reaches twelve months beyond the latest required date, or beyond today if none was
    // given: 15 March 2024 gives 15 March 2025. A day the target month lacks is brought back to
    // its last one, so 29 February 2024 gives 28 February 2025.
    const QDate latest = LatestRequiredDate.isValid() ? LatestRequiredDate : QDate::currentDate();
    tblRequiredOrders_->fieldByName(QStringLiteral("UPTODATE")).setValue(latest.addMonths(12));
    tblRequiredOrders_->post();
    DBViewRequirements->clearFilter();
    // The box is ticked under m_loading, otherwise its toggled handler would read the list now,
    // before ShowList has set the screen up.
    m_loading = true;
    chbxOrderFilter->setChecked(true);
    m_loading = false;
}

// Copies the first row of the caller's filter by field name, so the two tables need not have the
// same layout; a field the caller lacks keeps its initial value. An inactive or empty filter
// leaves tblRequiredOrders_ empty, which means purchase mode with no further conditions.
void TfrmRequiredOrders::takeFilter(db::MemTable &Filter)
{
    tblRequiredOrders_->emptyTable();
    if (!Filter.isActive() || Filter.isEmpty())
        return;
    Filter.first();
    tblRequiredOrders_->append();
    for (const QString &name : tblRequiredOrders_->fieldNames())
        if (db::Field *f = Filter.findField(name))
            tblRequiredOrders_->fieldByName(name).setValue(f->value());
    tblRequiredOrders_->post();
}

// Fits the screen to the mode in the filter and then reads the list, so the filter must be in
// place before the call. A mode that is neither purchases nor assembly is shown as a transfer,
// without detail pages, grouping or explosion policy.
void TfrmRequiredOrders::ShowList()
{
    const QString mode = reqFor();
    lblMode->setText(mode);
    const bool purchases = mode == kReqForPurchases;
    const bool assembly = mode == kReqForAssembly;
    const auto column = [this](const char *Field) {
        return DBViewRequirements->columnByFieldName(QLatin1String(Field));
    };
    column("SUPPLYORDERDATE")->setCaption(purchases ? QStringLiteral("Purchase Date") : QStringLiteral("Assembly Date"));
    column("SUPPLYORDERDATE")->setVisible(purchases || assembly);
    column("SUPPLYQTY")->setCaption(purchases  ? QStringLiteral("Purchase Qty")
                                    : assembly ? QStringLiteral("Assembly Qty")
                                               : QStringLiteral("Transfer Qty"));
    for (const char *f : {"SUPPLYFIXEDPRICE", "SUPPLYUNITPRICE", "SUPPLYNAME", "DEMANDORDERTYPE", "DEMANDORDERNUMBER",
                          "DEMANDTASKORSTEP"})
        column(f)->setVisible(purchases || assembly);
    column("ASSEMBLYVERSION")->setVisible(assembly);
    pcRequirements->setTabVisible(pcRequirements->indexOf(tsPurchaseDetail), purchases);
    pcRequirements->setTabVisible(pcRequirements->indexOf(tsAssemblyDetail), assembly);
    gbSettings->setTitle(purchases  ? QStringLiteral("Purchase Settings")
                         : assembly ? QStringLiteral("Assembly Settings")
                                    : QStringLiteral("Transfer Settings"));
    // The first text added to an empty box becomes the current one, so the order of the texts sets
    // the default: purchases start combined, assembly starts separate.
    cbxGrouping->clear();
    if (purchases)
        cbxGrouping->addItems({kPurchaseCombined, kPurchaseSeparate});
    else if (assembly)
        cbxGrouping->addItems({kAssemblySeparate, kAssemblyCombined});
    cbxGrouping->setVisible(purchases || assembly);
    lblExplosion->setVisible(assembly);
    cbxExplosion->setVisible(assembly);
    if (assembly) {
        db::Database &database = core::companyDatabase();
        db::Transaction read(&database, db::TransactionParams::read());
        const QString policy =
            db::selectValue(database, QStringLiteral("select first 1 SUBASSEMBLYEXPLOSIONDEFAULT from INVREPLENISHMENTRULES"),
                            {}, &read)
                .toString();
        // The box is not editable, so setCurrentText selects an entry with exactly this text and
        // changes nothing if there is none. With no stored policy the first entry, "Single Level",
        // stays selected.
        if (!policy.isEmpty())
            cbxExplosion->setCurrentText(policy);
    }
    common::RestoreGridLayout(this, gridRequirements, DBViewRequirements, QString());
    common::RestoreFormSizeFromRegistry(this, kRequiredOrdersStore);
    LoadRequirementList();
}

// Replaces the list with the result of a query made from the filter row. A pending edit is
// discarded, so a caller that wants to keep it has to post first. Everything the user can
// influence goes in as a parameter, and each further condition narrows the list. If the user
// cancels, the rows read so far stay, the window is closed and RecordRefused is thrown.
void TfrmRequiredOrders::LoadRequirementList()
{
    const QString mode = reqFor();
    db::MemTable &filter = *tblRequiredOrders_;
    const bool hasFilter = filter.isActive() && !filter.isEmpty();
    // Both helpers stand in for a missing filter row: flag answers false and text answers an empty
    // string, so the conditions below need no test of their own for it.
    const auto flag = [&](const char *Field) {
        return hasFilter && filter.fieldByName(QLatin1String(Field)).asBool();
    };
    const auto text = [&](const char *Field) {
        return hasFilter ? filter.fieldByName(QLatin1String(Field)).asString().trimmed() : QString();
    };
    QString sql = QStringLiteral("select * from ORDERREQUIREMENTS where SUPPLYFROM = :SUPPLYFROM");
    QVariantMap params{{QStringLiteral("SUPPLYFROM"), SupplyFromFor(mode)}};
    const bool assembly = mode == kReqForAssembly;
    if (assembly ? flag("AOSPECIFICSITE") : flag("POSPECIFICSITE")) {
        sql += QStringLiteral(" and SITENAME = :SITE");
        params.insert(QStringLiteral("SITE"), text(assembly ? "AOSITENAME" : "POSITENAME"));
    }
    const QDate upTo = hasFilter ? filter.fieldByName(QStringLiteral("UPTODATE")).value().toDate() : QDate();
    // A date of 1 January 1900 or earlier counts as no limit, as an invalid one does. With a limit
    // set, requirements that have no supply date drop out, because a comparison with null is not
    // true in SQL.
    if (upTo.isValid() && upTo > QDate(1900, 1, 1)) {
        sql += QStringLiteral(" and SUPPLYORDERDATE <= :REQDT");
        params.insert(QStringLiteral("REQDT"), upTo);
    }
    if (flag("SINGLESUPPLIER") && !text("SUPPLIER").isEmpty()) {
        sql += QStringLiteral(" and SUPPLYNAME = :SUPP");
        params.insert(QStringLiteral("SUPP"), text("SUPPLIER"));
    }
    if (flag("SINGLEITEM") && !text("ITEMCODE").isEmpty()) {
        sql += QStringLiteral(" and DEMANDCODE = :IC");
        params.insert(QStringLiteral("IC"), text("ITEMCODE"));
    }
    // The order condition belongs only to a screen opened for an order. The box then doubles as a
    // label: ticked, it names the order type and number; cleared, it reads "Not Filtered" and the
    // remaining conditions still apply.
    if (m_fromOrder) {
        const bool on = chbxOrderFilter->isChecked();
        chbxOrderFilter->setVisible(true);
        chbxOrderFilter->setText(on ? QStringLiteral("Filtered for ") + m_orderType + QStringLiteral(" Order No: ")
                                          + m_orderNumber
                                    : QStringLiteral("Not Filtered"));
        if (on) {
            sql += QStringLiteral(" and DEMANDORDERTYPE = :DEMANDORDERTYPE and DEMANDORDERNUMBER = :DEMANDORDERNUMBER");
            params.insert(QStringLiteral("DEMANDORDERTYPE"), m_orderType);
            params.insert(QStringLiteral("DEMANDORDERNUMBER"), m_orderNumber);
        }
    }
    sql += QStringLiteral(" order by SUPPLYORDERDATE, REQUIREDDATE, DEMANDCODETYPE, DEMANDCODE, LINENUMBER");

    if (tblRequirements_->isEditing())
        tblRequirements_->cancel();
    tblRequirements_->emptyTable();
    tblModified_->emptyTable();
    // The key set and tblModified_ must be emptied together: afterPost searches the table only for
    // ids that are in the set.
    m_modifiedKeys.clear();
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    // Counts the rows beforehand so that the progress bar has an end. The query is reused with its
    // " order by" part cut off, and with the same parameters; a condition added above is therefore
    // counted as well.
    const int count = db::selectValue(database,
                                      QStringLiteral("select count(*) from (") + sql.section(QStringLiteral(" order by"), 0, 0)
                                          + QStringLiteral(")"),
                                      params, &read)
                          .toInt();
    db::Query q(&database, sql, &read);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    bool cancelled = false;
    // From here until the list is complete the hooks do nothing. Without this, each loaded row
    // would be treated as a user's edit and written straight back to the database.
    m_loading = true;
    core::ShowProgress(QStringLiteral("Generating Data..."), count, true);
    try {
        q.execute();
        const QStringList names = tblRequirements_->fieldNames();
        // Column positions are looked up once instead of for every row. A list field that the
        // query does not return gets a negative index and is passed over in the loop.
        QList<int> sourceColumns;
        for (const QString &name : names)
            sourceColumns << q.columnIndex(name);
        int row = 0;
        tblRequirements_->disableControls();
        while (q.next()) {
            tblRequirements_->append();
            for (int i = 0; i < names.size(); ++i)
                if (sourceColumns[i] >= 0)
                    tblRequirements_->field(i).setValue(q.value(sourceColumns[i]));
            tblRequirements_->fieldByName(QStringLiteral("REQSYSUNIQUEID")).setValue(q.value(QStringLiteral("SYSUNIQUEID")).toDouble());
            tblRequirements_->fieldByName(QStringLiteral("RECID")).setValue(++row);
            tblRequirements_->post();
            // The bar (and an Escape) every 64 rows: events run at each.
            if ((row % 64 == 0 || row == count) && !core::UpdateProgress(row)) {
                cancelled = true;
                break;
            }
        }
        tblRequirements_->enableControls();
        q.close();
        tblRequirements_->first();
    } catch (...) {
        tblRequirements_->enableControls();
        m_loading = false;
        core::HideProgress();
        throw;
    }
    m_loading = false;
    core::HideProgress();
    updateButtons();
    if (cancelled) {
        // The close is queued for the event loop, so the window goes only after the exception
        // below has left this method and its callers, which may still use the screen.
        QTimer::singleShot(0, this, &QWidget::close);
        throw core::RecordRefused(QStringLiteral("Operation cancelled by user"));
    }
}

// Accepts or takes back a tick that was just set. Clearing a tick is always allowed. A refusal
// with a text is shown to the user, while a quantity that SelectableQty does not accept only
// clears the tick, without a message.
void TfrmRequiredOrders::lineSelectedChanged(db::DataSet &Rows)
{
    db::Field &selected = Rows.fieldByName(QStringLiteral("LINESELECTED"));
    if (!selected.asBool())
        return;
    const QString refusal = SelectRefusal(reqFor(), rowText(Rows, "SUPPLYNAME"), rowText(Rows, "SUPPLYORDERTYPE"));
    const bool allowed = refusal.isEmpty() && SelectableQty(rowValue(Rows, "SUPPLYQTY").toDouble());
    if (allowed)
        return;
    // The untick changes the same field whose change brought us here, so the flag has to be up
    // while it is made.
    m_refusing = true;
    selected.setValue(false);
    m_refusing = false;
    if (!refusal.isEmpty())
        core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
}

// Settles the values that follow from others and then decides whether the row needs writing. Both
// adjustments must stay above the comparison, since they change fields that it looks at.
void TfrmRequiredOrders::beforePost(db::DataSet &Rows)
{
    db::Field &required = Rows.fieldByName(QStringLiteral("REQUIREDDATE"));
    // A new required date always replaces the supply date by the one worked out for this code, so
    // the two dates move together.
    if (required.value() != required.oldValue())
        Rows.fieldByName(QStringLiteral("SUPPLYORDERDATE"))
            .setValue(SupplyOrderDateFor(rowText(Rows, "DEMANDCODETYPE"), rowText(Rows, "DEMANDCODE"),
                                         required.value().toDate()));
    // Nothing can be ordered for a quantity of 0, and an empty quantity reads as 0 too. If a
    // ticked row goes from 5 to 0, the tick is cleared here and the change of both fields is then
    // noticed below.
    if (rowValue(Rows, "SUPPLYQTY").toDouble() == 0)
        Rows.fieldByName(QStringLiteral("LINESELECTED")).setValue(false);
    // Assigned, not added to, so each post starts afresh and an earlier post's result does not
    // linger. The loop below can then only turn it to true.
    m_changed = Rows.fieldByName(QStringLiteral("LINESELECTED")).value()
                != Rows.fieldByName(QStringLiteral("LINESELECTED")).oldValue();
    for (const char *f : kTracked) {
        db::Field &field = Rows.fieldByName(QLatin1String(f));
        // An emptied field does not count as a change by itself. The row is still among the
        // EditedKeys, so SaveBackChanges includes it.
        if (!field.isNull() && field.value() != field.oldValue())
            m_changed = true;
    }
}

// Takes a row's editable values out of the table into a plain record for the write-back, used both
// for a single post and for the collected save. It reads the current row, so callers must have
// moved to the right one.
RequirementChoice TfrmRequiredOrders::choiceOf(db::DataSet &Rows)
{
    RequirementChoice c;
    c.id = qint64(rowValue(Rows, "REQSYSUNIQUEID").toDouble());
    c.requiredDate = rowValue(Rows, "REQUIREDDATE");
    c.supplyOrderDate = rowValue(Rows, "SUPPLYORDERDATE");
    c.supplyOrderType = rowValue(Rows, "SUPPLYORDERTYPE");
    c.supplyName = rowValue(Rows, "SUPPLYNAME");
    c.supplyQty = rowValue(Rows, "SUPPLYQTY");
    c.fixedPrice = Rows.fieldByName(QStringLiteral("SUPPLYFIXEDPRICE")).asBool();
    c.unitPrice = rowValue(Rows, "SUPPLYUNITPRICE");
    c.demandQty = rowValue(Rows, "DEMANDQTY");
    c.lineSelected = Rows.fieldByName(QStringLiteral("LINESELECTED")).asBool();
    c.assemblyVersion = rowValue(Rows, "ASSEMBLYVERSION");
    return c;
}

// Stores a changed row in three steps: a copy goes into tblModified_, the values go to the
// database, and the version and price found there are put back into the list, because the database
// may hold others than were typed. If the write throws, the flags are reset so that later posts
// are handled again.
void TfrmRequiredOrders::afterPost(db::DataSet &Rows)
{
    m_changed = false;
    m_posting = true;
    try {
        const QVariant key = rowValue(Rows, "REQSYSUNIQUEID");
        // A row posted for the first time is not searched for: over a
        // whole list ticked at once the search would grow with every row.
        const qint64 id = qint64(key.toDouble());
        if (m_modifiedKeys.contains(id) && tblModified_->locate(QStringLiteral("REQSYSUNIQUEID"), key)) {
            tblModified_->edit();
        } else {
            tblModified_->append();
            m_modifiedKeys.insert(id);
        }
        // RECID is the row's place in the loaded list and is left out of the copy; the other
        // fields exist in both tables under the same names.
        for (const QString &name : tblModified_->fieldNames())
            if (name != QLatin1String("RECID"))
                tblModified_->fieldByName(name).setValue(Rows.fieldByName(name).value());
        tblModified_->post();

        // m_bulkWrite is null for an ordinary post and points to the shared transaction while
        // SelectAll runs.
        const RequirementReadBack back = m_writeBack.writeRow(choiceOf(Rows), m_bulkWrite);
        if (m_bulkWrite)
            m_bulkWritten << id;
        if (back.found) {
            Rows.edit();
            Rows.fieldByName(QStringLiteral("ASSEMBLYVERSION")).setValue(back.assemblyVersion);
            Rows.fieldByName(QStringLiteral("SUPPLYUNITPRICE")).setValue(back.unitPrice);
            // The values came from the database, so this post must not be checked or written
            // again.
            m_loading = true;
            Rows.post();
            m_loading = false;
        }
    } catch (...) {
        m_loading = false;
        m_posting = false;
        throw;
    }
    m_posting = false;
}

// Collects the edited rows that are still in the list. It moves the current row as it goes and
// does not restore it; SaveBackChanges keeps the place and holds the controls still around the
// call. Rows never edited are tested by index only, without a move.
QList<RequirementChoice> TfrmRequiredOrders::editedChoices()
{
    QList<RequirementChoice> choices;
    for (int row = 0; row < tblRequirements_->recordCount(); ++row) {
        const QString key = tblRequirements_->valueAt(row, QStringLiteral("SYSUNIQUEID")).toString();
        if (!EditedKeys.contains(key))
            continue;
        tblRequirements_->moveTo(row);
        choices << choiceOf(*tblRequirements_);
    }
    return choices;
}

// Posts the row being edited and then hands the edited rows to the write-back. If that post fails,
// nothing has been changed on screen yet and the exception goes to the caller. Any nonzero Silent
// leaves out the wait message. The current row is restored on success and on failure alike.
void TfrmRequiredOrders::SaveBackChanges(int Silent)
{
    if (tblRequirements_->isEditing())
        tblRequirements_->post();
    if (!Silent)
        core::ShowWaitMessage(QStringLiteral("Saving Changes"));
    const db::Bookmark here = tblRequirements_->bookmark();
    tblRequirements_->disableControls();
    try {
        m_writeBack.saveBack(editedChoices());
    } catch (...) {
        tblRequirements_->gotoBookmark(here);
        tblRequirements_->enableControls();
        if (!Silent)
            core::HideProgress();
        throw;
    }
    tblRequirements_->gotoBookmark(here);
    tblRequirements_->enableControls();
    if (!Silent)
        core::HideProgress();
}

// Positions of the rows that are both ticked and let through by the grid's filter. They are
// positions in the loaded list, so they are good only until it is reloaded or a row is removed.
QList<int> TfrmRequiredOrders::tickedShownRows() const
{
    QList<int> rows;
    for (int row : common::GetGridShownRows(DBViewRequirements))
        if (db::variantInt64(tblRequirements_->valueAt(row, QStringLiteral("LINESELECTED"))))
            rows << row;
    return rows;
}

// Ticks (Tag 1) or clears (Tag 0) the rows shown. Each row goes through edit and post like a
// user's click, so the same checks apply: a tick refused by lineSelectedChanged is back at its old
// value when the row is posted and leads to no write.
void TfrmRequiredOrders::SelectAll(int Tag)
{
    if (tblRequirements_->isEditing())
        tblRequirements_->post();
    // The rows the grid shows: with a filter set in it, only those it lets
    // through, taken before any row changes.
    const QList<int> shown = common::GetGridShownRows(DBViewRequirements);
    const bool purchases = reqFor() == kReqForPurchases;
    const db::Bookmark here = tblRequirements_->bookmark();
    tblRequirements_->disableControls();
    // One transaction for every row: a commit per row would make ticking a
    // long list wait on the disk thousands of times. A failure writes none
    // of them; the rows keep what was ticked and are written on closing.
    m_bulkWritten.clear();
    try {
        db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
            // afterPost writes through this transaction while the pointer is set. The rollback
            // object restores the former value when the block ends, also by an exception, so a
            // later post cannot use a transaction that no longer exists.
            const QScopedValueRollback<db::Transaction *> bulk(m_bulkWrite, &t);
            for (int row : shown) {
                tblRequirements_->moveTo(row);
                // When ticking for purchase, a row without a supplier is passed over before it is
                // opened, so it is not counted as edited.
                if (Tag == 1 && purchases && rowText(*tblRequirements_, "SUPPLYNAME").trimmed().isEmpty())
                    continue;
                // Rows already in the wanted state are left alone, which saves a post and a write
                // for each.
                if (tblRequirements_->fieldByName(QStringLiteral("LINESELECTED")).asBool() == (Tag == 1))
                    continue;
                tblRequirements_->edit();
                tblRequirements_->fieldByName(QStringLiteral("LINESELECTED")).setValue(Tag == 1);
                tblRequirements_->post();
            }
        });
    } catch (...) {
        // The writes were rolled back, so the write-back must not go on taking these rows as
        // stored; forgotten, they can be written by a later save.
        for (qint64 id : std::as_const(m_bulkWritten))
            m_writeBack.forget(id);
        m_bulkWritten.clear();
        if (tblRequirements_->isEditing())
            tblRequirements_->cancel();
        tblRequirements_->gotoBookmark(here);
        tblRequirements_->enableControls();
        throw;
    }
    m_bulkWritten.clear();
    tblRequirements_->gotoBookmark(here);
    tblRequirements_->enableControls();
}

// Deletes the current requirement after asking. The database comes first: if the delete fails, the
// exception leaves the row, its edit key and the write-back's knowledge of it as they were.
void TfrmRequiredOrders::DeleteRequirement()
{
    if (!tblRequirements_->isActive() || tblRequirements_->isEmpty())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this Record?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    const qint64 id = qint64(rowValue(*tblRequirements_, "REQSYSUNIQUEID").toDouble());
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = :ID"),
                    {{QStringLiteral("ID"), id}}, &t);
    });
    // A deleted row must not be saved again, so both records of it go: the write-back's and the
    // edit key, which is the id as text.
    m_writeBack.forget(id);
    EditedKeys.removeAll(QString::number(id));
    m_loading = true;
    tblRequirements_->dropCurrentRecord();
    m_loading = false;
    updateButtons();
}

// Splits the current row, provided its demand comes from "Replenish". The list is read again only
// when the split reports success, because the changed rows are then in the database and not yet in
// tblRequirements_.
void TfrmRequiredOrders::SplitRequirements()
{
    if (!tblRequirements_->isActive() || tblRequirements_->isEmpty())
        return;
    if (rowText(*tblRequirements_, "DEMANDFROM") != QLatin1String("Replenish")) {
        core::ShowMessageDialog(
            QStringLiteral("You can only split requirements where \"Requirement From\" is \"Replenish\""),
            core::MsgKind::Information, ui::BtnOK);
        return;
    }
    if (SplitPurchaseRequirement(*tblRequirements_))
        LoadRequirementList();
}

// Turns the ticked rows on show into orders, in the way the mode and the settings ask. Failures
// are held in an exception pointer so that the controls, the button and the list are restored
// first; the error is thrown at the very end. For assembly the method calls itself for the
// requirements the new orders raise.
void TfrmRequiredOrders::acGenerateOrdersforSelectedRequirements()
{
    if (tblRequirements_->isEditing())
        tblRequirements_->post();
    // The run below carries only ids, not the values on screen, so edits have to be in the
    // database before it starts.
    SaveBackChanges(0);
    const QString mode = reqFor();
    GenerationRun run;
    run.reqFor = mode;
    // Only the ticked rows the list shows: one the user's filter hides is
    // neither ordered nor deleted.
    const QList<int> ticked = tickedShownRows();
    for (int row : ticked) {
        run.selected << qint64(tblRequirements_->valueAt(row, QStringLiteral("REQSYSUNIQUEID")).toDouble());
        ProcessedRows << tblRequirements_->valueAt(row, QStringLiteral("RECID")).toInt();
    }
    if (run.selected.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please select at least one line"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    const bool assembly = mode == kReqForAssembly;
    // The two modes lean opposite ways: assembly combines only if the box says so, the others
    // combine unless it says separate. For transfers the box is empty, so they count as combined.
    run.combined = assembly ? cbxGrouping->currentText() == kAssemblyCombined
                            : cbxGrouping->currentText() != kPurchaseSeparate;
    // Combined for stock, custom products are held back and made each for
    // its own demand afterwards, from the bill of its order line.
    QList<qint64> heldCustom;
    // Example: of the ticked ids 11, 12 and 13 only 12 is a custom product. The combined run then
    // gets 11 and 13, and 12 waits in heldCustom for a second run with combining off. If only
    // custom products are ticked, the user is told and nothing is generated.
    if (assembly && run.combined) {
        QList<qint64> standard;
        for (int row : ticked) {
            const qint64 id = qint64(tblRequirements_->valueAt(row, QStringLiteral("REQSYSUNIQUEID")).toDouble());
            (db::variantInt64(tblRequirements_->valueAt(row, QStringLiteral("CUSTOMPRODUCT"))) ? heldCustom : standard)
                << id;
        }
        if (standard.isEmpty()) {
            ProcessedRows.clear();
            core::ShowMessageDialog(QStringLiteral("There are only Custom Items in the list"),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
        run.selected = standard;
    }
    run.explosionPolicy = cbxExplosion->currentText();
    run.askNumber = [](const QString &Prefix, const QString &Kind, QString &Number) {
        bool accepted = false;
        Number = AskManualOrderNumber(Prefix, Kind, accepted);
        return accepted;
    };
    run.progress = [](int Done, int) { return core::UpdateProgress(Done); };

    tblRequirements_->disableControls();
    // Events are handled while the progress bar moves, so a further click could otherwise start a
    // second run in the middle of this one.
    btnGenerate->setEnabled(false);
    std::exception_ptr failure;
    GenerationOutcome outcome;
    try {
        run.generatedId = DrawGeneratedId();
        core::ShowProgress(QStringLiteral("Processing..."), int(run.selected.size()), true);
        GenerateRequiredOrders(run, outcome);
        if (!heldCustom.isEmpty()) {
            // A copy of the first run, so it keeps the same generated id, and both fill the same
            // outcome. The orders of the two runs can therefore be shown together afterwards.
            GenerationRun custom = run;
            custom.combined = false;
            custom.selected = heldCustom;
            GenerateRequiredOrders(custom, outcome);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    core::HideProgress();
    // Assembly: what the new orders asked for in their turn is generated in
    // a pass of its own, with its own run key.
    if (!failure && assembly && !outcome.orders.isEmpty()) {
        try {
            core::ShowWaitMessage(QStringLiteral("Processing Sub Assemblies..."));
            ProcessedRows.clear();
            LoadRequirementList();
            core::HideProgress();
            // The reload brings in the requirements that the new orders created. The method calls
            // itself as long as ticked ones are on show, one assembly level after another, and
            // reports completion when a pass leaves none.
            if (!tickedShownRows().isEmpty())
                acGenerateOrdersforSelectedRequirements();
            else
                core::ShowMessageDialog(QStringLiteral("Order Creation Complete"), core::MsgKind::Information,
                                        ui::BtnOK);
        } catch (...) {
            core::HideProgress();
            failure = std::current_exception();
        }
    }
    // Transfers are not offered for display. For the other modes the generated id is stored in the
    // user's order filter before the question is asked.
    if (!failure && (mode == kReqForPurchases || assembly) && !outcome.orders.isEmpty()) {
        try {
            documents::UpdateRequiredOrderFilter(core::run().CurrentUserName, mode, run.generatedId);
            if (core::ShowMessageDialog(QStringLiteral("Do you wish to display the orders generated"),
                                        core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                == ui::mrYes) {
                const QString screen = assembly ? QStringLiteral("frmAssemblyOrders") : QStringLiteral("frmPurchaseOrders");
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == screen)
                        w->close();
                core::CallOpenRoutine(assembly ? QStringLiteral("ShowAssemblyOrder") : QStringLiteral("ShowPurchaseOrder"),
                                      {QString(), true});
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // In every case the list as the database now holds it, and the button back.
    ProcessedRows.clear();
    tblRequirements_->enableControls();
    btnGenerate->setEnabled(true);
    try {
        if (m_fromOrder) {
            // The list returns to the order it was opened for. The tick is set under m_loading so
            // that the list is read once, by the call below, and not by the box as well.
            m_loading = true;
            chbxOrderFilter->setChecked(true);
            m_loading = false;
        }
        LoadRequirementList();
    } catch (...) {
        // The first error is the one worth reporting; a failing reload is kept only if nothing
        // went wrong before it.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Sets the buttons from the state of the table: Save and Cancel need a row being edited, Delete
// needs one that is not, and Split needs only a row. Generate is left out because the generation
// itself switches it off and on.
void TfrmRequiredOrders::updateButtons()
{
    const bool editing = tblRequirements_->isEditing();
    const bool rows = tblRequirements_->isActive() && !tblRequirements_->isEmpty();
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
    btnDelete->setEnabled(!editing && rows);
    btnSplit->setEnabled(rows);
}

// Saves before the window goes. If saving fails, the close is refused and the window stays open
// with its edits. The closing script runs first, and so runs again at the next attempt after a
// refusal.
void TfrmRequiredOrders::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        if (core::scriptHostInstalled())
            core::scriptHost().RunSystemActionScript(QStringLiteral("Requirements;Create Required Orders - Close"));
        // Set only after SaveBackChanges has returned, so an error on the way leaves it false.
        bool saved = false;
        core::RunHandler([&] {
            SaveBackChanges(0);
            saved = true;
        });
        if (!saved) {
            event->ignore();
            return;
        }
        common::SaveGridLayout(this, gridRequirements, DBViewRequirements, QString());
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kRequiredOrdersStore); });
        // Marks the work as done, so a further close event goes straight to the base class without
        // the script and the save.
        m_closing = true;
    }
    ui::TScreenForm::closeEvent(event);
}

// Null while no such screen exists.
TfrmRequiredOrders *RequiredOrdersScreen()
{
    return frmRequiredOrders.data();
}

namespace {

// Creates the screen with Prepare and lists its requirements, or only
// brings the open one to the front (its filter stays).
void openRequiredOrders(const std::function<void(TfrmRequiredOrders &)> &Prepare)
{
    // While the selection screen is open, the call does nothing at all: it neither opens this
    // screen nor brings it forward.
    if (RequiredOrdersSelectionOpen())
        return;
    bool created = false;
    // The callback runs only for a newly made screen, which is how created tells it from one that
    // was already open. Only the new one gets its filter and a first reading of the list.
    TfrmRequiredOrders *screen = common::OpenScreen(frmRequiredOrders, {}, [&](TfrmRequiredOrders &f) {
        Prepare(f);
        created = true;
    });
    // ShowList throws when the user cancels the loading or the database reports an error, so it
    // runs inside RunHandler.
    if (created && screen)
        core::RunHandler([screen] { screen->ShowList(); });
}

} // namespace

// Opens the screen for the requirements of one order. If the screen is already open, these
// arguments are not used and its present list stays.
void ShowRequiredOrders(const QString &OrderNumber, const QString &OrderType, const QString &ReqFor,
                        const QDate &LatestRequiredDate)
{
    openRequiredOrders(
        [&](TfrmRequiredOrders &f) { f.filterForOrder(OrderNumber, OrderType, ReqFor, LatestRequiredDate); });
}

// Opens the screen with the choices made beforehand. The filter's values are copied while the
// screen is prepared, so the caller's table is not needed after this returns.
void ShowRequiredOrdersFromSelection(db::MemTable &Filter)
{
    openRequiredOrders([&](TfrmRequiredOrders &f) { f.takeFilter(Filter); });
}

} // namespace inventory
