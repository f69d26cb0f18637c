#pragma once
// The posting log of the accounting link's script-driven postings.

#include <QString>

namespace scripting {

// The room ERRORMESSAGE has for a failure's text.
inline constexpr int kJournalPostingErrorLength = 4000;

// Writes Text as the JOURNALPOSTING row of the batch ("Finished"): the
// batch's row updated, or one inserted, in a transaction of its own
// committed at once; a later failure of the batch replaces the text. A
// database error reaches the caller unshown. True when a row was written.
bool RecordJournalPostingError(int BatchFileNo, const QString &Text);

} // namespace scripting
