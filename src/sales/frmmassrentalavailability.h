#pragma once
// "Mass Rental Availability": the closing balance of every rental item of
// an item category on each day of a period, one row per item. The whole
// category comes from one call of the database's balance procedure, whose
// rows are grouped by item here: a category of many items is never worked
// out once per item.

#include "sales/frmrentalavailability.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QTableWidget;

namespace sales {

// The fixed columns before the days.
inline constexpr int kMassRentalFixedColumns = 5;

class TfrmMassRentalAvailability : public rentalscreens::TRentalScreen {
    Q_OBJECT
public:
    TfrmMassRentalAvailability(const QString &Category, const QDate &StartDate, const QDate &EndDate,
                               QWidget *parent = nullptr);

    QString Category;
    QDate StartDate;
    QDate EndDate;

    QTableWidget *grdMassRentalAvailability = nullptr;

    // Fills the grid under the wait message "Generating Data" (removed on
    // every path) and focuses it.
    void LoadAvailability() override;
    // The "Item Code" of the focused row; blank without rows.
    QString CurrentItemCode() const override;

private:
    void fillGrid();
};

// The number of day columns of a period: one per day from start to end,
// both included; none when the end lies before the start.
int MassRentalDayCount(const QDate &StartDate, const QDate &EndDate);

// Brings an open screen to the front (the new category and dates are not
// applied); otherwise opens it, without waiting.
void ShowMassRentalAvailability(const QString &Category, const QDate &StartDate, const QDate &EndDate);

// Registers "ShowRentalAvailability", "ShowMassRentalAvailability" and
// "ShowMassRentalSelection"; the last answers a map of "Category",
// "FromDate" and "ToDate", empty unless confirmed.
void RegisterRentalScreens();

} // namespace sales
