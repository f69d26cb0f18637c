#pragma once
// "Special Pricing": special pricing contracts (SPECIALPRICINGHEADER) that,
// for one customer, the customers of a price level or everybody, between
// two dates, give discounts or fixed prices on products: one item or
// descriptor, those of a pricing group, or all of them (SPECIALPRICING),
// from a quantity on. A product row for one specific item may carry
// forecast quantities (SPECIALPRICINGFORECAST).
//
// A product row keeps its own copy of the contract's customer side, dates,
// status and notes, taken when the row is added, because the price engine
// reads the product rows alone. A new contract whose terms match an
// existing one is not stored: the existing contract is shown instead.
// Deleting a contract deletes its product rows and their forecasts.

#include "common/recordscreen.h"

namespace items {

class TfrmSpecialPricing : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSpecialPricing(QWidget *parent = nullptr);

    void updateActions() override;
    // Saves the contract: a new one takes its number from the contracts
    // of the same terms, and one that matches an existing contract is
    // given up for it. False when the contract was not stored.
    bool SaveSpecialPricingContract();

    // --- components
    db::SqlDataSet *qryProducts_ = nullptr; // the contract's product rows
    db::SqlDataSet *qryForecast_ = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    QWidget *tsProducts = nullptr;
    QWidget *tsForecast = nullptr;

protected:
    bool validateEntry(db::DataSet &entry) override;
    void fieldChanged(db::Field &field) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;

private:
    static common::RecordScreenSpec contractSpec();
    void bindProducts();
    void productFollows();
    void replaceByExisting(int ContractNo);
    bool m_saving = false;
};

void ShowSpecialPricing();

} // namespace items
