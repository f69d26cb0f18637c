/*
 * Shows an item's sites in a grid and adds two tabs that follow the focused row: its settings and
 * costs, and its cost history. The controls are bound to qryMasterEntry_, the same data set as the
 * grid, so both edit one row. Signals from that data set and from two combo boxes refresh the site
 * caption, the re-order captions and the custom style row. The history has a query of its own,
 * which is run when its tab is opened. Showing the form reads the company's costing rule and sets
 * whether costs and history are available.
 */
#include "items/subforms/frmitemsitemaster.h"

#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kSiteMasterSite = QStringLiteral("SITENAME");

SubformDeclaration itemSiteMaster()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemSiteMaster");
    d.caption = QStringLiteral("Item Site Master");
    d.storeName = QStringLiteral("ItemSiteSettings");
    d.modal = false;
    d.table = QStringLiteral("ITEMSITEMASTER");
    // Gives the five quantity columns the same width and closes them to typing; they are shown for
    // information.
    auto readOnly = [](const QString &field, const QString &caption) {
        ui::ColumnDecl c = SubformColumn(field, caption, 80);
        c.readOnly = true;
        return c;
    };
    d.columns = {SubformLookupColumn(kSiteMasterSite, QStringLiteral("Site Name"), 1018, 130),
                 readOnly(QStringLiteral("ONHANDQTY"), QStringLiteral("Onhand Qty")),
                 readOnly(QStringLiteral("FREEQTY"), QStringLiteral("Free Qty")),
                 readOnly(QStringLiteral("AVAILABLEQTY"), QStringLiteral("Available")),
                 readOnly(QStringLiteral("DEMANDQTY"), QStringLiteral("Demand")),
                 readOnly(QStringLiteral("SUPPLYQTY"), QStringLiteral("Supply"))};
    d.requiredFields = {{kSiteMasterSite, QStringLiteral("Please select a Site")}};
    // Makes the site the key of the rows, so that an item has one row per site.
    d.duplicateKey = kSiteMasterSite;
    // Kept by the stock routines: read, never written here.
    d.entryReadOnlyFields = {QStringLiteral("FREEQTY")};
    return d;
}

QPointer<TfrmItemSiteMaster> frmItemSiteMaster;

} // namespace

TfrmItemSiteMaster::TfrmItemSiteMaster() : TfrmItemSubform(itemSiteMaster())
{
    pcSites = new QTabWidget(tsDetail);
    pcSites->setObjectName(QStringLiteral("pcSites"));
    lblSiteName = new QLabel(tsDetail);
    lblSiteName->setObjectName(QStringLiteral("lblSiteName"));
    // Takes the entry grid's box out of the page layout so that it can move into the first tab.
    // Adding it to the layout of tsSites below also gives it that tab as its parent.
    detailLayout()->removeWidget(gbNotes);
    detailLayout()->addWidget(lblSiteName);
    detailLayout()->addWidget(pcSites, 1);
    tsSites = new QWidget(pcSites);
    tsSites->setObjectName(QStringLiteral("tsSites"));
    (new QVBoxLayout(tsSites))->addWidget(gbNotes);
    pcSites->addTab(tsSites, QStringLiteral("Sites"));

    // The focused site's fields.
    tsSiteDetails = new QWidget(pcSites);
    tsSiteDetails->setObjectName(QStringLiteral("tsSiteDetails"));
    auto *details = new QVBoxLayout(tsSiteDetails);
    auto *form = new QFormLayout;
    details->addLayout(form);
    // Makes an edit bound to the focused site row. The object name is the only handle left on most
    // of these controls, as the form keeps no pointer to them.
    auto edit = [this](QWidget *owner, const char *name, const char *field) {
        auto *e = new ui::TDBEdit(owner);
        e->setObjectName(QLatin1String(name));
        e->setDataBinding(qryMasterEntry_, QLatin1String(field));
        return e;
    };
    // Makes a bound combo box whose choices come from the repository entry named by the domain.
    // Without a data module or such an entry the box is still created and bound, but its list is
    // not filled here.
    auto combo = [this](QWidget *owner, const char *name, const char *field, const char *domain) {
        auto *c = new ui::TDBComboBox(owner);
        c->setObjectName(QLatin1String(name));
        if (core::TdmModule *dm = core::dmModule())
            if (core::RepositoryComboEditor *values = dm->Repository->findCombo(QLatin1String(domain)))
                c->setValues(values->items);
        c->setDataBinding(qryMasterEntry_, QLatin1String(field));
        return c;
    };
    cbxReorderBasis = combo(tsSiteDetails, "cbxReorderBasis", "REORDERBASIS", "REORDER_BASIS");
    form->addRow(QStringLiteral("ReOrder Basis"), cbxReorderBasis);
    // This caption and the one for the quantity are kept as members because followBasisAndSource
    // rewrites them; the texts given here last only until the end of the constructor.
    lblReorderLevel = new QLabel(QStringLiteral("Level (Qty)"), tsSiteDetails);
    form->addRow(lblReorderLevel, edit(tsSiteDetails, "edtReorderLevel", "REORDERLEVEL"));
    lblReorderQty = new QLabel(QStringLiteral("ReOrder (Qty)"), tsSiteDetails);
    form->addRow(lblReorderQty, edit(tsSiteDetails, "edtReorderQty", "REORDERQTY"));
    form->addRow(QStringLiteral("Order Multiple"), edit(tsSiteDetails, "edtReorderMultiple", "REORDERMULTIPLE"));
    form->addRow(QStringLiteral("Lead Time"), edit(tsSiteDetails, "edtLeadTime", "LEADTIME"));
    form->addRow(QStringLiteral("Default Supply Method"),
                 combo(tsSiteDetails, "cbxSupplyMethod", "SUPPLYMETHOD", "SUPPLY_METHOD"));
    cbxSourcedBy = combo(tsSiteDetails, "cbxSourcedBy", "SOURCEDBY", "SOURCED_BY");
    form->addRow(QStringLiteral("Sourced By"), cbxSourcedBy);
    // The label is kept as well as the combo box, since both must be hidden together to remove the
    // whole row from view.
    lblCustomStyle = new QLabel(QStringLiteral("Configured By"), tsSiteDetails);
    cbxCustomStyle = combo(tsSiteDetails, "cbxCustomStyle", "CUSTOMSTYLE", "MANUAL_RULES");
    form->addRow(lblCustomStyle, cbxCustomStyle);
    auto *supplier = new ui::TButtonEdit(tsSiteDetails);
    supplier->setObjectName(QStringLiteral("edtPrimarySupplier"));
    supplier->setRepositoryItem(core::kEditTwoButtonLookup);
    supplier->setTag(1001);
    supplier->setDataBinding(qryMasterEntry_, QStringLiteral("PRIMARYSUPPLIER"));
    form->addRow(QStringLiteral("Primary Supplier"), supplier);
    // A group of their own lets showEvent disable all three cost fields with one call.
    gbCosts = new QGroupBox(QStringLiteral("Costs"), tsSiteDetails);
    gbCosts->setObjectName(QStringLiteral("gbCosts"));
    auto *costs = new QFormLayout(gbCosts);
    costs->addRow(QStringLiteral("Last Cost"), edit(gbCosts, "edtLastCost", "LASTCOST"));
    costs->addRow(QStringLiteral("Average Cost"), edit(gbCosts, "edtAverageCost", "AVERAGECOST"));
    costs->addRow(QStringLiteral("Standard Cost"), edit(gbCosts, "edtStandardCost", "STANDARDCOST"));
    details->addWidget(gbCosts);
    details->addStretch(1);
    pcSites->addTab(tsSiteDetails, QStringLiteral("Item Site Details"));

    // The cost history of the focused site, newest first.
    tsCostHistory = new QWidget(pcSites);
    tsCostHistory->setObjectName(QStringLiteral("tsCostHistory"));
    ui::DataSetDecl history;
    history.selectSql = QStringLiteral("select * from ITEMSITECOSTHISTORY where ITEMCODE=:ITEMCODE and "
                                       "SITENAME=:SITENAME order by COSTCHANGEDATE desc");
    // The query is only declared here. It has no parameter values yet and is opened when the Cost
    // History tab becomes current.
    qryCostHistory_ = addDataSet(QStringLiteral("qryCostHistory_"), history);
    auto *grid = new ui::TGrid(QStringLiteral("CostHistoryGrid"), tsCostHistory);
    CostHistoryView = grid->addTableView(QStringLiteral("CostHistoryView"));
    CostHistoryView->addColumn(QStringLiteral("COSTCHANGEDATE"), QStringLiteral("Change Date"), 130);
    CostHistoryView->addColumn(QStringLiteral("COSTTYPE"), QStringLiteral("Cost Type"), 110);
    CostHistoryView->addColumn(QStringLiteral("OLDCOST"), QStringLiteral("Old Cost"), 90);
    CostHistoryView->addColumn(QStringLiteral("NEWCOST"), QStringLiteral("New Cost"), 90);
    // The history is a record of past changes, so the grid offers no editing.
    CostHistoryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CostHistoryView->setDataSet(qryCostHistory_);
    (new QVBoxLayout(tsCostHistory))->addWidget(grid);
    pcSites->addTab(tsCostHistory, QStringLiteral("Cost History"));

    connect(pcSites, &QTabWidget::currentChanged, this, [this] {
        // Leaving the sites saves a pending one; the history is read anew.
        if (pcSites->currentWidget() == tsCostHistory) {
            core::RunHandler([this] {
                // Closed first so that the new parameters take effect on reopening. Without a
                // current row the site is passed as an empty string.
                qryCostHistory_->close();
                qryCostHistory_->setParam(QStringLiteral("ITEMCODE"), currentItemCode());
                qryCostHistory_->setParam(kSiteMasterSite, qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
                                                     ? qryMasterEntry_->fieldByName(kSiteMasterSite).asString()
                                                     : QString());
                qryCostHistory_->open();
            });
        }
        // Runs on each tab change, because the caption is blank on the first tab and filled on the
        // others.
        ShowSiteCaption();
    });
    // A new focused row can change both the site name and the values behind the captions, so both
    // are refreshed.
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, [this] {
        ShowSiteCaption();
        followBasisAndSource();
    });
    connect(qryMasterEntry_, &db::DataSet::dataChanged, this, [this] { followBasisAndSource(); });
    // The two combo boxes are watched as well as the data set, so the captions and the custom
    // style row respond to a choice made in the box.
    connect(cbxReorderBasis, &ui::TDBComboBox::valueChanged, this, [this] { followBasisAndSource(); });
    connect(cbxSourcedBy, &ui::TDBComboBox::valueChanged, this, [this] { followBasisAndSource(); });
    // Sets the starting state, as none of the signals above need have fired by now.
    ShowSiteCaption();
    followBasisAndSource();
}

void TfrmItemSiteMaster::showEvent(QShowEvent *event)
{
    // The costs are the site's own only where the company costs by site.
    core::RunHandler([this] {
        // Read on each showing, so a changed company rule applies the next time the form is shown.
        // If the read throws, the member keeps its last value, which is false at first.
        m_costBySite = core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("COSTBYSITE"));
    });
    gbCosts->setEnabled(m_costBySite);
    // The tab is found by its widget, so reordering the tabs does not break this.
    pcSites->setTabVisible(pcSites->indexOf(tsCostHistory), m_costBySite);
    TfrmItemSubform::showEvent(event);
}

void TfrmItemSiteMaster::ShowSiteCaption()
{
    // With the row for site NORTH focused, the details tab shows "Site Name: NORTH". The first tab
    // shows nothing, as the grid already marks the row.
    const bool site = pcSites->currentWidget() != tsSites && qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty();
    lblSiteName->setText(site ? QStringLiteral("Site Name: ") + qryMasterEntry_->fieldByName(kSiteMasterSite).asString()
                              : QString());
}

void TfrmItemSiteMaster::followBasisAndSource()
{
    const bool row = qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty();
    const QString basis = row ? qryMasterEntry_->fieldByName(QStringLiteral("REORDERBASIS")).asString() : QString();
    // The match is exact, including letter case. "Fixed Qty" gives "Level (Qty)" and "ReOrder
    // (Qty)"; any other basis, or no row at all, gives the "(Days)" captions.
    const bool fixed = basis == QLatin1String("Fixed Qty");
    lblReorderLevel->setText(fixed ? QStringLiteral("Level (Qty)") : QStringLiteral("Level (Days)"));
    lblReorderQty->setText(fixed ? QStringLiteral("ReOrder (Qty)") : QStringLiteral("ReOrder (Days)"));
    // Only the visibility changes: a CUSTOMSTYLE value stays in the row when the source is no
    // longer "Custom".
    const bool custom = row && qryMasterEntry_->fieldByName(QStringLiteral("SOURCEDBY")).asString() == QLatin1String("Custom");
    lblCustomStyle->setVisible(custom);
    cbxCustomStyle->setVisible(custom);
}

// Repeats what the row change signal does. That is harmless, because both methods only derive what
// is displayed from the current row.
void TfrmItemSiteMaster::entryRowFocused()
{
    ShowSiteCaption();
    followBasisAndSource();
}

// Relies on ITEMCODE being in the new row already, since that is the key for reading the item.
void TfrmItemSiteMaster::newRowDefaults(db::DataSet &entry)
{
    // A new site starts as the item is company-wide.
    static const char *const copied[] = {"ONHANDQTY", "REORDERQTY", "REORDERLEVEL", "REORDERMULTIPLE",
                                         "LEADTIME", "SOURCEDBY", "SUPPLYMETHOD", "CUSTOMSTYLE",
                                         "PRIMARYSUPPLIER", "LASTCOST", "STANDARDCOST", "AVERAGECOST"};
    // One list serves as both the select list and the target fields, so a column added to it must
    // exist under the same name in ITEMMASTER and ITEMSITEMASTER.
    QStringList fields;
    for (const char *f : copied)
        fields << QLatin1String(f);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select ") + fields.join(QStringLiteral(", ")) +
                    QStringLiteral(" from ITEMMASTER where ITEMCODE=:ITEMCODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ITEMCODE"), entry.fieldByName(QStringLiteral("ITEMCODE")).asString());
    q.execute();
    // Values are matched by position: index 0 is ONHANDQTY, index 1 is REORDERQTY, and so on in
    // list order. If the item is not found, the new row is left as it was.
    if (q.next())
        for (int i = 0; i < fields.size(); ++i)
            entry.fieldByName(fields.at(i)).setValue(q.value(i));
    q.close();
}

void TfrmItemSiteMaster::checkBeforePost(db::DataSet &entry)
{
    // Applies to a change in any field of an existing site, not just its cost. A row being
    // inserted is skipped, so its copied average cost is not marked as a manual change.
    if (entry.state() == db::DataSetState::Edit)
        entry.fieldByName(QStringLiteral("AVERAGECOSTCHANGE")).setValue(QStringLiteral("Manual"));
}

void ShowItemSiteMaster(const QString &ItemCode)
{
    ShowItemSubform(frmItemSiteMaster, ItemCode);
}

} // namespace items
