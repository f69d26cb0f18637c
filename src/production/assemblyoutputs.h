#pragma once
// What an assembly order makes: its by- and co-products ("ByProducts &&
// CoProducts") and the receipts of made goods on the order ("Order
// Receipts"), with the unit cost a receipt is made at. The database keeps
// the received quantities, the order's received cost and its work in
// progress; the screen reads them back after each receipt.
//
// Settings: ASSEMBLYRULES.DEFAULTRECEIPTCOSTMETHOD, ITEMRULES.
// ASSEMBLYBACKFLUSHPOLICY, the item's BACKFLUSHAORECEIPTS.

#include "platform/db/decimal.h"
#include "platform/ui/screenform.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class DataSet;
}
namespace ui {
class TGridDBTableView;
}

namespace production {

class TfrmAssemblyOrders;

// Everything a receipt's unit cost is worked out from.
struct AssemblyReceiptCostInputs {
    QString CostMethod;   // "Actual", "Item Std" (the item's "Standard" cost) or planned
    bool Backflushed = false;
    double ReceiptQty = 0;
    double ScrapQty = 0;
    double OutputQty = 0;
    double OutputRemainingQty = 0;
    double CostPercent = 0;
    // The order's issued cost not yet received (may be negative).
    db::Decimal UnreceivedActualCost;
    db::Decimal ItemStandardCost;
    db::Decimal PlannedTotalCosts;
};

// The unit cost, to 4 decimals. An output quantity of 0 costs 0 (callers
// keep the cost they had).
db::Decimal AssemblyReceiptUnitCost(const AssemblyReceiptCostInputs &In);

// The cost of receiving Qty (and Scrap) of Item on the order, read from the
// order, its output of the item, its stored receipts other than ReceiptId
// and the settings; none when the order has no output of the item or its
// output quantity is 0.
std::optional<db::Decimal> CalculateAssemblyReceiptCost(const QString &OrderNumber, const QString &ItemCode,
                                                        double Qty, double Scrap, const QVariant &ReceiptId = {});

// The columns of the two tabs' grids.
QList<ui::ColumnDecl> AssemblyOutputColumns();
QList<ui::ColumnDecl> AssemblyReceiptColumns();

// The handlers of the outputs' and receipts' rows of the screen.
class TAssemblyOutputs : public QObject {
    Q_OBJECT
public:
    explicit TAssemblyOutputs(TfrmAssemblyOrders *Screen);

    void qryByProducts_NewRecord(db::DataSet &Row);
    void qryByProducts_OUTPUTCODEChange(db::DataSet &Row);
    void qryByProducts_BeforePost(db::DataSet &Row);
    void qryOrderReceipts_NewRecord(db::DataSet &Row);
    void qryOrderReceipts_ITEMCODEChange(db::DataSet &Row);
    void qryOrderReceipts_BeforePost(db::DataSet &Row);
    void qryOrderReceipts_AfterPost();
    void qryOrderReceipts_AfterDelete();
    void CalculateUnitCost(db::DataSet &Row);

private:
    ui::TGridDBTableView *receiptsView() const;
    void placeReceipt(db::DataSet &Row);
    void setupTracking();
    QPointer<TfrmAssemblyOrders> m_screen;
    bool m_newReceipt = false;
};

} // namespace production
