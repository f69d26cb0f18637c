#pragma once
// A date asked of the user in a small modal dialog.

#include <QDate>
#include <QString>

namespace common {

// Shows Prompt as the label of a date editor proposing Date; on OK Date is
// the date chosen and the answer true, on Cancel false and Date unchanged.
bool PromptDate(const QString &Prompt, QDate &Date);

} // namespace common
