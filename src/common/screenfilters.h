#pragma once
// The two filters of a screen's list. A user's standing conditions
// (SYSTEMSCREENCONDITIONS) are added to the list whenever it is opened, so
// that he never sees rows outside them. A screen may also offer named quick
// filters (FILTERSCREENCONDITIONS) as a "Filter" bar of buttons of which
// one is pressed: "All" and one per filter.

#include <QString>

class QWidget;

namespace db {
class SqlDataSet;
}

namespace common {

// The name a screen's standing conditions are kept under: "Customers" for
// the customer statistics, for a pick list its lookup number (when the user
// has conditions under it) or "Lookup-" and its first table, else the
// screen's caption as the screen list names it.
QString ScreenConditionName(const QWidget *Screen);
// Whether the current user has standing conditions under the name.
bool ScreenConditionExists(const QString &ScreenName);
// Adds the user's standing conditions ("User_0", "User_1" ... one per line)
// to the dataset and opens it; false when the screen has none (the dataset
// is left as it is) or its caption is longer than 50 characters. A
// condition the database refuses raises to the routine opening the list.
bool ApplyScreenFilterConditions(QWidget *Screen, db::SqlDataSet &DataSet);
// The same without the caption's length test, and with the lookup number
// itself as a pick list's name.
bool ApplyScreenFilterConditionsToQuery(QWidget *Screen, db::SqlDataSet &Query);
// The name the invoicing review screens call it by.
inline bool ApplyUserScreenCondition(QWidget *Form, db::SqlDataSet &Query)
{
    return ApplyScreenFilterConditionsToQuery(Form, Query);
}

// The screens that may show a filter bar (the edit repository's
// "ScreenFilterConditionsCombo"); the Operations Centre always may.
bool ScreenMayHaveFilterBar(const QString &Caption);
// Puts the "ScreenFilterBar" above the screen's list when filters are
// stored for the screen (for everybody or for the current user); a bar
// already there is replaced. The buttons click through FilterClickEvent.
void BuildScreenFilterBar(QWidget *Form);

} // namespace common
