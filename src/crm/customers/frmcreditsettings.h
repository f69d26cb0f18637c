#pragma once
// "Credit Settings": the credit control of one customer, edited in place in
// the customer master's own entry row (the master saves it), with what the
// customer owes and holds now under "Current Balances".

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}

namespace ui {
class TEnablingRules;
}

namespace crm {

class TfrmCreditSettings : public QDialog {
    Q_OBJECT
public:
    // Entry: the customer master's entry dataset.
    explicit TfrmCreditSettings(db::DataSet *Entry, QWidget *parent = nullptr);

    QLineEdit *edtOutstandingInvoices = nullptr;
    QLineEdit *edtOpenOrders = nullptr;
    QLineEdit *edtUnappliedPayments = nullptr;
    QLineEdit *edtAvailableCredit = nullptr;
    QLabel *lblAvailableCredit = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showBalances();
    db::DataSet *m_entry;
    ui::TEnablingRules *m_rules = nullptr;
    bool m_shown = false;
};

// Shows the dialog modally over the entry's current customer (only brings
// an open one forward); true when it was closed with "&OK".
bool ShowCreditSettings(db::DataSet *Entry);

} // namespace crm
