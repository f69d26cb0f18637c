#pragma once
// "Rental Availability": the day-by-day balance of one rental item between
// two dates, as the database works it out: what is on hand at the start of
// each day, what goes out, what comes back and what is left. One column per
// day returned; an item that is not hired out shows the captions alone.

#include "platform/ui/screenform.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QPushButton;
class QTableWidget;

namespace ui {
class TAction;
class TActionList;
}

namespace sales {

namespace rentalscreens {
// What both availability screens are: a grid filled the first time the
// screen shows, a button that runs the application's "Inventory
// Availability" (no item) and "Close" below it, the screen's own command of
// that name (the availability of the screen's item, which answers the
// command while the screen is active), and the window size kept under the
// screen's store name.
class TRentalScreen : public ui::TScreenForm {
    Q_OBJECT
public:
    TRentalScreen(const QString &FormName, const QString &Caption, const QString &StoreName, QWidget *parent);

    QPushButton *btnInventoryAvailability = nullptr;
    QPushButton *btnClose = nullptr;
    ui::TActionList *ScreenActions = nullptr;
    ui::TAction *acInventoryAvailability = nullptr;

    // Fills the grid from the database.
    virtual void LoadAvailability() = 0;
    // The item the own command opens; blank for none.
    virtual QString CurrentItemCode() const = 0;

protected:
    // The grid above the buttons, read-only, without row numbers.
    QTableWidget *addGrid(const char *Name, int Columns);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_storeName;
    bool m_loaded = false;
};
} // namespace rentalscreens

class TfrmRentalAvailability : public rentalscreens::TRentalScreen {
    Q_OBJECT
public:
    TfrmRentalAvailability(const QString &ItemCode, const QDate &StartDate, const QDate &EndDate,
                           QWidget *parent = nullptr);

    QString ItemCode;
    QDate StartDate;
    QDate EndDate;

    QTableWidget *grdRentalAvailability = nullptr;

    // The four caption rows, then one column per day the database returns.
    void LoadAvailability() override;
    QString CurrentItemCode() const override { return ItemCode; }
};

// The captions of the four rows, top to bottom.
QStringList RentalAvailabilityCaptions();

// Brings an open screen to the front (the new item and dates are not
// applied); otherwise opens it for the item and period, without waiting.
void ShowRentalAvailability(const QString &ItemCode, const QDate &StartDate, const QDate &EndDate);

} // namespace sales
