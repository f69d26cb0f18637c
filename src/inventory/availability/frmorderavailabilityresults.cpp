/*
 * Builds the results screen of an availability run and carries out its commands. The constructor
 * binds six result lists to the grids, FormShow opens the settings and the orders, and the lines
 * and shortages open when their page is first shown. Orders and supply are the two lists the
 * screen edits; Save, Cancel, closing and the button states work on them. Release, delivery and
 * print commands read the stored order rows through the rules functions, so a pending order edit
 * is posted first. Commands that change orders then reopen the order list on the same row. One
 * screen at most is held in a file-level pointer.
 */
#include "inventory/availability/frmorderavailabilityresults.h"

#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "documents/frmselectdate.h"
#include "inventory/availability/frmorderavailability.h"
#include "inventory/availability/orderavailabilityrules.h"
#include "inventory/planninglists.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The one open screen. A QPointer turns null by itself when the form is destroyed, so a closed and
// deleted screen is never reused and the next Show makes a new one.
QPointer<TfrmOrderAvailabilityResults> frmOrderAvailabilityResults;

// ISAVAILABLE is the flag that the release, delivery and print queries filter on, in the stored
// table and not in the grid. SALESDELIVERYNUMBER is filled when a delivery is created from the
// order, and a filled one keeps the order out of the next delivery run.
const PlanningColumn kOrderColumns[] = {
    {"SEQUENCENUMBER", "Seq No", 60},
    {"ISAVAILABLE", "Available", 70, true, ui::EditorKind::CheckBox},
    {"ORDERPRIORITY", "Priority", 60, true, ui::EditorKind::Calc},
    {"ORDERCLASS", "Order Class", 80},
    {"ORDERNUMBER", "Order No", 90},
    {"ORDERTYPE", "Order Type", 90},
    {"CUSTOMER", "Customer", 120},
    {"REQUIREDDATE", "Required Date", 90},
    {"ORDERDATE", "Order Date", 90},
    {"ORDERSTATUS", "Status", 80},
    {"LINECOUNT", "Lines", 50},
    {"SHORTAGESEXIST", "Shortages", 70, false, ui::EditorKind::CheckBox},
    {"FULLDELIVERYONLY", "No Shortages Allowed", 120, true, ui::EditorKind::CheckBox},
    {"CUSTOMERPRIORITY", "Customer Priority", 100},
    {"SALESDELIVERYNUMBER", "Delivery No", 80},
    {"WORKFLOWSTATUS", "Tracking Status", 100},
    {"ORDERDESCRIPTION", "Order Description", 180, true},
    {"PLANNINGNOTE", "Planning Note", 160, true},
    {"PURCHASEREFERENCE", "Purchase Reference", 120, true},
};
// No CODETYPE column here: the list behind this grid holds nothing but 'Item Code' lines.
const PlanningColumn kAvailabilityLineColumns[] = {
    {"LINENUMBER", "Line No", 50},
    {"LINECODE", "Code", 110},
    {"LINEDESCRIPTION", "Description", 180},
    {"LINEUNIT", "Unit", 50},
    {"ORDERQTY", "Order Qty", 70},
    {"REMAININGQTY", "Remaining Qty", 80},
    {"STOCKONHANDQTY", "Stock On Hand", 80},
    {"STOCKAVAILABLEQTY", "Stock Available", 90},
    {"STOCKALLOCATIONQTY", "Stock Allocation", 90},
    {"RECEIPTQTY", "Receipt Qty", 80},
    {"RECEIPTALLOCATIONQTY", "Receipt Allocation", 100},
    {"TOTALALLOCATIONQTY", "Total Allocation", 90},
    {"SHORTAGEQTY", "Shortage Qty", 80},
    {"TOTALORDERNOTSATISFIED", "Not Satisfied", 80},
    {"PARENTCODE", "Parent", 90},
};
// CODETYPE is shown because this list mixes every kind of line that is not an item.
const PlanningColumn kOtherLineColumns[] = {
    {"LINENUMBER", "Line No", 50},         {"CODETYPE", "Code Type", 100},   {"LINECODE", "Code", 110},
    {"LINEDESCRIPTION", "Description", 220}, {"LINEUNIT", "Unit", 50},      {"ORDERQTY", "Order Qty", 70},
    {"REMAININGQTY", "Remaining Qty", 80},   {"PARENTCODE", "Parent", 90},
};
// ITEMCODE must stay in the result set whatever columns are shown, since the supply list takes its
// parameter from it.
const PlanningColumn kShortageColumns[] = {
    {"ITEMCODE", "Item Code", 120},          {"ITEMDESCRIPTION", "Description", 220},
    {"ITEMUNIT", "Unit", 50},                {"FIRSTSHORTAGEDATE", "First Shortage Date", 110},
    {"SHORTAGEQTY", "Shortage Qty", 90},     {"FIRSTSUPPLYDATE", "First Supply Date", 110},
    {"SUPPLYQTY", "Supply Qty", 90},
};
// The rows belong to the shortage item selected above, so the item itself is not repeated.
const PlanningColumn kSupplyColumns[] = {
    {"ORDERCLASS", "Order Class", 80},       {"ORDERNUMBER", "Order No", 90},
    {"REQUIREDDATE", "Required Date", 90},   {"SUPPLYQTY", "Supply Qty", 80},
    {"SUPPLIER", "Supplier", 120},           {"ORDERSTATUS", "Status", 80},
    {"WORKFLOWSTATUS", "Tracking Status", 100}, {"PLANNINGNOTE", "Planning Note", 200, true},
};

// A drop-down button of the bar.
QToolButton *menuButton(QWidget *Parent, const char *Name, const char *Caption)
{
    // InstantPopup opens the menu on press and the button triggers no action of its own, so a
    // button made here does nothing until the caller has given it a menu with setMenu.
    auto *b = new QToolButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setText(QLatin1String(Caption));
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TfrmOrderAvailabilityResults::TfrmOrderAvailabilityResults(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmOrderAvailabilityResults"), QStringLiteral("Order Inventory Availability Results"),
                      parent)
{
    // The newest run is the one shown; SYSUNIQUEID settles the choice between runs created at the
    // same moment. The last argument names a table just for the orders and the supply, the two
    // lists this screen posts.
    qrySettings_ = planningResultSet(this, "qrySettings_",
                             QStringLiteral("select first 1 * from ORDERAVAILABILITY "
                                            "order by SYSDATECREATED desc, SYSUNIQUEID desc"),
                             QString());
    qryOrders_ = planningResultSet(this, "qryOrders_",
                           QStringLiteral("select * from ORDERAVAILABILITYORDERS order by SEQUENCENUMBER, ORDERPRIORITY"),
                           QStringLiteral("ORDERAVAILABILITYORDERS"));
    qryItemLines_ = planningResultSet(this, "qryItemLines_",
                              QStringLiteral("select * from ORDERAVAILABILITYLINES where HEADERSYSUNIQUEID = :SYSUNIQUEID "
                                             "and CODETYPE = 'Item Code' order by LINENUMBER"),
                              QString());
    // "is distinct from" also takes lines whose CODETYPE is null, which a plain <> would drop.
    // Together with the item lines query, each line of an order lands in exactly one of the two
    // grids.
    qryOtherLines_ = planningResultSet(this, "qryOtherLines_",
                               QStringLiteral("select * from ORDERAVAILABILITYLINES where HEADERSYSUNIQUEID = :SYSUNIQUEID "
                                              "and CODETYPE is distinct from 'Item Code' order by LINENUMBER"),
                               QString());
    qryShortages_ = planningResultSet(this, "qryShortages_",
                              QStringLiteral("select * from ORDERAVAILABILITYSHORTAGES order by ITEMCODE"), QString());
    qrySupply_ = planningResultSet(this, "qrySupply_",
                           QStringLiteral("select * from ORDERAVAILABILITYSUPPLY where ITEMCODE = :ITEMCODE "
                                          "order by REQUIREDDATE, ORDERNUMBER"),
                           QStringLiteral("ORDERAVAILABILITYSUPPLY"));
    // The detail queries' parameters carry the names of master fields: SYSUNIQUEID of the selected
    // order for both line lists, ITEMCODE of the selected shortage for the supply.
    qryItemLines_->setMasterSource(qryOrders_);
    qryOtherLines_->setMasterSource(qryOrders_);
    qrySupply_->setMasterSource(qryShortages_);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    btnRegenerate = button("btnRegenerate", "Re-Generate Results");
    btnRecreate = button("btnRecreate", "Re-Create Availability");
    // Has to run before the next lines, because it creates btnRelease, btnPrint, btnRelated and
    // btnReports, which are then added to the bar in their places between the plain buttons.
    buildMenus();
    bar->addWidget(btnRelease);
    bar->addWidget(btnPrint);
    lblReleaseNote =
        new QLabel(QStringLiteral("The Release && Print Buttons only apply to Orders flagged as Available"), this);
    lblReleaseNote->setObjectName(QStringLiteral("lblReleaseNote"));
    // With a buddy the label reads its doubled ampersand as one.
    lblReleaseNote->setBuddy(btnRelease);
    bar->addWidget(lblReleaseNote);
    btnSave = button("btnSave", "Save");
    btnCancel = button("btnCancel", "Cancel");
    bar->addWidget(btnRelated);
    bar->addWidget(btnReports);
    bar->addStretch(1);
    btnClose = button("btnClose", "Close");
    layout->addLayout(bar);

    pcResults = new QTabWidget(this);
    pcResults->setObjectName(QStringLiteral("pcResults"));
    tsResults = planningPage(pcResults, "tsResults", "Results");
    lblLastRun = new QLabel(QStringLiteral("Last Run:"), tsResults);
    lblLastRun->setObjectName(QStringLiteral("lblLastRun"));
    tsResults->layout()->addWidget(lblLastRun);
    // The same settings panel as in the run dialog, here for display, so its controls are switched
    // off.
    settings = new TOrderAvailabilitySettings(tsResults, qrySettings_);
    settings->EnableNonLabelControls(false);
    tsResults->layout()->addWidget(settings->panel);
    pcOrderPages = new QTabWidget(tsResults);
    pcOrderPages->setObjectName(QStringLiteral("pcOrderPages"));
    tsResults->layout()->addWidget(pcOrderPages);
    tsOrders = planningPage(pcOrderPages, "tsOrders", "Orders");
    DBViewOrders = planningResultGrid(tsOrders, "gridOrders", "DBViewOrders", qryOrders_, kOrderColumns, gridOrders);
    tsOrders->layout()->addWidget(gridOrders);
    tsLines = planningPage(pcOrderPages, "tsLines", "Lines");
    DBViewItemLines =
        planningResultGrid(tsLines, "gridItemLines", "DBViewItemLines", qryItemLines_, kAvailabilityLineColumns, gridItemLines);
    tsLines->layout()->addWidget(gridItemLines);
    auto *other = new QLabel(QStringLiteral("Descriptors & Labour"), tsLines);
    other->setObjectName(QStringLiteral("lblOtherLines"));
    tsLines->layout()->addWidget(other);
    DBViewOtherLines =
        planningResultGrid(tsLines, "gridOtherLines", "DBViewOtherLines", qryOtherLines_, kOtherLineColumns, gridOtherLines);
    tsLines->layout()->addWidget(gridOtherLines);
    tsShortages = planningPage(pcResults, "tsShortages", "Shortages");
    auto *itemShortages = new QLabel(QStringLiteral("Item Shortages"), tsShortages);
    tsShortages->layout()->addWidget(itemShortages);
    DBViewShortages =
        planningResultGrid(tsShortages, "gridShortages", "DBViewShortages", qryShortages_, kShortageColumns, gridShortages);
    tsShortages->layout()->addWidget(gridShortages);
    auto *supplyOrders = new QLabel(QStringLiteral("Supply Orders"), tsShortages);
    tsShortages->layout()->addWidget(supplyOrders);
    DBViewSupply = planningResultGrid(tsShortages, "gridSupply", "DBViewSupply", qrySupply_, kSupplyColumns, gridSupply);
    tsShortages->layout()->addWidget(gridSupply);
    layout->addWidget(pcResults, 1);

    connect(btnRegenerate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acRegenerateExecute(); }); });
    connect(btnRecreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acRecreateExecute(); }); });
    // Save posts the list of the visible page alone: supply on Shortages, orders elsewhere.
    // updateButtons makes the same choice, and the two must stay in step or Save would be enabled
    // for one list and post the other.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            db::DataSet *rows = pcResults->currentWidget() == tsShortages ? static_cast<db::DataSet *>(qrySupply_)
                                                                          : static_cast<db::DataSet *>(qryOrders_);
            if (rows->isEditing())
                rows->post();
        });
    });
    // Cancel, unlike Save, drops a pending edit in both lists whichever page is shown.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        for (db::DataSet *rows : {static_cast<db::DataSet *>(qryOrders_), static_cast<db::DataSet *>(qrySupply_)})
            if (rows->isEditing())
                rows->cancel();
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Starting, posting or cancelling an edit changes the state of the list, which is how Save and
    // Cancel follow typing in a grid without further calls.
    for (db::DataSet *rows : {static_cast<db::DataSet *>(qryOrders_), static_cast<db::DataSet *>(qrySupply_)})
        connect(rows, &db::DataSet::stateChanged, this, [this](db::DataSetState) { updateButtons(); });
    // Connected after the pages were added, as a tab widget already signals a change when it gets
    // its first page, before the grids and lists it needs are all there.
    connect(pcResults, &QTabWidget::currentChanged, this, [this](int) {
        core::RunHandler([this] {
            // Leaving the results posts the order list.
            if (pcResults->currentWidget() != tsResults && qryOrders_->isEditing())
                qryOrders_->post();
            // The shortages are read on the first visit only; later visits keep the open lists.
            // Master before detail, so the supply has an item to bind to. closeResultLists resets
            // the flag after a new run.
            if (pcResults->currentWidget() == tsShortages && !m_shortagesOpened) {
                m_shortagesOpened = true;
                qryShortages_->open();
                qrySupply_->open();
            }
            updateButtons();
        });
    });
    // The same first-visit opening for the two line lists. Moving between Orders and Lines posts
    // nothing, so an order edit can still be pending on the Lines page.
    connect(pcOrderPages, &QTabWidget::currentChanged, this, [this](int) {
        core::RunHandler([this] {
            if (pcOrderPages->currentWidget() == tsLines && !m_linesOpened) {
                m_linesOpened = true;
                qryItemLines_->open();
                qryOtherLines_->open();
            }
        });
    });
    resize(1300, 720);
}

TfrmOrderAvailabilityResults::~TfrmOrderAvailabilityResults() = default;

// Creates the four menu buttons without placing them; the constructor does that.
void TfrmOrderAvailabilityResults::buildMenus()
{
    btnRelease = menuButton(this, "btnRelease", "Release Orders");
    pmnuRelease = new QMenu(this);
    pmnuRelease->setObjectName(QStringLiteral("pmnuRelease"));
    // Adds one entry that changes order status. The release kind is captured by value, since the
    // entry fires long after this call has returned.
    const auto release = [this](const char *caption, const char *name, AvailabilityRelease r) {
        QAction *a = pmnuRelease->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, r] { core::RunHandler([this, r] { ReleaseOrders(r); }); });
    };
    release("Jobs - Open to InProgress", "mnuReleaseJobs", AvailabilityRelease::Jobs);
    release("Assemblies - Open to InProgress", "mnuReleaseAssemblies", AvailabilityRelease::Assemblies);
    // Not made with the helper above, because deliveries take another path: CreateDeliveries asks
    // for a date and creates documents. It stands here to keep its place before the counter sales.
    QAction *deliveries = pmnuRelease->addAction(QStringLiteral("Delivery Sales - Create Deliveries"));
    deliveries->setObjectName(QStringLiteral("mnuCreateDeliveries"));
    connect(deliveries, &QAction::triggered, this, [this] { core::RunHandler([this] { CreateDeliveries(); }); });
    release("Counter Sales - Open to InProgress", "mnuReleaseCounter", AvailabilityRelease::Counter);
    btnRelease->setMenu(pmnuRelease);

    btnPrint = menuButton(this, "btnPrint", "Print");
    pmnuPrint = new QMenu(this);
    pmnuPrint->setObjectName(QStringLiteral("pmnuPrint"));
    // The object names follow the position in the table, mnuPrint1 for the first entry and
    // mnuPrint10 for the tenth, so moving or inserting an entry renames those after it.
    int index = 0;
    for (const AvailabilityPrintEntry &entry : AvailabilityPrintEntries()) {
        QAction *a = pmnuPrint->addAction(QLatin1String(entry.caption));
        a->setObjectName(QStringLiteral("mnuPrint%1").arg(++index));
        // Keeping the address is sound because the table is a static constant list, whose entries
        // outlive the screen.
        const AvailabilityPrintEntry *e = &entry;
        connect(a, &QAction::triggered, this, [this, e] { core::RunHandler([this, e] { PrintOrders(*e); }); });
    }
    btnPrint->setMenu(pmnuPrint);

    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));
    btnRelated = menuButton(this, "btnRelated", "Related");
    QMenu *links = linksMenu();
    const struct {
        const char *action, *caption;
    } entries[] = {
        {"acSalesOrders", "Sales Orders"},       {"acJobOrders", "Job Orders"},
        {"acPurchaseOrders", "Purchase Orders"}, {"acAssemblyOrders", "Assembly Orders"},
        {"acInventoryAvailability", "Inventory Availability"}, {"acCustomers", "Customers"},
        {"acSalesDeliveries", "Sales Deliveries"},
    };
    for (const auto &e : entries) {
        // The action name serves twice: whole as the command to run, and without its first two
        // letters for the menu item, so "acSalesOrders" gives "mnuSalesOrders". A name in the
        // table therefore needs a two-letter prefix.
        const QString name = QLatin1String(e.action);
        QAction *item = links->addAction(QLatin1String(e.caption));
        item->setObjectName(QStringLiteral("mnu") + name.mid(2));
        connect(item, &QAction::triggered, this,
                [this, name] { core::RunHandler([this, name] { common::RunScreenCommand(this, ScreenActions, name); }); });
    }
    btnRelated->setMenu(links);

    pumnuOrderAvailabilityReports = new QMenu(this);
    pumnuOrderAvailabilityReports->setObjectName(QStringLiteral("pumnuOrderAvailabilityReports"));
    // Made by hand and given no menu of its own: the click itself has to arrive, as
    // DropDownReports is called from it with the button and the menu.
    btnReports = new QToolButton(this);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    btnReports->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(btnReports, &QToolButton::clicked, this, [this] {
        common::DropDownReports(QStringLiteral("acBTNOrderAvailabilityReports"), btnReports,
                                pumnuOrderAvailabilityReports);
    });
}

// Called on page changes, on state changes of either list and at the end of FormShow. It looks at
// the visible page's list only.
void TfrmOrderAvailabilityResults::updateButtons()
{
    db::DataSet *rows = pcResults->currentWidget() == tsShortages ? static_cast<db::DataSet *>(qrySupply_)
                                                                  : static_cast<db::DataSet *>(qryOrders_);
    const bool editing = rows->isEditing();
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
}

// Called by ShowOrderAvailabilityResults after the window is shown; until then no list is open.
// The line and shortage lists are left for their pages.
void TfrmOrderAvailabilityResults::FormShow()
{
    qrySettings_->open();
    qryOrders_->open();
    // Only the orders and supply grids have their layout kept. closeEvent saves the same pair, and
    // a grid added to one loop has to be added to the other.
    for (auto [grid, view] : {std::pair{gridOrders, DBViewOrders}, std::pair{gridSupply, DBViewSupply}})
        common::RestoreGridLayout(this, grid, view, QString());
    QString when;
    // With no run stored the date stays empty and the label reads "Last Run: []".
    if (!qrySettings_->isEmpty())
        when = qrySettings_->fieldByName(QStringLiteral("SYSDATECREATED")).asString();
    lblLastRun->setText(QStringLiteral("Last Run: [") + when + QStringLiteral("]"));
    updateButtons();
}

// Drops pending edits without asking, so a caller that wants to keep them posts first, as
// acRegenerateExecute does for the orders.
void TfrmOrderAvailabilityResults::closeResultLists()
{
    // Details come before their masters: lines before orders, supply before shortages. No detail
    // list is then left open on a master that has closed.
    for (db::DataSet *rows : {static_cast<db::DataSet *>(qryItemLines_), static_cast<db::DataSet *>(qryOtherLines_),
                              static_cast<db::DataSet *>(qrySupply_), static_cast<db::DataSet *>(qryShortages_),
                              static_cast<db::DataSet *>(qryOrders_)}) {
        if (rows->isEditing())
            rows->cancel();
        rows->close();
    }
    // With the flags cleared, the next visit to Lines or Shortages opens the lists again and shows
    // the new run.
    m_linesOpened = false;
    m_shortagesOpened = false;
}

// Generates again from the stored settings and shows the new order list. The lists are closed
// during the run because it replaces what they show.
void TfrmOrderAvailabilityResults::acRegenerateExecute()
{
    // Going back to the Orders page first matters for the later pages: their lists reopen on a
    // page change, so a user left standing on Lines or Shortages would look at closed lists.
    pcResults->setCurrentWidget(tsResults);
    pcOrderPages->setCurrentWidget(tsOrders);
    // Keeps an edit such as a changed priority or availability flag, which closeResultLists would
    // otherwise cancel.
    if (qryOrders_->isEditing())
        qryOrders_->post();
    closeResultLists();
    // A failed run leaves the order list closed.
    if (GenerateOrderAvailabilityResults())
        qryOrders_->open();
}

void TfrmOrderAvailabilityResults::acRecreateExecute()
{
    core::LaunchOrderAvailability();
}

void TfrmOrderAvailabilityResults::ReopenOrders()
{
    // The key is taken before the close, while there is still a current row. An empty list gives
    // an invalid key and the search is skipped.
    const QVariant key = qryOrders_->isEmpty() ? QVariant() : qryOrders_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    qryOrders_->close();
    qryOrders_->open();
    if (key.isValid())
        qryOrders_->locate(QStringLiteral("SYSUNIQUEID"), key);
}

void TfrmOrderAvailabilityResults::withOrdersReopened(const std::function<void()> &Work)
{
    // What was done before a failure is committed: the list shows it.
    try {
        Work();
    } catch (...) {
        // The reopen comes before the message is hidden and before the error goes on, so the user
        // reads the error over a list that is already up to date.
        ReopenOrders();
        core::HideProgress();
        throw;
    }
    ReopenOrders();
    core::HideProgress();
}

// Asks, posts, then releases. Answering No returns before anything is touched, so a pending edit
// stays pending.
void TfrmOrderAvailabilityResults::ReleaseOrders(AvailabilityRelease Release)
{
    if (core::ShowMessageDialog(AvailabilityReleaseQuestion(Release), core::MsgKind::Information,
                                ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // The release reads the stored flags. Without this post, an order just ticked as available
    // would be left out, and one just unticked would still be released.
    if (qryOrders_->isEditing())
        qryOrders_->post();
    core::ShowWaitMessage(QStringLiteral("Releasing Orders"));
    // Hides the wait message on success and on failure alike, so no further call is needed here.
    withOrdersReopened([Release] { ReleaseAvailableOrders(Release); });
}

// Creates deliveries for the available sales orders that have none yet, up to a date the user
// picks. Each way out must hide the wait message, which is already showing when the date is asked.
void TfrmOrderAvailabilityResults::CreateDeliveries()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to create Sales Deliveries?"),
                                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    if (qryOrders_->isEditing())
        qryOrders_->post();
    core::ShowWaitMessage(QStringLiteral("Creating Deliveries"));
    // Taken before the date is asked, so the user is not asked for one when there is nothing to
    // deliver. The same list is then handed to the creation.
    const QStringList orders = AvailableSalesWithoutDelivery();
    if (!orders.isEmpty()) {
        // Today is the proposal; the dialog writes the chosen date back into this variable.
        QDate upTo = QDate::currentDate();
        if (!documents::AskDate(QStringLiteral("Create Deliveries Up To"), upTo)) {
            core::HideProgress();
            return;
        }
        withOrdersReopened([&] { CreateAvailableDeliveries(orders, upTo); });
        return;
    }
    // No order to deliver: the list is still reopened, which shows what changed in the table
    // meanwhile.
    ReopenOrders();
    core::HideProgress();
}

// Prints one entry of the print table, one output run for each matching order. The order list is
// not reopened, as nothing here writes to its rows.
void TfrmOrderAvailabilityResults::PrintOrders(const AvailabilityPrintEntry &Entry)
{
    // Entries without the question go straight to printing.
    if (Entry.asks
        && core::ShowMessageDialog(AvailabilityPrintQuestion(Entry), core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    if (qryOrders_->isEditing())
        qryOrders_->post();
    // The list of runs is built in full before the first one starts, so a print status that
    // changes during printing does not alter which orders are printed.
    for (const core::OutputRunArgs &args : AvailabilityPrintRuns(Entry))
        core::outputHost().RunOutputByName(args);
}

void TfrmOrderAvailabilityResults::closeEvent(QCloseEvent *event)
{
    // A refusal here comes before any question about edits, so the screen stays exactly as it was.
    if (!common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    // Each of the two lists with a pending edit gets its own question, orders first. With both
    // pending, saving the orders and declining the supply is possible.
    for (db::DataSet *rows : {static_cast<db::DataSet *>(qryOrders_), static_cast<db::DataSet *>(qrySupply_)}) {
        if (!rows->isEditing())
            continue;
        if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                    ui::BtnYes | ui::BtnNo)
            == ui::mrYes) {
            try {
                rows->post();
            } catch (...) {
                // A row that cannot be saved keeps the screen open with the edit still in the
                // grid, and the error goes on to be shown. If this happens on the supply, the
                // orders have already been saved.
                event->ignore();
                throw;
            }
        } else {
            rows->cancel();
        }
    }
    // Reached only when the close goes ahead, so a refused close leaves the stored layouts alone.
    for (auto [grid, view] : {std::pair{gridOrders, DBViewOrders}, std::pair{gridSupply, DBViewSupply}})
        common::SaveGridLayout(this, grid, view, QString());
    ui::TScreenForm::closeEvent(event);
}

void TfrmOrderAvailabilityResults::resizeEvent(QResizeEvent *event)
{
    ui::TScreenForm::resizeEvent(event);
    common::ScaleBarManagerToMonitor(this);
}

TfrmOrderAvailabilityResults *OrderAvailabilityResultsScreen()
{
    return frmOrderAvailabilityResults.data();
}

void ShowOrderAvailabilityResults()
{
    // True means that a screen was open and is now in front; its lists are not read again.
    if (common::BringFormToFront(frmOrderAvailabilityResults.data()))
        return;
    frmOrderAvailabilityResults = new TfrmOrderAvailabilityResults();
    common::PrepareScreen(frmOrderAvailabilityResults, -1, QString());
    common::PlaceNewScreen(frmOrderAvailabilityResults);
    frmOrderAvailabilityResults->show();
    // Opens the data last, when the window is prepared, placed and visible.
    frmOrderAvailabilityResults->FormShow();
}

void CloseOrderAvailabilityResults()
{
    // This is an ordinary close: closeEvent can ask about edits and refuse, so the screen may
    // still be open afterwards.
    if (frmOrderAvailabilityResults)
        frmOrderAvailabilityResults->close();
}

} // namespace inventory
