#pragma once
// "Item Site Master": an item's stock, re-order settings and costs per
// site, with the cost history of each site. A new site starts with the
// item's own company-wide settings and costs; saving an edited site marks
// its average cost as changed by hand ("Manual"). The costs are kept (and
// their history offered) only while the company costs by site
// (ITEMRULES.COSTBYSITE).

#include "items/subforms/frmitemsubform.h"

class QLabel;
class QTabWidget;

namespace ui {
class TButtonEdit;
class TDBComboBox;
class TDBEdit;
}

namespace items {

class TfrmItemSiteMaster : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemSiteMaster();

    QTabWidget *pcSites = nullptr;
    QWidget *tsSites = nullptr;
    QWidget *tsSiteDetails = nullptr;
    QWidget *tsCostHistory = nullptr;
    QLabel *lblSiteName = nullptr;
    QGroupBox *gbCosts = nullptr;
    QLabel *lblReorderLevel = nullptr;
    QLabel *lblReorderQty = nullptr;
    QLabel *lblCustomStyle = nullptr;
    ui::TDBComboBox *cbxCustomStyle = nullptr;
    ui::TDBComboBox *cbxReorderBasis = nullptr;
    ui::TDBComboBox *cbxSourcedBy = nullptr;
    db::SqlDataSet *qryCostHistory_ = nullptr;
    ui::TGridDBTableView *CostHistoryView = nullptr;

    // "Site Name: " and the focused site on the sub-pages but the first.
    void ShowSiteCaption();

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void checkBeforePost(db::DataSet &entry) override;
    void entryRowFocused() override;
    void showEvent(QShowEvent *event) override;

private:
    void followBasisAndSource();
    bool m_costBySite = false;
};

// Modeless; an open one is only brought to the front.
void ShowItemSiteMaster(const QString &ItemCode);

} // namespace items
