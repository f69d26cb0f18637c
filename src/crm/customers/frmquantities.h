#pragma once
// "Company Asset/Customer/Supplier/Site/Item Quantities": the quantities
// recorded against an owner of one of five kinds, by statistics code (a
// descriptor). Its pages: the owners ("List"), the owner's summaries
// ("Statistics": per code its recording style, last recorded date and
// aggregate, kept by the database from the quantities) and the quantities
// of the chosen summary ("Quantities"). One screen serves every kind, one
// kind at a time: the kind fixes the caption, the owner list, the tables,
// the stored grid layouts and the window's store.

#include "common/frmsubform.h"

namespace crm {

// What a kind of owner is (1 company asset, 2 customer, 3 supplier, 4 site,
// 5 item); kinds outside 1 to 5 are the customer's.
struct QuantityKind {
    int kind = 2;
    QString caption;        // "Customer Quantities"
    QString ownerTable;     // "CUSTOMERMASTER"
    QString ownerKey;       // the list's key column ("RESOURCENAME")
    QString rowKey;         // the summaries' and quantities' ("ASSETNAME")
    QString summaryTable;   // "CUSTOMERQTYSUMMARIES"
    QString quantityTable;  // "CUSTOMERQUANTITIES"
    QString listLayout, statisticsLayout, quantitiesLayout;
    QString windowStore;    // "CustomerQuantities"
    bool statusFilter = true;
};
QuantityKind QuantityKindOf(int Kind);

class TfrmQuantities : public common::TfrmSubform {
    Q_OBJECT
public:
    explicit TfrmQuantities(int Kind);
    ~TfrmQuantities() override;

    const QuantityKind &kind() const { return m_kind; }
    // The summary rows (the Statistics page) and the quantities of the
    // current summary (the Quantities page).
    db::SqlDataSet *qrySummaries_ = nullptr;
    db::SqlDataSet *qryQuantities_ = nullptr;
    QWidget *tsStatistics = nullptr;
    QWidget *tsQuantities = nullptr;
    ui::TGrid *cxGrid2 = nullptr;
    ui::TGridDBTableView *DBQuantityView = nullptr;

    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildQuantitiesPage();
    void pageShown(int index);
    void restoreLayouts();
    void saveLayouts();

    QuantityKind m_kind;
    QWidget *m_shown = nullptr;
    bool m_turning = false;
    bool m_layoutsSaved = false;
};

// Opens the screen for the kind on the owner (blank: none); an open screen,
// of any kind, is only brought to the front.
void ShowQuantities(int Kind, const QString &OwnerKey);

} // namespace crm
