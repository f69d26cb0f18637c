/*
 * Builds the costing screen in two layers: a shared base with the cost history grid and the save
 * and cancel commands, and the item form on top with average cost, availability and a lock on the
 * cost edits. A save runs through the entry dataset: the item form's beforePost adds a reason when
 * a cost changed, and the base's afterPost reads the history again so the new row appears. The
 * lock is worked out when an item is shown and when the Detail page comes to the front.
 * ShowItemCosting is the way in from other screens.
 */
#include "items/master/frmitemcosting.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "items/master/itempricing.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

// A QPointer turns null when the form is destroyed, so a closed screen is not reached through a
// stale address.
QPointer<TfrmItemCosting> frmItemCosting;

} // namespace

TCostingScreen::TCostingScreen(const CostingScreenDecl &Decl)
    : TItemScreenBase(Decl.master, Decl.formName, Decl.caption, masterListSql(Decl.master),
                      masterListColumns(Decl.master),
                      Decl.moreHeaderFields)
{
    // The edits are made by the base constructor from the declared fields and found by name, "edt"
    // plus the column. findChild gives null for a field the declaration leaves out.
    edtLastCost = findChild<ui::TDBEdit *>(QStringLiteral("edtLASTCOST"));
    edtStandardCost = findChild<ui::TDBEdit *>(QStringLiteral("edtSTANDARDCOST"));

    m_bar = new QHBoxLayout;
    m_bar->addStretch(1);
    entryBody()->addLayout(m_bar);

    ui::DataSetDecl history;
    // The code field fills %2 twice, as column and as parameter: ITEMCODE gives "where
    // ITEMCODE=:ITEMCODE". SYSDATECREATED settles the order of changes that share a
    // COSTCHANGEDATE.
    history.selectSql = QStringLiteral("select * from %1 where %2=:%2 order by COSTCHANGEDATE desc, SYSDATECREATED desc")
                            .arg(Decl.historyTable, Decl.master.codeField);
    qryHistory_ = addDataSet(QStringLiteral("qryHistory_"), history);
    addItemDetail(qryHistory_, false);
    watchPendingChanges(qryHistory_);
    GridHistory = new ui::TGrid(QStringLiteral("GridHistory"), tsEntry);
    DBViewHistory = GridHistory->addTableView(QStringLiteral("DBViewHistory"));
    DBViewHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[field, caption] :
         {std::pair{"COSTCHANGEDATE", "Date Changed"}, std::pair{"COSTTYPE", "Cost Type"},
          std::pair{"OLDCOST", "Old Cost"}, std::pair{"NEWCOST", "New Cost"}})
        DBViewHistory->addColumn(QLatin1String(field), QLatin1String(caption), 130)->readOnly = true;
    DBViewHistory->setDataSet(qryHistory_);
    entryBody()->addWidget(GridHistory, 1);

    // Costing neither adds nor deletes codes.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    // Save and Cancel stand in the Detail page's strip, so that a cost
    // typed in is kept or dropped with the mouse too.
    pnlButtons->addRecordButtons(MasterActions);

    // The change the database recorded shows at the top.
    qryMasterEntry_->afterPost = [this](db::DataSet &) { common::RefreshDataSet(*qryHistory_, false, false, false); };
}

TfrmItemCosting::TfrmItemCosting()
    : TCostingScreen({.master = ItemScreenMaster(),
                      .formName = QStringLiteral("frmItemCosting"),
                      .caption = QStringLiteral("Item Costing"),
                      .historyTable = QStringLiteral("ITEMCOSTHISTORY"),
                      .moreHeaderFields = {headerField("Onhand Qty", "ONHANDQTY"), headerField("Sourced By", "SOURCEDBY"),
                                           headerField("Last Cost", "LASTCOST", true),
                                           headerField("Average Cost", "AVERAGECOST", true),
                                           headerField("Standard Cost", "STANDARDCOST", true)}})
{
    edtAverageCost = findChild<ui::TDBEdit *>(QStringLiteral("edtAVERAGECOST"));
    btnInventoryAvailability = new QPushButton(QStringLiteral("Inventory Availability"), tsEntry);
    btnInventoryAvailability->setObjectName(QStringLiteral("btnInventoryAvailability"));
    buttonBar()->insertWidget(0, btnInventoryAvailability);

    // The reason goes with the next cost change the database records: only
    // a save that changes a cost gives one, so that none is left behind
    // for a later change made elsewhere.
    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        for (const char *cost : {"LASTCOST", "AVERAGECOST", "STANDARDCOST"})
            if (d.fieldByName(QLatin1String(cost)).isChanged()) {
                // One reason serves the whole save. With LASTCOST and STANDARDCOST both changed,
                // the loop sets it at LASTCOST and returns; with no cost changed the field is left
                // as it was.
                d.fieldByName(QStringLiteral("COSTCHANGEREASON")).setValue(QStringLiteral("Manual Change"));
                return;
            }
    };

    connect(btnInventoryAvailability, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {currentItemCode(), QString()});
        });
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry)
            core::RunHandler([this] { applyCostLock(); });
    });

    addItemCommand(QStringLiteral("acItems"), QStringLiteral("Items"), QStringLiteral("ShowItemMaster"), true, {false});
    addItemCommand(QStringLiteral("acItemPricing"), QStringLiteral("Item Pricing"), QStringLiteral("ShowItemPricing"), true);
    setReportsAction(QStringLiteral("acBTNItemCostingReports"));
    // Called from this constructor because a virtual call made while the item base is being
    // constructed would not reach the override in TCostingScreen.
    updateActions();
}

void TCostingScreen::updateActions()
{
    // The base goes first and Add and Delete are switched off after it, so whatever state it gave
    // them does not last.
    TItemScreenBase::updateActions();
    if (acAdd)
        acAdd->setEnabled(false);
    if (acDelete)
        acDelete->setEnabled(false);
}

void TfrmItemCosting::applyCostLock()
{
    // Without an open dataset and a current row the code is not read at all, and the three cost
    // edits end up disabled.
    const bool item = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    const bool editable =
        item && CanEditItemCompanyCosts(qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString());
    // The edits are used without a null test, which relies on LASTCOST, AVERAGECOST and
    // STANDARDCOST all staying in the constructor's moreHeaderFields.
    for (ui::TDBEdit *edit : {edtLastCost, edtAverageCost, edtStandardCost})
        edit->setEnabled(editable);
}

void TfrmItemCosting::itemShown()
{
    TItemScreenBase::itemShown();
    // Runs after the base has shown the item, because the lock depends on the ITEMCODE of the
    // current entry row.
    applyCostLock();
}

void TCostingScreen::acSaveExecute()
{
    core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
}

void TCostingScreen::acCancelExecute()
{
    core::RunHandler([this] { common::CancelDataSetWithConfirm(*qryMasterEntry_); });
}

void ShowItemCosting(const QString &ItemCode)
{
    common::OpenScreen(
        frmItemCosting, [&](TfrmItemCosting &f) { core::RunHandler([&] { f.locateItem(ItemCode); }); },
        [&](TfrmItemCosting &f) { f.keepItemCode(ItemCode); });
}

} // namespace items
