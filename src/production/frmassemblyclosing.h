#pragma once
// "Assembly Closing": the assembly orders that may be closed, ticked and
// closed in one run (documents/orderclosingscreen.h).

#include "documents/orderclosingscreen.h"

namespace production {

class TfrmAssemblyClosing : public documents::TOrderClosingScreen {
    Q_OBJECT
public:
    explicit TfrmAssemblyClosing(QWidget *parent = nullptr);
};

// The open screen brought to the front, or a new one opened (not modal).
void ShowAssemblyClosing();
void RegisterAssemblyClosingScreen();

} // namespace production
