#pragma once
// "Qty Break Pricing": the quantity breaks of one order line's code and the
// unit price each break gives, read-only. The customer side reads the
// code's sell-price row of the customer's price level (ITEMSELLPRICES or
// DESCRIPTORSELLPRICES): each break a discount off the line's unit price,
// or on a "Fixed Price ($Value)" level the break's own price. The supplier
// side reads the code's buy-price row (ITEMBUYPRICES or
// DESCRIPTORBUYPRICES) of the supplier: each break's buy price. Nothing is
// written; the dialog is closed with "Close".

#include "documents/orderlinetools.h"

#include <QDialog>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TDBEdit;
}

namespace documents {

// The price level a customer-side display reads: the line's own, else the
// customer's OVERRIDEPRICELEVEL, else the customer's PRICELEVEL.
QString QtyBreakPriceLevel(const TOrderLine &Line);

// The unit price of each of the five breaks of the current row of a price
// dataset, none for a break whose quantity is not above 0. Sell rows
// (Sell): a "Fixed Price ($Value)" row's break value is the price, on an
// item row for the item's unit Unit (times its conversion factor; a unit
// without a factor counts as one), on a descriptor row as it is; any other
// method takes the value as a discount percent off UnitPrice. Buy rows:
// the break's buy price.
using QtyBreakPrices = std::array<std::optional<db::Decimal>, 5>;
QtyBreakPrices QtyBreakUnitPrices(db::DataSet &Row, bool Sell, bool ItemRow, const db::Decimal &UnitPrice,
                                  const QString &ItemCode, const QString &Unit);

class TfrmQtyBreakDisplay : public QDialog {
    Q_OBJECT
public:
    TfrmQtyBreakDisplay(const TOrderLine &Line, bool IsCustomer, const QString &CurrencyCode,
                        const QString &SupplierCode, QWidget *parent = nullptr);

    // Reads the price row and fills the controls (when first shown).
    void FillBreaks();
    // The unit price break Break (1 to 5) gives; none when it gives none.
    std::optional<db::Decimal> unitPriceOf(int Break) const;

    // The line.
    QGroupBox *grpLine = nullptr;
    QLabel *lblCustomer = nullptr;
    QLineEdit *edtCustomer = nullptr;
    QLabel *lblPriceLevel = nullptr;
    QLineEdit *edtPriceLevel = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtOrderQty = nullptr;
    QLineEdit *edtUnitPrice = nullptr;
    // The six controls of each break, named by its number.
    struct BreakControls {
        QLabel *qtyLabel = nullptr;        // LBLBREAKnQTY
        ui::TDBEdit *qty = nullptr;        // BREAKnQTY
        QLabel *valueLabel = nullptr;      // LBLBREAKnPERCENT
        ui::TDBEdit *value = nullptr;      // BREAKnPERCENT
        QLabel *unitPriceLabel = nullptr;  // LBLUnitPricen
        QLineEdit *unitPrice = nullptr;    // UnitPricen
    };
    std::array<BreakControls, 5> breaks;
    QPushButton *btnClose = nullptr;

    db::SqlDataSet *qryItemSell_ = nullptr;
    db::SqlDataSet *qryDescSell_ = nullptr;
    db::SqlDataSet *qryItemBuy_ = nullptr;
    db::SqlDataSet *qryDescBuy_ = nullptr;
    // The dataset the break controls show.
    db::SqlDataSet *dsSell = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    void bindBreaks(bool BindValues);
    QString money(const db::Decimal &Value) const;
    TOrderLine m_line;
    bool m_customer;
    QString m_currency;
    QString m_supplier;
    db::Decimal m_unitPrice;
    QString m_mask;
    QtyBreakPrices m_prices;
    bool m_shown = false;
};

// The dialog of Line: for a customer (IsCustomer) its sell-price breaks at
// its price level, else the buy-price breaks of SupplierCode (any
// supplier's first row when blank). Money shows in CurrencyCode. While the
// dialog is open a second call brings it to the front and does nothing
// else.
void ShowQtyBreakPricing(const TOrderLine &Line, bool IsCustomer, const QString &CurrencyCode,
                         const QString &SupplierCode);
// The dialog while it is open (tests answer it).
TfrmQtyBreakDisplay *frmQtyBreakDisplay();

} // namespace documents
