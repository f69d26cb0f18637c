#pragma once
// Validation of a typed lookup value: does the value exist in the table
// behind the field's lookup number, and in which form is it stored.
//
// Each number has one rule (lookupvalidation_data.inc): most take the table
// and the first returned column of the number's catalogue entry with no
// condition (validation checks existence only: an inactive supplier typed by
// hand is accepted); the rest name their own table, key column, condition or
// behaviour. A row matches when its key equals the value exactly; when none
// does, the upper-cased key is compared with the upper-cased value (one rule,
// 1125, matches exactly only). Values are always statement parameters; a
// value that cannot be compared with the key column at all (too long, not a
// number for a numeric key) simply does not exist.
//
// For items, descriptors and customers typed on the screens that allow it,
// the check may offer to create the record: a Yes opens the master screen on
// a new record through its open routine (core/screenregistry.h).

#include <QString>

namespace common {

// True when the value is in error: ErrorText then holds the message
// ("Sorry - This " + the thing + " does not exist", or the rule's own text).
// False when it is accepted: ErrorText then holds the key as stored (the
// typed value corrected to the stored case), or is left as passed where the
// rule says so, for a blank value (nothing is asked) and for a number
// without a rule. Lookup 0 shows "No lookup assigned to this field" and
// accepts the value.
bool DuplicateError(int iLookupIndex, const QString &DisplayValue, QString &ErrorText);

// The same for the lookups limited by a parent value (ParamOne: the
// warehouse of a location, the item of a batch, the customer of an order):
// each rule compares a second column with ParamOne as well, with the same
// two-step match; the key as stored comes from the first column.
bool DuplicateErrorWithParams(int iLookupIndex, const QString &DisplayValue, const QString &ParamOne,
                              QString &ErrorText);

} // namespace common
