#pragma once
// "Additional Addresses": the further named delivery addresses (sites) of a
// customer, listed and edited one at a time. Opened for a customer it shows
// and makes that customer's addresses only; opened without one it lists
// every customer's.

#include "common/recordscreen.h"

namespace crm {

class TfrmAdditionalAddress : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmAdditionalAddress(const QString &Customer, QWidget *parent = nullptr);

    QString customer() const { return m_customer; }

protected:
    void recordShown() override;

private:
    common::RecordScreenSpec addressSpec(const QString &Customer);
    // The customer of the list's row on the List page, of the entry on the
    // Detail page.
    QString rowCustomer() const;
    template <class T = QWidget> T *w(const QString &name) const { return component<T>(name); }
    QString m_customer;
};

void ShowAdditionalAddresses(const QString &Customer);

} // namespace crm
