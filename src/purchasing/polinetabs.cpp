/*
 * Builds the property, receipt and order history tabs of the line page control and keeps them on
 * the current purchase line. The constructor sets up the screen's datasets, builds the tabs, then
 * connects two signals that drive the rest. A change of tab stores a pending property row, closes
 * the history, opens the rows of the tab now shown and sets which actions are visible. A change of
 * line renews the captions and, while the history tab is shown, reads the history again. Property
 * and receipt rows are tied to the lines dataset as their master, whereas the history is queried
 * by hand.
 */
#include "purchasing/polinetabs.h"

#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseorders.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace purchasing {

// Receipts are matched by the line's own key, not by its code, so two lines of one order with the
// same code keep separate receipts. A receipt in a status other than 'Updated' is left out.
const char *const kLineReceiptsSql =
    "select R.RECEIPTNUMBER, R.RECEIPTDATE, L.RECEIPTQTY, L.SYSUNIQUEID from PURCHASERECEIPTLINES L "
    "join PURCHASERECEIPTS R on R.RECEIPTNUMBER = L.RECEIPTNUMBER "
    "where L.PURCHASELINESYSUNIQUEID = :SYSUNIQUEID and R.RECEIPTSTATUS = 'Updated' "
    "order by R.RECEIPTDATE, R.RECEIPTNUMBER, L.SYSUNIQUEID";

// The comparison "is distinct from" also holds when one side is null. With a plain <> a null order
// number would make the condition unknown and the list would come back empty.
const char *const kOrderHistorySql =
    "select H.ORDERDATE, H.SUPPLIER, H.ORDERSTATUS, H.ORDERNUMBER, L.ORDERQTY, L.LINEUNIT, "
    "cast(L.ORDERUNITPRICE as numeric(13,6)) as ORDERUNITPRICE, L.SYSUNIQUEID from PURCHASELINES L "
    "join PURCHASEHEADER H on H.ORDERNUMBER = L.ORDERNUMBER "
    "where L.LINECODE = :LINECODE and L.ORDERNUMBER is distinct from :ORDERNUMBER "
    "order by H.ORDERDATE desc, H.ORDERNUMBER, L.LINENUMBER";

namespace {

QString tabRowText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

// A tab of the line page control holding one group, captioned with the
// line number, around a grid over Rows.
ui::TGridDBTableView *lineTabGrid(QTabWidget *Entry, QWidget *&Tab, QGroupBox *&Group, const char *TabName,
                                  const QString &Caption, const char *GroupName, const char *GridName,
                                  const char *ViewName, db::SqlDataSet *Rows)
{
    // Tab and Group are references to the caller's members and are filled here. Qt's parent chain
    // owns the widgets: the page control holds the tab, the tab holds the group.
    Tab = new QWidget(Entry);
    Tab->setObjectName(QLatin1String(TabName));
    auto *layout = new QVBoxLayout(Tab);
    // The caption has no number yet; updateCaptions adds it.
    Group = new QGroupBox(QStringLiteral("Line No: "), Tab);
    Group->setObjectName(QLatin1String(GroupName));
    auto *inner = new QVBoxLayout(Group);
    auto *grid = new ui::TGrid(QLatin1String(GridName), Group);
    ui::TGridDBTableView *view = grid->addTableView(QLatin1String(ViewName));
    view->gridMode = false;
    view->columnFiltering = false;
    view->setDataSet(Rows);
    inner->addWidget(grid);
    layout->addWidget(Group, 1);
    Entry->addTab(Tab, Caption);
    return view;
}

} // namespace

// Screen must not be null, since its datasets are used at once. It is also the QObject parent, so
// this object is destroyed with it.
TPurchaseLineTabs::TPurchaseLineTabs(TfrmPurchaseOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("PurchaseLineTabs"));
    // Each property row is stored as it is posted; the receipts are read
    // only.
    db::SqlDataSet *properties = Screen->qryLineProperties_;
    properties->setTransaction(core::companyReadTransaction());
    properties->setUpdateTransaction(core::companyWriteTransaction());
    properties->setUpdateTable(QStringLiteral("PURCHASELINEPROPERTIES"));
    properties->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    properties->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    properties->onNewRecord = [this](db::DataSet &row) { qryLineProperties_NewRecord(row); };
    properties->beforePost = [this](db::DataSet &row) { qryLineProperties_BeforePost(row); };
    db::SqlDataSet *receipts = Screen->qryLineReceipts_;
    receipts->setTransaction(core::companyReadTransaction());
    receipts->setSelectSql(QLatin1String(kLineReceiptsSql));
    Screen->qryHistory_->setTransaction(core::companyReadTransaction());
    buildPropertiesTab();
    buildReceiptsTab();
    buildHistoryTab();
    // The test for a null m_shownTab keeps two null pointers from matching, as when there is no
    // page control and no history tab was built.
    connect(&lines(), &db::DataSet::currentRowChanged, this, [this] {
        updateCaptions();
        if (m_shownTab && m_shownTab == tsOrderHistory)
            core::RunHandler([this] { readHistory(); });
    });
    // Connected after the tabs are built, because QTabWidget emits currentChanged when its first
    // tab is added and the handler would then run with tabs still missing.
    if (QTabWidget *entry = Screen->lineEntryPages())
        connect(entry, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pcLineEntryChange(); }); });
}

TPurchaseLineTabs::~TPurchaseLineTabs() = default;

db::SqlDataSet &TPurchaseLineTabs::lines() const
{
    return *m_screen->qryDetailLines_;
}

void TPurchaseLineTabs::buildPropertiesTab()
{
    QTabWidget *entry = m_screen->lineEntryPages();
    if (!entry)
        return;
    DBViewProperties = lineTabGrid(entry, tsLineProperties, m_propertiesGroup, "tsLineProperties",
                                   QStringLiteral("Line Properties"), "grpLineProperties", "cxGridProperties",
                                   "DBViewProperties", m_screen->qryLineProperties_);
    DBViewProperties->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    ui::TGridColumn *code = DBViewProperties->addColumn(QStringLiteral("LINECODE"), QStringLiteral("Code"), 120);
    // The code is not typed here; a new row takes it from the line in qryLineProperties_NewRecord.
    code->readOnly = true;
    ui::TGridColumn *name =
        DBViewProperties->addColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 180, 1087);
    name->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ui::TGridColumn *value = DBViewProperties->addColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 240);
    // The value's editor follows its property; allowed values are picked.
    m_valueEditor = std::make_unique<items::PropertyValueEditor>(value, m_screen->qryLineProperties_,
                                                                 QStringLiteral("PurchaseLinePropertyValue"), false,
                                                                 nullptr);
}

void TPurchaseLineTabs::buildReceiptsTab()
{
    QTabWidget *entry = m_screen->lineEntryPages();
    if (!entry)
        return;
    DBViewReceipts = lineTabGrid(entry, tsLineReceipts, m_receiptsGroup, "tsLineReceipts",
                                 QStringLiteral("Line Receipts"), "grpLineReceipts", "cxGridReceipts", "DBViewReceipts",
                                 m_screen->qryLineReceipts_);
    const std::pair<const char *, const char *> columns[] = {
        {"RECEIPTNUMBER", "Receipt No"}, {"RECEIPTDATE", "Receipt Date"}, {"RECEIPTQTY", "Receipt Qty"}};
    for (const auto &[field, caption] : columns)
        DBViewReceipts->addColumn(QLatin1String(field), QLatin1String(caption), 110)->readOnly = true;
    DBViewReceipts->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TPurchaseLineTabs::buildHistoryTab()
{
    QTabWidget *entry = m_screen->lineEntryPages();
    if (!entry)
        return;
    DBViewHistory = lineTabGrid(entry, tsOrderHistory, m_historyGroup, "tsOrderHistory", QStringLiteral("Order History"),
                                "grpOrderHistory", "cxGridHistory", "DBViewHistory", m_screen->qryHistory_);
    const std::tuple<const char *, const char *, int> columns[] = {
        {"ORDERDATE", "Order Date", 100}, {"SUPPLIER", "Supplier", 150},   {"ORDERSTATUS", "Order Status", 100},
        {"ORDERNUMBER", "Order No", 100}, {"ORDERQTY", "Order Qty", 90},   {"LINEUNIT", "Unit", 60},
        {"ORDERUNITPRICE", "Unit Price", 110}};
    for (const auto &[field, caption, width] : columns)
        DBViewHistory->addColumn(QLatin1String(field), QLatin1String(caption), width)->readOnly = true;
    DBViewHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Lists the orders, other than the one on screen, that have the current line's code. With code A
// on order 100, lines for A on orders 90 and 95 appear, but a second line for A on order 100 does
// not.
void TPurchaseLineTabs::readHistory()
{
    db::SqlDataSet *history = m_screen->qryHistory_;
    db::SqlDataSet &l = lines();
    // Closed before the checks, so that without a current line the tab is left empty instead of
    // showing the previous line's orders.
    history->close();
    if (!l.isActive() || l.recNo() < 0)
        return;
    history->setParam(QStringLiteral("LINECODE"), tabRowText(l, "LINECODE"));
    history->setParam(QStringLiteral("ORDERNUMBER"),
                      common::EntryText(m_screen->qryMasterEntry_, QStringLiteral("ORDERNUMBER")));
    history->open();
}

void TPurchaseLineTabs::qryLineProperties_NewRecord(db::DataSet &Property)
{
    db::SqlDataSet &l = lines();
    // Set before the check for a current line, so the row has its order number even when there is
    // no line to copy from.
    Property.fieldByName(QStringLiteral("ORDERNUMBER"))
        .setValue(common::EntryText(m_screen->qryMasterEntry_, QStringLiteral("ORDERNUMBER")));
    if (l.recNo() < 0)
        return;
    // Despite its name, this field receives the key of the line, not of the order header.
    Property.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    Property.fieldByName(QStringLiteral("CODETYPE")).setValue(tabRowText(l, "CODETYPE"));
    Property.fieldByName(QStringLiteral("LINECODE")).setValue(tabRowText(l, "LINECODE"));
}

// Runs before a property row is stored. Text of blanks only counts as missing, and the property is
// checked first, so a row lacking both shows just the first message.
void TPurchaseLineTabs::qryLineProperties_BeforePost(db::DataSet &Property)
{
    // A row says which property has which value.
    const auto refuse = [](const QString &Message) {
        core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
        throw db::Abort();
    };
    if (tabRowText(Property, "PROPERTYNAME").trimmed().isEmpty())
        refuse(QStringLiteral("Please enter a Property"));
    if (tabRowText(Property, "PROPERTYVALUE").trimmed().isEmpty())
        refuse(QStringLiteral("Please enter a Value"));
}

// Opens Rows for the current line. A line still being edited is posted first, so that the rows
// belong to a stored line.
void TPurchaseLineTabs::openForLine(db::SqlDataSet *Rows)
{
    db::SqlDataSet &l = lines();
    if (!Rows || !l.isActive() || l.isEmpty())
        return;
    if (l.isEditing())
        common::PostDataSetWithRetry(l);
    // Still editing means the post did not go through; Rows is then left as it was.
    if (l.isEditing())
        return;
    Rows->setParam(QStringLiteral("SYSUNIQUEID"), l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    // The link to the lines is made on first use and kept for later calls.
    if (!Rows->masterSource())
        Rows->setMasterSource(&l);
    Rows->reopen();
}

void TPurchaseLineTabs::pcLineEntryChange()
{
    QTabWidget *entry = m_screen ? m_screen->lineEntryPages() : nullptr;
    if (!entry)
        return;
    // The old tab must be taken before m_shownTab is overwritten, as the next step depends on
    // which tab was left.
    QWidget *left = m_shownTab;
    m_shownTab = entry->currentWidget();
    if (left == tsLineProperties && m_screen->qryLineProperties_->isEditing())
        common::PostDataSetWithRetry(*m_screen->qryLineProperties_);
    // Closed at every change of tab, so coming back to the history always reads it afresh.
    m_screen->qryHistory_->close();
    if (m_shownTab == tsLineProperties)
        openForLine(m_screen->qryLineProperties_);
    else if (m_shownTab == tsLineReceipts)
        openForLine(m_screen->qryLineReceipts_);
    else if (m_shownTab == tsOrderHistory)
        readHistory();
    // What has arrived or was ordered before is not typed here; the
    // supplier's code is the line's own, neither added nor deleted apart
    // from it.
    const bool receipts = m_shownTab == tsLineReceipts || m_shownTab == tsOrderHistory;
    // Recognised by object name, as this tab is not one of those built here.
    const bool supplierCode = m_shownTab && m_shownTab->objectName() == QLatin1String("tsSupplierCode");
    // On the receipts and history tabs all four actions are hidden. On the supplier code tab save
    // and cancel stay while add and delete go; on other tabs all four show.
    for (ui::TAction *a : {m_screen->acSave, m_screen->acCancel})
        if (a)
            a->setVisible(!receipts);
    for (ui::TAction *a : {m_screen->acAdd, m_screen->acDelete})
        if (a)
            a->setVisible(!receipts && !supplierCode);
    updateCaptions();
    m_screen->updateActions();
}

void TPurchaseLineTabs::updateCaptions()
{
    db::SqlDataSet &l = lines();
    const QString caption =
        QStringLiteral("Line No: ") + (l.isActive() && l.recNo() >= 0 ? tabRowText(l, "LINENUMBER") : QString());
    for (QGroupBox *group : {m_propertiesGroup, m_receiptsGroup, m_historyGroup,
                             m_screen->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations"))})
        if (group)
            group->setTitle(caption);
}

} // namespace purchasing
