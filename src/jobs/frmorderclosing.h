#pragma once
// "Job Closing": the jobs that may be closed, ticked and closed in one run
// (documents/orderclosingscreen.h). The non-charge cost centre is typed
// only on "No Invoice" jobs.

#include "documents/orderclosingscreen.h"

namespace jobs {

class TfrmOrderClosing : public documents::TOrderClosingScreen {
    Q_OBJECT
public:
    explicit TfrmOrderClosing(QWidget *parent = nullptr);
};

// The open screen brought to the front, or a new one opened (not modal).
void ShowOrderClosing();
void RegisterOrderClosingScreen();

} // namespace jobs
