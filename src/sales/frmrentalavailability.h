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

class TfrmRentalAvailability : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmRentalAvailability(const QString &ItemCode, const QDate &StartDate, const QDate &EndDate,
                           QWidget *parent = nullptr);

    QString ItemCode;
    QDate StartDate;
    QDate EndDate;

    QTableWidget *grdRentalAvailability = nullptr;
    QPushButton *btnInventoryAvailability = nullptr;
    QPushButton *btnClose = nullptr;
    // The screen's own command: the inventory availability of its item.
    ui::TActionList *ScreenActions = nullptr;
    ui::TAction *acInventoryAvailability = nullptr;

    // The four caption rows, then one column per day the database returns.
    void LoadAvailability();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_loaded = false;
};

// The captions of the four rows, top to bottom.
QStringList RentalAvailabilityCaptions();

// Brings an open screen to the front (the new item and dates are not
// applied); otherwise opens it for the item and period, without waiting.
void ShowRentalAvailability(const QString &ItemCode, const QDate &StartDate, const QDate &EndDate);

namespace rentalscreens {
// The bar of both availability screens: a button that runs the
// application's "Inventory Availability" (no item), and "Close". The
// screen's own command of the same name opens its item's availability and
// answers that command while the screen is active.
void AddAvailabilityButtons(ui::TScreenForm *Form, QPushButton *&Availability, QPushButton *&Close,
                            ui::TActionList *&Actions, ui::TAction *&OwnAction,
                            const std::function<QString()> &CurrentItem);
} // namespace rentalscreens

} // namespace sales
