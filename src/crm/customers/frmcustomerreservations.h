#pragma once
// "Customer Reservations": the warehouses and locations where stock is
// reserved for a customer. Each row is changed and deleted on its own
// (by its key), whatever else the customer has reserved.

#include "common/frmsubform.h"

namespace crm {

class TfrmCustomerReservations : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCustomerReservations();
};

// Not modal; an open one is only brought to the front.
void ShowCustomerReservations(const QString &Customer);

} // namespace crm
