#pragma once
// A contact's details read by key or by name, type and company: what the
// order headers, the call centre and the scheduler's event editor fill
// their contact fields from.

#include <QString>

namespace common {

// A contact's name, type (CONTACTTYPE) and linked company, and its phone
// numbers and e-mail.
struct ContactDetails {
    QString Name, Type, Company, Phone, Mobile, Email, Fax;
};
// Replaces every member by the CONTACTMASTER row with ContactId (when not
// 0; Name, Type and Company are then not used) or by the row with that
// name, type and company; all empty when there is none. With FallBack,
// when phone, mobile, e-mail and fax are then all blank, a "Customer" or
// "Supplier" type takes its party's primary contact and numbers, the
// company as passed.
void GetContactDetails(ContactDetails &Contact, bool FallBack, qint64 ContactId);

} // namespace common
