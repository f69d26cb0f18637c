#pragma once
// "Mass Rental Selection": the item category and the period whose rental
// balance the category screen is to show. A category must be given.

#include <QDate>
#include <QDialog>
#include <QString>

class QPushButton;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace sales {

inline const char *const kCategoryRequired = "A Category is Required";

class TfrmMassRentalSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMassRentalSelection(QWidget *parent = nullptr);

    ui::TTypedDateTimeEdit *edtStartDate = nullptr;
    ui::TTypedDateTimeEdit *edtEndDate = nullptr;
    ui::TButtonEdit *edtCategory = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // Closes confirmed unless the category is blank.
    void btnOKClick();
};

// Shows the selection modally, filled with the values given when UseGiven,
// otherwise with a blank category, today and today + 7. True only when
// confirmed with "OK"; the category and both dates are handed back in every
// case.
bool SelectMassRental(QString &Category, QDate &StartDate, QDate &EndDate, bool UseGiven);

} // namespace sales
