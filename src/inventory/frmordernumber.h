#pragma once
// "Order Number": the number of a generated order typed by hand. A number
// an order of that kind already holds is refused inside the dialog.

#include "documents/frminvoicenumber.h"

namespace inventory {

class TfrmOrderNumber : public documents::TTypedNumberDialog {
    Q_OBJECT
public:
    // OrderKind: "Job Orders", "Purchase Orders" or "Assembly Orders".
    explicit TfrmOrderNumber(const QString &OrderKind, QWidget *parent = nullptr);
    QLineEdit *edtOrderNumber = nullptr;
};

// Shows "Order Number" starting with Prefix. OK gives the number as typed
// once no order of the kind holds it; Cancel or closing the window gives
// an empty text with Accepted false, so a run never uses a number the user
// gave up.
QString AskManualOrderNumber(const QString &Prefix, const QString &OrderKind, bool &Accepted);

} // namespace inventory
