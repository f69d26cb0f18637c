#pragma once
// Auto-complete lists by lookup number: the values of the lookup's key
// column that a button editor offers while the user types.
//
// Each number has one list rule (lookupstrings_data.inc): most take the
// table, the returned column and the condition of the catalogue entry, some
// the table and column with no condition at all (inactive rows offered
// too), some their own statement; numbers without a rule give an empty
// list. Values are ordered by the column, repeated values kept. A parent
// value (lookups from 3000 up) is a statement parameter.
//
// The process-wide cache holds one list per number, filled as a list is
// built and never refreshed: a call with a blank parent value answers a
// cached non-blank list without a query. It is emptied when the user changes
// to another company (ClearLookupStringsCache) and whenever the main data
// module it was filled under is gone.

#include <QString>
#include <QStringList>

namespace common {

// Items: in, the target's current list; out, the list for the number (a
// number without a rule empties it). The cached list is used when ParamVal1
// is blank and the cache holds a non-blank list for the number; otherwise
// the rule's statement runs, and the new list is cached when it differs from
// the current one and the cache holds no non-blank list for the number yet.
// Any error while building is swallowed: false, Items unchanged, nothing
// cached.
bool FillLookupStrings(int iLookupIndex, const QString &ParamVal1, QStringList &Items);
// FillLookupStrings with an empty current list; empty on error.
QStringList LookupStrings(int iLookupIndex, const QString &ParamVal1 = QString());

// Empties the cache (a change of company).
void ClearLookupStringsCache();

} // namespace common
