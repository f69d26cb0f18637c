#pragma once
// The stock availability screen "Inventory Availability": for one item,
// what is in stock and where, the open demand and supply of every kind of
// order over fourteen periods with the balance they leave, the order lines
// behind them and the item's stock movements, with jumps to the orders and
// invoices. It reads only; nothing here writes.

#include "common/recordscreen.h"
#include "inventory/availability/projection.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace inventory {

class TfrmInventoryAvailability : public common::TRecordScreen {
    Q_OBJECT
public:
    TfrmInventoryAvailability();
    ~TfrmInventoryAvailability() override;
    static common::RecordScreenSpec spec();

    // The open routine's part: the opening flag for its duration, the kept
    // code and site, a pack factor of 1, the site filter of the user, and
    // an open screen positioned on the code.
    void openOn(const QString &ItemCode, const QString &SiteName, bool Existing);
    // The open routine has ended.
    void finishOpening() { m_opening = false; }

    // The figures of rows 0 to 9 in columns 1 to 14, as calculated last.
    const ProjectionCells &projectedCells() const { return m_cells; }
    // Recomputes the projected grid ("Calculating Projected Availability").
    void CalculateProjectedAvailability();
    // The order behind the focused row of the order details (1) or of the
    // transaction history (0), when the user may open that screen.
    Q_INVOKABLE void GotoOrder(int FromOrderDetails);
    // The invoice behind the focused transaction.
    Q_INVOKABLE void GotoInvoice();

    double packFactor() const { return m_packFactor; }
    bool batchCountMode() const { return m_batchCount; }

    // --- components
    db::SqlDataSet *qryItemSiteMaster_ = nullptr;
    db::SqlDataSet *qryInventory_ = nullptr;
    db::SqlDataSet *qryOrderDetailsNoP_ = nullptr;
    db::SqlDataSet *qryOrderDetailsP_ = nullptr;
    db::SqlDataSet *qryTrans_ = nullptr;
    QTabWidget *pcDetail = nullptr;
    QWidget *tsInventoryByLocation = nullptr;
    QWidget *tsProjected = nullptr;
    QWidget *tsOrderDetails = nullptr;
    QWidget *tsTransactions = nullptr;
    QComboBox *cbxPeriodLength = nullptr;
    QCheckBox *chbxIncludePlanned = nullptr;
    QCheckBox *chbxShowPackSize = nullptr;
    QComboBox *edtPackSize = nullptr;
    QLineEdit *edtSiteName = nullptr;
    QCheckBox *chbxFilteredBySite = nullptr;
    QPushButton *btnItemInfo = nullptr;
    // The five figures of the item or its site row, and their pack-size
    // figures.
    QLineEdit *edtOnHandQty = nullptr;
    QLineEdit *edtSupplyQty = nullptr;
    QLineEdit *edtDemandQty = nullptr;
    QLineEdit *edtAvailableQty = nullptr;
    QLineEdit *edtFreeQty = nullptr;
    QLineEdit *edtNextSupplyDate = nullptr;
    QLineEdit *edtPackOnHandQty = nullptr;
    QLineEdit *edtPackSupplyQty = nullptr;
    QLineEdit *edtPackDemandQty = nullptr;
    QLineEdit *edtPackAvailableQty = nullptr;
    QLineEdit *edtPackFreeQty = nullptr;
    ui::TGrid *GridInventory = nullptr;
    ui::TGridDBTableView *DBViewInventory = nullptr;
    QTableWidget *GridProjected = nullptr;
    ui::TGrid *GridOrderDetails = nullptr;
    ui::TGridDBTableView *DBViewOrderDetails = nullptr;
    ui::TGrid *GridTrans = nullptr;
    ui::TGridDBTableView *DBViewTrans = nullptr;
    QCheckBox *cbxTransFilter = nullptr;

protected:
    void formShow() override;
    void recordShown() override;

private:
    void buildDetailPage();
    void buildTransactionPage();
    QString itemCode() const;
    bool filteredBySite() const;
    // The item's site row when filtered by site, else the item row.
    db::DataSet *figureSource() const;
    void detailShown();
    void innerPageChanged();
    void mainPageChanged();
    void setPeriodCaptions();
    QList<QDate> periodDates() const;
    void setPackSizeControls(bool Reset);
    void showPackSizeToggled();
    void packSizeChanged();
    void showFigures();
    void siteFilterChanged();
    void readLocations();
    void openOrderDetails();
    void showTransactions();
    void applyUserSiteFilter(const QString &SiteName);

    std::unique_ptr<TProjectionReader> m_reader;
    ProjectionCells m_cells{};
    QString m_keptCode;
    QString m_keptSite;
    double m_packFactor = 1;
    bool m_batchCount = false;
    bool m_opening = false;
    bool m_hasPackSizes = false;
    bool m_periodSet = false;
    QString m_lastOrderPackSize;
    QString m_shownItem;
    int m_detailsShown = 0;
};

// Opens "Inventory Availability" on the item (and site), or moves the open
// one to it.
void ShowInventoryAvailability(const QString &ItemCode, const QString &SiteName);
// The open screen, or null.
TfrmInventoryAvailability *OpenInventoryAvailability();

} // namespace inventory
