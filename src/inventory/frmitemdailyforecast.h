#pragma once
// "Item Daily Forecast": per item, dated forecast quantities for a site
// (INVENTORYDAILYFORECAST), which the replenishment run reads when it
// forecasts from daily figures. The list shows every item with
// "Forcasted" (the item master's DAILYFORECASTEXISTS, kept by the
// database); the Detail page holds the item's stock settings, read only,
// above its forecast rows. A new row is dated the day after the item's
// latest forecast (today for its first), so consecutive days need only a
// quantity and a site each. "Forcasted" is read again when the user comes
// back to the list after adding a row, and after a delete.

#include "items/subforms/frmitemsubform.h"

class QPushButton;

namespace inventory {

class TfrmItemDailyForecast : public items::TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemDailyForecast();

    db::SqlDataSet *qryDailyForecast_ = nullptr; // the item's forecast rows
    QGroupBox *gbDailyForecast = nullptr;        // "Daily Forecast Records"
    QPushButton *btnInventoryAvailability = nullptr;

    void updateActions() override;

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void acDeleteExecute() override;

private:
    void listShownAgain();
    // A row was posted / appended since the list was last shown.
    bool m_posted = false;
    bool m_newRow = false;
};

// Modeless; an open one is only brought to the front. A code the list
// holds opens its Detail page.
void ShowItemDailyForecast(const QString &ItemCode);

} // namespace inventory
