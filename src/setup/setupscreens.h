#pragma once
// What the screens of system set-up share: the refusal a rule raises before
// a save and the modal run of a screen
// (the common routines' own, which every screen uses).

#include "core/messagedialog.h"
#include "common/screenprep.h"

namespace setup {

using core::RecordRefused;
using common::RunScreenModally;

} // namespace setup
