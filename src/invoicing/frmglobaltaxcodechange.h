#pragma once
// "Global Tax Code Change": the tax matrix applied again to every open
// order, the tax-inclusive prices worked out again, and open recurring
// contracts moved from one tax code to another, all in one transaction
// that needs the database to itself.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace invoicing {

inline const QString kTaxChangeDone = QStringLiteral("The Change has completed successfully");
inline const QString kSelectBothTaxCodes = QStringLiteral("Please select both Tax Codes");

// What the change is asked to do.
struct TaxCodeChange {
    bool Sales = false;
    bool Purchases = false;
    bool Jobs = false;
    bool Prices = false;
    bool Recurring = false;
    QString OldTaxCode;
    QString NewTaxCode;
};

// Switches the order tax work off, runs UPDATE_TAXCODEFORORDERS and
// switches it on again, in one transaction of its own: committed whole, or
// on any error rolled back whole (the error is thrown on).
void ApplyTaxCodeChange(const TaxCodeChange &Change);

class TfrmGlobalTaxCodeChange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGlobalTaxCodeChange(QWidget *parent = nullptr);

    QCheckBox *chbxSales = nullptr;
    QCheckBox *chbxPurchases = nullptr;
    QCheckBox *chbxJobs = nullptr;
    QCheckBox *chbxPrices = nullptr;
    QCheckBox *chbxRecurring = nullptr;
    ui::TButtonEdit *edtOldTaxCode = nullptr;
    ui::TButtonEdit *edtNewTaxCode = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnClose = nullptr;

    // "Apply Change to Entire Database".
    void btnApplyClick();
};

// Opens the dialog only while this program is the only one attached.
void ShowGlobalTaxCodeChange();

} // namespace invoicing
