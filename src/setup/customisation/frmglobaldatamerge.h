#pragma once
// "Global Data Merge": merges one key value into another, everywhere in the company database.

#include "setup/customisation/globalchange.h"

namespace setup {

class TfrmGlobalDataMerge : public TfrmGlobalChange {
    Q_OBJECT
public:
    explicit TfrmGlobalDataMerge(QWidget *parent = nullptr) : TfrmGlobalChange(GlobalChangeKind::Merge, parent) {}
};

// Only while no other user is attached (the exclusive-use message
// otherwise): the modal dialog.
void ShowGlobalDataMerge();

} // namespace setup
