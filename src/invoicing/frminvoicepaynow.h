#pragma once
// "Invoice Pay Now": the payment taken for an invoice on the spot, over a
// copy of the caller's pay-now record. The payment method proposes its
// account and banking method; the remaining balance and the change due
// follow the amounts as they are typed.

#include <QDialog>

class QPushButton;

namespace db {
class DataSet;
class MemTable;
}

namespace invoicing {

class TfrmInvoicePayNow : public QDialog {
    Q_OBJECT
public:
    // A new row from the caller's invoice, customer and balance due.
    explicit TfrmInvoicePayNow(db::DataSet &Caller, QWidget *parent = nullptr);
    db::MemTable *tblPayNow_ = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void newRow(db::DataSet &Caller);
    void payNowFieldChanged(const QString &Field);
    void calculate();
    void acceptPayment();
    bool m_calculating = false;
};

// Shows "Invoice Pay Now" over a fresh copy of the record; on "Accept" the
// record's row is replaced by the dialog's and the result is true.
bool AskInvoicePayment(db::MemTable &PayNow);

} // namespace invoicing
