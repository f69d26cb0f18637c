#pragma once
// "Currency Codes": the currencies customers and suppliers trade in, the
// cost centres their foreign postings use, and their dated exchange rates
// on the "Rates" page. "Effective To" can be entered only on a "Fixed Term"
// rate. Every saved currency reloads the symbols the amounts show.

#include "common/recordscreen.h"

namespace ui {
class TGridDBTableView;
}

namespace invoicing {

// Whether a rate of that type takes an "Effective To" date.
bool RateTakesEffectiveTo(const QString &RateType);

class TfrmCurrencyCodes : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCurrencyCodes(QWidget *parent = nullptr);
    ~TfrmCurrencyCodes() override;

    db::DataSet *qryRates_ = nullptr;
    ui::TGridDBTableView *DBViewRates = nullptr;

private:
    common::RecordScreenSpec currencySpec();
};

void ShowCurrencyCodes();

} // namespace invoicing
