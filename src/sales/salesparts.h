#pragma once
// Small parts the sales screens and dialogs share: their unbound lookup and
// date editors, and the first row of the sales rules.

#include "documents/dialogeditors.h"

#include <QDate>
#include <QVariant>

class QWidget;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace sales {

// The dialogs' lookup and date editors.
using documents::DateEdit;
using documents::DateOf;
using documents::LookupEdit;
// A column of the first SALESRULES row (null without one).
QVariant SalesRule(const char *Column);

} // namespace sales
