#pragma once
// What the party screens (customers, suppliers, contacts) do alike: their
// name fields, the contact made for a new primary contact, and how the list
// and pages follow the entry.

#include <functional>

class QLineEdit;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace common {
class TRecordScreen;
}

namespace crm {

// Quote characters typed into the name are dropped at once: names are the
// keys other records hold as text.
void StripQuotesAsTyped(QLineEdit *Edit);

// A party's primary contact: the kind of contact it is ("Customer",
// "Supplier") and the party's fields that the contact row takes.
struct PartyContact {
    const char *kind;
    const char *keyField;
    const char *phoneField;
    const char *mobileField;
    const char *emailField;
};
// The primary contact is given and is not yet a contact of that kind of
// this party. Then the user is asked "This Contact doesn't exist - Do you
// wish to automatically create them": Yes answers true (the contact is to
// be written with the party); No gives the save up without a word.
bool AskToCreatePrimaryContact(db::DataSet &Entry, const PartyContact &Party);
// Writes the CONTACTMASTER row of the entry's primary contact (the kind,
// the party, "Active", the party's phone, mobile and e-mail) in the entry's
// update transaction, so it stands or falls with the party.
void CreatePrimaryContact(db::SqlDataSet &Entry, const PartyContact &Party);

// The list and the pages follow the entry as on every party screen: after
// a save into an empty list the list is read again; a new record given up
// reads the record shown before and returns to the list (Cancelled runs
// then); after a delete the list is read again from its first row. Shown
// runs whenever the entry shows another state.
void FollowPartyEntry(common::TRecordScreen &Screen, std::function<void()> Shown,
                      std::function<void()> Cancelled = {});

} // namespace crm
