#pragma once
// "Invoice Pay Now": the payment taken for an invoice on the spot, over a
// copy of the caller's pay-now record. The payment method proposes its
// account and banking method; the remaining balance and the change due
// follow the amounts as they are typed.

#include "documents/paymententrydialog.h"

namespace db {
class DataSet;
class MemTable;
}

namespace invoicing {

class TfrmInvoicePayNow : public documents::TPaymentEntryDialog {
    Q_OBJECT
public:
    // A new row from the caller's invoice, customer and balance due.
    explicit TfrmInvoicePayNow(db::DataSet &Caller, QWidget *parent = nullptr);

protected:
    void rowFieldChanged(const QString &Field) override;
    QString refusal() override;

private:
    void newRow(db::DataSet &Caller);
    void calculate();
    bool m_calculating = false;
};

// Shows "Invoice Pay Now" over a fresh copy of the record; on "Accept" the
// record's row is replaced by the dialog's and the result is true.
bool AskInvoicePayment(db::MemTable &PayNow);

} // namespace invoicing
