#pragma once
// "Labour Rates": the sell-rate rules of a labour code, one row per rate
// level, each giving a "New Rate" from the code's standard rate or cost by
// its method and value, shown in the rate level's currency. The value
// column says "$ Value" or "% Value" as the last row's method asks.

#include "items/labour/frmlaboursubform.h"

namespace items {

class TfrmLabourRates : public TfrmLabourSubform {
    Q_OBJECT
public:
    TfrmLabourRates();

    // The value column's caption for the rows shown now.
    void updateValueCaption();

protected:
    void detailShown() override;
    void entryRowFocused() override;
    void checkBeforePost(db::DataSet &entry) override;

private:
    QString rateLevelCurrency(const QString &RateLevel);
    QHash<QString, QString> m_currencies;
};

void ShowLabourRates(const QString &Code);

} // namespace items
