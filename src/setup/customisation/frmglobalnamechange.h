#pragma once
// "Global Name Change": renames one key value everywhere in the company database.

#include "setup/customisation/globalchange.h"

namespace setup {

class TfrmGlobalNameChange : public TfrmGlobalChange {
    Q_OBJECT
public:
    explicit TfrmGlobalNameChange(QWidget *parent = nullptr) : TfrmGlobalChange(GlobalChangeKind::Rename, parent) {}
};

// Only while no other user is attached (the exclusive-use message
// otherwise): the modal dialog.
void ShowGlobalNameChange();

} // namespace setup
