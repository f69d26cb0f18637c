// The assignment board's unassigned bookings, drops and bar changes.
#include "service/board/frmassignmentboard.h"

namespace service {

void TfrmAssignmentBoard::SetupUnassignedPanel() {}

void TfrmAssignmentBoard::SetUnassignedConditions() {}

void TfrmAssignmentBoard::ReopenUnassignedLists() {}

void TfrmAssignmentBoard::RestoreListLayouts() {}

void TfrmAssignmentBoard::SaveListLayouts() {}

void TfrmAssignmentBoard::SetupScheduleLogicButtons() {}

void TfrmAssignmentBoard::RefreshTabGrids() {}

bool TfrmAssignmentBoard::BarChangeRequested(const ui::TSchedulerChange &Change)
{
    Q_UNUSED(Change);
    return !IsReadOnlyBoard();
}

void TfrmAssignmentBoard::SetupBarMenus() {}

} // namespace service
