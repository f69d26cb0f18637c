#pragma once
// "Extended Unit Price": the amount of a whole line typed in place of its
// unit price, for receipts and supplier invoices.

#include "platform/db/decimal.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace purchasing {

class TfrmExtLinePrice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExtLinePrice(QWidget *parent = nullptr);

    // The amount typed (0 when blank or not a number).
    db::Decimal value() const;

    QLineEdit *edtExtendedPrice = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// True when the dialog was closed with "OK"; Value is the amount typed
// either way.
bool AskExtendedLinePrice(db::Decimal &Value);

// A receipt line's unit price from its extended amount: amount / received
// quantity (/ 1 at quantity 0), to 4 decimals half away from zero.
db::Decimal ReceiptUnitPriceFromExtended(const db::Decimal &Amount, const db::Decimal &ReceiptQty);

} // namespace purchasing
