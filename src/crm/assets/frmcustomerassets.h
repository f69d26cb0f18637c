#pragma once
// "Customer Assets": the equipment customers own and the firm services,
// CUSTOMERASSETMASTER by its unique CUSTASSETNAME, with its planned and
// recurring servicing, warranties, fitted equipment, maintenance history,
// the jobs done on it and its place in the asset hierarchy. New assets are
// made through "Customer Asset Creation" (from scratch or as a copy); an
// asset made for a customer-asset lookup of another screen goes back to
// that lookup when the screen closes.

#include "common/recordscreen.h"
#include "crm/assets/customerassetscreen.h"

class QGroupBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace crm {

class TfrmCustomerAssets : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCustomerAssets(QWidget *parent = nullptr);
    ~TfrmCustomerAssets() override;

    // Before the screen first shows: the customer and asset asked for.
    void setOpenRequest(const QString &Customer, const QString &AssetName);
    // The open screen asked for an asset: the list goes to it and "Detail"
    // shows when it is there.
    void locateAsset(const QString &AssetName);

    // Picks the location among the customer's own warehouse locations.
    void selectLocation();
    // The grid menu's "Go to Order" on the focused job, and "Goto Data
    // Sheet" on the focused maintenance row; each only with its right.
    Q_INVOKABLE void GotoOrder();
    Q_INVOKABLE void GotoDataSheet();
    // "Service Plans": the plan's services added to the asset's planned
    // servicing, which is read again.
    void runServicePlans();

    // The planning tabs' rows, in the order of the tabs ("Planned
    // Servicing" … "Maintenance History").
    enum PlanningTab { Planned, Recurring, RecurringInvoices, Warranties, Equipment, Maintenance };
    db::SqlDataSet *planningRows(PlanningTab Tab) const { return detailRows(int(Tab)); }
    ui::TGridDBTableView *planningView(PlanningTab Tab) const { return detailRowsView(int(Tab)); }
    // The planning tab shown while "Planning && History" shows, else -1.
    int planningTabShown() const;

    // --- components
    QPushButton *btnAssetTracking = nullptr;
    QPushButton *btnSelectLocation = nullptr;
    QPushButton *btnServicePlans = nullptr;
    QPushButton *btnBatchEntry = nullptr;
    QWidget *tsPlanning = nullptr;
    QGroupBox *gbHistory = nullptr;
    QTabWidget *pcPlanning = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGrid *GridHistory = nullptr;
    ui::TGridDBTableView *DBHistoryView = nullptr;
    QWidget *tsHierarchy = nullptr;
    QTreeWidget *tvHierarchy = nullptr;

protected:
    void acAddExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void updateActions() override;
    bool validateEntry(db::DataSet &entry) override;
    void formShow() override;
    void recordShown() override;
    void closeEvent(QCloseEvent *event) override;

private:
    common::RecordScreenSpec assetSpec();
    QVariantList readingArguments() const;
    void addAsset();
    void positionOnRequest();
    void buildPlanning();
    void buildHistory();
    void buildHierarchy();
    void planningDefaults();
    void pageTurned();
    void openPlanning();
    void fillHierarchy();

    QWidget *m_pageBefore = nullptr;

    QString m_requestCustomer;
    QString m_requestAsset;
    // The customer of the lookup that opened the screen to make an asset.
    QString m_presetCustomer;
    bool m_fromLookup = false;
    bool m_assetCreated = false;
    NewCustomerAssetRequest m_lastRequest;
};

// Opens the screen, or brings it forward and goes to AssetName.
void ShowCustomerAssets(const QString &Customer, const QString &AssetName);
void RegisterCustomerAssetScreens();

} // namespace crm
