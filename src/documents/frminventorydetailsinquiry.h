#pragma once
// "Inventory Details Inquiry": an item's stock settings (reorder level and
// quantity, lead time, default issue and receipt places, how it is
// supplied and by whom, its alternate item). Shows only.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace documents {

class TfrmInventoryDetailsInquiry : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInventoryDetailsInquiry(const QString &ItemCode, QWidget *parent = nullptr);

    QLineEdit *edtReorderLevel = nullptr;
    QLineEdit *edtReorderQty = nullptr;
    QLineEdit *edtLeadTime = nullptr;
    QLineEdit *edtIssueWarehouse = nullptr;
    QLineEdit *edtIssueLocation = nullptr;
    QLineEdit *edtReceiptWarehouse = nullptr;
    QLineEdit *edtReceiptLocation = nullptr;
    QLineEdit *edtSupplyMethod = nullptr;
    QLineEdit *edtSourcedBy = nullptr;
    QLineEdit *edtPrimarySupplier = nullptr;
    QCheckBox *chbxAlternateAvailable = nullptr;
    QLineEdit *edtAlternateItemCode = nullptr;
    QPushButton *btnClose = nullptr;
};

// The inquiry for the item; nothing when it is open already (brought to
// the front).
void ShowInventoryDetails(const QString &ItemCode);
// The dialog while it is open (tests answer it).
TfrmInventoryDetailsInquiry *frmInventoryDetailsInquiry();

} // namespace documents
