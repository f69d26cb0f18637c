#pragma once
// The header of an invoice or credit without an order, as "Create" of the
// no-order choice starts it: not stored, left in insert for the user, who
// numbers it by saving.

#include <QString>

namespace db {
class DataSet;
}

namespace invoicing {

// Fills the header in insert for the billing customer: the site when
// SpecificSite, "Direct Invoice", the customer (its own rule then runs:
// sales person, and on direct invoicing the shipping method), the
// customer's address, the company's default sales tax group, the
// customer's terms and currency and today's rate of that currency.
void FillHeaderWithoutOrder(db::DataSet &Header, const QString &Customer, bool SpecificSite, const QString &Site);

} // namespace invoicing
