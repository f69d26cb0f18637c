#pragma once
// What the supplier and contact screens do alike with their name fields.

class QLineEdit;

namespace crm {

// Quote characters typed into the name are dropped at once: names are the
// keys other records hold as text.
void StripQuotesAsTyped(QLineEdit *Edit);

} // namespace crm
