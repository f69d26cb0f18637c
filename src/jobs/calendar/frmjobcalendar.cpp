#include "jobs/calendar/frmjobcalendar.h"

#include "platform/ui/scheduler.h"

#include <QMenu>

namespace jobs {

QString CalendarNotesCombined(const QString &ResourceInstructions, const QString &TaskInstructions)
{
    const QString text = ResourceInstructions.trimmed().isEmpty()
                             ? TaskInstructions
                             : ResourceInstructions + QLatin1Char('\r') + TaskInstructions;
    return text.left(2000);
}

TfrmJobCalendar::TfrmJobCalendar(QWidget *parent) : ui::TScreenForm(QStringLiteral("frmJobCalendar"), QStringLiteral("Job Calendar"), parent) {}
TfrmJobCalendar::~TfrmJobCalendar() = default;
void TfrmJobCalendar::RefreshMaster(bool) {}
void TfrmJobCalendar::SyncUnBooked() {}
void TfrmJobCalendar::RequireRefresh() { ShowRefreshRequired(); }
QString TfrmJobCalendar::GetValueForScript(const QString &) { return {}; }
db::Database &TfrmJobCalendar::Db() const { return *dataContext().database; }
void TfrmJobCalendar::SetAllocationFilter(const QString &Condition, const QVariantList &Params)
{
    m_allocationFilter = Condition;
    m_allocationFilterParams = Params;
}
int TfrmJobCalendar::AllocationCount() const { return 0; }
void TfrmJobCalendar::BookJobOnResources(const QString &, qint64, const QDateTime &) {}
void TfrmJobCalendar::DropJobAt(const QPoint &) {}
QString TfrmJobCalendar::EventHintText(const QVariant &) { return {}; }
void TfrmJobCalendar::CaptureMenuTarget(const QPoint &) {}
QMenu *TfrmJobCalendar::PrepareSchedulerMenu(const QPoint &) { return nullptr; }
void TfrmJobCalendar::showEvent(QShowEvent *event) { ui::TScreenForm::showEvent(event); }
void TfrmJobCalendar::closeEvent(QCloseEvent *event) { ui::TScreenForm::closeEvent(event); }
void TfrmJobCalendar::changeEvent(QEvent *event) { ui::TScreenForm::changeEvent(event); }
TfrmJobCalendar *OpenJobCalendar() { return nullptr; }
void ShowJobCalendar() {}
void RegisterJobCalendarScreen() {}

} // namespace jobs
