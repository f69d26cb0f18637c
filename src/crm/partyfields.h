#pragma once
// What the supplier and contact screens do alike with their name fields.

#include <functional>

class QLineEdit;

namespace common {
class TRecordScreen;
}

namespace crm {

// Quote characters typed into the name are dropped at once: names are the
// keys other records hold as text.
void StripQuotesAsTyped(QLineEdit *Edit);

// The list and the pages follow the entry as on every party screen: after
// a save into an empty list the list is read again; a new record given up
// reads the record shown before and returns to the list (Cancelled runs
// then); after a delete the list is read again from its first row. Shown
// runs whenever the entry shows another state.
void FollowPartyEntry(common::TRecordScreen &Screen, std::function<void()> Shown,
                      std::function<void()> Cancelled = {});

} // namespace crm
