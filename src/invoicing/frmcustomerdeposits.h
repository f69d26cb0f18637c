#pragma once
// The customer deposits screen: money a customer pays in advance, held
// unallocated or against one sales or job order, entered and listed here.
// A deposit is spent by customer payments of style "Use Customer Deposit";
// what they applied to invoices is the deposit's history, and its applied
// and unapplied amounts and status are the database's.

#include "common/recordscreen.h"

namespace invoicing {

class TfrmCustomerDeposits : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCustomerDeposits(QWidget *parent = nullptr);

    // The customer of every new deposit entered in this screen.
    void setCustomer(const QString &Customer) { m_customer = Customer; }
    // The deposit shown on the detail page, "Include Fully Paid Status"
    // ticked; nothing happens while the deposit shown is being edited.
    void locateDeposit(int DepositNumber);
    // The deposit held for that order (by deposit-for and order number),
    // or the list as it is when there is none.
    void locateOrderDeposit(const QString &DepositFor, const QString &OrderNumber);

    db::SqlDataSet *qryHistory_ = nullptr;

protected:
    void acAddExecute() override;
    bool validateEntry(db::DataSet &entry) override;
    void fieldChanged(db::Field &field) override;
    void recordShown() override;

private:
    static common::RecordScreenSpec depositsSpec();
    QString entryText(const QString &Field) const;
    void setEntry(const QString &Field, const QVariant &Value);
    void customerChanged();
    void methodChanged();
    void accountChanged();
    void currencyChanged();
    void orderChanged();
    void chooseOrderLookup();
    QString m_customer;
    bool m_cascading = false;
};

// The open routine: the screen brought to the front or made; Customer
// becomes the customer of its new deposits. With a deposit number that
// deposit is shown; else with a deposit-for word and an order number the
// deposit held for that order.
void ShowCustomerDeposits(int DepositNumber, const QString &DepositFor = QString(),
                          const QString &OrderNumber = QString(), const QString &Customer = QString());
// Registers "ShowCustomerDeposits".
void RegisterDepositScreens();

inline const QString kUnAllocated = QStringLiteral("UnAllocated");
inline const QString kSpecificSalesOrder = QStringLiteral("Specific Sales Order");
inline const QString kSpecificJobOrder = QStringLiteral("Specific Job Order");

} // namespace invoicing
