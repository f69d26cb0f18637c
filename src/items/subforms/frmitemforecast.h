#pragma once
// "Item Forecast": an item's expected demand per site and calendar month.
// The list has a row per item and site that has a forecast; the Detail
// page edits that forecast month by month ("Forecast Applies", quantity
// and frequency; a month's quantity and frequency only while it applies)
// under a read-only summary of the item. Add asks for the site of a new
// forecast; Delete works on the List page and never on "All Sites", the
// forecast of the whole company.

#include "items/subforms/frmitemsubform.h"

class QLabel;

namespace ui {
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
}

namespace items {

class TfrmItemForecast : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemForecast();

    // The forecast row of the list row's item and site.
    db::SqlDataSet *qryForecast_ = nullptr;
    QGroupBox *gbForecast = nullptr;
    QPushButton *btnInventoryAvailability = nullptr;
    struct Month {
        QString name; // "JAN"
        ui::TDBCheckBox *applies = nullptr;
        ui::TDBEdit *qty = nullptr;
        ui::TDBComboBox *frequency = nullptr;
    };
    QList<Month> months;

    void updateActions() override;

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void checkBeforePost(db::DataSet &entry) override;
    void detailShown() override;
    void acAddExecute() override;
    void acDeleteExecute() override;

private:
    void enableMonths();
    void listShownAgain();
    QString m_newSite;
    bool m_saved = false;
};

// Modeless; an open one is only brought to the front.
void ShowItemForecast(const QString &ItemCode);

} // namespace items
