#pragma once
// A call ticket's action line as a marker of a time line: the call centre's
// action page and the operations centre's preview draw a ticket alike.

#include "platform/ui/timeline.h"

#include <QVariant>
#include <functional>

namespace crm {

// The action line's columns by name (ACTIONREQUIREDDATE, ACTIONREQUIREDTIME,
// ACTIONINDICATORCOLOUR, ACTIONDESCRIPTION, ACTIONCOLOUR, ACTIONFONTCOLOUR,
// ACTIONINDICATORPOSITION, ACTIONINDICATORSHAPE, ACTIONINDICATORFIXED,
// ACTIONCOMPLETED) made one indicator; false, Item untouched, when the line
// has no required date.
bool TicketActionIndicator(const std::function<QVariant(const char *Field)> &Value, ui::TTimeLine::Indicator &Item);

} // namespace crm
