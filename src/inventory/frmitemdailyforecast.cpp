/*
 * Builds a per-item screen from a declaration: a list of items and, on the Detail page, the
 * current item's stock settings above a grid of dated forecast rows. The constructor passes the
 * declaration to the base form, then rearranges the base's Detail layout and hooks the forecast
 * dataset's signals. Item fields are bound to qryItemMaster_ while the rows live in
 * qryDailyForecast_, so a change to the rows reaches the list when the item query is refreshed.
 * Two flags carry that need from adding a row to the next showing of the list page, whereas a
 * delete refreshes at once.
 */
#include "inventory/frmitemdailyforecast.h"

#include "common/datasetops.h"
#include "common/listgrid.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace inventory {

namespace {

items::SubformDeclaration itemDailyForecast()
{
    items::SubformDeclaration d;
    d.formName = QStringLiteral("frmItemDailyForecast");
    d.caption = QStringLiteral("Item Daily Forecast");
    d.storeName = QStringLiteral("ItemDailyForecast");
    d.windowSize = QSize(820, 560);
    d.modal = false;
    // The stock settings the Detail page shows come with the list row.
    d.listFields = {QStringLiteral("ITEMSTATUS"),   QStringLiteral("DAILYFORECASTEXISTS"), QStringLiteral("ONHANDQTY"),
                    QStringLiteral("REORDERLEVEL"), QStringLiteral("REORDERQTY"),          QStringLiteral("LEADTIME"),
                    QStringLiteral("PRIMARYSUPPLIER"), QStringLiteral("SOURCEDBY"),        QStringLiteral("SUPPLYMETHOD")};
    ui::ColumnDecl forecasted{QStringLiteral("DAILYFORECASTEXISTS"), QStringLiteral("Forcasted"), 70};
    forecasted.properties.kind = ui::EditorKind::CheckBox;
    d.listColumns = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 120},
                     {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 280},
                     {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 60},
                     {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 80},
                     forecasted};
    d.statusCaption = QStringLiteral("Include Obsolete Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
    d.table = QStringLiteral("INVENTORYDAILYFORECAST");
    // SYSUNIQUEID breaks ties between rows of the same date, so their order is the same at every
    // read. The ascending date is also what makes last() in the constructor land on the latest
    // forecast.
    d.entrySelect = QStringLiteral("select * from INVENTORYDAILYFORECAST where ITEMCODE=:ITEMCODE "
                                   "order by FORECASTDATE, SYSUNIQUEID");
    ui::ColumnDecl qty = common::SubformColumn(QStringLiteral("FORECASTQTY"), QStringLiteral("Qty"), 90);
    qty.properties.kind = ui::EditorKind::Calc;
    d.columns = {common::SubformDateColumn(QStringLiteral("FORECASTDATE"), QStringLiteral("Date"), 110), qty,
                 common::SubformLookupColumn(QStringLiteral("SITENAME"), QStringLiteral("Site"), 1018, 160)};
    // Tall enough for a week and more of rows under the item's stock
    // settings.
    d.windowSize = QSize(820, 720);
    return d;
}

QPointer<TfrmItemDailyForecast> frmItemDailyForecast;

} // namespace

TfrmItemDailyForecast::TfrmItemDailyForecast() : TfrmItemSubform(itemDailyForecast())
{
    // A second name for the base's entry dataset, not a second dataset: posting, deleting or
    // reopening through either acts on the same rows. It is set first because the connections
    // below use it.
    qryDailyForecast_ = qryMasterEntry_;
    qryDailyForecast_->setObjectName(QStringLiteral("qryDailyForecast_"));
    gbNotes->hide();
    for (const auto &[caption, field] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Status", "ITEMSTATUS"}}) {
        auto *e = new ui::TDBEdit(gbMain);
        e->setObjectName(QStringLiteral("edtItemStatus"));
        e->setReadOnly(true);
        e->setDataBinding(qryItemMaster_, QLatin1String(field));
        headerLayout()->addRow(QLatin1String(caption), e);
    }
    // "Inventory Information": the item's stock settings, read only.
    auto *gbInventory = new QGroupBox(QStringLiteral("Inventory Information"), tsDetail);
    gbInventory->setObjectName(QStringLiteral("gbInventoryInformation"));
    auto *info = new QFormLayout(gbInventory);
    for (const auto &[caption, field, name] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"Onhand Qty", "ONHANDQTY", "edtOnhandQty"},
             {"Reorder Level", "REORDERLEVEL", "edtReorderLevel"},
             {"Min Reorder Qty", "REORDERQTY", "edtReorderQty"},
             {"Lead Time (Days)", "LEADTIME", "edtLeadTime"},
             {"Default Supplier", "PRIMARYSUPPLIER", "edtPrimarySupplier"},
             {"Sourced By", "SOURCEDBY", "edtSourcedBy"},
             {"Default Supply Method", "SUPPLYMETHOD", "edtSupplyMethod"}}) {
        auto *e = new ui::TDBEdit(gbInventory);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setDataBinding(qryItemMaster_, QLatin1String(field));
        info->addRow(QLatin1String(caption), e);
    }
    btnInventoryAvailability = new QPushButton(QStringLiteral("Inventory Availability"), gbInventory);
    btnInventoryAvailability->setObjectName(QStringLiteral("btnInventoryAvailability"));
    info->addRow(btnInventoryAvailability);
    connect(btnInventoryAvailability, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {currentItemCode(), QString()});
        });
    });
    // Inserting at the grid's own index pushes the grid down by one, so the settings sit directly
    // above it: with the grid at 1, the box takes 1 and the grid moves to 2.
    detailLayout()->insertWidget(detailLayout()->indexOf(cxGrid1), gbInventory);
    // The rows' grid under its own caption.
    gbDailyForecast = new QGroupBox(QStringLiteral("Daily Forecast Records"), tsDetail);
    gbDailyForecast->setObjectName(QStringLiteral("gbDailyForecast"));
    auto *records = new QVBoxLayout(gbDailyForecast);
    // Read again because the insert above has moved the grid, and read before removeWidget, since
    // indexOf gives -1 for a widget that has left the layout. The new box then takes exactly the
    // place the grid had.
    const int at = detailLayout()->indexOf(cxGrid1);
    detailLayout()->removeWidget(cxGrid1);
    records->addWidget(cxGrid1);
    detailLayout()->insertWidget(at, gbDailyForecast, 1);
    useStandardKeys();

    // The rows open on the latest date, the one the user works next to
    // (once the grid has taken the rows).
    connect(qryDailyForecast_, &db::DataSet::opened, this, [this] {
        // The state is tested when the timer fires, not when the signal arrives: by then the
        // dataset may be closed, empty or already in edit, and last() would move off the row being
        // entered. With the form as context, Qt drops the call if the form is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (qryDailyForecast_->isActive() && !qryDailyForecast_->isEditing() && !qryDailyForecast_->isEmpty())
                qryDailyForecast_->last();
        });
    });
    connect(qryDailyForecast_, &db::DataSet::recordPosted, this, [this] {
        m_posted = true;
        // Read again once the post is done, so the rows stand in date order.
        QTimer::singleShot(0, this, [this] {
            // A row dated 2 March, entered after 1 and 3 March, moves between them with this read.
            // It is skipped when the user has already begun another edit, which a reopen would
            // disturb.
            core::RunHandler([this] {
                if (qryDailyForecast_->isActive() && !qryDailyForecast_->isEditing())
                    qryDailyForecast_->reopen();
            });
        });
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsList)
            listShownAgain();
    });
}

void TfrmItemDailyForecast::updateActions()
{
    // The base goes first, because the lines below override what it decides for Delete and Add.
    TfrmItemSubform::updateActions();
    const bool editing = qryDailyForecast_ && qryDailyForecast_->isEditing();
    // Delete is the Detail page's, whether or not the item has rows yet.
    if (acDelete)
        acDelete->setEnabled(!editing && onDetailPage());
    // Add works from the List page too, since newRowDefaults moves to the Detail page itself.
    if (acAdd)
        acAdd->setEnabled(true);
}

void TfrmItemDailyForecast::newRowDefaults(db::DataSet &entry)
{
    // Records that a row was begun, not that it was stored; listShownAgain acts on it together
    // with m_posted.
    m_newRow = true;
    entry.fieldByName(QStringLiteral("FORECASTDATE")).setValue(items::GetNextForecastDate(currentItemCode()));
    if (!onDetailPage())
        pcMaster->setCurrentWidget(tsDetail);
    // Comes after the page switch, so the grid is on the visible page when it takes the focus.
    common::FocusFirstGridItem(cxGrid1);
}

void TfrmItemDailyForecast::acDeleteExecute()
{
    // The outcome of the base's delete is judged by the row count: 5 before and 4 after means a
    // row went, 5 and 5 means nothing to refresh. A closed dataset counts as 0, which no later
    // count can be below.
    const int before = qryDailyForecast_->isActive() ? qryDailyForecast_->recordCount() : 0;
    TfrmItemSubform::acDeleteExecute();
    if (qryDailyForecast_->isActive() && qryDailyForecast_->recordCount() < before)
        core::RunHandler([this] {
            // "Forcasted" as the database now says, on the same item.
            const QString code = currentItemCode();
            // The refresh may leave the list on another row, so the code is taken before it and
            // located again if the current item has changed.
            common::RefreshDataSet(*qryItemMaster_, false, true, false);
            if (!code.isEmpty() && currentItemCode() != code)
                qryItemMaster_->locate(QStringLiteral("ITEMCODE"), code);
        });
}

void TfrmItemDailyForecast::listShownAgain()
{
    // Editing an existing row sets m_posted alone; the flag is then cleared without reading the
    // list again. The refresh needs a row that was both begun and posted.
    if (m_posted) {
        m_posted = false;
        // Holds the bound controls still while the refresh and the locate move the cursor;
        // enableControls below must stay paired with it.
        qryItemMaster_->disableControls();
        if (m_newRow) {
            m_newRow = false;
            core::RunHandler([this] {
                // The item comes from the forecast rows when there are any, else from the list's
                // current row. It is read before the refresh, which may move that row.
                const QString code = qryDailyForecast_->isActive() && !qryDailyForecast_->isEmpty()
                    ? qryDailyForecast_->fieldByName(QStringLiteral("ITEMCODE")).asString()
                    : currentItemCode();
                common::RefreshDataSet(*qryItemMaster_, false, true, false);
                if (!code.isEmpty())
                    qryItemMaster_->locate(QStringLiteral("ITEMCODE"), code);
            });
        }
        qryItemMaster_->enableControls();
    }
    DBView->setFocus();
}

void ShowItemDailyForecast(const QString &ItemCode)
{
    items::ShowItemSubform(frmItemDailyForecast, ItemCode);
}

} // namespace inventory
