/*
 * Extends the tracking subform for batches with sub-pages for the properties, market codes and
 * status log of the focused batch. The batches live in qryMasterEntry_, and the three detail data
 * sets built by batchDetail follow it by item code and batch number. Add, save, cancel and delete
 * work on the data set that actionDataSet names for the visible page. Changing the sub-page posts
 * pending edits elsewhere, and the log page takes no edits at all.
 */
#include "items/subforms/frmitembatches.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kBatchNo = QStringLiteral("BATCHNO");
const QString kItemCode = QStringLiteral("ITEMCODE");

// TrackingSubform supplies the parts common to tracking kinds, here with the batch fields and
// texts; the rest adds what only batches have.
SubformDeclaration itemBatches()
{
    SubformDeclaration d = TrackingSubform(
        QStringLiteral("frmItemBatches"), QStringLiteral("Item Batches"), QStringLiteral("ItemBatches"),
        QStringLiteral("ITEMBATCHES"),
        {QStringLiteral("BATCHTRACKED"), QStringLiteral("BATCHRESTRICTED"),
         QStringLiteral("Restrict Batch Numbers to the List Below"), kBatchNo, QStringLiteral("Batch No"),
         QStringLiteral("Please enter a Batch No"), kBatchNo,
         QStringLiteral("Inventory records exist for this Item Batch, you cannot delete it")});
    d.modal = false;
    d.repositionWhenOpen = true;
    // The quantity is locked twice: as a grid column here and by field name in entryReadOnlyFields
    // below.
    ui::ColumnDecl onHand = SubformColumn(QStringLiteral("QTYONHAND"), QStringLiteral("OnHand Qty"), 90);
    onHand.readOnly = true;
    // Appended with <<, as the declaration already carries columns that an assignment would throw
    // away.
    d.columns << SubformColumn(QStringLiteral("BATCHDESCRIPTION"), QStringLiteral("Description"), 180)
              << SubformComboColumn(QStringLiteral("BATCHSTATUS"), QStringLiteral("Batch Status"),
                                    QStringLiteral("BATCH_STATUS"), 100)
              << SubformComboColumn(QStringLiteral("SUPPLYSTYLE"), QStringLiteral("Supply Style"),
                                    QStringLiteral("BATCH_SUPPLYSTYLE"), 100)
              << SubformColumn(QStringLiteral("SUPPLYSOURCE"), QStringLiteral("Source"), 120)
              << SubformDateColumn(QStringLiteral("PRODUCTIONDATE"), QStringLiteral("Manufacture Date"), 110)
              << SubformDateColumn(QStringLiteral("EXPIRYDATE"), QStringLiteral("Expiry Date"), 100)
              << SubformColumn(QStringLiteral("BATCHNOTES"), QStringLiteral("Notes"), 160)
              << SubformColumn(QStringLiteral("SUPPLYBATCHNO"), QStringLiteral("Supply Batch No"), 110) << onHand;
    d.entryReadOnlyFields = {QStringLiteral("QTYONHAND")};
    return d;
}

QPointer<TfrmItemBatches> frmItemBatches;

} // namespace

TfrmItemBatches::TfrmItemBatches() : TfrmItemSubform(itemBatches())
{
    // The batches on the first sub-page, their details on the others.
    pcBatches = new QTabWidget(tsDetail);
    pcBatches->setObjectName(QStringLiteral("pcBatches"));
    // The batch grid's box leaves the page's own layout here and is put on the List sub-page
    // below, so the tabs take over its place.
    detailLayout()->removeWidget(gbNotes);
    detailLayout()->addWidget(pcBatches, 1);
    // Each sub-page gets a vertical layout at once, because detailGrid later adds its grid through
    // page->layout().
    auto page = [this](const char *name, const QString &caption) {
        auto *w = new QWidget(pcBatches);
        w->setObjectName(QLatin1String(name));
        new QVBoxLayout(w);
        pcBatches->addTab(w, caption);
        return w;
    };
    tsBatchList = page("tsBatchList", QStringLiteral("List"));
    tsBatchList->layout()->addWidget(gbNotes);
    tsBatchProperties = page("tsBatchProperties", QStringLiteral("Properties"));
    tsBatchMarketCodes = page("tsBatchMarketCodes", QStringLiteral("Market Codes"));
    tsBatchStatusLog = page("tsBatchStatusLog", QStringLiteral("Status Change Log"));

    // The data sets come before the grids that are bound to them. The last argument decides
    // whether rows can be changed: true for properties and market codes, false for the log.
    qryProperties_ = batchDetail("qryProperties_", QStringLiteral("ITEMBATCHPROPERTIES"), QStringLiteral("SYSUNIQUEID"), true);
    qryMarketCodes_ = batchDetail("qryMarketCodes_", QStringLiteral("ITEMBATCHMARKETCS"), QStringLiteral("SYSUNIQUEID"), true);
    // Sorted descending by creation time, so the latest status change is on top.
    qryStatusLog_ = batchDetail("qryStatusLog_", QStringLiteral("ITEMBATCHSTATUSLOG"),
                                QStringLiteral("SYSDATECREATED desc"), false);

    PropertiesView = detailGrid(tsBatchProperties, "PropertiesView", qryProperties_);
    // Read only because batchDetail fills in the batch number of each new row itself.
    PropertiesView->addColumn(kBatchNo, QStringLiteral("Batch No"), 100)->readOnly = true;
    PropertiesView->addColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 160, 1087)->properties =
        core::RepositoryEditor(core::kGridOneButtonLookup);
    PropertiesView->addColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 160);
    // A batch's values are not checked against the allowed ones.
    m_valueEditor = new PropertyValueEditor(PropertiesView->columnByFieldName(QStringLiteral("PROPERTYVALUE")),
                                            qryProperties_, QStringLiteral("ItemBatchPropertyValue"), false, this);

    MarketCodesView = detailGrid(tsBatchMarketCodes, "MarketCodesView", qryMarketCodes_);
    MarketCodesView->addColumn(QStringLiteral("MARKETCODE"), QStringLiteral("Market Code"), 160, 1252)->properties =
        core::RepositoryEditor(core::kGridOneButtonLookup);

    StatusLogView = detailGrid(tsBatchStatusLog, "StatusLogView", qryStatusLog_);
    for (const auto &[field, caption] : std::initializer_list<std::pair<const char *, const char *>>{
             {"OLDBATCHSTATUS", "Old Status"},
             {"NEWBATCHSTATUS", "New Status"},
             {"CHANGEDBYUSEROREMPLOYEE", "From User or Employee"},
             {"CHANGEDNAME", "From Name"},
             {"CHANGEDFROM", "Changed Source"},
             {"SERVICEID", "Data Sheet ID"}})
        StatusLogView->addColumn(QLatin1String(field), QLatin1String(caption), 110)->readOnly = true;
    // Date and time are two views of the one SYSDATECREATED value: a change stamped at 14:07:09
    // shows its day in this column and 14:07:09 in the next.
    ui::TGridColumn *date = StatusLogView->addColumn(QStringLiteral("SYSDATECREATED"), QStringLiteral("Changed Date"), 90);
    date->readOnly = true;
    date->displayFormat = QStringLiteral("dd/MM/yyyy");
    ui::TGridColumn *time = StatusLogView->addColumn(QStringLiteral("CHANGEDTIME"), QStringLiteral("Changed Time"), 80);
    time->calculatedValue = [this](int row) {
        return qryStatusLog_->valueAt(row, QStringLiteral("SYSDATECREATED")).toDateTime().time().toString(
            QStringLiteral("HH:mm:ss"));
    };
    // detailGrid turned editing on for every grid it makes; the log switches it off again.
    StatusLogView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Connected only now, after the pages and data sets exist. Adding the first tab to an empty
    // QTabWidget already emits currentChanged, which would call subPageChanged too early.
    connect(pcBatches, &QTabWidget::currentChanged, this, [this] { subPageChanged(); });

    // Documents of batches and the batch reports.
    btnRelated = new QPushButton(QStringLiteral("Related"), pnlButtons);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    auto *related = new QMenu(btnRelated);
    related->setObjectName(QStringLiteral("pmnuLinks"));
    // The action is looked up by name at the click, not when the menu is built; if the module, its
    // action list or the action is absent, nothing happens.
    related->addAction(QStringLiteral("Item Batch Documents"), this, [] {
        core::RunHandler([] {
            core::TdmModule *dm = core::dmModule();
            if (ui::TAction *a = dm && dm->MainActions ? dm->MainActions->find(QStringLiteral("acItemBatchDocuments")) : nullptr)
                a->execute();
        });
    });
    btnRelated->setMenu(related);
    btnReports = new QPushButton(QStringLiteral("Reports"), pnlButtons);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    pumnuItemBatchReports = new QMenu(this);
    pumnuItemBatchReports->setObjectName(QStringLiteral("pumnuItemBatchReports"));
    // The action runs first and the menu is tested afterwards, so entries it may have added count.
    // An empty menu is not popped up.
    connect(btnReports, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            core::TdmModule *dm = core::dmModule();
            if (ui::TAction *a = dm && dm->MainActions ? dm->MainActions->find(QStringLiteral("acBTNItemBatchReports")) : nullptr)
                a->execute();
            if (!pumnuItemBatchReports->isEmpty())
                common::PopupMenuBelowButton(btnReports, pumnuItemBatchReports);
        });
    });
    memberButtonsLayout()->addWidget(btnRelated);
    memberButtonsLayout()->addWidget(btnReports);
}

// Makes one data set of rows belonging to the focused batch. Table and order are joined into the
// SQL as text, so pass fixed names only, never user input.
db::SqlDataSet *TfrmItemBatches::batchDetail(const char *name, const QString &table, const QString &order, bool editable)
{
    // For the properties this gives "select * from ITEMBATCHPROPERTIES where ITEMCODE=:ITEMCODE
    // and BATCHNO=:BATCHNO order by SYSUNIQUEID". The parameters carry the names of the batch's
    // own key fields.
    ui::DataSetDecl decl;
    decl.selectSql = QStringLiteral("select * from ") + table
        + QStringLiteral(" where ITEMCODE=:ITEMCODE and BATCHNO=:BATCHNO order by ") + order;
    // Without an update table the data set is declared for reading only, as the log is.
    if (editable)
        decl.updateTable = table;
    db::SqlDataSet *ds = addDataSet(QLatin1String(name), decl);
    // Each follows the focused batch.
    ds->setMasterSource(qryMasterEntry_);
    // The detail opens once the batches have opened, when there is a master to take the parameters
    // from. One already open is left alone.
    connect(qryMasterEntry_, &db::DataSet::opened, ds, [ds] {
        if (!ds->isActive())
            core::RunHandler([ds] { ds->open(); });
    });
    if (editable) {
        // Copies the batch's keys into the new row; without them it would not match the where
        // clause above and would belong to no batch.
        ds->onNewRecord = [this](db::DataSet &row) {
            row.fieldByName(kItemCode).setValue(qryMasterEntry_->fieldByName(kItemCode).value());
            row.fieldByName(kBatchNo).setValue(qryMasterEntry_->fieldByName(kBatchNo).value());
        };
        // Only editable sets are handed to the base as details; the log has nothing to save.
        addDetailDataSet(ds);
    }
    return ds;
}

// The caller adds the columns afterwards. The grid belongs to the page widget, so Qt frees it with
// the page.
ui::TGridDBTableView *TfrmItemBatches::detailGrid(QWidget *page, const char *name, db::SqlDataSet *dataSet)
{
    auto *grid = new ui::TGrid(QLatin1String(name) + QStringLiteral("Grid"), page);
    ui::TGridDBTableView *view = grid->addTableView(QLatin1String(name));
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view->setDataSet(dataSet);
    page->layout()->addWidget(grid);
    return view;
}

bool TfrmItemBatches::onStatusLog() const
{
    return onDetailPage() && pcBatches->currentWidget() == tsBatchStatusLog;
}

// Away from the Detail page and on the List sub-page this is the batches themselves.
db::SqlDataSet *TfrmItemBatches::actionDataSet() const
{
    if (!onDetailPage())
        return qryMasterEntry_;
    QWidget *page = pcBatches->currentWidget();
    if (page == tsBatchProperties)
        return qryProperties_;
    if (page == tsBatchMarketCodes)
        return qryMarketCodes_;
    // The log has no rows to act on, so it answers with the data set of the sub-page that was open
    // before it, or the batches if none was noted yet.
    if (page == tsBatchStatusLog && m_followed)
        return m_followed;
    return qryMasterEntry_;
}

void TfrmItemBatches::subPageChanged()
{
    // Leaving a sub-page saves what it has pending (the log has nothing).
    const bool log = pcBatches->currentWidget() == tsBatchStatusLog;
    // Not updated on the log, so m_followed still names the page the user came from.
    if (!log)
        m_followed = actionDataSet();
    // From Market Codes to Properties, m_followed becomes the properties and a pending market code
    // is posted. On the log everything pending is posted, the followed set included. The batches
    // come first in the list, so a new batch is posted before rows that refer to it.
    for (db::SqlDataSet *ds : {static_cast<db::SqlDataSet *>(qryMasterEntry_), qryProperties_, qryMarketCodes_})
        if (ds->isEditing() && (log || ds != m_followed))
            core::RunHandler([ds] { common::PostDataSetWithRetry(*ds); });
    updateActions();
}

// Adding a property or market code first posts the batch it will belong to, as the new row copies
// that batch's keys.
void TfrmItemBatches::acAddExecute()
{
    if (onStatusLog())
        return;
    // A batch's rows belong to a saved batch.
    if (actionDataSet() != qryMasterEntry_) {
        if (qryMasterEntry_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
        // Tested again after the post: a batch still in edit was not saved, and without an open,
        // non-empty batch list there is no key to copy. In these cases no row is added.
        if (qryMasterEntry_->isEditing() || !qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
            return;
    }
    TfrmItemSubform::acAddExecute();
}

void TfrmItemBatches::acSaveExecute()
{
    // On the log, actionDataSet still names the page visited before, so without this test Save
    // would act on rows the user cannot see.
    if (!onStatusLog())
        TfrmItemSubform::acSaveExecute();
}

void TfrmItemBatches::acCancelExecute()
{
    // The same test keeps Cancel from discarding edits on a hidden page.
    if (!onStatusLog())
        TfrmItemSubform::acCancelExecute();
}

void TfrmItemBatches::acDeleteExecute()
{
    // Here it matters most: Delete pressed on the log would otherwise reach the current property,
    // market code or batch.
    if (!onStatusLog())
        TfrmItemSubform::acDeleteExecute();
}

void ShowItemBatches(const QString &ItemCode)
{
    ShowItemSubform(frmItemBatches, ItemCode);
}

} // namespace items
