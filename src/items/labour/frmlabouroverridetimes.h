#pragma once
// "Labour Override Times": per-date start and end times of a labour code,
// overriding its weekly working window. Rows are saved as entered: several
// may share a date, and an end before the start is the user's to give.

#include "items/labour/frmlaboursubform.h"

namespace items {

class TfrmLabourOverrideTimes : public TfrmLabourSubform {
    Q_OBJECT
public:
    TfrmLabourOverrideTimes();
};

void ShowLabourOverrideTimes(const QString &Code);

} // namespace items
