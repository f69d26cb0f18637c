// The assignment board's time scale, views and outputs.
#include "service/board/frmassignmentboard.h"

namespace service {

void TfrmAssignmentBoard::SetupViewControls() {}

void TfrmAssignmentBoard::ApplyScalePreset(int Preset)
{
    Q_UNUSED(Preset);
}

void TfrmAssignmentBoard::RunBarDetailCommand() {}

void TfrmAssignmentBoard::RunWorkTimeOnlyCommand() {}

void TfrmAssignmentBoard::RunWorkDaysOnlyCommand() {}

void TfrmAssignmentBoard::SyncUnitCombos() {}

void TfrmAssignmentBoard::BuildReportsMenu() {}

} // namespace service
