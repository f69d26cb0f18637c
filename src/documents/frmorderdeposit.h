#pragma once
// "Create Order Deposit": money a customer pays against a sales or job
// order before it is invoiced, entered over a copy of the order screen's
// deposit record. The payment method proposes its account and banking
// method; the remaining balance follows the deposit amount as it is typed.
// The deposit itself is created by the caller once the dialog is accepted.

#include "documents/paymententrydialog.h"

namespace db {
class DataSet;
class MemTable;
}

namespace documents {

// The fields of an order's deposit record (an order screen's tblDeposit_),
// before it opens.
void DefineOrderDepositTable(db::MemTable &Table);

class TfrmOrderDeposit : public TPaymentEntryDialog {
    Q_OBJECT
public:
    // The dialog's own record, with the caller's fields, and a new row from
    // the caller's order number, billing customer, order amount and
    // currency.
    explicit TfrmOrderDeposit(db::DataSet &Caller, QWidget *parent = nullptr);

protected:
    void rowFieldChanged(const QString &Field) override;
    QString refusal() override;

private:
    void newRow(db::DataSet &Caller);
    void methodChanged();
    void calculate();
    bool m_calculating = false;
};

// Shows "Create Order Deposit" over the caller's posted record (order
// number, billing customer, order amount, currency code); on "Accept" any
// pending edit of Deposit is cancelled, its record takes the dialog's and
// the result is true.
bool ShowOrderDeposit(db::MemTable &Deposit);

// Registers "ShowOrderDeposit" for the order screens' deposit routine:
// arguments order number, billing customer, order amount, currency code;
// answers the accepted record by field name, nothing when cancelled.
void RegisterOrderDepositDialog();

} // namespace documents
