// The job calendar's views, filters, inquiry panel and saved view settings.

#include "jobs/calendar/frmjobcalendar.h"

#include <QMenu>

namespace jobs {

void TfrmJobCalendar::SetupViewControls() {}

void TfrmJobCalendar::InitHorizon() {}

QDate TfrmJobCalendar::HorizonFrom() const
{
    return QDate::currentDate().addDays(-FRules.DaysBack);
}

QDate TfrmJobCalendar::HorizonTo() const
{
    return QDate::currentDate().addDays(FRules.DaysForward > 0 ? FRules.DaysForward : 30);
}

void TfrmJobCalendar::BuildResourceQuery() {}

void TfrmJobCalendar::LoadViewSettings() {}

void TfrmJobCalendar::StartViewTimers() {}

void TfrmJobCalendar::SaveViewSettings() {}

void TfrmJobCalendar::ShowRefreshRequired() {}

void TfrmJobCalendar::AfterAllocationsReloaded(bool) {}

void TfrmJobCalendar::AfterEventResized() {}

void TfrmJobCalendar::ApplyCheckListFilterAgain() {}

bool TfrmJobCalendar::HasCheckListFilterValue() const
{
    return false;
}

void TfrmJobCalendar::AddTimeCellViewItems(QMenu *) {}

void TfrmJobCalendar::SetResourceDateCaptions(const QString &) {}

} // namespace jobs
