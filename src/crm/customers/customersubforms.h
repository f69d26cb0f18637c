#pragma once
// The customer's own small lists kept as members of the sub-form family
// (common/frmsubform.h): every customer on the "List" page, no status
// filter, from the first; the chosen customer read-only above the grid of
// its rows, each row addressed by its own SYSUNIQUEID.

#include "common/frmsubform.h"

namespace crm {

// The parent of the customer members: CUSTOMERMASTER by CUSTOMER, shown as
// "Customer", "Address 1" .. "Address 3", "Contact", "Phone", "Fax".
common::SubformParent CustomerSubformParent();

// Registers ShowCustomerHazards, ShowCustomerReservations,
// ShowCustomerMarketCodes and ShowQuantities.
void RegisterCustomerListScreens();

} // namespace crm
